// The synthesiser that makes every clip from a recipe: building blocks, instruments, and the
// registry of recipes by name that the game hands it at start-up (the game's own sounds are
// in game/sound/sounds.h). Mono, 44 100 Hz. Deterministic: the same clip every run.
//
// Sections: building blocks | instruments | recipes | registry
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace eng::synth {

constexpr int kRate = 44100;
constexpr float kTau = 6.28318530718f;

// ---------------------------------------------------------------------------------------
// Building blocks

/// A clip's samples being written; instruments add into it.
struct Buf {
  std::vector<float> s;
  bool wrap = false;  // loops: what passes the end continues at the start
  explicit Buf(size_t frames, bool loop = false) : s(frames, 0.0f), wrap(loop) {}
  void add(long i, float v) {
    long n = static_cast<long>(s.size());
    if (wrap) {
      i %= n;
      if (i < 0) i += n;
    } else if (i < 0 || i >= n) {
      return;
    }
    s[static_cast<size_t>(i)] += v;
  }
};

/// The frame at that many seconds.
inline long at(float seconds) { return static_cast<long>(std::lround(seconds * kRate)); }

/// The frequency of a MIDI note number.
inline float midi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

struct Rng {
  uint32_t s;
  explicit Rng(uint32_t seed) : s(seed * 2654435761u + 1) {}
  float next() {  // −1..1
    s = s * 1664525u + 1013904223u;
    return static_cast<float>(s >> 8) / 8388608.0f - 1.0f;
  }
};

inline float tri(float ph) {  // phase in cycles
  float f = ph - std::floor(ph);
  return 4.0f * std::fabs(f - 0.5f) - 1.0f;
}
inline float pulse(float ph, float width) {  // without its mean: narrow pulses add no offset
  float f = ph - std::floor(ph);
  return (f < width ? 1.0f : -1.0f) - (2.0f * width - 1.0f);
}
inline float saw(float ph) {
  float f = ph - std::floor(ph);
  return 2.0f * f - 1.0f;
}

/// One-pole low-pass coefficient for a cut-off in Hz.
inline float lp_coef(float hz) {
  return 1.0f - std::exp(-kTau * std::min(hz, kRate * 0.45f) / kRate);
}

/// State-variable band-pass (stable below ~kRate / 6).
struct Svf {
  float low = 0, band = 0;
  float run(float x, float hz, float q) {
    float f = 2.0f * std::sin(3.14159265f * std::min(hz, kRate / 6.5f) / kRate);
    low += f * band;
    float high = x - low - q * band;
    band += f * high;
    return band;
  }
};

/// Attack, then hold, then release after `dur`.
inline float ar(float t, float dur, float attack, float release) {
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  if (t < dur) return 1;
  float r = 1 - (t - dur) / release;
  return r > 0 ? r : 0;
}

// ---------------------------------------------------------------------------------------
// Instruments (start t0 seconds, length dur seconds, frequency f Hz, volume v)
void lead(Buf& b, float t0, float dur, float f, float v);
void bass(Buf& b, float t0, float dur, float f, float v);
/// Inharmonic partials with their own decays: a small bell or music box.
void bell(Buf& b, float t0, float f, float v, float decay = 0.6f);
void brass(Buf& b, float t0, float dur, float f, float v, float wobble = 0);
void chord_pluck(Buf& b, float t0, float f, float v);
void kick_drum(Buf& b, float t0, float v);
void hat(Buf& b, float t0, float v, Rng& r, float decay = 0.025f);
void snare(Buf& b, float t0, float v, Rng& r);

/// Noise through a band-pass whose centre follows `hz(t)`, shaped by `env(t)`.
template <class Hz, class Env>
void noise_band(Buf& b, float t0, float len, float q, float v, Rng& r, Hz hz, Env env) {
  Svf f;
  for (long i = 0; i < at(len); ++i) {
    float t = static_cast<float>(i) / kRate;
    b.add(at(t0) + i, f.run(r.next(), hz(t), q) * env(t) * v);
  }
}

/// Sine whose pitch follows `hz(t)`, shaped by `env(t)`.
template <class Hz, class Env>
void sweep(Buf& b, float t0, float len, float v, Hz hz, Env env) {
  float ph = 0;
  for (long i = 0; i < at(len); ++i) {
    float t = static_cast<float>(i) / kRate;
    ph += hz(t) / kRate;
    b.add(at(t0) + i, std::sin(kTau * ph) * env(t) * v);
  }
}

// ---------------------------------------------------------------------------------------
// Recipes

/// How to make one clip: its length is known before any sample is computed, so sources can
/// keep time with a clip that is made only when it is first heard. The samples lose their
/// mean, a one-shot fades at both ends, and the whole is scaled to `peak`.
struct Recipe {
  float seconds;
  float peak;
  std::function<void(Buf&)> fill;
  bool loop = false;
};

struct NamedRecipe {
  std::string name;
  Recipe recipe;
};

// ---------------------------------------------------------------------------------------
// Registry

/// Replaces the registry's recipes (the game's, in the order the background worker makes
/// them: short effects first, long tunes last).
void set_recipes(std::vector<NamedRecipe> recipes);
/// Counts set_recipes calls, so the clip library sees a new registry.
int recipes_version();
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
