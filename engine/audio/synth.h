// The synthesiser that makes every clip of the game at start-up (names in audio_clip.h).
// Mono, 44 100 Hz; effects peak at 0.8 and music at 0.7 of full scale, so nothing clips.
// Deterministic: the same clip every run.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace eng::synth {

constexpr int kRate = 44100;

/// Every clip of the registry.
std::vector<std::shared_ptr<AudioClip>> make_all();
/// One clip by registry name, or null if unknown.
std::shared_ptr<AudioClip> make(std::string_view name);
/// The registry's names, in a stable order.
const std::vector<std::string_view>& names();

}  // namespace eng::synth
