#include "game/levels/StarsManager.h"
