// The full-screen overlay of a rewarded video shown by our local ad service: a short
// animated clip (the game hands the service its art), the seconds left, a progress bar, a
// hint and a close button, on a canvas above every other.
#pragma once

#include <functional>
#include <string>

#include "engine/core/object.h"
#include "engine/render/painter.h"

namespace eng {

/// What the clip shows, the game's own: a big title over it, and its picture at `seconds`
/// into the clip in the box `b`, every colour through `tint`.
struct AdVideoArt {
  std::string title;
  using Draw = std::function<void(Painter& p, const Rect& b, Color tint, float seconds)>;
  Draw draw;
};

struct AdVideoScreenParts {
  std::string badge;  ///< the "Ad" label
  std::string hint;   ///< the line under the clip
  std::function<void()> on_close;
  std::function<void()> on_click;  ///< a tap on the clip itself
  /// Seconds into the clip, read while drawing (the game's clock is stopped meanwhile).
  std::function<double()> clock;
  AdVideoArt art;
};

/// Sort order of the overlay's canvas: above the game's interface.
inline constexpr int kAdVideoSortOrder = 1000;

/// Builds the overlay (switched on, kept across scene loads) and returns its root object
/// "RewardedVideo". The close button is "CloseVideo", the clip "VideoScreen".
Object* make_ad_video_screen(const AdVideoScreenParts& parts);

/// Shows `time` of `length` seconds: countdown ring and number, progress bar, title bob.
void update_ad_video_screen(Object* root, double time, double length);

}  // namespace eng
