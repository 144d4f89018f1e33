// The rewarded video's art: the game's name and the clip of balloons under it, handed to the
// engine's ad service (engine/platform/ad_video_screen.h) at start-up.
#pragma once

namespace game {

/// Gives eng::ads() the clip it shows while a video plays.
void install_ad_video_art();

}  // namespace game
