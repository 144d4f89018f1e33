/*
 * Loads the saved count that pickups raise and kicks lower.
 */
#include "game/endless/BonusesScripts.h"

#include "game/state/saved_keys.h"

void BonusesScripts::start() { BallKickBonusCount = keys::load(keys::BallKickBonusCount); }
