// Sections: effects | music | the list
#include "game/sound/sounds.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <utility>

namespace game::sound {

namespace {

using namespace eng::synth;

// Each recipe passes one of these as its second field, the peak level of the finished clip. Coin
// and needle scale it down further, to 0.72 and 0.64.
constexpr float kFx = 0.8f;
constexpr float kMusic = 0.7f;

// ---------------------------------------------------------------------------------------
// Effects
Recipe pop(float size) {
  // The length grows with size, from 0.25 s at 0 to 0.6 s at 1, and stays longer than the layers
  // below, which last 0.2 s and 0.4 to 0.5 s. The outer lambda captures by value because it runs
  // after this function has returned and its parameters are gone.
  return {0.25f + 0.35f * size, kFx, [=](Buf& b) {
            Rng r(11 + static_cast<uint32_t>(size * 10));
            noise_band(
                b, 0, 0.2f + 0.3f * size, 0.5f, 1.0f, r,
                [&](float t) { return 700 + 2600 * std::exp(-t / 0.03f); },
                [&](float t) { return std::exp(-t / (0.03f + 0.06f * size)); });
            // The body of the sound falls in pitch toward 70 Hz. A larger size starts lower and
            // fades more slowly: size 0 starts at 70 + 260 = 330 Hz, size 1 at 70 + 130 = 200 Hz.
            sweep(
                b, 0, 0.2f + 0.2f * size, 0.9f,
                [&](float t) { return 70 + 260 * std::exp(-t / 0.025f) / (1 + size); },
                [&](float t) { return std::exp(-t / (0.05f + 0.08f * size)); });
            if (size > 0.5f) {  // rubber flaps of a big burst
              for (int k = 0; k < 3; ++k)
                noise_band(
                    b, 0.05f + 0.04f * k, 0.08f, 1.2f, 0.35f, r, [](float) { return 420.0f; },
                    [](float t) { return std::exp(-t / 0.015f); });
            }
          }};
}

// `low` is the pitch the knock settles to after starting a fifth higher (216 Hz for 180), and
// `hardness` is the level of the brief noise at the moment of contact.
Recipe knock(float low, float hardness) {
  return {0.2f, kFx, [=](Buf& b) {
            Rng r(23);
            sweep(
                b, 0, 0.2f, 1.0f, [&](float t) { return low * (1 + 0.2f * std::exp(-t / 0.01f)); },
                [](float t) { return std::exp(-t / 0.04f); });
            // The overtone sits at a ratio that is not a whole number, 426.6 Hz over 180, so it
            // doesn't blend into a musical note. It dies away over twice as fast as the
            // fundamental.
            sweep(
                b, 0, 0.1f, 0.5f, [&](float) { return low * 2.37f; },
                [](float t) { return std::exp(-t / 0.018f); });
            noise_band(
                b, 0, 0.05f, 0.8f, hardness, r, [](float) { return 1400.0f; },
                [](float t) { return std::exp(-t / 0.006f); });
          }};
}

Recipe click(bool select) {
  // Each length leaves room for its last tick: the selection's second one ends at 0.045 + 0.04 =
  // 0.085 s, the plain one at 0.04 s.
  return {select ? 0.1f : 0.06f, kFx, [=](Buf& b) {
            Rng r(31);
            // Both ticks of a selection draw from the same generator, so the second continues the
            // noise sequence instead of repeating the first.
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
  // The last note starts one step before the end of the notes' span, which leaves it a step plus
  // four decays to ring. The chime's three notes give 0.24 + 1.8 = 2.04 s.
  float len = step * notes.size() + decay * 4;
  return {len, kFx, [=](Buf& b) {
            int k = 0;
            for (float n : notes) {
              // Each note is 0.06 quieter than the one before, so the fifth note of "unlock" plays
              // at 0.76. The level would drop below zero after 17 notes, so keep lists shorter
              // than that.
              bell(b, step * k, midi(n), 1.0f - 0.06f * k, decay);
              ++k;
            }
            if (sparkle > 0) {
              Rng r(47);
              for (int i = 0; i < 6; ++i) {
                // Here k is the number of notes, so the sparkles begin halfway through the run.
                // With five notes 0.075 s apart that is 0.1875 s, and the sixth sparkle falls at
                // 0.4875 s.
                float t = step * k * 0.5f + 0.06f * i;
                // Flooring keeps the random pitch on a whole semitone: a draw of 0.3 gives
                // floor(5.2) = 5, hence note 101.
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
                // Phase is counted in cycles and grows by one sample's share of the frequency, so
                // both waveforms below stay in step.
                ph += hz / kRate;
                float x = pulse(ph, 0.5f) * 0.5f + std::sin(kTau * ph) * 0.5f;
                // The fade is tied to the note's length, which makes the first note short and
                // clipped (0.036 s) and lets the second ring (0.162 s).
                b.add(at(t0) + i, x * std::exp(-t / (dur * 0.45f)));
              }
            };
            note(0, 0.08f, midi(83));
            // The second note enters 10 ms before the first one ends, so no gap is heard, and it
            // finishes at 0.43 s, inside the clip.
            note(0.07f, 0.36f, midi(88));
          }};
}

// Half a sine wave drives both pitch and loudness: the noise starts at `lo`, reaches `hi` at the
// middle of `len` and returns, silent at both ends.
Recipe whoosh(float len, float lo, float hi, uint32_t seed) {
  return {len, kFx, [=](Buf& b) {
            Rng r(seed);
            noise_band(
                b, 0, len, 0.9f, 1.0f, r,
                [&](float t) { return lo + (hi - lo) * std::sin(3.14159f * t / len); },
                [&](float t) {
                  float x = t / len;
                  // A slow flutter, three times a second, moves the level between 0.6 and 1.0. The
                  // 2 s wind passes through six of them, the 0.6 s whoosh through fewer than two.
                  return std::sin(3.14159f * x) * (0.8f + 0.2f * std::sin(kTau * 3.0f * t));
                });
          }};
}

Recipe kick() {
  return {0.45f, kFx, [=](Buf& b) {
            Rng r(53);
            // The noise climbs from 400 to 3000 Hz while the thump below drops from 100 toward 40
            // Hz. The clamp keeps the sine from turning negative should t pass 0.4.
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
              // Squaring k widens the gaps, so the bursts fall at 0, 0.025, 0.1, 0.225 and 0.4 s,
              // while their level drops from 1.0 to 0.4.
              float t0 = 0.025f * k * k;
              float v = 1.0f - 0.15f * k;
              for (long i = 0; i < at(0.06f); ++i) {
                float t = static_cast<float>(i) / kRate;
                b.add(at(t0) + i, r.next() * std::exp(-t / 0.012f) * v);
              }
            }
            // The filter state must outlive each sample, so it is declared outside the loop. Two
            // low-pass stages in series leave only the deep part of the noise.
            float y = 0, y2 = 0, a = lp_coef(110);
            for (long i = 0; i < at(1.7f); ++i) {  // the rumble
              float t = static_cast<float>(i) / kRate;
              y += a * (r.next() - y);
              y2 += a * (y - y2);
              float env = std::min(1.0f, t / 0.05f) * std::exp(-t / 0.5f) *
                          (0.8f + 0.2f * std::sin(kTau * 4 * t));
              // The filtering takes away most of the level, which the factor 9 makes up for. The
              // rumble starts just after the first crack and ends at 1.73 s of the 1.8.
              b.add(at(0.03f) + i, y2 * 9.0f * env);
            }
          }};
}

Recipe needle() {
  return {0.18f, kFx * 0.8f, [=](Buf& b) {
            float ph = 0;
            for (long i = 0; i < at(0.17f); ++i) {
              float t = static_cast<float>(i) / kRate;
              // Adding up the phase sample by sample keeps the wave unbroken while its pitch falls
              // from 1450 toward 350 Hz; multiplying the current frequency by t would bend the
              // pitch wrongly.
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
              // The cry glides from 1000 to 500 Hz, with a warble of 12 percent either way, 28
              // times a second.
              float hz = (1000 - 500 * t / 0.36f) * (1 + 0.12f * std::sin(kTau * 28 * t));
              ph += hz / kRate;
              y += a * (saw(ph) - y);
              b.add(i, y * ar(t, 0.28f, 0.01f, 0.08f));
            }
          }};
}

// Any kind other than 0 or 1 takes the delete branch, the only one that draws noise.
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
            // The run's last note ends at 0.39 + 0.11 = 0.5 s, just before the chord, bass and
            // drums all land together at 0.55 s.
            for (int k = 0; k < 4; ++k) brass(b, 0.13f * k, 0.11f, midi(run[k]), 0.5f);
            const float chord[4] = {72, 76, 79, 84};
            for (float n : chord) brass(b, 0.55f, 1.1f, midi(n), 0.35f);
            bass(b, 0.55f, 1.1f, midi(48), 0.6f);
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
            // The first three notes step down a semitone at a time. The fourth is played
            // separately, since it keeps the spacing (3 × 0.34 = 1.02 s) but is held far longer.
            for (int k = 0; k < 3; ++k) brass(b, 0.34f * k, 0.28f, midi(notes[k]), 0.6f);
            brass(b, 1.02f, 0.95f, midi(notes[3]), 0.6f, 0.018f);
            bass(b, 1.02f, 0.9f, midi(40), 0.4f);
          }};
}

// Start and length are in beats, not seconds; tune() converts them, so a melody keeps its shape at
// any tempo.
struct Note {
  float beat, len, midi;
};

using Bars = std::array<float, 4>;
using Chords = std::array<std::array<float, 3>, 4>;

// Four bars of 4/4 that loop seamlessly: melody, bass, chord plucks, soft drums.
Recipe tune(float bpm, std::vector<Note> melody, Bars roots, Chords chords, bool music_box,
            uint32_t seed) {
  float beat = 60.0f / bpm;
  // The clip is exactly 16 beats long so that the repeat falls on the beat: 8 s at 120 bpm. Melody
  // notes should end by beat 16, as both tunes' do.
  Recipe out{16 * beat, kMusic, [=](Buf& b) {
               for (const Note& n : melody) {
                 // The music box ignores a note's length and lets it ring with a fixed decay; the
                 // lead holds it for nine tenths, leaving a small gap before the next.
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
                   // The pattern is added to the bar's root, so a root of 48 plays 48, 55, 60, 55.
                   // The chord answers half a beat later.
                   bass(b, t, beat * 0.55f, midi(roots[bar] + pattern[q]), 0.5f);
                   for (int c = 0; c < 3; ++c)
                     chord_pluck(b, t + beat * 0.5f, midi(chords[bar][c]), 0.07f);
                   if (q % 2 == 0) kick_drum(b, t, 0.45f);
                   if (q % 2 == 1) snare(b, t, 0.18f, r);
                   hat(b, t, 0.12f, r);
                   hat(b, t + beat * 0.5f, 0.08f, r);
                 }
               }
             }};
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
  // One root and one chord per bar. The chord voices move by two semitones at most from bar to
  // bar, also across the loop point.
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

}  // namespace

// ---------------------------------------------------------------------------------------
// The list
std::vector<eng::synth::NamedRecipe> recipes() {
  // The names are the keys by which clips are looked up, so renaming one here means changing its
  // users too.
  return {{"pop", pop(0)},
          {"burst", pop(1)},
          {"knock", knock(180, 0.6f)},
          {"knock_soft", knock(140, 0.25f)},
          {"click", click(false)},
          {"click_select", click(true)},
          {"chime", bells({84, 88, 91}, 0.08f, 0.45f, 0)},
          {"unlock", bells({72, 76, 79, 84, 88}, 0.075f, 0.4f, 0.25f)},
          {"star", bells({91, 98}, 0.05f, 0.35f, 0.15f)},
          {"checkpoint", bells({76, 81}, 0.1f, 0.35f, 0)},
          {"coin", coin()},
          {"whoosh", whoosh(0.6f, 300, 1800, 101)},
          {"wind", whoosh(2.0f, 250, 900, 103)},
          {"kick", kick()},
          {"lightning", lightning()},
          {"needle", needle()},
          {"bird", bird()},
          {"tool_add", tool(0)},
          {"tool_set", tool(1)},
          {"tool_delete", tool(2)},
          {"win", win()},
          {"lose", lose()},
          {"menu_tune_a", tune_a()},
          {"menu_tune_b", tune_b()}};
}

void install() {
  static bool installed = false;
  // Later calls return here, so reset_app can call this on every reset and the recipes are still
  // handed over once.
  if (installed) return;
  installed = true;
  eng::synth::set_recipes(recipes());
}

}  // namespace game::sound
