// Synthesised clips and sound sources (with or without a sound device).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"
#include "engine/core/engine.h"
#include "engine/platform/startup.h"

using namespace eng;

namespace {

// General checks run over every name the synth lists, then the table adds length limits for the
// clips it names.
TEST(AudioSynth, EveryClipIsAudibleAndNeverClips) {
  struct Expect {
    const char* name;
    float min_s, max_s;
  } lengths[] = {
      {"click", 0.03f, 0.15f}, {"pop", 0.1f, 0.5f},       {"burst", 0.3f, 1.0f},
      {"coin", 0.2f, 0.8f},    {"lightning", 0.8f, 2.5f}, {"win", 1.2f, 3.5f},
      {"lose", 1.2f, 3.5f},    {"menu_tune_a", 6, 12},    {"menu_tune_b", 6, 12},
  };
  for (std::string_view n : synth::names()) {
    ClipRef c = clips().get(n);
    ASSERT_NE(c, nullptr) << n;
    SCOPED_TRACE(std::string(n));
    EXPECT_EQ(c->name, n);
    EXPECT_EQ(c->sample_rate, synth::kRate);
    EXPECT_GT(c->frames(), 1000u);
    // Folded into one flag, so a bad clip reports one failure and not one per sample.
    bool finite = true;
    for (float s : c->samples()) finite = finite && std::isfinite(s);
    EXPECT_TRUE(finite);
    EXPECT_LE(c->peak(), 0.81f);  // headroom: several sounds mix without clipping
    EXPECT_GT(c->peak(), 0.5f);
    // The peak alone could come from a single spike; the rms shows that there is sound throughout
    // the clip.
    EXPECT_GT(c->rms(), 0.01f);
    // One-shots fade in and out; nothing starts with a click.
    if (n.substr(0, 4) != "menu") {
      // The menu tunes are left out because they loop: what counts for them is the join between
      // end and start, which the next test measures.
      EXPECT_LT(std::fabs(c->samples().front()), 0.01f);
      EXPECT_LT(std::fabs(c->samples().back()), 0.01f);
    }
  }
  for (const Expect& e : lengths) {
    ClipRef c = clips().get(e.name);
    EXPECT_GE(c->duration(), e.min_s) << e.name;
    EXPECT_LE(c->duration(), e.max_s) << e.name;
  }
}

TEST(AudioSynth, MenuTunesLoopSeamlesslyAndDiffer) {
  ClipRef a = clips().get("menu_tune_a");
  ClipRef b = clips().get("menu_tune_b");
  for (const ClipRef& c : {a, b}) {
    // The step across the loop point is no larger than the steps inside the tune.
    float seam = std::fabs(c->samples().front() - c->samples().back());
    // The largest jump between neighbouring samples sets the limit, so the join is judged by the
    // tune's own steepness and not by a fixed number.
    float biggest = 0;
    for (size_t i = 1; i < c->samples().size(); ++i)
      biggest = std::max(biggest, std::fabs(c->samples()[i] - c->samples()[i - 1]));
    EXPECT_LE(seam, biggest) << c->name;
  }
  EXPECT_NE(a->frames(), b->frames());
}

TEST(AudioSynth, SameClipEveryRun) {
  // Calls the synth directly, past the registry, so two separate results are compared sample by
  // sample. They must match exactly, which rules out any unseeded randomness.
  auto x = synth::make("knock");
  auto y = synth::make("knock");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->samples(), y->samples());
  // An unknown name gives null.
  EXPECT_EQ(synth::make("no such clip"), nullptr);
}

TEST(AudioClips, RegistryClipsKnowTheirLengthAndAreMadeOnceWhenFirstNeeded) {
  clips().clear();
  // The counter keeps running across tests, so the checks below compare with this starting value.
  const int made = synth::made_count();
  ClipRef c = clips().get("lightning");
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->ready());
  EXPECT_EQ(c->frames(), synth::make("lightning")->frames());  // the length needs no samples
  EXPECT_EQ(synth::made_count(), made + 1);                    // only the explicit make
  EXPECT_FALSE(c->ready());
  // Adds two to the count: samples() makes the registry's clip on first use, and the direct make()
  // adds another. With the earlier make() that is made + 3.
  EXPECT_EQ(c->samples(), synth::make("lightning")->samples());
  EXPECT_TRUE(c->ready());
  EXPECT_EQ(c->samples().size(), c->frames());
  // Works on the samples already there, so the count must not move.
  c->peak();
  EXPECT_EQ(synth::made_count(), made + 3);  // asked twice more, made once for the registry
}

TEST(AudioClips, BackgroundWorkerMakesEveryClipAndStops) {
  clips().clear();
  // A request made before the worker starts must not make the clip on the calling thread either.
  clips().want(clips().get("menu_tune_b"));  // before the start: no worker yet, nothing made
  EXPECT_FALSE(clips().get("menu_tune_b")->ready());
  clips().prepare_in_background();
  clips().want(clips().get("menu_tune_b"));  // moved to the front
  // Polls every 10 ms and gives up after 400 tries, about 4 s, so a stuck worker fails the next
  // check and doesn't hang the run.
  for (int i = 0; i < 400 && clips().preparing(); ++i) SDL_Delay(10);
  EXPECT_FALSE(clips().preparing());
  for (const std::string& n : clips().names()) EXPECT_TRUE(clips().get(n)->ready()) << n;
  // Stopping mid-way leaves clips that are made on demand, whole.
  clips().clear();
  clips().prepare_in_background();
  // How many clips the worker finished by now depends on timing, so the checks below hold whether
  // or not this tune was made.
  clips().stop_background();
  EXPECT_FALSE(clips().preparing());
  ClipRef tune = clips().get("menu_tune_a");
  // Asking for the samples makes the clip if needed. A half-made one would be shorter than the
  // length it declares.
  EXPECT_EQ(tune->samples().size(), tune->frames());
}

TEST(AudioClips, RegistryTakesOwnClips) {
  const int16_t pcm[4] = {0, 16384, -16384, 32767};
  // The 4 counts single samples over both channels, which makes 2 frames at 8000 per second.
  clips().add(AudioClip::from_pcm16("test_beep", pcm, 4, 8000, 2));
  ClipRef c = clips().get("test_beep");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->frames(), 2u);
  EXPECT_FLOAT_EQ(c->duration(), 2.0f / 8000);
  // 16384 / 32768 = 0.5, the second sample of the first frame.
  EXPECT_FLOAT_EQ(c->samples()[1], 0.5f);
  EXPECT_EQ(clips().get("missing"), nullptr);
}

class AudioSourceTest : public ::testing::Test {
 protected:
  void SetUp() override { reset_engine(); }
  void TearDown() override { reset_engine(); }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) engine().frame(1.0 / 45);
  }
};

TEST_F(AudioSourceTest, PlaysForTheClipsLengthInRealTime) {
  auto* src = engine().create_object("Kick")->add<AudioSource>();
  src->clip = clips().get("pop");
  float len = src->clip->duration();
  // Rounded up to whole frames plus one spare. A 0.25 s clip is 11.25 frames, so needed is 13: it
  // is checked as still playing after 10 frames and as finished after 14.
  int needed = static_cast<int>(std::ceil(len * 45)) + 1;
  engine().time.time_scale = 1e-6f;  // sounds ignore the game speed factor
  src->play();
  EXPECT_TRUE(src->is_playing());
  frames(needed - 3);
  EXPECT_TRUE(src->is_playing());
  frames(4);
  EXPECT_FALSE(src->is_playing());
  src->play();
  src->stop();
  EXPECT_FALSE(src->is_playing());
}

TEST_F(AudioSourceTest, MusicLoopsUntilStoppedOrSwitchedOff) {
  Object* o = engine().create_object("bgMusic");
  auto* m = o->add<AudioSource>();
  m->clip = clips().get("click");
  m->loop = true;
  m->volume = 0.5f;
  m->play();
  // 20 frames are 0.44 s, while "click" lasts 0.15 s at most.
  frames(20);  // many times the clip's length
  EXPECT_TRUE(m->is_playing());
  // The play position wraps with the loop and doesn't keep growing.
  EXPECT_LT(m->time(), m->clip->duration());
  m->volume = 0.2f;  // applies while playing
  frames(1);
  o->set_active(false);
  EXPECT_FALSE(m->is_playing());
}

TEST_F(AudioSourceTest, PlayOnAwakeAndOneShots) {
  Object* o;
  {
    // Holds back the object's awakening until the scope closes, so the clip and play_on_awake are
    // in place when the source reads them.
    Engine::BuildScope scope;
    o = engine().create_object("Gun");
    auto* s = o->add<AudioSource>();
    s->clip = clips().get("needle");
    s->play_on_awake = true;
  }
  auto* s = o->get<AudioSource>();
  EXPECT_TRUE(s->is_playing());
  s->stop();
  s->play_one_shot(clips().get("coin"));  // plays over; the source itself stays idle
  EXPECT_FALSE(s->is_playing());
  s->clip = nullptr;
  // Without a clip, play() does nothing and the source stays idle.
  s->play();
  EXPECT_FALSE(s->is_playing());
}

}  // namespace
