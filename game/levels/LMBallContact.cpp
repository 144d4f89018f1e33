#include "game/levels/LMBallContact.h"
