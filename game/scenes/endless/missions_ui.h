// The mission rewards on the endless run screen: the speed praise line, the plus-coin
// message's kick animation, the score's pop for every 20 points, and TasksInfinityMode's
// scene values.
#pragma once

#include "engine/core/object.h"

namespace eng::ui {
class Canvas;
class Text;
}  // namespace eng::ui
class PropellerController;
class TasksInfinityMode;

namespace game::endless {

struct MissionsUiParts {
  eng::ui::Canvas* canvas = nullptr;
  eng::Object* hud = nullptr;             ///< the run screen's safe area, where the praise goes
  TasksInfinityMode* missions = nullptr;  ///< on the main camera, which also gets its sound
  PropellerController* hub = nullptr;
  eng::ui::Text* score = nullptr;         ///< "Score", which pops for every 20 points
  eng::ui::Text* plusCristals = nullptr;  ///< the plus-coin message
};

/// Adds the texts and animations and sets TasksInfinityMode up; returns the speed praise
/// line (the loss panel's continue clears it).
eng::ui::Text* build_missions_ui(const MissionsUiParts& parts);

}  // namespace game::endless
