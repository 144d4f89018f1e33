#include "game/shop/PresentTimeSystem.h"
