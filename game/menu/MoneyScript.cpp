#include "game/menu/MoneyScript.h"
