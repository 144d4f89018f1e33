// The headless runner and the windowed game share one start-up path.
#pragma once

#include "app/options.h"

namespace app {

/// Opens the store, applies --set-pref, registers the scenes. Returns false with a message
/// when the options cannot be honoured.
bool start_game(const Options& o, std::string& error);

/// Runs the scripted headless session. Returns the process exit code.
int run_headless(const Options& o);

/// Runs the game in a desktop window. Returns the process exit code.
int run_window(const Options& o);

/// --check-levels: checks every level file, 0 when all pass, 1 at the first refused.
int check_levels(const Options& o);

}  // namespace app
