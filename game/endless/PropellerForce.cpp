#include "game/endless/PropellerForce.h"
