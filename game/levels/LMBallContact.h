// Levels-mode balloon contacts: hazards burst it, stars are collected, checkpoints are
// recorded for a continue, and the finish starts the win.
#pragma once

#include <array>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"

namespace eng {
class AudioSource;
class Rigidbody;
namespace ui {
class Text;
}
}  // namespace eng

class LMBallContact : public eng::Behaviour<LMBallContact> {
 private:
  eng::Ref<eng::AudioSource> wallContAudio;  // the balloon's own source

 public:
  std::array<eng::ClipRef, 3> clips;    ///< [0] wall hit, [1] checkpoint, [2] star
  eng::ObjectRef BallEmissionParticle;  ///< burst effect template (carries its sound)
  eng::ObjectRef StarExplosion;         ///< star pickup effect template
  eng::ObjectRef WinParticle;           ///< finish effect template (carries its sound)

 private:
  eng::Ref<eng::Rigidbody> rb;

 public:
  eng::Ref<eng::ui::Text> checkpointText;  ///< the banner, levels text 3 "CHECKPOINT"
  /// Checkpoints passed minus one. -1 when the level scene starts.
  static inline int lastCheckPointNum = 0;

 private:
  bool wasFinished = false;

 public:
  void start() override;
  void on_collision_enter(const eng::Collision& c) override;
  void on_trigger_enter(eng::Object* other) override;
  void on_trigger_stay(eng::Object* other) override;

  /// The burst. Once the finish is reached the balloon still bursts, but the win stands:
  /// no lose panel comes up over the win panel.
  void Lose();

  bool finished() const { return wasFinished; }

 private:
  eng::Routine HideCheckpointText();
  void play(int clip);
  eng::Object* effect(const eng::ObjectRef& tmpl, eng::Vec3 at);
  eng::RoutineId bannerRoutine = 0;
};
