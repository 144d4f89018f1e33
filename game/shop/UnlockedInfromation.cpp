#include "game/shop/UnlockedInfromation.h"
