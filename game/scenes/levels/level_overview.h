// The whole running level in one picture, for level authors: the main camera stands back
// until every part of the level fits the screen, and the level screen is hidden. The
// runner's --whole-level takes its screenshots through it.
#pragma once

#include <vector>

#include "engine/core/object.h"

namespace game::levels {

/// The world box a picture of the whole level shows: every collider of the running level
/// (the object tagged "Level") and the balloon's start, with a margin. False when no level
/// runs.
bool whole_level_box(eng::Vec2* min, eng::Vec2* max);

/// While it lives, the main camera frames whole_level_box() and the level screen is hidden;
/// both come back as they were when it ends, so a run goes on unchanged after the picture.
class WholeLevelView {
 public:
  WholeLevelView();
  ~WholeLevelView();
  WholeLevelView(const WholeLevelView&) = delete;
  WholeLevelView& operator=(const WholeLevelView&) = delete;

  /// False when there was no level or camera to frame (the picture is then the usual view).
  bool framed() const { return framed_; }

 private:
  eng::ObjectRef camera_;
  eng::Vec3 position_;
  float far_clip_ = 0;
  std::vector<eng::ObjectRef> screens_;
  bool framed_ = false;
};

}  // namespace game::levels
