#include "game/shop/LocationsManager.h"
