#include "game/endless/BallContact.h"
