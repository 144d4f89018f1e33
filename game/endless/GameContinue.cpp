#include "game/endless/GameContinue.h"
