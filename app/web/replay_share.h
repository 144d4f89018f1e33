// Replays carried in links, in the browser (replay_share.cpp, replay_link.js).
#pragma once

#include <string>

namespace app {

/// Lets the replay being watched be shared as a link.
void start_replay_links();
/// A scene has shown its first frame: at the menu, a replay the page was opened with plays.
void replay_link_scene_shown(const std::string& scene);

}  // namespace app
