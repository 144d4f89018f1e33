// Endless-mode missions and in-run rewards.
// For now only the values it shares with other components.
#pragma once

class TasksInfinityMode {
 public:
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
};
