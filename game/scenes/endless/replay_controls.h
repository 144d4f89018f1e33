// The controls over a replay being watched: a bar at the bottom with its title, the way out,
// pause and play, the speed (1x, 2x, 4x) and the progress; the recorded finger drawn as a
// fading trail. None of it takes the recorded touches (nothing here is hit by them): the
// viewer's own touches reach it through replay::set_viewer_input.
//
// Names a script can click while watching: `ReplayLeave`, `ReplayPause`, `ReplaySpeed`.
#pragma once

namespace game::endless {

/// Adds the controls to the endless scene being built (only while a replay is watched).
void build_replay_controls();

}  // namespace game::endless
