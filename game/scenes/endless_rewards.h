// What the endless scene adds on top of play: the loss panel and the continue, the mission
// rewards, the kick control, and the ad manager when no earlier scene made one.
#pragma once

#include "game/scenes/endless_play.h"
#include "game/scenes/endless_run_screen.h"

namespace game {

/// Adds all of it to the endless scene being built (inside its BuildScope), after the run
/// screen `rs`.
void add_endless_rewards(const EndlessPlayParts& parts, const RunScreen& rs);

}  // namespace game
