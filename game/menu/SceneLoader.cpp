#include "game/menu/SceneLoader.h"
