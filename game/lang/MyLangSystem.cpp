#include "game/lang/MyLangSystem.h"
