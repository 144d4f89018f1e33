/*
 * Applies the saved sound volume on waking, then buzzes even without an audio source.
 */
#include "game/endless/BallExpSound.h"

#include "engine/audio/audio_source.h"
#include "game/state/phone_manners.h"
#include "game/state/saved_keys.h"

void BallExpSound::awake() {
  if (auto* s = get_component<eng::AudioSource>()) s->volume = keys::load(keys::soundsVolume);
  game::buzz(game::kBurstBuzzMs);
}
