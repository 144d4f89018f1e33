#include "game/shop/AddsManagerr.h"
