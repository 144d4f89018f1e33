#include "game/menu/SettingsScript.h"
