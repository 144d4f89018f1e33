#include "game/levels/LevelsManager.h"
