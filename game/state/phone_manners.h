// How the game behaves as a phone app: the screen stays on while the player plays, and a
// burst or a won level gives a short vibration (engine/platform/device.h; only the browser
// page acts on them).
#pragma once

namespace game {

/// Vibration lengths, milliseconds.
inline constexpr int kBurstBuzzMs = 60;
inline constexpr int kWinBuzzMs = 120;

/// Called every frame: the screen is kept on while an endless run or a level is on screen
/// and not paused, and let go in the menu, the preloader and on the pause panel.
void keep_screen_on_while_playing();

/// A short vibration of `ms`, unless the sounds are muted (their saved volume at 0).
void buzz(int ms);

}  // namespace game
