/*
 * Sets the cloud up once, then leaves it to two independent drivers: the Strike routine, which
 * switches the emitter on timed waits, and fixed_update, which has patrol_step bob the cloud about
 * the position stored at start.
 */
#include "game/levels/LMCloudTrap.h"

#include "engine/audio/audio_source.h"
#include "game/levels/patrol.h"
#include "game/state/saved_keys.h"

void LMCloudTrap::start() {
  startPoint = object()->position();
  attackAudio = get_component<eng::AudioSource>();
  if (eng::AudioSource* s = attackAudio.get()) s->volume = keys::load(keys::soundsVolume);
  lighting = object()->child(0);
  aim = object()->child(1);
  eng::Object* emitter = lighting.get();
  if (emitter && aim) {
    aimDir = aim->position() - emitter->position();
    emitter->set_rotation(eng::Quat::look_rotation(aimDir, {0, 1, 0}));
  }
  start_routine(Strike());
  moveSpeed = 0.25f;
  distance = 0.15f;
}

void LMCloudTrap::fixed_update(float step) {
  game::levels::patrol_step(object(), object()->up(), moveSpeed, distance, startPoint, step);
}

// Reads the emitter's own switch, so it follows Strike without a separate flag; false when there
// is no emitter.
bool LMCloudTrap::striking() const {
  const eng::Object* emitter = lighting.get();
  return emitter && emitter->active_self();
}

eng::Routine LMCloudTrap::Strike() {
  co_await eng::wait_seconds(1);
  for (;;) {
    // The reference is resolved again after each wait, since the emitter may have gone meanwhile;
    // the rhythm carries on without it.
    if (eng::Object* emitter = lighting.get()) emitter->set_active(true);
    if (eng::AudioSource* s = attackAudio.get()) s->play();
    co_await eng::wait_seconds(1.3);
    if (eng::Object* emitter = lighting.get()) emitter->set_active(false);
    co_await eng::wait_seconds(2);
  }
}
