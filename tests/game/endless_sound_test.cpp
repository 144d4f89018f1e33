// Sound in a silent run: the endless scene plays its knocks, coins and cracks, yet with the
// sound device kept closed no clip is ever synthesised; a clip asked for is made then.
#include <gtest/gtest.h>

#include "endless_fixture.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/synth.h"

namespace {

class EndlessSound : public EndlessSceneTest {};

TEST_F(EndlessSound, SilentRunSynthesisesNoClipUntilOneIsAskedFor) {
  eng::audio().close();
  eng::audio().disable();
  eng::clips().clear();
  const int made = eng::synth::made_count();
  open();
  ball()->get<BallContact>()->set_enabled(true);  // contacts make their sounds
  GameContinue::armor = false;
  press({540, 400});
  run(900);
  EXPECT_EQ(eng::synth::made_count(), made);
  int sources = 0;
  eng::engine().for_each_object([&](eng::Object* o) {
    for (const auto& c : o->components())
      if (auto* s = dynamic_cast<eng::AudioSource*>(c.get())) {
        ++sources;
        if (s->clip) {
          EXPECT_FALSE(s->clip->ready()) << o->name;
        }
      }
  });
  EXPECT_GT(sources, 0);
  // A test that asks for the samples gets them, made once.
  eng::ClipRef knock = eng::clips().get("knock");
  EXPECT_GT(knock->peak(), 0.5f);
  EXPECT_EQ(eng::synth::made_count(), made + 1);
}

}  // namespace
