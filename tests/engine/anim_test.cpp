// Animations through the real frame loop: timing under the game speed factor, easing, wrap
// modes, offsets, alpha, play/stop, and animator flags.
#include <gtest/gtest.h>

#include "engine/anim/alpha.h"
#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/platform/startup.h"

using namespace eng;

namespace {

// 45 frames make one second, so at normal speed n frames move a clip on by n / 45 s.
constexpr double kFrame = 1.0 / 45;

// Gives each test a fresh engine and one object whose "ramp" clip turns elapsed clip time into a
// scale that can be read directly.
class AnimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Tests here change time_scale and don't put it back, so the next one depends on this reset
    // for its normal pace.
    reset_engine();
    obj = engine().create_object("Panel");
    anim = obj->add<Animation>();
    // One second, scale x from 0 to 1, linear: scale.x reads as the clip's progress.
    anim->add_clip("ramp", 1).scale({{0, {0, 1, 1}}, {1, {1, 1, 1}}});
  }
  void TearDown() override { reset_engine(); }
  static void frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine().frame(kFrame);
  }
  // Holds for "ramp" alone. Its y and z keys stay at 1, so x is the one axis that moves.
  float progress() const { return obj->local_scale().x; }
  Object* obj = nullptr;
  Animation* anim = nullptr;
};

TEST_F(AnimTest, ClipAdvancesByGameTimeTimesItsSpeed) {
  struct Case {
    float time_scale, clip_speed;
    int frames;
    float expected;
  } cases[] = {
      {1e-6f, 1e6f, 22, 22 / 45.0f},  // the paused game's panel: normal pace
      {1e-6f, 1, 45, 1e-6f},          // anything else stands still while paused
      {1, 1, 22, 22 / 45.0f},        {1, 2, 11, 22 / 45.0f}, {0.5f, 1, 45, 0.5f},
  };
  // The cases share one object, so each also relies on play() starting the clip again from 0. Clip
  // time is frames / 45 × time_scale × clip speed: 11 frames at speed 2 give 22 / 45, and 45
  // frames at half game speed give 0.5.
  for (const Case& c : cases) {
    engine().time.time_scale = c.time_scale;
    anim->set_speed("ramp", c.clip_speed);
    ASSERT_TRUE(anim->play("ramp"));
    frame(c.frames);
    EXPECT_NEAR(progress(), c.expected, 2e-4f) << c.time_scale << " × " << c.clip_speed;
    // The expected values all lie below the clip's length of 1, so it must still be running.
    EXPECT_TRUE(anim->is_playing("ramp"));
  }
}

TEST_F(AnimTest, OnceClipEndsOnItsLastValues) {
  engine().time.time_scale = 1e-6f;
  anim->set_speed("ramp", 1e6f);
  anim->play("ramp");
  // 45 frames add up to one second only within rounding, so one more makes sure the end is passed.
  frame(46);
  EXPECT_FALSE(anim->is_playing());
  EXPECT_FLOAT_EQ(progress(), 1);
  // A paused game's panel animation speeds are restored by dividing again.
  anim->set_speed("ramp", anim->speed("ramp") / 1e6f);
  EXPECT_FLOAT_EQ(anim->speed("ramp"), 1);
}

TEST_F(AnimTest, TracksInterpolateWithEasing) {
  struct Case {
    Ease ease;
    float t, expected;
  } cases[] = {
      {Ease::Linear, 0.25f, 0.25f}, {Ease::InOut, 0.25f, 0.15625f}, {Ease::InOut, 0.5f, 0.5f},
      {Ease::In, 0.5f, 0.25f},      {Ease::Out, 0.5f, 0.75f},       {Ease::Step, 0.99f, 0},
      {Ease::Step, 1, 1},           {Ease::Linear, -1, 0},          {Ease::Linear, 5, 1},
  };
  for (const Case& c : cases) {
    AnimationTrack tr;
    // The ease sits on the second key and shapes the stretch leading to it. At 0.25, InOut gives 3
    // × 0.0625 − 2 × 0.015625 = 0.15625. At 0.5, In gives 0.25 and Out 0.75. Step holds the first
    // value until t reaches 1, and times outside the keys clamp to the nearest one.
    tr.keys = {{0, {0, 0, 0}}, {1, {1, 2, 0}, c.ease}};
    Vec3 v = tr.sample(c.t);
    EXPECT_NEAR(v.x, c.expected, 1e-5f) << static_cast<int>(c.ease) << " at " << c.t;
    // y runs to 2, which shows that one eased factor is applied to both components.
    EXPECT_NEAR(v.y, 2 * c.expected, 1e-5f);
  }
}

TEST_F(AnimTest, WrapModesLoopAndPingPong) {
  struct Case {
    WrapMode wrap;
    int frames;
    float expected;
  } cases[] = {
      {WrapMode::Loop, 45 + 9, 0.2f},      // 1.2 s into a 1 s clip
      {WrapMode::PingPong, 45 + 9, 0.8f},  // on its way back
      {WrapMode::PingPong, 90 + 9, 0.2f},
  };
  for (const Case& c : cases) {
    // clip() gives access to the stored clip, so the change counts for the play() that follows. 54
    // frames are 1.2 s: Loop wraps to 0.2 and PingPong is back down at 0.8. 99 frames are 2.2 s,
    // which is 0.2 into PingPong's next forward run.
    anim->clip("ramp")->wrap = c.wrap;
    anim->play("ramp");
    frame(c.frames);
    EXPECT_NEAR(progress(), c.expected, 2e-4f) << static_cast<int>(c.wrap);
    EXPECT_TRUE(anim->is_playing("ramp"));
  }
}

TEST_F(AnimTest, PlayStopAndPlayAutomatically) {
  // Has a rotation track and no scale track, so while it plays nothing should write the scale that
  // "ramp" left.
  anim->add_clip("pulse", 0.5f, WrapMode::Loop).rotation({{0, {0, 0, 0}}, {0.5f, {0, 0, 90}}});
  EXPECT_FALSE(anim->play("missing"));
  EXPECT_TRUE(anim->play());  // the first clip by default
  EXPECT_TRUE(anim->is_playing("ramp"));
  frame(9);
  anim->play("pulse");  // replaces the playing clip
  EXPECT_FALSE(anim->is_playing("ramp"));
  float kept = progress();
  frame(5);
  EXPECT_FLOAT_EQ(progress(), kept);
  anim->stop("ramp");  // not playing: no effect
  EXPECT_TRUE(anim->is_playing("pulse"));
  anim->stop();
  Vec3 r = obj->local_euler_angles();
  frame(5);
  EXPECT_EQ(obj->local_euler_angles(), r);  // stopping leaves the values as they are

  anim->default_clip = "pulse";
  anim->play_automatically = true;
  // play_automatically takes effect on activation, so the object is switched off and on again to
  // trigger it.
  obj->set_active(false);
  EXPECT_FALSE(anim->is_playing());
  obj->set_active(true);
  EXPECT_TRUE(anim->is_playing("pulse"));
}

TEST_F(AnimTest, OffsetTrackMovesFromWhereTheObjectIsAndDoesNotDrift) {
  obj->set_local_position({10, 0, 0});
  anim->add_clip("bob", 1).offset({{0, {0, 0, 0}}, {0.5f, {0, 4, 0}}, {1, {0, 0, 0}}});
  anim->play("bob");
  // 11 frames are 0.244 s, which puts the object about 1.96 above its base. The restart has to
  // take that offset off again; if it took the current height as the new base, the object would
  // end 1.96 too high.
  frame(11);
  anim->play("bob");  // restarted mid-way
  frame(50);
  EXPECT_NEAR(obj->local_position().y, 0, 1e-4f);
  EXPECT_NEAR(obj->local_position().x, 10, 1e-4f);
  // A move by game code while it plays shifts the base.
  anim->clip("bob")->wrap = WrapMode::Loop;
  anim->play("bob");
  frame(5);
  // Moves relative to the current position, offset included, so the base goes from 0 to 100. The 5
  // frames before and 40 after make up the full loop.
  obj->set_local_position(obj->local_position() + Vec3{0, 100, 0});
  frame(40);  // one whole loop after the restart: the offset is back to 0
  EXPECT_NEAR(obj->local_position().y, 100, 0.01f);
}

TEST_F(AnimTest, AlphaTracksFadeEverythingUnderTheObject) {
  Object* child = engine().create_object("Label", obj);
  Object* icon = engine().create_object("Icon", obj);
  icon->add<AlphaGroup>()->alpha = 0.5f;
  // The first track fades the object itself, the second the child named "Icon".
  anim->add_clip("fade", 1).alpha({{0, 1}, {1, 0}}).alpha({{0, 1}, {1, 0.2f}}, "Icon");
  anim->play("fade");
  // Integer division: 22 frames.
  frame(45 / 2);
  float a = inherited_alpha(child);
  EXPECT_NEAR(a, 1 - 22.0f / 45, 1e-3f);
  // The icon's own track replaces the 0.5 set above, and the parent's alpha multiplies it: 0.511 ×
  // 0.609 is about 0.311.
  EXPECT_NEAR(inherited_alpha(icon), a * (1 - 0.8f * 22.0f / 45), 1e-3f);
  frame(30);
  EXPECT_NEAR(inherited_alpha(child), 0, 1e-6f);
}

TEST_F(AnimTest, ClipsAnimateChildrenByPath) {
  // The inner call runs first and makes Body under obj, then Wing is made under Body, which
  // matches the clip's path.
  Object* wing = engine().create_object("Wing", engine().create_object("Body", obj));
  anim->add_clip("flap", 1).rotation({{0, {0, 0, 0}}, {1, {0, 0, 40}}}, "Body/Wing");
  // Applies the pose at 0.5 s without starting playback: half of 40 degrees is 20.
  anim->sample("flap", 0.5f);
  EXPECT_NEAR(wing->local_euler_angles().z, 20, 1e-3f);
  EXPECT_FALSE(anim->is_playing());
}

TEST_F(AnimTest, AnimatorFlagsStartTheirClips) {
  auto* an = obj->add<Animator>();
  anim->add_clip("dead", 0.2f).scale({{0, {1, 1, 1}}, {0.2f, {1, 0.2f, 1}}});
  // When "killed" changes to true, the clip "dead" starts.
  an->transitions.push_back({"killed", true, "dead"});
  EXPECT_FALSE(an->get_bool("killed"));
  an->set_bool("killed", true);
  EXPECT_TRUE(an->get_bool("killed"));
  EXPECT_TRUE(anim->is_playing("dead"));
  anim->stop();
  an->set_bool("killed", true);  // unchanged: nothing restarts
  EXPECT_FALSE(anim->is_playing());
  an->set_float("speed", 2.5f);
  EXPECT_FLOAT_EQ(an->get_float("speed"), 2.5f);
  // A float that was never set reads as 0.
  EXPECT_FLOAT_EQ(an->get_float("other"), 0);
}

TEST_F(AnimTest, CopiesOfATemplateAnimateOnTheirOwn) {
  Object* tpl = engine().create_template("Tool");
  auto* ta = tpl->add<Animation>();
  ta->add_clip("select", 1, WrapMode::Loop).scale({{0, {1, 1, 1}}, {1, {2, 2, 2}}});
  Object* a = engine().instantiate(tpl);
  Object* b = engine().instantiate(tpl);
  a->get<Animation>()->play("select");
  frame(22);
  // 22 frames take the scale to 1 + 22 / 45, about 1.49, while the second copy must stay at 1.
  EXPECT_GT(a->local_scale().x, 1.4f);
  EXPECT_FLOAT_EQ(b->local_scale().x, 1);
  EXPECT_FALSE(b->get<Animation>()->is_playing());
}

}  // namespace
