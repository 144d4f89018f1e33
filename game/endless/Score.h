// Endless-mode score: counts the fireball rows the balloon climbs past, tightens the row
// spacing every 7 points and brings the saws in at a score drawn once per run.
#pragma once

#include "engine/core/object.h"

namespace eng::ui {
class Text;
}
class SpawnInfinityTraps;

class Score : public eng::Behaviour<Score> {
 public:
  /// Fireball rows passed in this run. 0 when the endless scene starts.
  static inline int score = 0;
  /// Best score, mirror of "maxScore". Loaded when the endless scene starts.
  static inline int maxScore = 0;
  eng::Ref<eng::ui::Text> scoreText;
  eng::Ref<::SpawnInfinityTraps> SpawnInfinityTraps;
  eng::ObjectRef Ball;  ///< the balloon; the object tagged "Player" when unset

  void start() override;
  void update(float dt) override;

  /// Score at which the saws join this run (10 to 14).
  int saw_score() const { return rnd; }

 private:
  int i = 1;  ///< entry of the spawner's FireBalls that is the next row to pass
  int rnd = 0;
};
