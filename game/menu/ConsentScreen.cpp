/*
 * Gives the click the saved sound volume, then on the answer saves the consent before it loads the
 * menu.
 */
#include "game/menu/ConsentScreen.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "game/state/saved_keys.h"

void ConsentScreen::start() {
  if (eng::AudioSource* s = clickAudio.get()) s->volume = keys::load(keys::soundsVolume);
}

void ConsentScreen::Answer() {
  if (eng::AudioSource* s = clickAudio.get()) s->play();
  keys::save(keys::result_gdpr, 1);
  eng::engine().scenes.load("Menu");
}
