#include "game/endless/BonusesScripts.h"
