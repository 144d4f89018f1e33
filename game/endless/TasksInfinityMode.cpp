#include "game/endless/TasksInfinityMode.h"
