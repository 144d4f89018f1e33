#include "game/shop/InstrumentManager.h"
