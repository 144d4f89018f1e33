// The kick control of the endless scene: BallDragScript on every balloon, the kick prompt
// "KickTutor" (a hand pulling the balloon down like a slingshot), the seven-point pull trail
// "DragPoints" and the kick message line of the run screen.
#pragma once

#include "engine/core/object.h"

namespace eng {
class Camera;
namespace ui {
class Canvas;
class Text;
}  // namespace ui
}  // namespace eng

namespace game::endless {

struct KickUiParts {
  eng::ui::Canvas* canvas = nullptr;
  eng::Object* balls = nullptr;  ///< BallsParent: one child per balloon kind
  eng::Camera* touchCamera = nullptr;
};

/// Adds all of it to the scene being built; returns the kick message line.
eng::ui::Text* build_kick_ui(const KickUiParts& parts);

}  // namespace game::endless
