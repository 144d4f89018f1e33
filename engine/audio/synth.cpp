// Sections: instruments | making a clip | registry
#include "engine/audio/synth.h"

#include <atomic>

namespace eng::synth {

// ---------------------------------------------------------------------------------------
// Instruments
void lead(Buf& b, float t0, float dur, float f, float v) {
  // Runs 0.12 s past dur so that the 0.1 s release in ar reaches zero before the loop ends; bass
  // and brass pad their lengths for the same reason.
  float len = dur + 0.12f;
  float ph = 0, y = 0, a = lp_coef(f * 3.5f);
  for (long i = 0; i < at(len); ++i) {
    float t = static_cast<float>(i) / kRate;
    float vib = t > 0.15f ? 1.0f + 0.004f * std::sin(kTau * 5.5f * t) : 1.0f;
    // The phase is summed sample by sample, not computed as f * t, so the vibrato bends the pitch
    // without jumps in the waveform.
    ph += f * vib / kRate;
    float x = 0.65f * tri(ph) + 0.3f * pulse(ph, 0.3f);
    y += a * (x - y);
    float env = ar(t, dur, 0.012f, 0.1f) * (0.75f + 0.25f * std::exp(-t / 0.08f));
    b.add(at(t0) + i, y * env * v);
  }
}

void bass(Buf& b, float t0, float dur, float f, float v) {
  float len = dur + 0.06f;
  float ph = 0;
  for (long i = 0; i < at(len); ++i) {
    float t = static_cast<float>(i) / kRate;
    ph += f / kRate;
    float x = std::sin(kTau * ph) + 0.25f * tri(ph);
    float env = ar(t, dur, 0.006f, 0.05f) * (0.55f + 0.45f * std::exp(-t / 0.12f));
    b.add(at(t0) + i, x * env * v);
  }
}

void bell(Buf& b, float t0, float f, float v, float decay) {
  const float ratio[4] = {1.0f, 2.0f, 3.01f, 4.2f};
  const float amp[4] = {1.0f, 0.45f, 0.22f, 0.12f};
  const float dec[4] = {1.0f, 0.6f, 0.35f, 0.2f};
  // Five time constants of the longest partial, which has then fallen to e^-5, about 0.7 % of its
  // level. The default decay of 0.6 gives 3 s, or 132300 frames.
  long n = at(decay * 5);
  for (long i = 0; i < n; ++i) {
    float t = static_cast<float>(i) / kRate;
    float x = 0;
    for (int k = 0; k < 4; ++k)
      x += amp[k] * std::sin(kTau * f * ratio[k] * t) * std::exp(-t / (decay * dec[k]));
    float att = t < 0.003f ? t / 0.003f : 1.0f;
    b.add(at(t0) + i, x * att * v);
  }
}

void brass(Buf& b, float t0, float dur, float f, float v, float wobble) {
  float len = dur + 0.15f;
  float ph = 0, y = 0;
  for (long i = 0; i < at(len); ++i) {
    float t = static_cast<float>(i) / kRate;
    float vib = 1.0f + wobble * std::sin(kTau * 5.0f * t) + 0.003f * std::sin(kTau * 6.0f * t);
    ph += f * vib / kRate;
    float x = saw(ph) * 0.7f + pulse(ph, 0.5f) * 0.3f;
    // The cut-off opens from 1.5 f to 5.5 f over the first 60 ms, so the coefficient is worked out
    // per sample; a 440 Hz note goes from 660 to 2420 Hz.
    float bright = f * (1.5f + 4.0f * std::min(1.0f, t / 0.06f));
    y += lp_coef(bright) * (x - y);
    b.add(at(t0) + i, y * ar(t, dur, 0.03f, 0.14f) * v);
  }
}

void chord_pluck(Buf& b, float t0, float f, float v) {
  float ph = 0;
  for (long i = 0; i < at(0.25f); ++i) {
    float t = static_cast<float>(i) / kRate;
    ph += f / kRate;
    float att = t < 0.004f ? t / 0.004f : 1.0f;
    b.add(at(t0) + i, tri(ph) * std::exp(-t / 0.06f) * att * v);
  }
}

void kick_drum(Buf& b, float t0, float v) {
  float ph = 0;
  for (long i = 0; i < at(0.3f); ++i) {
    float t = static_cast<float>(i) / kRate;
    // The pitch drops from 130 Hz towards 45 Hz with a 30 ms time constant.
    float f = 45.0f + 85.0f * std::exp(-t / 0.03f);
    ph += f / kRate;
    float att = t < 0.002f ? t / 0.002f : 1.0f;
    b.add(at(t0) + i, std::sin(kTau * ph) * std::exp(-t / 0.11f) * att * v);
  }
}

void hat(Buf& b, float t0, float v, Rng& r, float decay) {
  float prev = 0;
  for (long i = 0; i < at(decay * 6); ++i) {
    float t = static_cast<float>(i) / kRate;
    // The generator is the caller's and moves on with each sample, so two hits in one clip differ
    // while the same seed still repeats the whole clip.
    float x = r.next();
    float hp = x - prev;  // first difference: keeps the hiss, drops the body
    prev = x;
    b.add(at(t0) + i, hp * 0.5f * std::exp(-t / decay) * v);
  }
}

void snare(Buf& b, float t0, float v, Rng& r) {
  Svf f;
  for (long i = 0; i < at(0.25f); ++i) {
    float t = static_cast<float>(i) / kRate;
    float n = f.run(r.next(), 1800, 0.7f);
    float tone = std::sin(kTau * 190 * t) * std::exp(-t / 0.03f);
    b.add(at(t0) + i, (n * 0.8f * std::exp(-t / 0.06f) + tone * 0.5f) * v);
  }
}

// ---------------------------------------------------------------------------------------
// Making a clip

namespace {

void normalize(std::vector<float>& s, float peak) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  // A silent clip has no peak to scale by and stays as it is.
  if (p <= 0) return;
  float k = peak / p;
  for (float& v : s) v *= k;
}

// Short fades at both ends so a one-shot never starts or stops with a click.
void fade_edges(std::vector<float>& s) {
  // 88 frames are about 2 ms. The limit of a quarter of the clip keeps the two fades apart; with
  // fewer than 4 samples n is 0 and nothing fades.
  size_t n = std::min<size_t>(s.size() / 4, 88);
  for (size_t i = 0; i < n; ++i) {
    float k = static_cast<float>(i) / n;
    s[i] *= k;
    s[s.size() - 1 - i] *= k;
  }
}

// Frames of a clip of that many seconds (loops end exactly on their length).
size_t frames_of(float seconds, bool loop) {
  // 0.5 s gives 22050 frames as a loop and 22051 as a one-shot, whose extra frame keeps it from
  // being empty even at zero seconds.
  return loop ? static_cast<size_t>(std::lround(seconds * kRate))
              : static_cast<size_t>(seconds * kRate) + 1;
}

// The order matters: taking the mean off after the fades would lift the ends away from zero, and
// both steps change the peak, so scaling comes last. Loops skip the fades, which would leave a dip
// at the seam.
std::vector<float> render(const Recipe& r) {
  Buf b(frames_of(r.seconds, r.loop), r.loop);
  r.fill(b);
  double mean = 0;
  for (float v : b.s) mean += v;
  mean /= std::max<size_t>(1, b.s.size());
  for (float& v : b.s) v -= static_cast<float>(mean);
  if (!r.loop) fade_edges(b.s);
  normalize(b.s, r.peak);
  return std::move(b.s);
}

struct Registry {
  std::vector<NamedRecipe> recipes;
  // Views into the strings held by recipes, so this list has to be rebuilt whenever recipes is
  // replaced.
  std::vector<std::string_view> names;
  int version = 0;
};

Registry& registry() {
  static Registry r;
  return r;
}

std::atomic<int> g_made{0};

}  // namespace

// ---------------------------------------------------------------------------------------
// Registry

void set_recipes(std::vector<NamedRecipe> recipes) {
  Registry& r = registry();
  r.recipes = std::move(recipes);
  r.names.clear();
  for (const NamedRecipe& n : r.recipes) r.names.push_back(n.name);
  ++r.version;
}

int recipes_version() { return registry().version; }

const std::vector<std::string_view>& names() { return registry().names; }

std::shared_ptr<AudioClip> make(std::string_view n) {
  std::shared_ptr<AudioClip> c = make_lazy(n);
  if (c) c->make_samples();
  return c;
}

std::shared_ptr<AudioClip> make_lazy(std::string_view n) {
  const std::vector<NamedRecipe>& all = registry().recipes;
  auto it = std::find_if(all.begin(), all.end(), [&](const NamedRecipe& x) { return x.name == n; });
  if (it == all.end()) return nullptr;
  // Copied into the closure, so a lazy clip can still be made after set_recipes has replaced the
  // registry.
  const Recipe r = it->recipe;
  // The length comes from the same frames_of call that render uses, so the announced and the
  // rendered frame counts agree.
  return AudioClip::from_recipe(std::string(n), frames_of(r.seconds, r.loop), kRate, 1, [r] {
    ++g_made;
    return render(r);
  });
}

int made_count() { return g_made.load(); }

}  // namespace eng::synth
