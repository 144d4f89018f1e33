// The start-up scene (build index 0, "Startup").
#pragma once

namespace game {

/// Until the start-up chain exists: loads what the menu would have loaded, then opens a
/// run straight away.
void build_startup_scene();

}  // namespace game
