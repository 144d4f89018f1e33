#include "game/levels/LevelSystem.h"
