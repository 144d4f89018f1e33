// Endless-mode balloon contacts: which hazards burst it, the grace time inside fireballs,
// protection by the fireball-kill bonus and by armour, the two bonus pickups, wall knocks,
// and the burst with its records.
#pragma once

#include <array>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"

namespace eng {
class AudioSource;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace eng
class TasksInfinityMode;
class cameraShake;

class BallContact : public eng::Behaviour<BallContact> {
 public:
  eng::Ref<TasksInfinityMode> tasksInfinityMode;
  eng::Ref<::cameraShake> cameraShake;
  eng::ObjectRef BallEmissionParticle;  ///< burst effect template (particles, sound)
  /// [0] knock on a wall, [1] bonus taken, [2] coin from a fireball.
  std::array<eng::ClipRef, 3> clips;
  eng::Ref<eng::ui::Text> bonText;      ///< its object carries "rewardForSpeedanim"
  eng::Ref<eng::ui::Image> armorLine;   ///< bar of the fireball-kill bonus
  eng::Ref<eng::ui::Image> healthLine;  ///< fire-damage bar; its object's child 1 warns
  eng::ObjectRef armorPanel;
  eng::ObjectRef coinTemplate;  ///< coin a destroyed fireball may drop
  /// The fireball-kill bonus runs: protects from every hazard, destroys unlisted fireballs.
  static inline bool fireballsKill = false;
  /// The fire grace runs: the balloon is inside a fireball and bursts when it ends.
  static inline bool LoseTimerGO = false;
  /// Coins picked up in this run. 0 when the balloon starts.
  static inline int CoinsInOneGame = 0;
  eng::Ref<eng::ui::Text> CoinsInOneText;  ///< the loss panel's coin count

  void start() override;
  void on_enable() override;
  void update(float dt) override;
  void on_trigger_enter(eng::Object* other) override;
  void on_trigger_exit(eng::Object* other) override;
  void on_collision_enter(const eng::Collision& c) override;

  /// Bursts the balloon.
  void Lose();
  void GetBallKickBonus();
  void GetFireballKillBonus();

  static bool protectedNow();
  /// Seconds of the fire grace so far, and of the fireball-kill bonus.
  float fire_grace_time() const { return LoseTimer; }
  float bonus_time() const { return timer; }

 private:
  eng::Routine GetCoin();
  eng::Routine BonTextClear();
  void set_health(float fill);
  void show_danger(bool on);
  void play(int clip);
  void burst_effect();
  void drop_coin(eng::Vec3 at);

  eng::Ref<eng::AudioSource> wallContAudio;
  eng::Vec2 armorLineSize{1080, 50};
  float timer = 0;
  float LoseTimer = 0;
  eng::RoutineId coinRoutine = 0;
};
