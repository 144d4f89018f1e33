// Endless-mode missions and in-run rewards, on the main camera: the mission counters kept
// across runs, the minutes played, and the coin rewards for fast climbs, every 20 points and
// points scored in a kick flight.
#pragma once

#include <array>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"

namespace eng {
class Animation;
class AudioSource;
namespace ui {
class Text;
}
}  // namespace eng
class BallContact;
class PropellerController;
class SpawnInfinityTraps;

class TasksInfinityMode : public eng::Behaviour<TasksInfinityMode> {
 public:
  eng::Ref<BallContact> ballContact;  ///< the balloon's contacts (its bonText)

 private:
  eng::Ref<eng::AudioSource> rewardAudio;

 public:
  /// [0] speed reward, [1] coin reward.
  std::array<eng::ClipRef, 2> rewardClips;

 private:
  eng::Ref<SpawnInfinityTraps> spawnInfinityTraps;

 public:
  eng::Ref<PropellerController> propellerController;
  /// The speed reward line; its object carries "rewardForSpeedanim".
  eng::Ref<eng::ui::Text> rewardForSpeedText;

 private:
  int rFSTCount = 0;       // speed rewards in the current streak
  int rFSTCountCheck = 0;  // speed rewards since the last coin for speed

 public:
  /// The plus-coin message; its object carries a default animation and "plusCristalanim".
  eng::Ref<eng::ui::Text> plusCristalsText;
  /// Played with the reward for 20 points.
  eng::Ref<eng::Animation> scoreAnim;
  eng::ObjectRef Ball;  ///< the balloon, from the hub

 private:
  float timer = 0;  // play time toward the next minute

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

 private:
  float speedTime = 0;  // time spent in the current speed window

 public:
  /// Speed-award time window. 13 when the endless scene starts, then the row spacing.
  static inline float timeLimit = 0;

 private:
  int fbNum = 1;  // first row of the current speed window
  // timeLimit as the current window began. The score, which updates first, lowers timeLimit
  // in the frame the balloon reaches a window's end row (rows 7, 14, 21, ...): that window
  // is still judged by the limit it was climbed under.
  float windowLimit = 13;

 public:
  /// Points since the last kick reward. 0 when the endless scene starts.
  static inline int scoreWithKick = 0;
  /// Points since the last score reward. 0 when the endless scene starts.
  static inline int cristForScore = 0;

  void start() override;
  void update(float dt) override;

  /// Hides the plus-coin message 2 s later.
  eng::Routine ClosePlusCristalsText();

  /// The current speed window's first row and the time spent in it.
  int speed_window() const { return fbNum; }
  float speed_time() const { return speedTime; }
  float window_limit() const { return windowLimit; }
  float play_timer() const { return timer; }

 private:
  void CoinReward();
  void SpeedReward(float dt);
};
