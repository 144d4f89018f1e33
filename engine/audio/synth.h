// The synthesiser that makes every clip of the game (names in audio_clip.h).
// Mono, 44 100 Hz; effects peak at 0.8 and music at 0.7 of full scale, so nothing clips.
// Deterministic: the same clip every run.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace eng::synth {

constexpr int kRate = 44100;

/// One clip by registry name with its samples made, or null if unknown.
std::shared_ptr<AudioClip> make(std::string_view name);
/// One clip by registry name whose samples are made when first needed, or null if unknown.
/// Its length is known at once.
std::shared_ptr<AudioClip> make_lazy(std::string_view name);
/// Clips synthesised so far by this process (every thread).
int made_count();
/// The registry's names, in a stable order.
const std::vector<std::string_view>& names();

}  // namespace eng::synth
