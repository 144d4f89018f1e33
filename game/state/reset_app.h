// A freshly started app between runs in one process (test fixtures, benchmarks).
#pragma once

#include "engine/platform/run_config.h"

namespace game {

/// Puts the whole app back as a fresh start with the run configuration `config` finds it:
/// the engine and its services (eng::reset_engine) with the game's sounds and video art
/// handed to them, no saved keys in the store, every shared value as at start-up.
void reset_app(eng::RunConfig config = {});

}  // namespace game
