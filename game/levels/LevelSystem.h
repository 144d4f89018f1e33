// In the levels scene: builds the chosen level from its template in the scene's earliest
// set-up step, with the wall colour the level chose from the table (or one drawn from it), and
// writes the level caption.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/shape.h"

namespace eng::ui {
class Text;
}

class LevelSystem : public eng::Behaviour<LevelSystem> {
 public:
  eng::Ref<eng::ui::Text> LevelText;  ///< the level caption
  /// Level templates, entry n is level n; an entry is none when its file was refused.
  std::vector<eng::ObjectRef> Levels;
  /// Current level, from 0. Never set back; a restart keeps it.
  static inline int LevelNum = 0;
  std::shared_ptr<eng::Material> LevelWallMat;  ///< the level walls' shared material

 private:
  std::array<eng::Color, 16> WallColor;

 public:
  /// The balloons' parent: moved to the level's start before the balloon is taken from it.
  eng::ObjectRef BallsParent;

  LevelSystem();
  void awake() override;
  void start() override;

  /// The copy of the current level, or null when there is none.
  eng::Object* level() const { return level_.get(); }
  /// Index into the wall colour table drawn for this opening.
  int wall_color_index() const { return wall_index_; }
  /// Entry k of the wall colour table (0–1 channels, alpha 1).
  eng::Color wall_color(int k) const { return WallColor[static_cast<size_t>(k) & 15]; }

 private:
  eng::ObjectRef level_;
  int wall_index_ = 0;
};
