#include "game/endless/BallDragScript.h"
