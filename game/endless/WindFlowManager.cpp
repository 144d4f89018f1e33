#include "game/endless/WindFlowManager.h"
