// The game in a phone's browser (the Emscripten build's face of app/).
#pragma once

#include "app/options.h"

namespace app {

/// Starts the game on the page's canvas and hands its frames to the browser's main loop.
/// Returns at once; the page keeps running the frames.
int run_browser(const Options& o);

}  // namespace app
