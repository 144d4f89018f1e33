#include "game/levels/LMBallController.h"
