// Scenery, clean-up and the balloon's string, each in a small scene of its own: recycled
// background tiles, parallax objects, fish, removal far below the balloon, and the rope's
// distance constraint.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "game/hazards/DestroyRabbish.h"
#include "game/hazards/DistanceJoint3D.h"
#include "game/hazards/ObjectsParalla.h"
#include "game/hazards/RopeRoot.h"
#include "game/hazards/ScrollBG.h"
#include "game/hazards/UnderWaterFishMove.h"
#include "game/hazards/fishMove.h"
#include "game/scenes/kit/balloon.h"
#include "game/state/reset_app.h"

using eng::Object;
using eng::Vec3;

namespace {

// Forty-five frames make one second of simulated time, so run(90) in a test below stands for two
// seconds.
constexpr double kDt = 1.0 / 45;

class HazardSceneTest : public ::testing::Test {
 public:
  // Resetting both before and after keeps a test from building on an earlier test's scene and from
  // leaving its own to the next.
  void SetUp() override { game::reset_app(); }
  void TearDown() override { game::reset_app(); }
  static void run(int frames) {
    for (int i = 0; i < frames; ++i) eng::engine().frame(kDt);
  }
  static Object* make_camera(float y) {
    Object* c = eng::engine().create_object("Main Camera");
    c->tag = "MainCamera";
    c->set_position({0, y, -50});
    c->add<eng::Camera>();
    return c;
  }
};

// ---------------------------------------------------------------------------------------
// Background tiles

class HazardScenery : public HazardSceneTest {
 public:
  Object* cam = nullptr;
  Object* stack = nullptr;
  std::vector<Object*> tiles;

  // Three tiles of height 10 from y = 0 up, recycled 3 units before the stack's end.
  void build(float parallax) {
    cam = make_camera(5);
    // ScrollBG is added before its settings and tiles exist, so the whole stack is put together
    // inside one BuildScope that lasts until build() returns.
    eng::Engine::BuildScope scope;
    stack = eng::engine().create_object("Tiles");
    stack->set_position({0, 0, 5});
    auto* s = stack->add<ScrollBG>();
    s->backgroundSize = 10;
    s->viewZone = 3;
    s->paralaxSpeed = parallax;
    // A test may build several stacks in turn with an engine reset between them, so the pointers
    // to the previous tiles are dropped first.
    tiles.clear();
    for (int i = 0; i < 3; ++i) {
      Object* t = eng::engine().create_object("Tile", stack);
      t->set_local_position({0, 10.0f * static_cast<float>(i), 0});
      tiles.push_back(t);
    }
  }
  // Sorted from lowest to highest: h[0] is the bottom of the stack and h[2] its top, whichever
  // tiles are there at the moment.
  std::vector<float> heights() const {
    std::vector<float> h;
    for (Object* t : tiles) h.push_back(t->position().y);
    std::sort(h.begin(), h.end());
    return h;
  }
  // The argument must come from raw(), in tile order; sorted heights would pair a tile with
  // another one's place. World heights are compared, so this suits a stack that itself stands
  // still (parallax 0).
  int moved_since(const std::vector<float>& before) const {
    int n = 0;
    for (size_t i = 0; i < tiles.size(); ++i)
      n += std::fabs(tiles[i]->position().y - before[i]) > 1e-3f;
    return n;
  }
  // Entry i belongs to tiles[i], so a tile can be compared with itself across a frame, which the
  // sorted heights() does not allow.
  std::vector<float> raw() const {
    std::vector<float> h;
    for (Object* t : tiles) h.push_back(t->position().y);
    return h;
  }
};

// The camera climbs 100 units in steps of 0.5 past a stack only 30 high. With tiles at 0, 10 and
// 20 the limit is 20 - 3 = 17; beyond it the tile at 0 has to go to 30, the one place above that
// keeps the spacing at 10.
TEST_F(HazardScenery, TilesFollowAClimbingCameraAndEachMoveMirrorsTheTile) {
  build(0);
  run(1);
  for (int f = 0; f < 200; ++f) {
    const std::vector<float> before = raw();
    std::vector<bool> mirrored;
    for (Object* t : tiles) mirrored.push_back(ScrollBG::mirrored(t));
    cam->translate({0, 0.5f, 0});
    run(1);
    const std::vector<float> h = heights();
    EXPECT_NEAR(h[1] - h[0], 10, 1e-3f);
    EXPECT_NEAR(h[2] - h[1], 10, 1e-3f);
    // The camera may be past the limit by the 0.5 it climbed in this frame, but not by more.
    EXPECT_LE(cam->position().y, h[2] - 3 + 0.5f) << "the top tile keeps ahead of the camera";
    for (size_t i = 0; i < tiles.size(); ++i) {
      const bool moved = std::fabs(tiles[i]->position().y - before[i]) > 1e-3f;
      EXPECT_EQ(ScrollBG::mirrored(tiles[i]), moved ? !mirrored[i] : mirrored[i]);
      EXPECT_FLOAT_EQ(tiles[i]->position().z, 5);
    }
  }
}

// The camera rises 100 * 0.4 = 40, from 5 to 45. At parallax 1 the stack rises 40 too, so the
// camera stays 5 above its origin and never reaches the limit of 17. At 0.5 the stack rises 20,
// the camera ends 25 above its origin, and tiles must be recycled.
TEST_F(HazardScenery, ParallaxZeroStaysOneMovesWithTheCameraAndNeverRecycles) {
  struct Case {
    float parallax;
    float stack_rise_per_unit;
    bool recycles;
  };
  for (const Case& c : {Case{0, 0, true}, Case{1, 1, false}, Case{0.5f, 0.5f, true}}) {
    build(c.parallax);
    run(1);
    // Local heights show recycling alone; world heights would also change with the rise of the
    // stack.
    const std::vector<float> local_before = {
        tiles[0]->local_position().y, tiles[1]->local_position().y, tiles[2]->local_position().y};
    for (int f = 0; f < 100; ++f) {
      cam->translate({0, 0.4f, 0});
      run(1);
    }
    EXPECT_NEAR(stack->position().y, 40 * c.stack_rise_per_unit, 1e-2f) << c.parallax;
    bool any_moved = false;
    for (size_t i = 0; i < 3; ++i)
      any_moved = any_moved || std::fabs(tiles[i]->local_position().y - local_before[i]) > 1e-3f;
    EXPECT_EQ(any_moved, c.recycles) << c.parallax;
    // Each case calls build() again, which makes a new camera and stack, so the old ones must be
    // gone first.
    eng::engine().reset();
  }
}

// For a camera at 105 the top tile must stand at 108 or more, so at 110. From 20 that is nine
// moves of one tile, each raising the top by 10, hence at least nine frames.
TEST_F(HazardScenery, AJumpRecyclesOneTileAFrameAndTheStackCatchesUp) {
  build(0);
  run(1);
  cam->set_position({0, 105, -50});
  int frames = 0;
  for (;;) {
    const std::vector<float> before = raw();
    run(1);
    const int moved = moved_since(before);
    EXPECT_LE(moved, 1) << "at most one tile moves a frame";
    // The first frame in which no tile moves means that the stack has caught up.
    if (moved == 0) break;
    ++frames;
  }
  EXPECT_GE(frames, 9) << "ten tiles' height to catch up";
  EXPECT_GE(heights()[2] - 3, 105 - 1e-3f);
  // And back down, the same way.
  cam->set_position({0, 5, -50});
  // The way down needs the lowest tile at 2 or below, so about as many moves as the way up; 30
  // frames leave ample room.
  for (int f = 0; f < 30; ++f) run(1);
  EXPECT_LE(heights()[0] + 3, 5 + 1e-3f);
}

// The first tile goes from 0 to 30 when the camera passes about 17, and from 30 to 60 at about 47,
// once the other two have been recycled in between. Two flips cancel out.
TEST_F(HazardScenery, ATileMovedTwiceIsBackInItsFirstMirrorState) {
  build(0);
  run(1);
  Object* first = tiles[0];
  const bool start = ScrollBG::mirrored(first);
  int moves = 0;
  float y = first->position().y;
  while (moves < 2) {
    cam->translate({0, 0.5f, 0});
    run(1);
    if (std::fabs(first->position().y - y) > 1e-3f) {
      ++moves;
      // Taking the new height as the reference keeps the same jump from being counted again in the
      // next frame.
      y = first->position().y;
      EXPECT_EQ(ScrollBG::mirrored(first), moves % 2 ? !start : start);
    }
  }
}

// After 20 steps of 1 unit, an object that began at height 2 stands at 2, 7 or 22 for the factors
// 0, 0.25 and 1.
TEST_F(HazardScenery, ParallaxObjectsMoveByTheirFactorOfTheCamerasRise) {
  for (float p : {0.0f, 0.25f, 1.0f}) {
    Object* c = make_camera(0);
    Object* o = eng::engine().create_object("Moon");
    o->set_position({3, 2, 5});
    o->add<ObjectsParalla>()->paralaxSpeed = p;
    // One frame passes before the camera moves, so that the object has started with the camera at
    // 0.
    run(1);
    for (int f = 0; f < 20; ++f) {
      c->translate({0, 1, 0});
      run(1);
    }
    EXPECT_NEAR(o->position().y, 2 + 20 * p, 1e-3f) << p;
    EXPECT_FLOAT_EQ(o->position().x, 3);
    eng::engine().reset();
  }
}

// Fish cover the 43 units from 23 to -20 at 6 a second, so one lives for about 7.2 seconds. Thirty
// seconds are therefore enough for several removals, and for seven arrivals even when each gap is
// close to 4 seconds.
TEST_F(HazardScenery, FishComeEveryThreeOrFourSecondsAtTwentyThreeAndLeaveAtMinusTwenty) {
  make_camera(0);
  Object* fish = eng::engine().create_template("Fish");
  fish->add<fishMove>()->fishMoveSpeed = 6;
  Object* bg = nullptr;
  {
    eng::Engine::BuildScope scope;
    bg = eng::engine().create_object("Underwater");
    for (int i = 0; i < 7; ++i)
      eng::engine().create_object("Layer", bg)->set_local_position({0, 2.0f * i, 5});
    bg->add<UnderWaterFishMove>()->fish = fish;
  }
  // The last of the seven layers, at height 12, is the one in which the test expects the fish to
  // appear.
  Object* layer = bg->child(6);
  std::vector<eng::ObjectRef> seen;
  std::vector<double> born;
  float last_x_before_removal = 0;
  int removed = 0;
  for (int f = 0; f < 45 * 30; ++f) {
    std::vector<float> xs;
    // Positions are noted before the frame, because a fish that is removed during it can no longer
    // be asked. Fish already gone are entered as 0.
    for (const auto& r : seen) xs.push_back(r ? r->position().x : 0);
    run(1);
    for (size_t i = 0; i < seen.size(); ++i)
      if (!seen[i] && xs[i] != 0) {
        ++removed;
        last_x_before_removal = xs[i];
        // The noted x is one frame old, so the last step of 6 / 45, about 0.13, is taken off
        // before comparing with -20.
        EXPECT_LE(last_x_before_removal - 6 * kDt, -20 + 1e-3f) << "removed once at or past -20";
        xs[i] = 0;
      }
    for (int k = 0; k < layer->child_count(); ++k) {
      Object* fsh = layer->child(k);
      bool old = false;
      // Fish are recognised by reference, not by child index, since indices shift when an earlier
      // fish leaves the layer.
      for (const auto& r : seen) old = old || r == fsh->ref();
      if (old) continue;
      seen.push_back(fsh);
      born.push_back(eng::engine().time.time);
      // A new fish is first seen after the frame that made it, so it may already have swum one
      // step away from 23.
      EXPECT_NEAR(fsh->position().x, 23, 6 * kDt + 1e-3f);
      EXPECT_FLOAT_EQ(fsh->position().y, layer->position().y);
      // The layer lies at depth 5, yet the fish must be at world depth 0.
      EXPECT_FLOAT_EQ(fsh->position().z, 0);
    }
  }
  ASSERT_GE(born.size(), 7u);
  for (size_t i = 1; i < born.size(); ++i) {
    EXPECT_GE(born[i] - born[i - 1], 3 - 1e-6);
    EXPECT_LE(born[i] - born[i - 1], 4 + kDt + 1e-6);
  }
  EXPECT_GT(removed, 0);
}

// ---------------------------------------------------------------------------------------
// Clean-up far below the balloon

class HazardCleanup : public HazardSceneTest {};

// With the balloon at 300 the objects stand at 150.1, 150, 90 and 340. The limit itself counts as
// too far, so only the first and the last stay.
TEST_F(HazardCleanup, AnObjectGoesOnceTheBalloonIs150AboveIt) {
  struct Case {
    float below_balloon;
    bool kept;
  };
  const Case cases[] = {{149.9f, true}, {150, false}, {210, false}, {-40, true}};
  Object* balloon = eng::engine().create_object("Ball");
  balloon->tag = "Player";
  balloon->set_position({0, 300, 0});
  std::vector<eng::ObjectRef> junk;
  for (const Case& c : cases) {
    Object* o = eng::engine().create_object("Junk");
    o->set_position({0, 300 - c.below_balloon, 0});
    o->add<DestroyRabbish>();
    junk.push_back(o);
  }
  run(2);
  for (size_t i = 0; i < junk.size(); ++i)
    EXPECT_EQ(static_cast<bool>(junk[i]), cases[i].kept) << cases[i].below_balloon;

  // A burst switches the balloon off; the stored reference still counts.
  balloon->set_active(false);
  // From 500 the two objects left over are 349.9 and 160 below, both past the limit.
  balloon->set_position({0, 500, 0});
  run(1);
  for (const auto& j : junk) EXPECT_FALSE(j);
}

// The balloon appears one frame after the object has started. Although it is 1000 above, far past
// the limit of 150, the object must stay, so the balloon is not looked up again later.
TEST_F(HazardCleanup, WithoutABalloonAtItsStartAnObjectStaysForGood) {
  Object* o = eng::engine().create_object("Junk");
  o->add<DestroyRabbish>();
  run(1);
  Object* balloon = eng::engine().create_object("Ball");
  balloon->tag = "Player";
  balloon->set_position({0, 1000, 0});
  run(3);
  EXPECT_NE(eng::engine().find("Junk"), nullptr);
}

// ---------------------------------------------------------------------------------------
// The balloon's string

class HazardRope : public HazardSceneTest {
 public:
  /// A balloon held by code, flying at `velocity`, with a string of `n` segments 0.3 apart.
  static Object* balloon_with_rope(int n, float damper, Vec3 at = {0, 0, 0}) {
    // The segments form a chain in which each is the child of the one before. The first hangs 0.05
    // below the root and the others 0.3 apart, so seven segments reach 0.05 + 6 * 0.3 = 1.85 down.
    eng::Engine::BuildScope scope;
    Object* b = eng::engine().create_object("Ball");
    b->set_position(at);
    Object* root = eng::engine().create_object("RopeRoot", b);
    root->set_local_position({0, -0.9f, 0});
    Object* p = root;
    for (int i = 0; i < n; ++i) {
      p = eng::engine().create_object("Segment", p);
      p->set_local_position({0, i == 0 ? -0.05f : -0.3f, 0});
    }
    // RopeRoot comes last, when the chain it works on is complete.
    root->add<RopeRoot>()->JointDamper = damper;
    return b;
  }
  static std::vector<Object*> segments(Object* b) {
    std::vector<Object*> out;
    // Follows the first child from the root downwards, so the result runs from the top of the
    // string to its end.
    for (Object* s = b->child(0)->child(0); s; s = s->child(0)) out.push_back(s);
    return out;
  }
};

// Each CopySource entry carries the body and the joint, and hangs from the CopyDestination entry
// before it, or from the root at the top. The rest lengths must equal the gaps the string was
// built with.
TEST_F(HazardRope, OneNodePerSegmentAllRopesInOneContainer) {
  Object* a = balloon_with_rope(6, 5);
  run(1);
  Object* box = RopeRoot::NodeContainer.get();
  ASSERT_NE(box, nullptr);
  EXPECT_EQ(box->child_count(), 6);
  auto* rope = a->child(0)->get<RopeRoot>();
  ASSERT_EQ(rope->CopySource.size(), 6u);
  ASSERT_EQ(rope->CopyDestination.size(), 6u);
  for (size_t i = 0; i < 6; ++i) {
    EXPECT_EQ(rope->CopySource[i]->name, rope->CopyDestination[i]->name);
    auto* j = rope->CopySource[i]->get<DistanceJoint3D>();
    ASSERT_NE(j, nullptr);
    EXPECT_FALSE(j->DetermineDistanceOnStart);
    EXPECT_NEAR(j->Distance, i == 0 ? 0.05f : 0.3f, 1e-5f);
    EXPECT_EQ(j->ConnectedBody.get(), i == 0 ? a->child(0) : rope->CopyDestination[i - 1].get());
    EXPECT_TRUE(rope->CopySource[i]->get<eng::Rigidbody>()->freeze_rotation());
  }
  balloon_with_rope(4, 5, {5, 0, 0});
  run(1);
  EXPECT_EQ(RopeRoot::NodeContainer.get(), box) << "the second rope shares the container";
  // Six nodes of the first rope and four of the second.
  EXPECT_EQ(box->child_count(), 10);
  // A new scene starts a new container.
  eng::engine().reset();
  balloon_with_rope(2, 5);
  run(1);
  ASSERT_NE(RopeRoot::NodeContainer.get(), nullptr);
  EXPECT_EQ(RopeRoot::NodeContainer->child_count(), 2);
}

// The balloon climbs 4.5 and drifts 2.25 units a second for two seconds, then stops. The string is
// checked link by link in motion, and once more after five seconds at rest.
TEST_F(HazardRope, TheTopStaysOnTheRootTheRestHangsAtRestLengthAndTrails) {
  Object* b = balloon_with_rope(7, 5);
  run(45);
  std::vector<Object*> seg = segments(b);
  Object* root = b->child(0);
  // Climbing and drifting right, as a balloon does.
  for (int f = 0; f < 90; ++f) {
    b->translate({0.05f, 0.1f, 0});
    run(1);
    EXPECT_NEAR(eng::distance(seg[0]->position(), root->position()), 0.05f, 1e-4f) << "fixed top";
    // Each node is put back at its rest length from where its anchor was shown; the
    // segments are shown a step later, so a moving string looks stretched by at most the
    // distance the balloon moves in a step.
    const float step_move = 0.112f;  // the balloon's move in a frame, taken in one step
    for (size_t i = 2; i < seg.size(); ++i) {
      const float d = eng::distance(seg[i]->position(), seg[i - 1]->position());
      EXPECT_GE(d, 0.3f - 0.02f) << i;
      EXPECT_LE(d, 0.3f + step_move + 0.05f) << i;
    }
  }
  EXPECT_GT(std::fabs(seg.back()->position().x - root->position().x), 0.05f) << "the end swings";
  // Hanging straight, the end would be 1.85 below the root, so a limit of 1 leaves room for the
  // slant.
  EXPECT_LT(seg.back()->position().y, root->position().y - 1) << "and hangs below";
  run(45 * 5);  // the balloon stops: the string settles at its rest lengths, straight down
  for (size_t i = 2; i < seg.size(); ++i)
    EXPECT_NEAR(eng::distance(seg[i]->position(), seg[i - 1]->position()), 0.3f, 0.006f) << i;
  EXPECT_NEAR(seg.back()->position().x, root->position().x, 0.05f);
}

// The drop of 8 units is far more than the string's 1.85, so nodes left at their old height would
// all be above the root and pull the string upwards.
TEST_F(HazardRope, ABalloonPutBackLowerHangsItsStringAgain) {
  // A continue switches the burst balloon back on some units lower: the string must hang
  // below it again, not stand straight up from where the old nodes were.
  Object* b = balloon_with_rope(7, 5);
  run(45);
  b->set_active(false);
  run(5);
  b->translate({0, -8, 0});
  // The balloon is moved while still off, so the string wakes up with its root already at the new
  // place.
  b->set_active(true);
  run(2);
  std::vector<Object*> seg = segments(b);
  Object* root = b->child(0);
  for (size_t i = 1; i < seg.size(); ++i)
    EXPECT_LT(seg[i]->position().y, seg[i - 1]->position().y) << "segment " << i << " hangs";
  EXPECT_LT(seg.back()->position().y, root->position().y - 1);
}

// Both runs get the same jerk, 1.5 units sideways in ten frames, and differ in the damper alone.
TEST_F(HazardRope, WithoutDampingItKeepsSwingingWithMuchItBarelyMoves) {
  auto swing_after_jerk = [&](float damper) {
    eng::engine().reset();
    Object* b = balloon_with_rope(5, damper);
    run(90);  // hangs still
    for (int f = 0; f < 10; ++f) {
      b->translate({0.15f, 0, 0});
      run(1);
    }
    run(45);
    // Sideways speed of the end, a second after the jerk.
    Object* end = b->child(0)->get<RopeRoot>()->CopySource.back().get();
    return std::fabs(end->get<eng::Rigidbody>()->velocity().x);
  };
  const float free = swing_after_jerk(0);
  const float heavy = swing_after_jerk(60);
  // The undamped end must really be moving, or the comparison that follows would say nothing.
  EXPECT_GT(free, 0.2f);
  EXPECT_LT(heavy, free * 0.2f);
}

// The kit's string has the seven segments and the damper of 5 that the tests above build by hand.
TEST_F(HazardRope, EveryBalloonOfTheSceneGetsItsString) {
  Object* b = eng::engine().create_object("Ball");
  Object* root = game::kit::add_balloon_string(b);
  run(1);
  EXPECT_EQ(root->parent(), b);
  EXPECT_EQ(root->get<RopeRoot>()->CopySource.size(), 7u);
  EXPECT_FLOAT_EQ(root->get<RopeRoot>()->JointDamper, 5);
}

}  // namespace
