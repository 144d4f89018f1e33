#include "game/hazards/WallSize.h"
