#include "game/endless/Score.h"
