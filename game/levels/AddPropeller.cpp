#include "game/levels/AddPropeller.h"
