#include "game/endless/LoseScript.h"
