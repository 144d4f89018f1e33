// The headless runner and the windowed game share one start-up path.
#pragma once

#include <nlohmann/json_fwd.hpp>

#include "app/options.h"

namespace app {

/// Opens the store, applies --set-pref, registers the scenes. Returns false with a message
/// when the options cannot be honoured.
bool start_game(const Options& o, std::string& error);

/// The runner's dump (README): saved keys, shared values, switched-on objects. With
/// `screen_points`, each object also has "sx", "sy": its pixel from the top-left, where a
/// finger would touch it (an interface element's centre, with its size "sw", "sh"; anything
/// else through the main camera). The browser's test taps objects there.
nlohmann::json state_json(long frames, bool screen_points = false);

/// Delivers one scripted input event to the engine's input, as the runner does before the
/// event's frame runs (a click by name on an interface element, else a tap on the world
/// object of that name).
void feed(const InputEvent& e);

/// Runs the scripted headless session. Returns the process exit code.
int run_headless(const Options& o);

/// Runs the game in a desktop window. Returns the process exit code.
int run_window(const Options& o);

/// --check-levels: checks every level file, 0 when all pass, 1 at the first refused.
int check_levels(const Options& o);

/// --app-icon: writes each icon as PNG. 0, or 1 when one cannot be written.
int write_app_icons(const Options& o);

}  // namespace app
