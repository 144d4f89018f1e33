#include "game/shop/BallonsManager.h"
