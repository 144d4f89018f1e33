#include "game/levels/LMCameraMove.h"
