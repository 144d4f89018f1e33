// Sections: building blocks | instruments | effects | music | registry
#include "engine/audio/synth.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>

namespace eng::synth {

namespace {

// One turn in radians. Phases below are counted in cycles, so a sine is std::sin(kTau * ph).
constexpr float kTau = 6.28318530718f;

// ---------------------------------------------------------------------------------------
// Building blocks
struct Buf {
  std::vector<float> s;
  bool wrap = false;  // loops: what passes the end continues at the start
  explicit Buf(size_t frames, bool loop = false) : s(frames, 0.0f), wrap(loop) {}
  // Mixes one sample into the buffer. In a loop of 100 frames, index 103 lands on 3 and -1 on 99;
  // a one-shot drops both. A looped buffer needs at least one frame, as the index is taken modulo
  // its size.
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

long at(float seconds) { return static_cast<long>(std::lround(seconds * kRate)); }

// Equal temperament from note 69 at 440 Hz; 12 notes more double the frequency, so 81 gives 880
// Hz.
float midi(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }

// A small linear congruential generator. A fixed seed gives the same noise on each run, so a clip
// always sounds the same, but adding or reordering draws changes what follows them.
struct Rng {
  uint32_t s;
  explicit Rng(uint32_t seed) : s(seed * 2654435761u + 1) {}
  float next() {  // −1..1
    s = s * 1664525u + 1013904223u;
    // Uses the upper 24 bits, as the low bits of such a generator repeat quickly and 24 bits fit a
    // float exactly. 0..2^24-1 over 2^23 is 0 to just under 2, then shifted down by 1.
    return static_cast<float>(s >> 8) / 8388608.0f - 1.0f;
  }
};

float tri(float ph) {  // phase in cycles
  float f = ph - std::floor(ph);
  // Starts at its peak: phase 0 gives 1, 0.25 gives 0 and 0.5 gives -1.
  return 4.0f * std::fabs(f - 0.5f) - 1.0f;
}
float pulse(float ph, float width) {  // without its mean, so narrow pulses add no offset
  float f = ph - std::floor(ph);
  // For width 0.3 the plain wave averages -0.4. Taking that off gives 1.4 for 30% of the cycle and
  // -0.6 for the rest, which average to 0.
  return (f < width ? 1.0f : -1.0f) - (2.0f * width - 1.0f);
}
float saw(float ph) {
  float f = ph - std::floor(ph);
  return 2.0f * f - 1.0f;
}

// One-pole low-pass coefficient for a cut-off in Hz.
float lp_coef(float hz) { return 1.0f - std::exp(-kTau * std::min(hz, kRate * 0.45f) / kRate); }

// State-variable band-pass (stable below ~kRate / 6).
struct Svf {
  // Filter memory carried from sample to sample, so each sound needs its own Svf.
  float low = 0, band = 0;
  float run(float x, float hz, float q) {
    // The frequency is capped to keep the filter stable, so f stays below about 0.93. q is the
    // damping: a smaller one gives a narrower, more ringing band.
    float f = 2.0f * std::sin(3.14159265f * std::min(hz, kRate / 6.5f) / kRate);
    low += f * band;
    float high = x - low - q * band;
    band += f * high;
    return band;
  }
};

// Attack, then hold, then release after `dur`.
float ar(float t, float dur, float attack, float release) {
  // The tests run in order, so the attack wins if it is longer than `dur`. With dur 0.5 and
  // release 0.1, t = 0.55 gives 0.5. Callers must run their loop to dur + release or the tail is
  // cut.
  if (t < 0) return 0;
  if (t < attack) return t / attack;
  if (t < dur) return 1;
  float r = 1 - (t - dur) / release;
  return r > 0 ? r : 0;
}

void normalize(std::vector<float>& s, float peak) {
  float p = 0;
  for (float v : s) p = std::max(p, std::fabs(v));
  // A silent buffer stays as it is, which avoids dividing by zero.
  if (p <= 0) return;
  // Raises as well as lowers: a loudest sample of 0.4 with a target of 0.8 doubles everything. The
  // volumes inside a recipe therefore only set the balance between its parts.
  float k = peak / p;
  for (float& v : s) v *= k;
}

// Short fades at both ends so a one-shot never starts or stops with a click.
void fade_edges(std::vector<float>& s) {
  // At most a quarter of the clip at each end, so the two fades never overlap. The gain starts at
  // 0, which makes the first and last samples exactly 0.
  size_t n = std::min<size_t>(s.size() / 4, 88);
  for (size_t i = 0; i < n; ++i) {
    float k = static_cast<float>(i) / n;
    s[i] *= k;
    s[s.size() - 1 - i] *= k;
  }
}

// ---------------------------------------------------------------------------------------
// Instruments (start t0 seconds, length dur seconds, frequency f Hz, volume v)
void lead(Buf& b, float t0, float dur, float f, float v) {
  // Leaves room for the 0.1 s release after `dur`.
  float len = dur + 0.12f;
  float ph = 0, y = 0, a = lp_coef(f * 3.5f);
  for (long i = 0; i < at(len); ++i) {
    float t = static_cast<float>(i) / kRate;
    // Vibrato of 0.4% sets in after 0.15 s, so short notes stay steady.
    float vib = t > 0.15f ? 1.0f + 0.004f * std::sin(kTau * 5.5f * t) : 1.0f;
    // The phase is summed step by step, so a change of frequency bends the pitch without a jump in
    // the wave.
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
    // Falls from full level towards 0.55 while the note is held, which gives it a plucked start.
    float env = ar(t, dur, 0.006f, 0.05f) * (0.55f + 0.45f * std::exp(-t / 0.12f));
    b.add(at(t0) + i, x * env * v);
  }
}

// Inharmonic partials with their own decays: a small bell or music box.
void bell(Buf& b, float t0, float f, float v, float decay = 0.6f) {
  // The upper ratios are not whole numbers, which makes the tone metallic, and higher partials die
  // sooner. The strongest one is down to e^-5, under 1%, when the loop stops at five decays.
  const float ratio[4] = {1.0f, 2.0f, 3.01f, 4.2f};
  const float amp[4] = {1.0f, 0.45f, 0.22f, 0.12f};
  const float dec[4] = {1.0f, 0.6f, 0.35f, 0.2f};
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

// `wobble` is the depth of an extra 5 Hz vibrato as a share of the pitch: 0.018 swings it by 1.8%
// either way.
void brass(Buf& b, float t0, float dur, float f, float v, float wobble = 0) {
  float len = dur + 0.15f;
  float ph = 0, y = 0;
  for (long i = 0; i < at(len); ++i) {
    float t = static_cast<float>(i) / kRate;
    float vib = 1.0f + wobble * std::sin(kTau * 5.0f * t) + 0.003f * std::sin(kTau * 6.0f * t);
    ph += f * vib / kRate;
    float x = saw(ph) * 0.7f + pulse(ph, 0.5f) * 0.3f;
    // The filter opens over the first 60 ms, from 1.5 to 5.5 times the note. For 440 Hz that is
    // 660 to 2420 Hz, so the coefficient has to be worked out for each sample.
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
    // The pitch drops from 130 Hz towards 45 Hz and has reached about 76 Hz after 0.03 s; this
    // fall makes the thump.
    float f = 45.0f + 85.0f * std::exp(-t / 0.03f);
    ph += f / kRate;
    float att = t < 0.002f ? t / 0.002f : 1.0f;
    b.add(at(t0) + i, std::sin(kTau * ph) * std::exp(-t / 0.11f) * att * v);
  }
}

// Draws from the caller's generator, so successive hits get different noise rather than an
// identical click.
void hat(Buf& b, float t0, float v, Rng& r, float decay = 0.025f) {
  float prev = 0;
  for (long i = 0; i < at(decay * 6); ++i) {
    float t = static_cast<float>(i) / kRate;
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
    // Band-passed noise around 1800 Hz is the rattle; the short 190 Hz tone below is the drum's
    // body.
    float n = f.run(r.next(), 1800, 0.7f);
    float tone = std::sin(kTau * 190 * t) * std::exp(-t / 0.03f);
    b.add(at(t0) + i, (n * 0.8f * std::exp(-t / 0.06f) + tone * 0.5f) * v);
  }
}

// Noise through a band-pass whose centre follows `hz(t)`, shaped by `env(t)`.
template <class Hz, class Env>
void noise_band(Buf& b, float t0, float len, float q, float v, Rng& r, Hz hz, Env env) {
  Svf f;
  for (long i = 0; i < at(len); ++i) {
    float t = static_cast<float>(i) / kRate;
    b.add(at(t0) + i, f.run(r.next(), hz(t), q) * env(t) * v);
  }
}

// Sine whose pitch follows `hz(t)`, shaped by `env(t)`.
template <class Hz, class Env>
void sweep(Buf& b, float t0, float len, float v, Hz hz, Env env) {
  float ph = 0;
  for (long i = 0; i < at(len); ++i) {
    float t = static_cast<float>(i) / kRate;
    // `hz(t)` is summed into the phase. Using sin(kTau * hz(t) * t) instead would give a wrong
    // pitch whenever hz changes.
    ph += hz(t) / kRate;
    b.add(at(t0) + i, std::sin(kTau * ph) * env(t) * v);
  }
}

// Frames of a clip of that many seconds (loops end exactly on their length).
size_t frames_of(float seconds, bool loop) {
  // A loop is rounded to the nearest frame to keep its beat. A one-shot gets one frame extra, so a
  // part frame is covered and the clip is never empty. make_lazy() and render() must both use
  // this, so that the promised and the rendered lengths agree.
  return loop ? static_cast<size_t>(std::lround(seconds * kRate))
              : static_cast<size_t>(seconds * kRate) + 1;
}

// How to make one clip: its length is known before any sample is computed, so sources can
// keep time with a clip that is made only when it is first heard.
struct Recipe {
  float seconds;
  float peak;
  // Adds its sounds into a zeroed buffer; render() does the levelling and the fades afterwards.
  std::function<void(Buf&)> fill;
  bool loop = false;
};

std::vector<float> render(const Recipe& r) {
  Buf b(frames_of(r.seconds, r.loop), r.loop);
  r.fill(b);
  // The order matters. The mean goes first, since removing it after the fades would lift the ends
  // off zero again, and normalising comes last so that the peak is exact.
  double mean = 0;
  for (float v : b.s) mean += v;
  mean /= std::max<size_t>(1, b.s.size());
  for (float& v : b.s) v -= static_cast<float>(mean);
  // Loops are not faded, as a dip would be heard at each repeat.
  if (!r.loop) fade_edges(b.s);
  normalize(b.s, r.peak);
  // b.s is a member of a local, so without the move it would be copied.
  return std::move(b.s);
}

// Loudest sample after normalising; music is kept a little below the effects.
constexpr float kFx = 0.8f;
constexpr float kMusic = 0.7f;

// ---------------------------------------------------------------------------------------
// Effects
Recipe pop(float size) {
  // Size 0 lasts 0.25 s and size 1 lasts 0.6 s, with slower decays for the larger. The outer
  // lambda captures by value because it runs long after this function has returned; the inner ones
  // are used at once and may capture by reference.
  return {0.25f + 0.35f * size, kFx, [=](Buf& b) {
            Rng r(11 + static_cast<uint32_t>(size * 10));
            noise_band(
                b, 0, 0.2f + 0.3f * size, 0.5f, 1.0f, r,
                [&](float t) { return 700 + 2600 * std::exp(-t / 0.03f); },
                [&](float t) { return std::exp(-t / (0.03f + 0.06f * size)); });
            sweep(
                b, 0, 0.2f + 0.2f * size, 0.9f,
                [&](float t) { return 70 + 260 * std::exp(-t / 0.025f) / (1 + size); },
                [&](float t) { return std::exp(-t / (0.05f + 0.08f * size)); });
            if (size > 0.5f) {  // rubber flaps of a big burst
              // Three short noise bursts at 0.05, 0.09 and 0.13 s.
              for (int k = 0; k < 3; ++k)
                noise_band(
                    b, 0.05f + 0.04f * k, 0.08f, 1.2f, 0.35f, r, [](float) { return 420.0f; },
                    [](float t) { return std::exp(-t / 0.015f); });
            }
          }};
}

Recipe knock(float low, float hardness) {
  return {0.2f, kFx, [=](Buf& b) {
            Rng r(23);
            sweep(
                b, 0, 0.2f, 1.0f, [&](float t) { return low * (1 + 0.2f * std::exp(-t / 0.01f)); },
                [](float t) { return std::exp(-t / 0.04f); });
            // A second, quicker tone at 2.37 times the first, for example 427 Hz over 180 Hz,
            // gives the knock a solid rather than a musical sound.
            sweep(
                b, 0, 0.1f, 0.5f, [&](float) { return low * 2.37f; },
                [](float t) { return std::exp(-t / 0.018f); });
            // `hardness` is the level of the contact noise, so the soft knock has less of it.
            noise_band(
                b, 0, 0.05f, 0.8f, hardness, r, [](float) { return 1400.0f; },
                [](float t) { return std::exp(-t / 0.006f); });
          }};
}

Recipe click(bool select) {
  // The second tick of a selection starts at 0.045 s and lasts 0.04 s, so that clip has to be the
  // longer one.
  return {select ? 0.1f : 0.06f, kFx, [=](Buf& b) {
            Rng r(31);
            auto tick = [&](float t0, float hz, float v) {
              sweep(
                  b, t0, 0.04f, v, [&](float) { return hz; },
                  [](float t) { return std::exp(-t / 0.007f); });
              noise_band(
                  b, t0, 0.02f, 1.0f, v * 0.4f, r, [&](float) { return hz * 1.5f; },
                  [](float t) { return std::exp(-t / 0.003f); });
            };
            if (select) {
              tick(0, 1300, 0.8f);
              tick(0.045f, 2100, 1.0f);
            } else {
              tick(0, 1800, 1.0f);
            }
          }};
}

Recipe bells(std::vector<float> notes, float step, float decay, float sparkle) {
  // For three notes 0.08 s apart with decay 0.45 this gives 2.04 s. The last bell would ring a
  // little longer; the buffer drops the rest, by then under 2% of its level, and the edge fade
  // hides the cut.
  float len = step * notes.size() + decay * 4;
  return {len, kFx, [=](Buf& b) {
            int k = 0;
            for (float n : notes) {
              // Each note is 6% softer than the one before, so a fifth note plays at 0.76.
              bell(b, step * k, midi(n), 1.0f - 0.06f * k, decay);
              ++k;
            }
            if (sparkle > 0) {
              Rng r(47);
              for (int i = 0; i < 6; ++i) {
                // k now holds the number of notes, so the sparkle begins halfway through the run:
                // 0.1875 s for five notes at a step of 0.075.
                float t = step * k * 0.5f + 0.06f * i;
                // next() + 1 is at least 0 and below 2, so the floor gives 0 to 7 and the notes
                // lie between 96 and 103.
                bell(b, t, midi(96 + std::floor((r.next() + 1) * 4)), sparkle, 0.15f);
              }
            }
          }};
}

Recipe coin() {
  return {0.45f, kFx * 0.9f, [=](Buf& b) {
            auto note = [&](float t0, float dur, float hz) {
              float ph = 0;
              for (long i = 0; i < at(dur); ++i) {
                float t = static_cast<float>(i) / kRate;
                ph += hz / kRate;
                float x = pulse(ph, 0.5f) * 0.5f + std::sin(kTau * ph) * 0.5f;
                b.add(at(t0) + i, x * std::exp(-t / (dur * 0.45f)));
              }
            };
            note(0, 0.08f, midi(83));
            // Starts 10 ms before the first note ends, so no gap is heard, and ends at 0.43 s,
            // inside the clip.
            note(0.07f, 0.36f, midi(88));
          }};
}

// The band's centre rises from `lo` to `hi` at half time and falls back, while the level follows
// the same half sine and is silent at both ends.
Recipe whoosh(float len, float lo, float hi, uint32_t seed) {
  return {len, kFx, [=](Buf& b) {
            Rng r(seed);
            noise_band(
                b, 0, len, 0.9f, 1.0f, r,
                [&](float t) { return lo + (hi - lo) * std::sin(3.14159f * t / len); },
                [&](float t) {
                  float x = t / len;
                  return std::sin(3.14159f * x) * (0.8f + 0.2f * std::sin(kTau * 3.0f * t));
                });
          }};
}

Recipe kick() {
  return {0.45f, kFx, [=](Buf& b) {
            Rng r(53);
            // The air: the noise band climbs from 400 to 3000 Hz over 0.4 s. The sweep below is
            // the thud, falling from 100 towards 40 Hz.
            noise_band(
                b, 0, 0.4f, 0.8f, 0.9f, r, [](float t) { return 400 + 2600 * t / 0.4f; },
                [](float t) { return std::sin(3.14159f * std::min(1.0f, t / 0.4f)); });
            sweep(
                b, 0, 0.3f, 1.0f, [](float t) { return 40 + 60 * std::exp(-t / 0.05f); },
                [](float t) { return std::exp(-t / 0.09f); });
          }};
}

Recipe lightning() {
  return {1.8f, kFx, [=](Buf& b) {
            Rng r(61);
            for (int k = 0; k < 5; ++k) {  // the crack: a few sharp bursts
              // The square spreads the bursts out: they start at 0, 0.025, 0.1, 0.225 and 0.4 s,
              // each weaker than the last.
              float t0 = 0.025f * k * k;
              float v = 1.0f - 0.15f * k;
              for (long i = 0; i < at(0.06f); ++i) {
                float t = static_cast<float>(i) / kRate;
                b.add(at(t0) + i, r.next() * std::exp(-t / 0.012f) * v);
              }
            }
            // Two low-passes in a row at 110 Hz leave only the deep part of the noise. Little
            // level survives them, which is why the sum is multiplied by 9 to hold its own against
            // the crack.
            float y = 0, y2 = 0, a = lp_coef(110);
            for (long i = 0; i < at(1.7f); ++i) {  // the rumble
              float t = static_cast<float>(i) / kRate;
              y += a * (r.next() - y);
              y2 += a * (y - y2);
              float env = std::min(1.0f, t / 0.05f) * std::exp(-t / 0.5f) *
                          (0.8f + 0.2f * std::sin(kTau * 4 * t));
              b.add(at(0.03f) + i, y2 * 9.0f * env);
            }
          }};
}

Recipe needle() {
  return {0.18f, kFx * 0.8f, [=](Buf& b) {
            float ph = 0;
            for (long i = 0; i < at(0.17f); ++i) {
              float t = static_cast<float>(i) / kRate;
              // The pitch falls from 1450 towards 350 Hz.
              ph += (350 + 1100 * std::exp(-t / 0.04f)) / kRate;
              b.add(i,
                    (pulse(ph, 0.35f) * 0.6f + std::sin(kTau * ph) * 0.4f) * std::exp(-t / 0.06f));
            }
          }};
}

Recipe bird() {
  return {0.4f, kFx, [=](Buf& b) {
            float ph = 0, y = 0, a = lp_coef(2500);
            for (long i = 0; i < at(0.36f); ++i) {
              float t = static_cast<float>(i) / kRate;
              // A squawk: the pitch slides from 1000 down to 500 Hz while shaking by 12% 28 times
              // a second.
              float hz = (1000 - 500 * t / 0.36f) * (1 + 0.12f * std::sin(kTau * 28 * t));
              ph += hz / kRate;
              y += a * (saw(ph) - y);
              // The hold of 0.28 s plus the 0.08 s release ends exactly with the 0.36 s loop.
              b.add(i, y * ar(t, 0.28f, 0.01f, 0.08f));
            }
          }};
}

// Kind 0 is add and 1 is set; any other value gives the delete sound.
Recipe tool(int kind) {
  return {0.45f, kFx, [=](Buf& b) {
            Rng r(71 + kind);
            if (kind == 0) {  // add: a rising blip and a ding
              sweep(
                  b, 0, 0.18f, 0.8f, [](float t) { return 450 + 900 * t / 0.18f; },
                  [](float t) { return std::exp(-t / 0.08f); });
              bell(b, 0.09f, midi(84), 0.5f, 0.15f);
            } else if (kind == 1) {  // set: two confident notes
              bell(b, 0, midi(79), 0.8f, 0.12f);
              bell(b, 0.09f, midi(84), 1.0f, 0.18f);
            } else {  // delete: falling, a little crushed
              sweep(
                  b, 0, 0.25f, 0.8f, [](float t) { return 700 - 450 * t / 0.25f; },
                  [](float t) { return std::exp(-t / 0.09f); });
              noise_band(
                  b, 0, 0.2f, 0.9f, 0.4f, r, [](float) { return 900.0f; },
                  [](float t) { return std::exp(-t / 0.05f); });
            }
          }};
}

// ---------------------------------------------------------------------------------------
// Music
Recipe win() {
  return {2.4f, kMusic, [=](Buf& b) {
            const float run[4] = {67, 72, 76, 79};
            // Four quick rising notes lead into the chord at 0.55 s, where bass, snare and drum
            // strike together.
            for (int k = 0; k < 4; ++k) brass(b, 0.13f * k, 0.11f, midi(run[k]), 0.5f);
            const float chord[4] = {72, 76, 79, 84};
            for (float n : chord) brass(b, 0.55f, 1.1f, midi(n), 0.35f);
            bass(b, 0.55f, 1.1f, midi(48), 0.6f);
            // The notes cycle through 88, 91, 94, 88 and 91.
            for (int k = 0; k < 5; ++k)
              bell(b, 0.6f + 0.09f * k, midi(88 + 3 * (k % 3)), 0.2f, 0.25f);
            Rng r(83);
            snare(b, 0.55f, 0.5f, r);
            kick_drum(b, 0.55f, 0.7f);
          }};
}

Recipe lose() {
  return {2.4f, kMusic, [=](Buf& b) {
            const float notes[4] = {67, 66, 65, 64};
            // Three notes fall by a semitone each, 0.34 s apart. The fourth follows at 1.02 s, on
            // the same spacing, but is held and wobbles.
            for (int k = 0; k < 3; ++k) brass(b, 0.34f * k, 0.28f, midi(notes[k]), 0.6f);
            brass(b, 1.02f, 0.95f, midi(notes[3]), 0.6f, 0.018f);
            bass(b, 1.02f, 0.9f, midi(40), 0.4f);
          }};
}

struct Note {
  // Start and length are in beats from the start of the tune; midi is a note number.
  float beat, len, midi;
};

using Bars = std::array<float, 4>;
using Chords = std::array<std::array<float, 3>, 4>;

// Four bars of 4/4 that loop seamlessly: melody, bass, chord plucks, soft drums.
Recipe tune(float bpm, std::vector<Note> melody, Bars roots, Chords chords, bool music_box,
            uint32_t seed) {
  // At 120 bpm a beat is 0.5 s and the 16 beats last 8 s; at 112 bpm they last about 8.57 s.
  float beat = 60.0f / bpm;
  Recipe out{16 * beat, kMusic, [=](Buf& b) {
               // Only the lead uses a note's length, shortened to 90% so repeated notes stay
               // apart. A bell rings for its own 1.75 s, and one struck on the last beat carries
               // on over the start of the loop.
               for (const Note& n : melody) {
                 if (music_box)
                   bell(b, n.beat * beat, midi(n.midi), 0.55f, 0.35f);
                 else
                   lead(b, n.beat * beat, n.len * beat * 0.9f, midi(n.midi), 0.42f);
               }
               const float pattern[4] = {0, 7, 12, 7};  // root, fifth, octave, fifth
               Rng r(seed);
               for (int bar = 0; bar < 4; ++bar) {
                 for (int q = 0; q < 4; ++q) {
                   float t = (bar * 4 + q) * beat;
                   // The pattern is added to the bar's root: root 48 plays 48, 55, 60, 55.
                   bass(b, t, beat * 0.55f, midi(roots[bar] + pattern[q]), 0.5f);
                   for (int c = 0; c < 3; ++c)
                     chord_pluck(b, t + beat * 0.5f, midi(chords[bar][c]), 0.07f);
                   // Kick on beats one and three, snare on two and four, hats on each beat and
                   // half beat, with chords on the half beats.
                   if (q % 2 == 0) kick_drum(b, t, 0.45f);
                   if (q % 2 == 1) snare(b, t, 0.18f, r);
                   hat(b, t, 0.12f, r);
                   hat(b, t + beat * 0.5f, 0.08f, r);
                 }
               }
             }};
  // Makes render() wrap the tails round and skip the fades. Without it the end of the last notes
  // would be cut off at the seam.
  out.loop = true;
  return out;
}

Recipe tune_a() {
  // C – G – Am – F, bright lead.
  std::vector<Note> m = {{0, .5f, 76},     {.5f, .5f, 79},   {1, 1, 84},      {2, .5f, 83},
                         {2.5f, .5f, 84},  {3, 1, 79},       {4, .5f, 74},    {4.5f, .5f, 79},
                         {5, 1, 83},       {6, .5f, 81},     {6.5f, .5f, 83}, {7, 1, 79},
                         {8, .5f, 84},     {8.5f, .5f, 83},  {9, 1, 81},      {10, .5f, 76},
                         {10.5f, .5f, 81}, {11, 1, 84},      {12, .5f, 81},   {12.5f, .5f, 79},
                         {13, .5f, 77},    {13.5f, .5f, 81}, {14, 1.5f, 79}};
  // One root and one chord per bar, in the same order as the bars of the melody, so a change to
  // one bar has to be made in all three.
  return tune(120, std::move(m), {48, 43, 45, 41},
              {{{60, 64, 67}, {59, 62, 67}, {60, 64, 69}, {60, 65, 69}}}, false, 91);
}

Recipe tune_b() {
  // G – Em – C – D, music box.
  std::vector<Note> m = {{0, 1, 71},      {1, .5f, 74},     {1.5f, .5f, 79},  {2, .5f, 78},
                         {2.5f, .5f, 79}, {3, 1, 81},       {4, 1, 79},       {5, .5f, 76},
                         {5.5f, .5f, 71}, {6, 1, 76},       {7, 1, 79},       {8, .5f, 76},
                         {8.5f, .5f, 79}, {9, 1, 84},       {10, .5f, 83},    {10.5f, .5f, 81},
                         {11, 1, 79},     {12, .5f, 78},    {12.5f, .5f, 81}, {13, 1, 86},
                         {14, .5f, 84},   {14.5f, .5f, 81}, {15, 1, 78}};
  return tune(112, std::move(m), {43, 40, 48, 50},
              {{{62, 67, 71}, {64, 67, 71}, {64, 67, 72}, {62, 66, 69}}}, true, 97);
}

// The recipe of a registry name; false if unknown.
bool recipe(std::string_view n, Recipe& out) {
  // Every entry of names() needs a branch here. For an unknown name make_lazy() returns null,
  // ensure_loaded() would register that null, and prepare_in_background() would then dereference
  // it. `out` is left alone when false is returned.
  if (n == "pop")
    out = pop(0);
  else if (n == "burst")
    out = pop(1);
  else if (n == "knock")
    out = knock(180, 0.6f);
  else if (n == "knock_soft")
    out = knock(140, 0.25f);
  else if (n == "click")
    out = click(false);
  else if (n == "click_select")
    out = click(true);
  else if (n == "chime")
    out = bells({84, 88, 91}, 0.08f, 0.45f, 0);
  else if (n == "unlock")
    out = bells({72, 76, 79, 84, 88}, 0.075f, 0.4f, 0.25f);
  else if (n == "star")
    out = bells({91, 98}, 0.05f, 0.35f, 0.15f);
  else if (n == "checkpoint")
    out = bells({76, 81}, 0.1f, 0.35f, 0);
  else if (n == "coin")
    out = coin();
  else if (n == "whoosh")
    out = whoosh(0.6f, 300, 1800, 101);
  else if (n == "wind")
    out = whoosh(2.0f, 250, 900, 103);
  else if (n == "kick")
    out = kick();
  else if (n == "lightning")
    out = lightning();
  else if (n == "needle")
    out = needle();
  else if (n == "bird")
    out = bird();
  else if (n == "tool_add")
    out = tool(0);
  else if (n == "tool_set")
    out = tool(1);
  else if (n == "tool_delete")
    out = tool(2);
  else if (n == "win")
    out = win();
  else if (n == "lose")
    out = lose();
  else if (n == "menu_tune_a")
    out = tune_a();
  else if (n == "menu_tune_b")
    out = tune_b();
  else
    return false;
  return true;
}

// Atomic because the worker and the frame's thread may both be rendering.
std::atomic<int> g_made{0};

}  // namespace

// ---------------------------------------------------------------------------------------
// Registry
const std::vector<std::string_view>& names() {
  // The order is also the worker's order of making, so new long clips belong near the end. The
  // views point at string literals and stay valid.
  static const std::vector<std::string_view> n = {
      "pop",      "burst",       "knock",     "knock_soft", "click",       "click_select",
      "chime",    "unlock",      "star",      "checkpoint", "coin",        "whoosh",
      "wind",     "kick",        "lightning", "needle",     "bird",        "tool_add",
      "tool_set", "tool_delete", "win",       "lose",       "menu_tune_a", "menu_tune_b"};
  return n;
}

std::shared_ptr<AudioClip> make(std::string_view n) {
  std::shared_ptr<AudioClip> c = make_lazy(n);
  if (c) c->make_samples();
  return c;
}

std::shared_ptr<AudioClip> make_lazy(std::string_view n) {
  Recipe r;
  if (!recipe(n, r)) return nullptr;
  // The recipe is captured by value, since r is gone by the time the clip is heard. The count goes
  // up inside the lambda, so it counts clips actually synthesised, not those merely registered.
  return AudioClip::from_recipe(std::string(n), frames_of(r.seconds, r.loop), kRate, 1, [r] {
    ++g_made;
    return render(r);
  });
}

int made_count() { return g_made.load(); }

}  // namespace eng::synth
