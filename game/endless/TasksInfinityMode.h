// Endless-mode missions and in-run rewards, on the main camera.
// For now: the plus-coin message that coin pickups show, and the counters' loads and
// set-backs at scene start, which the burst's records rely on.
#pragma once

#include "engine/core/object.h"

namespace eng::ui {
class Text;
}

class TasksInfinityMode : public eng::Behaviour<TasksInfinityMode> {
 public:
  /// The plus-coin message; its object carries a default animation.
  eng::Ref<eng::ui::Text> plusCristalsText;

  /// Mission totals, mirrors of their keys, in declaration order. Loaded when the endless
  /// scene starts.
  static inline int playedCount = 0;
  static inline int KilledByFireballTotal = 0;
  static inline int KilledByBirdTotal = 0;
  static inline int KilledByNeedleTotal = 0;
  static inline int KilledBirdCountTotal = 0;
  /// Counts of this run; saved at the burst when they beat the stored best. 0 when the
  /// endless scene starts.
  static inline int KilledBirdMaxCountInOneGame = 0;
  /// Total of speed awards; loaded when the endless scene starts.
  static inline int YSFCountTotal = 0;
  /// Speed awards of this run. 0 when the endless scene starts.
  static inline int YSFCountInOneGame = 0;
  /// Speed-award time window. 13 when the endless scene starts.
  static inline float timeLimit = 0;
  /// Points since the last kick reward. 0 when the endless scene starts.
  static inline int scoreWithKick = 0;
  /// Points since the last score reward. 0 when the endless scene starts.
  static inline int cristForScore = 0;

  void start() override;
};
