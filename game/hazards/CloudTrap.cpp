/*
 * Turns the emitter toward the balloon on awake, then switches it on with its sound after a
 * one-second wait.
 */
#include "game/hazards/CloudTrap.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "game/state/saved_keys.h"

void CloudTrap::awake() {
  attackAudio = get_component<eng::AudioSource>();
  if (eng::AudioSource* s = attackAudio.get()) s->volume = keys::load(keys::soundsVolume);
  lighting = object()->child(0);
  ballon = eng::engine().find_with_tag("Player");
  // Without an emitter or a balloon only the aiming is skipped: the strike still starts and looks
  // the emitter up again.
  eng::Object* emitter = lighting.get();
  if (emitter && ballon) {
    lightingDir = ballon->position() - emitter->position();
    emitter->set_rotation(eng::Quat::look_rotation(lightingDir, {0, 1, 0}));
  }
  start_routine(Strike());
}

eng::Routine CloudTrap::Strike() {
  co_await eng::wait_seconds(1);
  if (eng::Object* emitter = lighting.get()) emitter->set_active(true);
  if (eng::AudioSource* s = attackAudio.get()) s->play();
}
