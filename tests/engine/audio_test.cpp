// Synthesised clips, the clip library and sound sources (with or without a sound device).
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

// The engine's tests make clips of their own: the game's are the game's (game/sound/).
[[maybe_unused]] const bool kTestRecipes = [] {
  // Builds a steady tone: both curves given to sweep ignore their argument, one returning hz and
  // the other 1. The inner function captures by copy because the recipe runs long after this
  // lambda's parameters are gone.
  auto tone = [](float seconds, float hz, bool loop = false) {
    synth::Recipe r{seconds, 0.8f, [=](synth::Buf& b) {
                      synth::sweep(
                          b, 0, seconds, 1.0f, [=](float) { return hz; },
                          [](float) { return 1.0f; });
                    }};
    r.loop = loop;
    return r;
  };
  // The generator is created with a fixed seed inside the recipe, so each make starts the same
  // sequence again. Kept outside, its state would carry over and SameClipEveryRun would compare
  // different noise.
  synth::Recipe noise{0.2f, 0.8f, [](synth::Buf& b) {
                        synth::Rng r(23);
                        synth::hat(b, 0, 1.0f, r, 0.03f);
                      }};
  // Runs during static initialisation, before any test asks for a clip by name. The returned flag
  // exists only so that there is something to initialise.
  synth::set_recipes({{"blip", tone(0.06f, 1800)},
                      {"tone", tone(0.3f, 440)},
                      {"noise", noise},
                      {"long_tone", tone(1.8f, 220)},
                      {"loop_a", tone(8, 110, true)},
                      {"loop_b", tone(8.5f, 165, true)}});
  return true;
}();

TEST(AudioSynth, SameClipEveryRun) {
  auto x = synth::make("noise");
  auto y = synth::make("noise");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(x->samples(), y->samples());
  EXPECT_EQ(synth::make("no such clip"), nullptr);
}

// Follows the make counter to tell lazy clips from made ones. The explicit make for the length
// adds one; then the registry clip's first samples() and the second explicit make add one each,
// giving made + 3. The call to peak() adds nothing, since the samples are kept.
TEST(AudioClips, RegistryClipsKnowTheirLengthAndAreMadeOnceWhenFirstNeeded) {
  clips().clear();
  const int made = synth::made_count();
  ClipRef c = clips().get("long_tone");
  ASSERT_NE(c, nullptr);
  EXPECT_FALSE(c->ready());
  EXPECT_EQ(c->frames(), synth::make("long_tone")->frames());  // the length needs no samples
  EXPECT_EQ(synth::made_count(), made + 1);                    // only the explicit make
  EXPECT_FALSE(c->ready());
  EXPECT_EQ(c->samples(), synth::make("long_tone")->samples());
  EXPECT_TRUE(c->ready());
  EXPECT_EQ(c->samples().size(), c->frames());
  c->peak();
  EXPECT_EQ(synth::made_count(), made + 3);  // asked twice more, made once for the registry
}

TEST(AudioClips, BackgroundWorkerMakesEveryClipAndStops) {
  clips().clear();
  clips().want(clips().get("loop_b"));  // before the start: no worker yet, nothing made
  EXPECT_FALSE(clips().get("loop_b")->ready());
  clips().prepare_in_background();
  clips().want(clips().get("loop_b"));  // moved to the front
  // Waits in steps of 10 ms, 400 at most, so a stuck worker fails the next check after about four
  // seconds instead of hanging the run.
  for (int i = 0; i < 400 && clips().preparing(); ++i) SDL_Delay(10);
  EXPECT_FALSE(clips().preparing());
  for (const std::string& n : clips().names()) EXPECT_TRUE(clips().get(n)->ready()) << n;
  // Stopping mid-way leaves clips that are made on demand, whole.
  clips().clear();
  clips().prepare_in_background();
  clips().stop_background();
  EXPECT_FALSE(clips().preparing());
  ClipRef tune = clips().get("loop_a");
  EXPECT_EQ(tune->samples().size(), tune->frames());
}

// The four values are two frames of two interleaved channels at 8000 Hz, hence 2 frames and 2/8000
// s. Sample 1 is 16384 / 32768 = 0.5.
TEST(AudioClips, RegistryTakesOwnClips) {
  const int16_t pcm[4] = {0, 16384, -16384, 32767};
  clips().add(AudioClip::from_pcm16("test_beep", pcm, 4, 8000, 2));
  ClipRef c = clips().get("test_beep");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->frames(), 2u);
  EXPECT_FLOAT_EQ(c->duration(), 2.0f / 8000);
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

// The clip lasts 0.3 s, which is 13.5 frames, so needed is 14 + 1 = 15. After 12 frames (0.27 s)
// it must still play, and after 16 (0.36 s) it must have ended. With game time almost frozen, only
// real time can have ended it.
TEST_F(AudioSourceTest, PlaysForTheClipsLengthInRealTime) {
  auto* src = engine().create_object("Kick")->add<AudioSource>();
  src->clip = clips().get("tone");
  float len = src->clip->duration();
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

// Twenty frames are 0.44 s, over seven lengths of the 0.06 s clip. A time() below the duration
// shows that the position wraps rather than growing.
TEST_F(AudioSourceTest, MusicLoopsUntilStoppedOrSwitchedOff) {
  Object* o = engine().create_object("bgMusic");
  auto* m = o->add<AudioSource>();
  m->clip = clips().get("blip");
  m->loop = true;
  m->volume = 0.5f;
  m->play();
  frames(20);  // many times the clip's length
  EXPECT_TRUE(m->is_playing());
  EXPECT_LT(m->time(), m->clip->duration());
  m->volume = 0.2f;  // applies while playing
  frames(1);
  o->set_active(false);
  EXPECT_FALSE(m->is_playing());
}

TEST_F(AudioSourceTest, PlayOnAwakeAndOneShots) {
  Object* o;
  {
    // Holds back awake until the block closes, so the clip and play_on_awake set after add() are
    // in place when it runs.
    Engine::BuildScope scope;
    o = engine().create_object("Gun");
    auto* s = o->add<AudioSource>();
    s->clip = clips().get("tone");
    s->play_on_awake = true;
  }
  auto* s = o->get<AudioSource>();
  EXPECT_TRUE(s->is_playing());
  s->stop();
  s->play_one_shot(clips().get("blip"));  // plays over; the source itself stays idle
  EXPECT_FALSE(s->is_playing());
  // Playing without a clip is allowed and leaves the source idle.
  s->clip = nullptr;
  s->play();
  EXPECT_FALSE(s->is_playing());
}

}  // namespace
