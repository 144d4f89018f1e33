// Physics layer: forces, bodies, colliders, contacts, queries and particles, run through the
// real frame loop.
#include "engine/physics/physics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/particles.h"
#include "engine/physics/rigidbody.h"
#include "engine/platform/startup.h"

using namespace eng;

namespace {

// Shared by the Recorders in a test. Callbacks append to it and take_log or sweep empties it; a
// test that loops over cases clears it itself, because only SetUp does so on its own.
std::vector<std::string> g_log;
// The last collision heard by the Recorder whose watch matches its object's name. SetUp does not
// clear it, so read it only after the log has shown that the hit took place.
Collision g_last_collision;

// Writes every contact it hears as "<own object>:<what>:<other object>".
class Recorder : public Behaviour<Recorder> {
 public:
  void on_trigger_enter(Object* o) override { note("enter", o); }
  void on_trigger_stay(Object* o) override { note("stay", o); }
  void on_trigger_exit(Object* o) override { note("exit", o); }
  void on_collision_enter(const Collision& c) override {
    note("hit", c.other);
    // Both sides of a collision have a Recorder, so without this filter the other side's report
    // could overwrite the one under test.
    if (object()->name == watch) g_last_collision = c;
  }
  void on_particle_hit(Object* o) override { note("particle", o); }
  std::string watch;

 private:
  void note(const char* what, Object* o) {
    g_log.push_back(object()->name + ":" + what + ":" + o->name);
  }
};

// Resets the one global engine before and after each test, so objects cannot leak between tests. A
// test usually builds objects with make, adds a body and colliders, advances with steps and then
// compares take_log or the poses with expected values.
class PhysicsTest : public ::testing::Test {
 protected:
  // Passing exactly one physics step as the frame time makes one frame equal one step, which the
  // worked numbers in these tests depend on.
  static constexpr float kStep = 0.02f;
  void SetUp() override {
    reset_engine();
    g_log.clear();
  }
  void TearDown() override { reset_engine(); }
  static void steps(int n) {
    for (int i = 0; i < n; ++i) engine().frame(kStep);
  }
  // Sets the position before a body or collider is added. The depth given here lasts only until a
  // body is added, since bodies live at depth 0.
  static Object* make(const std::string& name, Vec3 pos = {}) {
    Object* o = engine().create_object(name);
    o->set_position(pos);
    o->add<Recorder>();
    return o;
  }
  // Gravity is off unless asked for, so that a velocity seen in a test comes from what the test
  // itself applied.
  static Rigidbody* body(Object* o, float mass = 1, bool gravity = false, bool kinematic = false) {
    auto* rb = o->add<Rigidbody>();
    rb->set_mass(mass);
    rb->set_use_gravity(gravity);
    rb->set_kinematic(kinematic);
    return rb;
  }
  static BoxCollider* box(Object* o, Vec3 size = {1, 1, 1}, bool trigger = false) {
    auto* c = o->add<BoxCollider>();
    c->set_size(size);
    c->set_trigger(trigger);
    return c;
  }
  static CircleCollider* circle(Object* o, float r = 0.5f, bool trigger = false) {
    auto* c = o->add<CircleCollider>();
    c->set_radius(r);
    c->set_trigger(trigger);
    return c;
  }
  // Swapping leaves g_log empty, so the next call returns only what was reported since this one.
  static std::vector<std::string> take_log() {
    std::vector<std::string> out;
    out.swap(g_log);
    return out;
  }
};

using Log = std::vector<std::string>;

// Which side of a pair is told first is not part of the expectation, so tests that check both
// sides compare sorted logs. Sorting keeps duplicates, so a message sent twice still fails.
Log sorted(Log l) {
  std::sort(l.begin(), l.end());
  return l;
}

// ---------------------------------------------------------------------------------------
// Forces

TEST_F(PhysicsTest, ForcesChangeVelocityAtOnceOrOnTheNextStep) {
  struct Case {
    const char* name;
    ForceMode mode;
    Vec3 f;
    float mass;
    Vec3 at_once;     // velocity right after the call
    Vec3 after_step;  // velocity after one 0.02 s step
  };
  // Impulses divide by mass at once: -7 / 2 = -3.5. Forces wait for the step and are scaled by its
  // length: 10 / 2 * 0.02 = 0.1, and 50 / 0.5 * 0.02 = 2. Acceleration leaves the mass out: 10 *
  // 0.02 = 0.2.
  const Case cases[] = {
      {"impulse up 100 on mass 1", ForceMode::Impulse, {0, 100, 0}, 1, {0, 100, 0}, {0, 100, 0}},
      {"impulse sideways on mass 2",
       ForceMode::Impulse,
       {-7, 0, 0},
       2,
       {-3.5f, 0, 0},
       {-3.5f, 0, 0}},
      {"force 10 on mass 2", ForceMode::Force, {10, 0, 0}, 2, {0, 0, 0}, {0.1f, 0, 0}},
      {"force up 50 on mass 0.5", ForceMode::Force, {0, 50, 0}, 0.5f, {0, 0, 0}, {0, 2, 0}},
      {"acceleration ignores mass",
       ForceMode::Acceleration,
       {0, 10, 0},
       4,
       {0, 0, 0},
       {0, 0.2f, 0}},
      {"velocity change ignores mass",
       ForceMode::VelocityChange,
       {3, 4, 0},
       9,
       {3, 4, 0},
       {3, 4, 0}},
      {"depth of an impulse is dropped", ForceMode::Impulse, {0, 0, 50}, 1, {0, 0, 0}, {0, 0, 0}},
      {"depth of a force is dropped", ForceMode::Force, {0, 0, 50}, 1, {0, 0, 0}, {0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Drops the previous case's ball; otherwise the new one would be created on top of it and the
    // two would collide.
    engine().reset();
    Object* o = make("ball");
    Rigidbody* rb = body(o, c.mass);
    circle(o);
    steps(1);
    rb->add_force(c.f, c.mode);
    Vec3 v = rb->velocity();
    EXPECT_NEAR(v.x, c.at_once.x, 1e-5f);
    EXPECT_NEAR(v.y, c.at_once.y, 1e-5f);
    // Compared exactly, unlike x and y: depth must never enter the velocity, not even as a
    // rounding error.
    EXPECT_EQ(v.z, 0);
    steps(1);
    v = rb->velocity();
    EXPECT_NEAR(v.x, c.after_step.x, 1e-5f);
    EXPECT_NEAR(v.y, c.after_step.y, 1e-5f);
    EXPECT_EQ(v.z, 0);
    EXPECT_EQ(o->position().z, 0);
  }
}

TEST_F(PhysicsTest, ContinuousForceActsOnlyOnTheNextStep) {
  Object* o = make("ball");
  Rigidbody* rb = body(o, 2);
  circle(o);
  rb->add_force({10, 0, 0});
  // The force gives 10 / 2 * 0.02 = 0.1 in the first step. If it stayed queued, three steps would
  // give 0.3.
  steps(3);  // one step of force, then coasting
  EXPECT_NEAR(rb->velocity().x, 0.1f, 1e-6f);
  // Two frames' worth of force before one step adds up.
  rb->add_force({10, 0, 0});
  // Two queued calls act as 20 on mass 2, adding 0.2 to the 0.1 the ball already has.
  rb->add_force({10, 0, 0});
  steps(1);
  EXPECT_NEAR(rb->velocity().x, 0.3f, 1e-6f);
  // Queued, then the body leaves the world before its step: back, it is not pushed by it.
  rb->set_velocity({});
  rb->add_force({10, 0, 0});
  rb->add_torque(5);
  const Vec3 at = o->position();
  // Switching the object off takes the body out of the world, and that must discard the queued
  // force and torque. The velocity was zeroed just before, so any motion afterwards could only
  // come from the queue.
  o->set_active(false);
  o->set_active(true);
  steps(2);
  EXPECT_EQ(rb->velocity(), (Vec3{}));
  EXPECT_EQ(rb->angular_velocity(), 0);
  EXPECT_EQ(o->position(), at);
}

TEST_F(PhysicsTest, GravityAndDragFollowTheStepFormula) {
  EXPECT_EQ(physics().gravity(), (Vec3{0, -9.81f, 0}));
  struct Case {
    float drag;
    bool gravity;
    Vec3 g;
  };
  const Case cases[] = {{0, true, {0, -9.81f, 0}},
                        {0.5f, true, {0, -9.81f, 0}},
                        {2, false, {0, -9.81f, 0}},
                        {1, true, {3, 0, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drag);
    engine().reset();
    physics().set_gravity(c.g);
    Object* o = make("ball");
    // A mass of 3 would show up in the result if gravity were wrongly treated as a force to be
    // divided by mass.
    Rigidbody* rb = body(o, 3, c.gravity);
    rb->set_drag(c.drag);
    circle(o);
    rb->set_velocity({0, 5, 0});
    Vec3 expect{0, 5, 0};
    for (int i = 0; i < 10; ++i) {
      steps(1);
      // Gravity is added before damping, so the new speed is damped in the same step; swapping the
      // two lines gives other numbers. With drag 2 and no gravity, a step divides by 1.04, and ten
      // steps turn 5 into about 3.38.
      if (c.gravity) expect += c.g * kStep;
      expect = expect * (1.0f / (1.0f + kStep * c.drag));
    }
    EXPECT_NEAR(rb->velocity().x, expect.x, 1e-4f);
    EXPECT_NEAR(rb->velocity().y, expect.y, 1e-4f);
  }
}

TEST_F(PhysicsTest, AngularImpulseTorqueAndFrozenRotation) {
  Object* o = make("disc");
  Rigidbody* rb = body(o, 1);
  // Without angular damping the expected angles are plain speed times time.
  rb->set_angular_drag(0);
  circle(o, 0.5f);  // inertia m r^2 / 2 = 0.125
  // An impulse of 1 on an inertia of 0.125 gives 8 rad/s. The interface speaks degrees, hence the
  // conversion to about 458 degrees per second.
  rb->add_torque(1.0f, ForceMode::Impulse);
  EXPECT_NEAR(rb->angular_velocity(), 8.0f * kRad2Deg, 1e-3f);
  steps(1);
  // 8 rad/s for 0.02 s is 0.16 rad about depth.
  EXPECT_NEAR(o->euler_angles().z, 0.16f * kRad2Deg, 1e-3f);
  EXPECT_NEAR(o->euler_angles().x, 0, 1e-4f);

  // Removes the spin left by the impulse, so the next value comes from the torque alone.
  rb->set_angular_velocity(0);
  rb->add_torque({5, 5, 0.5f});  // only depth counts: 0.5 / 0.125 * 0.02 = 0.08 rad/s
  steps(1);
  EXPECT_NEAR(rb->angular_velocity(), 0.08f * kRad2Deg, 1e-3f);

  rb->set_freeze_rotation(true);
  rb->set_angular_velocity(0);
  // The same impulse that gave 8 rad/s above must now have no effect, neither at once nor over the
  // following steps.
  rb->add_torque(1.0f, ForceMode::Impulse);
  steps(2);
  EXPECT_EQ(rb->angular_velocity(), 0);
}

TEST_F(PhysicsTest, MassSetAtRunTimeKeepsColliderFromChangingIt) {
  Object* o = make("coin");
  Rigidbody* rb = body(o, 1);
  box(o, {4, 4, 1});  // a large shape must not make the body heavier
  rb->add_force({0, 1, 0}, ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().y, 1, 1e-6f);
  // The same impulse on a hundredth of the mass must give a hundred times the speed: 1 / 0.01 =
  // 100. Had the collider's area set the mass, the result would be far smaller.
  rb->set_mass(0.01f);
  rb->set_velocity({});
  rb->add_force({0, 1, 0}, ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().y, 100, 1e-3f);
  box(o, {1, 1, 1}, true);  // another collider: mass stays
  rb->set_velocity({});
  rb->add_force({0, 1, 0}, ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().y, 100, 1e-3f);
}

// ---------------------------------------------------------------------------------------
// Kinematic bodies and transforms

TEST_F(PhysicsTest, KinematicBodyIsHeldAndGlidesWithMovePosition) {
  Object* o = make("held", {1, 2, 0});
  Rigidbody* rb = body(o, 1, true, true);
  circle(o);
  // None of these three calls may move a kinematic body or leave it with a velocity, and gravity,
  // switched on above, must not either.
  rb->set_velocity({5, 5, 0});
  rb->add_force({0, 100, 0}, ForceMode::Impulse);
  rb->add_force({0, 100, 0});
  steps(5);
  EXPECT_EQ(o->position(), (Vec3{1, 2, 0}));
  EXPECT_EQ(rb->velocity(), (Vec3{}));

  // A kinematic move is spread over the next step, so the body reports the velocity that covers
  // it: 0.5 units in 0.02 s is 25 units per second.
  rb->move_position({1.5f, 2, 0});
  steps(1);
  EXPECT_NEAR(o->position().x, 1.5f, 1e-5f);
  EXPECT_NEAR(rb->velocity().x, 25, 1e-3f);
  // The move lasts one step only. On the next one the body must stop at the target instead of
  // gliding on at 25.
  steps(1);
  EXPECT_NEAR(o->position().x, 1.5f, 1e-5f);
  EXPECT_EQ(rb->velocity(), (Vec3{}));

  // Released: starts at rest, then an impulse acts in full.
  rb->set_kinematic(false);
  rb->set_use_gravity(false);
  // Mass 1, so the speed must be exactly 16. Anything more would mean that the impulses or
  // velocity given while it was held had been stored up.
  rb->add_force({0, 16, 0}, ForceMode::Impulse);
  EXPECT_NEAR(rb->velocity().y, 16, 1e-5f);
}

TEST_F(PhysicsTest, TransformsWrittenByCodeReachTheBodyAndBodiesWriteBack) {
  Object* o = make("ball", {0, 0, 4});
  Rigidbody* rb = body(o);
  circle(o);
  // Checked before any step: adding the body is already enough to flatten the depth from 4 to 0.
  EXPECT_EQ(o->position().z, 0) << "a body lives at depth 0";
  rb->set_velocity({1, 0, 0});
  steps(1);
  EXPECT_NEAR(o->position().x, 0.02f, 1e-6f);

  // The next step first takes over the written position and then moves the body by its velocity,
  // giving 3 + 1 * 0.02 = 3.02. The written depth of 7 is dropped again.
  o->set_position({3, 4, 7});
  steps(1);
  EXPECT_NEAR(o->position().x, 3.02f, 1e-5f);
  EXPECT_NEAR(o->position().y, 4, 1e-5f);
  EXPECT_EQ(o->position().z, 0);
  EXPECT_NEAR(rb->velocity().x, 1, 1e-6f) << "a teleport keeps the velocity";

  // A turn about depth written by code is the body's new angle.
  rb->set_velocity({});
  rb->set_angular_velocity(90);
  rb->set_angular_drag(0);
  // The step starts from the written angle: 30 + 90 * 0.02 = 31.8 degrees.
  o->set_euler_angles({0, 0, 30});
  steps(1);
  EXPECT_NEAR(o->euler_angles().z, 31.8f, 1e-3f);
}

// Frames drawn at any rate show a body that moves steadily moving steadily; what the game
// reads stays the simulated pose, exactly.
TEST_F(PhysicsTest, BodiesAreDrawnBetweenTheirLastTwoStepsWhileTheSimulationKeepsItsPoses) {
  // None of these frame times is a multiple of the 0.02 s step. At 1/144 many frames run no step,
  // while at 1/30 some run two, so undoctored poses would visibly jerk.
  for (double dt : {1.0 / 45, 1.0 / 60, 1.0 / 30, 1.0 / 144}) {
    SCOPED_TRACE(dt);
    reset_engine();
    Object* glider = make("glider");
    Rigidbody* rb = body(glider);
    circle(glider);
    rb->set_velocity({3, 0, 0});
    rb->set_angular_drag(0);
    rb->set_angular_velocity(90);
    Object* placed = make("placed", {0, 5, 0});
    body(placed);
    circle(placed);
    float last_x = 0, last_turn = 0;
    for (int f = 0; f < 40; ++f) {
      engine().frame(dt);
      // Placed by code after the step: drawn where the code put it.
      placed->set_position({static_cast<float>(f), 5, 0});
      // Taken before the drawn poses are switched in, to prove further down that looking at them
      // did not alter the simulated ones.
      const Vec3 sim = glider->position(), sim_local = glider->local_position();
      const Quat sim_rot = glider->local_rotation();
      float x, turn;
      {
        // While this object lives, position and angle reads give the drawn pose; the end of the
        // block brings the simulated pose back. Reads meant for game logic must therefore stay
        // outside the block.
        DrawnPoses drawn;
        x = glider->position().x;
        turn = glider->euler_angles().z;
        // A pose written by code must not be blended with the earlier one, or a teleported object
        // would be drawn sliding to its new place.
        EXPECT_EQ(placed->position().x, static_cast<float>(f));
        // Between the pose before the last step and the one after it.
        EXPECT_LE(x, sim.x + 1e-5f);
        // One step at speed 3 covers 0.06 units, so the drawn pose may lag the simulated one by no
        // more than that.
        EXPECT_GE(x, sim.x - 3 * 0.02f - 1e-5f);
      }
      EXPECT_EQ(glider->local_position(), sim_local);
      EXPECT_EQ(glider->local_rotation(), sim_rot);
      EXPECT_EQ(rb->position(), sim);
      // The first frames have no two steps to blend between: at 1/144, even the first 0.02 s has
      // passed only by the third frame.
      if (f > 2) {
        // The drawn movement per frame must match speed times frame time within one percent. At
        // 1/45 that is 0.0667 units, although the simulation itself moves in jumps of 0.06.
        EXPECT_NEAR(x - last_x, 3 * dt, 3 * dt * 0.01) << "frame " << f;
        EXPECT_NEAR(turn - last_turn, 90 * dt, 90 * dt * 0.01) << "frame " << f;
      }
      last_x = x;
      last_turn = turn;
    }
  }
}

TEST_F(PhysicsTest, BodyOnAChildFollowsAMovingParent) {
  Object* gun = make("gun");
  Object* needle = make("needle", {1, 0, 0});
  needle->set_parent(gun);
  body(needle);
  circle(needle, 0.1f);
  // The gun has no body of its own; moving it must carry the needle's body along, from (1, 0) to
  // (1, 5).
  gun->set_position({0, 5, 0});
  steps(1);
  EXPECT_NEAR(needle->position().x, 1, 1e-5f);
  EXPECT_NEAR(needle->position().y, 5, 1e-5f);
  // The ray proves that the collider moved and not just the transform: it meets the top of the
  // circle at 5 + 0.1.
  auto hit = physics().raycast({1, 10, 0}, {0, -1, 0}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, needle);
  EXPECT_NEAR(hit->point.y, 5.1f, 1e-4f);
}

// ---------------------------------------------------------------------------------------
// Contacts

// Moves `mover` from x = -2.1 in steps of 0.4 past a unit box at the origin, one physics
// step per move: they overlap for x = -0.9 ... 0.7 (moves 3 to 7).
Log sweep(Object* mover) {
  // The first move lands at x = -1.7 and the last at 1.1. The circle and the box touch within a
  // distance of 1, so the sweep starts and ends apart and the exit falls within it.
  for (int k = 1; k <= 8; ++k) {
    mover->set_position({-2.1f + 0.4f * static_cast<float>(k), 0, 0});
    engine().frame(0.02);
  }
  std::vector<std::string> out;
  out.swap(g_log);
  return out;
}

TEST_F(PhysicsTest, TriggerPairsReportEnterStayEveryStepAndExit) {
  enum Kind { Static, Kinematic, Dynamic };
  struct Case {
    const char* name;
    Kind mover, still;
    bool mover_trigger, still_trigger;
  };
  const Case cases[] = {
      {"kinematic trigger past a static solid", Kinematic, Static, true, false},
      {"kinematic solid through a static trigger", Kinematic, Static, false, true},
      {"kinematic trigger past a kinematic solid", Kinematic, Kinematic, true, false},
      {"two kinematic triggers", Kinematic, Kinematic, true, true},
      {"dynamic solid through a static trigger", Dynamic, Static, false, true},
      {"dynamic trigger past a kinematic solid", Dynamic, Kinematic, true, false},
      {"static trigger moved past a dynamic solid", Static, Dynamic, true, false},
  };
  // Five overlapping moves give one enter and five stays, because the step that reports the enter
  // also sends a stay. The eighth move gives the exit.
  const Log expected_mover = {"M:enter:S", "M:stay:S", "M:stay:S", "M:stay:S",
                              "M:stay:S",  "M:stay:S", "M:exit:S"};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine().reset();
    g_log.clear();
    Object* s = make("S");
    // A Static object gets no body at all. Each case pairs at least one body with the other side,
    // since two bare colliders would report nothing.
    if (c.still != Static) body(s, 1, false, c.still == Kinematic);
    box(s, {1, 1, 1}, c.still_trigger);
    Object* m = make("M", {-2.1f, 0, 0});
    if (c.mover != Static) body(m, 1, false, c.mover == Kinematic);
    circle(m, 0.5f, c.mover_trigger);
    Log log = sweep(m);
    Log mover_log, still_log;
    // The messages start with the listener's one-letter name, so the first character is enough to
    // separate the two sides while keeping the order within each.
    for (const std::string& e : log) (e[0] == 'M' ? mover_log : still_log).push_back(e);
    EXPECT_EQ(mover_log, expected_mover);
    // An ASSERT, because front and back on an empty log would be undefined.
    ASSERT_EQ(still_log.size(), expected_mover.size());
    EXPECT_EQ(still_log.front(), "S:enter:M");
    EXPECT_EQ(still_log.back(), "S:exit:M");
    EXPECT_EQ(physics().pair_count(), 0);
  }
}

TEST_F(PhysicsTest, PairsWithoutAnyRigidBodyAreNotReported) {
  Object* s = make("S");
  box(s, {1, 1, 1}, true);
  Object* m = make("M", {-2.1f, 0, 0});
  circle(m, 0.5f, true);
  // The same sweep as above with real overlap, but neither side has a body, so even two triggers
  // stay silent.
  EXPECT_EQ(sweep(m), Log{});
}

TEST_F(PhysicsTest, StayIsSentOnEveryPhysicsStepOfAFrame) {
  Object* s = make("S");
  box(s, {1, 1, 1}, true);
  Object* m = make("M");
  body(m);
  circle(m);
  engine().frame(0.02);
  EXPECT_EQ(sorted(take_log()), (Log{"M:enter:S", "M:stay:S", "S:enter:M", "S:stay:M"}));
  // Stays count physics steps, not frames: 0.06 / 0.02 = 3. Game code that adds something up in a
  // stay callback therefore gets the same total at any frame rate.
  engine().frame(0.06);  // three steps
  Log log = take_log();
  EXPECT_EQ(std::count(log.begin(), log.end(), "M:stay:S"), 3);
  EXPECT_EQ(std::count(log.begin(), log.end(), "S:stay:M"), 3);
}

TEST_F(PhysicsTest, SwitchingOffOneSideEndsThePairAtOnce) {
  struct Case {
    const char* name;
    bool switch_body;  // switch off the moving side rather than the trigger
  };
  for (Case c : {Case{"trigger switched off", false}, Case{"body switched off", true}}) {
    SCOPED_TRACE(c.name);
    engine().reset();
    g_log.clear();
    Object* zone = make("Z");
    box(zone, {2, 2, 1}, true);
    Object* ball = make("B");
    body(ball, 1, false, true);
    circle(ball);
    steps(1);
    take_log();
    // The names follow the case: one side goes off and the other is left to hear about it. If the
    // ball goes off, the only message expected is "Z:exit:B".
    Object* off = c.switch_body ? ball : zone;
    Object* left = c.switch_body ? zone : ball;
    // No step runs between this call and the check, so the exit has to be sent from within the
    // switch itself.
    off->set_active(false);
    EXPECT_EQ(take_log(), (Log{left->name + ":exit:" + off->name}))
        << "exit at once, only to the side that stays";
    EXPECT_EQ(physics().pair_count(), 0);
    steps(2);
    EXPECT_EQ(take_log(), Log{});
    // Coming back while still overlapping must count as a new contact, with an enter for both
    // sides.
    off->set_active(true);
    steps(1);
    Log log = take_log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "B:enter:Z"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "Z:enter:B"), 1);
  }
}

TEST_F(PhysicsTest, RemovedObjectLeavesNoPairBehind) {
  Object* zone = make("Z");
  box(zone, {2, 2, 1}, true);
  Object* ball = make("B");
  body(ball);
  circle(ball);
  steps(1);
  // Colliders without a Rigidbody count here too: the zone has none, yet removing it is expected
  // to lower the number by one.
  int bodies = physics().body_count();
  take_log();
  // Destruction waits for the end of the frame, so the step of that frame still sees the pair. The
  // ball gets one more stay and then, as its last message, the exit.
  engine().destroy(zone);
  engine().frame(0.02);  // still there during this frame's step, removed at its end
  Log log = take_log();
  EXPECT_EQ(log.back(), "B:exit:Z");
  EXPECT_EQ(std::count(log.begin(), log.end(), "B:stay:Z"), 1);
  EXPECT_EQ(physics().pair_count(), 0);
  EXPECT_EQ(physics().body_count(), bodies - 1);
  steps(3);
  EXPECT_EQ(take_log(), Log{});
}

TEST_F(PhysicsTest, SolidCollisionsReachBothSidesOnce) {
  Object* ground = make("ground", {0, -0.5f, 0});
  box(ground, {20, 1, 1});
  Object* ball = make("ball", {0, 1, 0});
  Rigidbody* rb = body(ball, 1, true);
  circle(ball, 0.5f);
  ball->get<Recorder>()->watch = "ball";
  rb->set_velocity({0, -5, 0});
  // The ground's top is at 0 and the ball starts with its lowest point at 0.5, so at speed 5 it
  // lands within about five steps. The remaining steps show that resting contact does not report
  // the hit again.
  steps(30);
  Log log = take_log();
  EXPECT_EQ(sorted(log), (Log{"ball:hit:ground", "ground:hit:ball"}));
  EXPECT_EQ(g_last_collision.other, ground);
  EXPECT_NEAR(g_last_collision.normal.y, 1, 1e-3f) << "from the ground toward the ball";
  // The velocity is the one from before the impact, when the ball was falling at 5 or more. Read
  // after the contact was resolved, it would be near zero.
  EXPECT_LT(g_last_collision.relative_velocity.y, -4);
  EXPECT_NEAR(g_last_collision.point.y, 0, 0.05f);
}

// Switches its own object off when it hits something (a balloon bursting on a bird).
class OffOnHit : public Behaviour<OffOnHit> {
 public:
  void on_collision_enter(const Collision&) override { object()->set_active(false); }
};

TEST_F(PhysicsTest, ACollisionReachesTheOtherSideEvenWhenTheFirstSwitchesItselfOff) {
  // Either side may be the one told first: both orders of making them (two circles, so
  // that the shapes do not decide the order).
  for (const bool ball_first : {true, false}) {
    SCOPED_TRACE(ball_first ? "ball made first" : "ball made second");
    engine().reset();
    g_log.clear();
    Object* ball = nullptr;
    Object* post = nullptr;
    for (int k = 0; k < 2; ++k) {
      // With ball_first true the ball is made in round 0 and the post in round 1; with false it is
      // the other way round.
      if ((k == 0) == ball_first) {
        ball = make("ball", {0, 1, 0});
        body(ball)->set_velocity({0, -5, 0});
        circle(ball, 0.5f);
        ball->add<OffOnHit>();
      } else {
        post = make("post", {0, -0.5f, 0});
        body(post, 1, false, true);
        circle(post, 0.5f);
      }
    }
    steps(30);
    EXPECT_FALSE(ball->active_self());
    Log log = take_log();
    EXPECT_EQ(std::count(log.begin(), log.end(), "post:hit:ball"), 1);
    // The ball is already off or about to be, yet its own Recorder must still hear the hit,
    // whichever side is told first.
    EXPECT_EQ(std::count(log.begin(), log.end(), "ball:hit:post"), 1);
    EXPECT_TRUE(post->active_self());
  }
}

TEST_F(PhysicsTest, KinematicBodiesMovedByCodeReportSolidContacts) {
  struct Case {
    const char* name;
    bool other_has_body;
  };
  for (Case c : {Case{"against a dynamic body", true}, Case{"against a static collider", false}}) {
    SCOPED_TRACE(c.name);
    engine().reset();
    g_log.clear();
    Object* s = make("S");
    // Without a body S is a static collider. A kinematic body against a static one must report a
    // solid contact as well, although neither can be pushed.
    if (c.other_has_body) body(s);
    box(s);
    Object* m = make("M", {-2.1f, 0, 0});
    body(m, 1, false, true);
    circle(m);
    Log log = sweep(m);
    // The overlap lasts several moves, but a solid contact is reported once, when it begins.
    EXPECT_EQ(std::count(log.begin(), log.end(), "M:hit:S"), 1);
    EXPECT_EQ(std::count(log.begin(), log.end(), "S:hit:M"), 1);
  }
}

TEST_F(PhysicsTest, ChildCollidersBelongToTheNearestBodyAbove) {
  Object* root = make("root");
  Rigidbody* outer = body(root, 1);
  Object* arm = make("arm", {2, 0, 0});
  arm->set_parent(root);
  Rigidbody* inner = body(arm, 1);
  Object* hand = make("hand", {3, 0, 0});
  hand->set_parent(arm);
  auto* hand_col = circle(hand, 0.25f, true);
  Object* torso = make("torso", {0, 1, 0});
  torso->set_parent(root);
  auto* torso_col = box(torso, {1, 1, 1}, true);
  // The hand lies below both bodies and must belong to the arm, the nearer one. The torso has no
  // body of its own, so it falls to the root.
  EXPECT_EQ(hand_col->attached_rigidbody(), inner);
  EXPECT_EQ(torso_col->attached_rigidbody(), outer);

  // The child's collider moves with its body and reports to the child and the body's object.
  Object* zone = make("zone", {4.5f, 1, 0});
  box(zone, {1, 1, 1}, true);
  outer->set_velocity({100, 0, 0});  // 2 units per step: overlapping after two
  // Two steps bring the torso to x = 4, so its box reaches 4.5 and overlaps the zone, which begins
  // at 4. Contacts are looked for before bodies are moved, so the report comes only with the third
  // step.
  steps(2);
  EXPECT_EQ(take_log(), Log{}) << "a pair made by motion is found on the step after";
  steps(1);
  Log log = take_log();
  EXPECT_NE(std::find(log.begin(), log.end(), "torso:enter:zone"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "root:enter:zone"), log.end());
  EXPECT_NE(std::find(log.begin(), log.end(), "zone:enter:torso"), log.end());

  // Detached, the piece is static until it gets a body of its own.
  torso->set_parent(nullptr);
  steps(1);
  EXPECT_EQ(torso_col->attached_rigidbody(), nullptr);
  // Adding a body to the detached piece must claim the existing collider at once, without a step.
  Rigidbody* own = body(torso, 1, true);
  EXPECT_EQ(torso_col->attached_rigidbody(), own);
  float y = torso->position().y;
  steps(5);
  EXPECT_LT(torso->position().y, y);
}

TEST_F(PhysicsTest, SwitchingABodyOffAndOnTakesItsCollidersOutAndBack) {
  Object* root = make("root");
  body(root);
  circle(root);
  Object* child = make("child", {0, 2, 0});
  child->set_parent(root);
  auto* col = box(child);
  EXPECT_TRUE(col->in_world());
  int bodies = physics().body_count();
  // Switching off the root also takes the child's box out. The count falls by one rather than two,
  // because both colliders hang on the same body.
  root->set_active(false);
  EXPECT_FALSE(col->in_world());
  EXPECT_EQ(physics().body_count(), bodies - 1);
  EXPECT_FALSE(physics().raycast({0, 5, 0}, {0, -1, 0}, 10));
  root->set_active(true);
  EXPECT_TRUE(col->in_world());
  EXPECT_EQ(physics().body_count(), bodies);
  auto hit = physics().raycast({0, 5, 0}, {0, -1, 0}, 10);
  ASSERT_TRUE(hit);
  // The child's box has its top at 2.5 and the root's circle at 0.5, so the ray from above must
  // meet the child first, as it would have before the switch.
  EXPECT_EQ(hit->object, child);
}

TEST_F(PhysicsTest, CollidersOutliveTheirRigidBody) {
  Object* o = make("crate", {0, 3, 0});
  Rigidbody* rb = body(o, 1, true);
  auto* col = box(o);
  Object* zone = make("zone", {0, 3, 0});
  box(zone, {2, 2, 1}, true);
  steps(1);
  take_log();
  // Only the component goes off, not the object. The crate stops falling and its pair with the
  // zone ends on both sides.
  rb->set_enabled(false);  // the collider stays, now static
  EXPECT_EQ(col->attached_rigidbody(), nullptr);
  EXPECT_TRUE(col->in_world());
  float y = o->position().y;
  steps(3);
  EXPECT_EQ(o->position().y, y);
  EXPECT_EQ(sorted(take_log()), (Log{"crate:exit:zone", "zone:exit:crate"}))
      << "static against static no longer counts";
  rb->set_enabled(true);
  EXPECT_EQ(col->attached_rigidbody(), rb);
  steps(1);
  EXPECT_LT(o->position().y, y);
  EXPECT_EQ(sorted(take_log()),
            (Log{"crate:enter:zone", "crate:stay:zone", "zone:enter:crate", "zone:stay:crate"}));
  // Destroys the component alone. After the next step the object must have no Rigidbody, while its
  // collider is still in the world as a static one.
  engine().destroy(rb);
  steps(1);
  EXPECT_EQ(o->get<Rigidbody>(), nullptr);
  EXPECT_EQ(col->attached_rigidbody(), nullptr);
  EXPECT_TRUE(col->in_world());
}

TEST_F(PhysicsTest, TurningKinematicKeepsOngoingPairs) {
  Object* zone = make("Z");
  box(zone, {4, 4, 1}, true);
  Object* ball = make("B");
  Rigidbody* rb = body(ball, 1, false, true);
  circle(ball);
  steps(1);
  take_log();
  // Changing the kind of body must not rebuild the contact: two steps may bring two stays per
  // side, but no exit and no second enter.
  rb->set_kinematic(false);
  steps(2);
  EXPECT_EQ(sorted(take_log()), (Log{"B:stay:Z", "B:stay:Z", "Z:stay:B", "Z:stay:B"}));
}

TEST_F(PhysicsTest, TriggerSwitchStartsPairsAfresh) {
  Object* coin = make("coin");
  body(coin, 1);
  auto* col = circle(coin);
  Object* player = make("player");
  body(player, 1, false, true);
  circle(player);
  steps(1);
  EXPECT_EQ(sorted(take_log()), (Log{"coin:hit:player", "player:hit:coin"}));
  // The two circles already overlap, so this turns a running solid contact into a trigger one. The
  // pair has to begin again, or neither side would ever get an enter.
  col->set_trigger(true);
  steps(1);
  Log log = take_log();
  EXPECT_EQ(std::count(log.begin(), log.end(), "coin:enter:player"), 1);
  EXPECT_EQ(std::count(log.begin(), log.end(), "player:enter:coin"), 1);
}

// Creates, removes and switches off objects from inside contact callbacks.
class Meddler : public Behaviour<Meddler> {
 public:
  int enters = 0;
  // Does what game callbacks commonly do, in the middle of contact delivery: it removes the other
  // object, adds a new body to the world and switches off its own object. The delivery loop must
  // survive pairs that vanish under it.
  void on_trigger_enter(Object* other) override {
    ++enters;
    engine().destroy(other);
    Object* spawn = engine().create_object("spawn");
    spawn->set_position({100, 100, 0});
    spawn->add<Rigidbody>();
    spawn->add<CircleCollider>();
    object()->set_active(false);
  }
};

TEST_F(PhysicsTest, CallbacksMayChangeTheWorld) {
  Object* zone = make("Z");
  box(zone, {4, 4, 1}, true);
  // The three circles at -1.2, 0 and 1.2 lie inside the zone, which spans -2 to 2, so three enters
  // are waiting when the first callback switches the zone off.
  auto* meddler = zone->add<Meddler>();
  float x = -1.2f;
  for (const char* n : {"A", "B", "C"}) {
    Object* o = make(n, {x, 0, 0});
    x += 1.2f;
    body(o, 1, false, true);
    circle(o);
  }
  steps(1);
  EXPECT_EQ(meddler->enters, 1) << "once the zone is off its other pairs are not delivered";
  EXPECT_FALSE(zone->active_self());
  Log log = take_log();
  // The zone's own Recorder has to agree with the counter: one enter, and no exit, since the side
  // that switches off is not told.
  EXPECT_EQ(std::count_if(log.begin(), log.end(),
                          [](const std::string& e) { return e.rfind("Z:", 0) == 0; }),
            1);
  steps(3);
  EXPECT_EQ(physics().pair_count(), 0);
  for (const std::string& e : take_log()) EXPECT_EQ(e.find('Z'), std::string::npos) << e;
  EXPECT_EQ(engine().find("spawn") != nullptr, true);
}

TEST_F(PhysicsTest, SceneTeardownReportsNothingAndEmptiesTheWorld) {
  Object* zone = make("Z");
  box(zone, {4, 4, 1}, true);
  Object* ball = make("B");
  body(ball);
  circle(ball);
  steps(1);
  take_log();
  // Unlike switching off or destroying a single object, a full reset must not send exits;
  // callbacks would otherwise run on a scene that is being taken apart.
  engine().reset();
  EXPECT_EQ(take_log(), Log{});
  EXPECT_EQ(physics().pair_count(), 0);
  EXPECT_EQ(physics().body_count(), 0);
}

TEST_F(PhysicsTest, TemplatesStayOutAndCopiesStartAtRest) {
  Object* tpl = engine().create_template("needle");
  tpl->add<Rigidbody>()->set_use_gravity(false);
  tpl->add<BoxCollider>();
  // A template carries a body and a collider as components, but must not put them into the
  // simulation until it is instantiated.
  EXPECT_EQ(physics().body_count(), 0);
  Object* a = engine().instantiate(tpl, Vec3{3, 0, 0}, Quat{});
  a->get<Rigidbody>()->set_velocity({1, 0, 0});
  // Copied from a moving object: the settings come across, the velocity does not. After a step a
  // is at 3 + 0.02, while b has not moved.
  Object* b = engine().instantiate(a, Vec3{-3, 0, 0}, Quat{});
  EXPECT_EQ(physics().body_count(), 2);
  EXPECT_EQ(b->get<Rigidbody>()->velocity(), (Vec3{}));
  EXPECT_TRUE(b->get<BoxCollider>()->in_world());
  steps(1);
  EXPECT_NEAR(a->position().x, 3.02f, 1e-5f);
  EXPECT_NEAR(b->position().x, -3, 1e-5f);
}

// ---------------------------------------------------------------------------------------
// Shapes follow the transform

TEST_F(PhysicsTest, CollidersFollowScaleRotationAndOffset) {
  struct Case {
    const char* name;
    Vec3 scale;
    Vec3 euler;
    Vec3 center;
    Vec3 size;
    float right, top;  // where rays from +x and from above hit
  };
  // Worked from half sizes: a scale of 3 gives 1.5, and a 2 by 1 box turned by 90 degrees swaps to
  // 0.5 and 1. The scale applies to the offset as well: 0.5 * 2 + 1 = 2. The aimed box is centred
  // 2 ahead with depth 4, so it covers x from 0 to 4.
  const Case cases[] = {
      {"unit box", {1, 1, 1}, {}, {}, {1, 1, 1}, 0.5f, 0.5f},
      {"uniform scale 2", {2, 2, 2}, {}, {}, {1, 1, 1}, 1, 1},
      {"non-uniform scale", {3, 0.5f, 1}, {}, {}, {1, 1, 1}, 1.5f, 0.25f},
      {"turned 90 about depth", {1, 1, 1}, {0, 0, 90}, {}, {2, 1, 1}, 0.5f, 1},
      {"offset centre, scaled", {2, 2, 2}, {}, {0.5f, 0, 0}, {1, 1, 1}, 2, 1},
      // Facing +x with a look rotation: the box's depth becomes its length along x.
      {"aimed along x", {1, 1, 1}, {0, 90, 0}, {0, 0, 2}, {0.2f, 0.2f, 4}, 4, 0.1f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine().reset();
    Object* o = make("box");
    o->set_local_scale(c.scale);
    o->set_euler_angles(c.euler);
    auto* col = box(o, c.size);
    // No step runs before the rays, so changes to size and centre must reach the shape at once.
    col->set_center(c.center);
    // Probe rays run along y = 0.05 and x = 0.05 so that they cross every case's outline.
    auto r = physics().raycast({10, 0.05f, 0}, {-1, 0, 0}, 20);
    auto t = physics().raycast({0.05f, 10, 0}, {0, -1, 0}, 20);
    ASSERT_TRUE(r && t);
    EXPECT_NEAR(r->point.x, c.right, 1e-4f);
    EXPECT_NEAR(t->point.y, c.top, 1e-4f);
  }
}

// A blowing tool: its wind zone is a child box reaching along the tool's forward axis, and
// the tool is aimed at the balloon with a look rotation every frame.
TEST_F(PhysicsTest, WindZoneOfAnAimedToolFollowsTheAim) {
  Object* ball = make("ball", {0, 4, 0});
  body(ball);
  circle(ball, 0.4f);
  Object* tool = make("tool");
  Object* zone = make("zone");
  zone->set_parent(tool);
  zone->set_local_position({0, 0, 1});
  zone->set_local_rotation(Quat::from_euler(0, 180, 0));  // faces back at the tool
  auto* col = box(zone, {1, 1.5f, 6}, true);
  // The zone is turned by 180 degrees, so -3 in its own frame points ahead of the tool. With its
  // origin 1 unit ahead and a depth of 6, it covers 1 to 7 units along the aim. The spots below
  // lie 3.6 to 5 units from the ball, inside that reach.
  col->set_center({0, 0, -3});  // reaches 6 units ahead of the nozzle
  const Vec3 spots[] = {{0, -1, 0}, {3, 2, 0}, {-4, 5, 0}, {1, 8, 0}};
  for (Vec3 at : spots) {
    SCOPED_TRACE(at.x);
    tool->set_position(at);
    tool->set_rotation(Quat::look_rotation(ball->position() - at));
    ball->get<Rigidbody>()->set_velocity({});
    steps(1);
    Log log = take_log();
    EXPECT_NE(std::find(log.begin(), log.end(), "ball:stay:zone"), log.end());
    // Turned away, the zone no longer reaches the balloon.
    tool->set_rotation(Quat::look_rotation(at - ball->position()));
    steps(1);
    // The step after the turn may still report the exit. That log is thrown away, and the
    // following step has to be silent.
    take_log();
    steps(1);
    EXPECT_EQ(take_log(), Log{});
  }
}

TEST_F(PhysicsTest, ScaleChangedAtRunTimeRebuildsTheShapeWithoutNewContacts) {
  Object* saw = make("saw");
  body(saw, 1, false, true);
  circle(saw, 0.5f);
  Object* zone = make("zone");
  box(zone, {0.5f, 0.5f, 1}, true);
  steps(1);
  take_log();
  // The radius grows from 0.5 to 1.5. The shape has to be replaced, but the pair with the zone
  // must carry on with a plain stay, as if nothing had happened.
  saw->set_local_scale({3, 3, 3});
  steps(1);
  EXPECT_EQ(sorted(take_log()), (Log{"saw:stay:zone", "zone:stay:saw"}));
  auto hit = physics().raycast({5, 0, 0}, {-1, 0, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.x, 1.5f, 1e-3f);
  // Circles take the largest scale component.
  saw->set_local_scale({1, 4, 1});
  steps(1);
  hit = physics().raycast({5, 0, 0}, {-1, 0, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.x, 2, 1e-3f);
}

TEST_F(PhysicsTest, PolygonCollidersTakeTheirConvexOutline) {
  Object* o = make("wedge");
  auto* poly = o->add<PolygonCollider>();
  // The outline is a triangle whose long side runs along x + y = 2, so the ray at y = 1 must meet
  // it at x = 1.
  poly->set_points({{0, 0}, {2, 0}, {0, 2}, {0.5f, 0.5f}});  // the inner point is dropped
  auto hit = physics().raycast({5, 1, 0}, {-1, 0, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_NEAR(hit->point.x, 1, 1e-4f);
  // Seen edge-on a flat polygon has no outline; with depth it does.
  o->set_euler_angles({0, 90, 0});
  steps(1);
  EXPECT_FALSE(poly->in_world());
  // Turned by 90 degrees about the vertical axis, the points share one x and enclose no area. The
  // depth gives the outline a width there, and the collider must return without waiting for a
  // step.
  poly->set_depth(1);
  EXPECT_TRUE(poly->in_world());
}

TEST_F(PhysicsTest, BadInputNeverCrashes) {
  Object* o = make("odd");
  Rigidbody* rb = body(o);
  auto* b = box(o, {0, 0, 0});
  EXPECT_FALSE(b->in_world());
  auto* p = o->add<PolygonCollider>();
  p->set_points({{0, 0}, {1, 1}});
  EXPECT_FALSE(p->in_world());
  // Four points on one line make no area, so the number of points alone does not decide whether a
  // shape is valid.
  p->set_points({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
  EXPECT_FALSE(p->in_world());
  p->set_points({{0, 0}, {1e-4f, 0}, {0, 1e-4f}});
  EXPECT_FALSE(p->in_world());
  std::vector<Vec2> many;
  // Forty points at 0.157 radians apart go round the circle once. Such a long list must still give
  // a usable shape, unlike the ones before it.
  for (int i = 0; i < 40; ++i) many.push_back({std::cos(i * 0.157f), std::sin(i * 0.157f)});
  p->set_points(many);
  EXPECT_TRUE(p->in_world());
  auto* c = circle(o, -1);
  EXPECT_FALSE(c->in_world());
  const float nan = std::nanf("");
  const float inf = INFINITY;
  rb->set_mass(-5);
  rb->set_mass(nan);
  rb->add_force({nan, 1, 0}, ForceMode::Impulse);
  rb->add_force({inf, 1, 0});
  rb->set_velocity({nan, nan, 0});
  // Finite, so a check for nan and infinity alone would let it through, yet large enough to
  // overflow once it is squared.
  rb->add_force({1e30f, 0, 0}, ForceMode::Impulse);
  rb->add_torque(1e30f, ForceMode::Impulse);
  auto* fx = o->add<ParticleEmitter>();
  fx->start_speed_min = nan;
  fx->start_size_max = inf;
  fx->angle = nan;
  fx->lifetime_min = -1;
  fx->collides = true;
  // Over a billion particles in one burst: the emitter needs a cap of its own, or this would
  // exhaust memory.
  fx->bursts = {{0, 1 << 30}};
  fx->duration = nan;
  c->set_radius(nan);
  b->set_size({inf, 1, 1});
  o->set_position({nan, 0, 0});
  steps(2);
  o->set_position({1e30f, 0, 0});
  steps(2);
  o->set_position({0, 0, 0});
  steps(2);
  // Two steps cover 0.04 s, so this tolerance allows hardly any speed: the wild velocities and
  // positions above must leave no trace once the object is put back.
  EXPECT_NEAR(o->position().x, 0, 1e-5f);
  EXPECT_FALSE(physics().raycast({nan, 0, 0}, {1, 0, 0}, 5));
  EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 0, 0}, 5));
  EXPECT_FALSE(physics().raycast({0, 0, 0}, {1, 0, 0}, 0));
  EXPECT_EQ(physics().overlap_point({nan, nan}), nullptr);
  // A bad gravity is refused as a whole and the earlier value stays, rather than only its broken
  // component being replaced.
  physics().set_gravity({nan, 0, 0});
  EXPECT_EQ(physics().gravity(), (Vec3{0, -9.81f, 0}));
}

// ---------------------------------------------------------------------------------------
// Queries

TEST_F(PhysicsTest, RaycastReturnsTheFirstHit) {
  Object* near_wall = make("near", {3, 0, 0});
  box(near_wall);
  Object* far_wall = make("far", {6, 0, 0});
  box(far_wall);
  Object* zone = make("zone", {1.5f, 0, 0});
  box(zone, {1, 1, 1}, true);
  Object* ball = make("ball", {0, 3, 0});
  Rigidbody* rb = body(ball);
  auto* ball_col = circle(ball, 0.5f);

  // Triggers are left out by default, so the ray passes through the zone at 1 to 2 and stops at
  // the near wall's face, at 3 - 0.5 = 2.5.
  auto hit = physics().raycast({0, 0, 0}, {1, 0, 0}, 10);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, near_wall);
  EXPECT_NEAR(hit->distance, 2.5f, 1e-4f);
  EXPECT_NEAR(hit->point.x, 2.5f, 1e-4f);
  EXPECT_EQ(hit->normal, (Vec3{-1, 0, 0}));
  EXPECT_EQ(hit->rigidbody, nullptr);

  hit = physics().raycast({0, 0, 0}, {1, 0, 0}, 10, true);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, zone);

  // The range ends at 2, short of the wall's face at 2.5.
  EXPECT_FALSE(physics().raycast({0, 0, 0}, {1, 0, 0}, 2));
  EXPECT_FALSE(physics().raycast({0, 0, 0}, {-1, 0, 0}, 10));

  // A slanted ray covers its x-y part of the way; distances stay along the ray.
  EXPECT_FALSE(physics().raycast({0, 0, 0}, {0, 1, 3}, 7.5f));
  // The ball's lowest point is at y = 2.5, and the direction (0, 1, 3) has length sqrt(10), so the
  // ray must travel 2.5 * 3.162 = 7.9 to get there: 7.5 falls short and 8.5 reaches it.
  hit = physics().raycast({0, 0, 0}, {0, 1, 3}, 8.5f);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->collider, ball_col);
  EXPECT_EQ(hit->rigidbody, rb);
  EXPECT_NEAR(hit->point.y, 2.5f, 1e-4f);
  EXPECT_NEAR(hit->distance, 2.5f * std::sqrt(10.0f), 1e-3f);
}

TEST_F(PhysicsTest, RayAlongDepthHitsWhatLiesUnderThePoint) {
  Object* back = make("back", {0, 0, 5});
  box(back, {4, 4, 1});
  Object* front = make("front", {1, 1, 2});
  box(front, {1, 1, 1});
  // These colliders have no body, so they keep their depth. The front box begins at 2 - 0.5 = 1.5,
  // which is 11.5 from the start at -10.
  auto hit = physics().raycast({1, 1, -10}, {0, 0, 1}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, front);
  EXPECT_NEAR(hit->distance, 11.5f, 1e-4f);
  EXPECT_EQ(hit->normal, (Vec3{0, 0, -1}));
  // Outside the front box, so the ray goes on to the back one, whose face is at 4.5. That is 14.5
  // away, which is why a length of 10 fails below.
  hit = physics().raycast({-1, -1, -10}, {0, 0, 1}, 20);
  ASSERT_TRUE(hit);
  EXPECT_EQ(hit->object, back);
  EXPECT_FALSE(physics().raycast({-1, -1, -10}, {0, 0, 1}, 10)) << "too short";
  EXPECT_FALSE(physics().raycast({-1, -1, -10}, {0, 0, -1}, 20)) << "wrong way";
}

TEST_F(PhysicsTest, OverlapPointPicksTheColliderNearestTheCamera) {
  Object* back = make("back", {0, 0, 0});
  box(back, {4, 4, 1});
  Object* front = make("front", {1, 0, -1});
  box(front, {2, 2, 1});
  Object* zone = make("zone", {-1, 0, -2});
  box(zone, {1, 1, 1}, true);
  // Smaller z is nearer the camera: front at -1 hides back at 0.
  EXPECT_EQ(physics().overlap_point({1, 0}), front);
  EXPECT_EQ(physics().overlap_point({-1.5f, 1.5f}), back);
  EXPECT_EQ(physics().overlap_point({-1, 0}), zone);
  // With triggers left out, the zone at -2 no longer counts. The front box begins at x = 0, so
  // back is what remains.
  EXPECT_EQ(physics().overlap_point({-1, 0}, false), back);
  EXPECT_EQ(physics().overlap_point({9, 9}), nullptr);
  // At equal depth a solid collider (a balloon) wins over a trigger around it (a wind zone).
  Object* wind = make("wind", {5, 0, 0});
  box(wind, {3, 3, 1}, true);
  Object* balloon = make("balloon", {5, 0, 0});
  body(balloon);
  circle(balloon);
  EXPECT_EQ(physics().overlap_point({5, 0}), balloon);
  // The list has the same order as the single pick, nearest first, with the solid ahead of the
  // trigger at equal depth.
  std::vector<Collider*> all = physics().colliders_at({5, 0});
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[1]->object(), wind);
}

// ---------------------------------------------------------------------------------------
// Particles

class ParticleTest : public PhysicsTest {
 protected:
  static constexpr double kFrame = 1.0 / 32;  // exact in binary, so counts are exact
  // Sets up an emitter with no randomness in its stream: nothing is emitted by itself, the speed
  // is fixed at 10 and there is no spread. Tests then turn on just the part they examine.
  static ParticleEmitter* emitter(Object* o) {
    auto* e = o->add<ParticleEmitter>();
    e->rate_over_time = 0;
    e->start_speed_min = e->start_speed_max = 10;
    e->angle = 0;
    return e;
  }
  static void frames(int n) {
    for (int i = 0; i < n; ++i) engine().frame(kFrame);
  }
};

TEST_F(ParticleTest, RateBurstsLifetimeAndLooping) {
  Object* o = make("fx");
  auto* e = emitter(o);
  e->rate_over_time = 32;
  // At one particle per frame, frame 17 holds 17 + 5 + 3 = 25 and frame 32 holds 40. Frame 33
  // starts the second cycle, adding one from the rate and the burst of 5 to make 46. The lifetime
  // of 10 s keeps any from dying meanwhile.
  e->bursts = {{0, 5}, {0.5f, 3}};
  e->duration = 1;
  e->lifetime_min = e->lifetime_max = 10;
  frames(1);
  EXPECT_EQ(e->particles().size(), 6u);  // burst at 0 and one from the rate
  frames(15);
  EXPECT_EQ(e->particles().size(), 21u);  // 16 from the rate, burst at 0.5 not yet
  frames(1);
  EXPECT_EQ(e->particles().size(), 25u);
  frames(15);
  EXPECT_EQ(e->particles().size(), 40u);
  frames(1);  // second cycle begins with its own burst
  EXPECT_EQ(e->particles().size(), 46u);
  e->rate_over_time = 0;  // settable while running
  frames(10);
  EXPECT_EQ(e->particles().size(), 46u);

  // One-shot: emits for its duration, then plays on until its particles are gone.
  engine().reset();
  o = make("shot");
  e = emitter(o);
  e->looping = false;
  e->duration = 0.25f;
  e->rate_over_time = 32;
  e->lifetime_min = e->lifetime_max = 0.5f;
  // Eight frames are exactly the 0.25 s duration. Emission is over, but the emitter counts as
  // playing while its particles live, which takes another 0.5 s or 16 frames.
  frames(8);
  EXPECT_EQ(e->particles().size(), 8u);
  EXPECT_FALSE(e->is_emitting());
  EXPECT_TRUE(e->is_playing());
  frames(16);
  EXPECT_TRUE(e->particles().empty());
  EXPECT_FALSE(e->is_playing());
}

TEST_F(ParticleTest, DirectionSpeedGravityAndLooks) {
  struct Case {
    const char* name;
    ParticleEmitter::Direction dir;
    Vec3 euler;
    Vec3 expect;  // velocity of a particle with no spread at speed 10
  };
  const Case cases[] = {
      {"up axis", ParticleEmitter::Direction::Up, {}, {0, 10, 0}},
      {"up axis turned 90", ParticleEmitter::Direction::Up, {0, 0, 90}, {-10, 0, 0}},
      {"forward aimed along x", ParticleEmitter::Direction::Forward, {0, 90, 0}, {10, 0, 0}},
      {"forward aimed down", ParticleEmitter::Direction::Forward, {90, 0, 0}, {0, -10, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine().reset();
    Object* o = make("fx", {1, 2, 3});
    o->set_euler_angles(c.euler);
    auto* e = emitter(o);
    e->direction = c.dir;
    // Emits at once, without a frame, so the position can be compared exactly. Depth 3 has to
    // survive: particles are not flattened as bodies are.
    e->emit(1);
    ASSERT_EQ(e->particles().size(), 1u);
    const Particle& p = e->particles()[0];
    EXPECT_NEAR(p.velocity.x, c.expect.x, 1e-4f);
    EXPECT_NEAR(p.velocity.y, c.expect.y, 1e-4f);
    EXPECT_EQ(p.position, (Vec3{1, 2, 3}));
  }

  engine().reset();
  Object* o = make("fx");
  auto* e = emitter(o);
  e->direction = ParticleEmitter::Direction::Around;
  e->gravity_factor = 2;
  e->start_size_min = e->start_size_max = 1;
  e->end_size = 0;
  e->start_color = Color{1, 0, 0, 1};
  e->end_color = Color{0, 0, 1, 0};
  e->lifetime_min = e->lifetime_max = 1;
  e->emit(20);
  for (const Particle& p : e->particles()) EXPECT_NEAR(p.velocity.length(), 10, 1e-4f);
  // Copied, because the frames that follow change the particle's velocity in place.
  Vec3 v0 = e->particles()[0].velocity;
  frames(8);  // a quarter of the life
  const Particle& p = e->particles()[0];
  // Gravity counts twice for a quarter second: 2 * 9.81 * 0.25 = 4.9 off the vertical speed. Size
  // and colour have gone a quarter of the way from start to end, so a value falling from 1 to 0
  // stands at 0.75.
  EXPECT_NEAR(p.velocity.y, v0.y - 2 * 9.81f * 0.25f, 1e-3f);
  EXPECT_NEAR(p.size, 0.75f, 1e-5f);
  EXPECT_NEAR(p.color.r, 0.75f, 1e-5f);
  EXPECT_NEAR(p.color.a, 0.75f, 1e-5f);
}

TEST_F(ParticleTest, SpreadStaysWithinTheConeAndCopiesStartEmpty) {
  Object* o = make("fx");
  auto* e = emitter(o);
  e->direction = ParticleEmitter::Direction::Up;
  e->angle = 30;
  e->start_speed_min = 2;
  e->emit(200);
  for (const Particle& p : e->particles()) {
    // The arguments are x before y on purpose, which measures the angle from the up axis instead
    // of from the x axis.
    float a = std::atan2(p.velocity.x, p.velocity.y) * kRad2Deg;
    EXPECT_LE(std::fabs(a), 30.0f + 1e-3f);
    EXPECT_GE(p.velocity.length(), 2 - 1e-4f);
    EXPECT_LE(p.velocity.length(), 10 + 1e-4f);
  }
  // A copy takes over the settings, such as the angle, but not the live particles.
  Object* copy = engine().instantiate(o);
  EXPECT_TRUE(copy->get<ParticleEmitter>()->particles().empty());
  EXPECT_EQ(copy->get<ParticleEmitter>()->angle, 30);
}

TEST_F(ParticleTest, SwitchedOffEmitterStopsAtOnceAndClears) {
  Object* o = make("fx");
  auto* e = emitter(o);
  e->rate_over_time = 32;
  frames(4);
  EXPECT_EQ(e->particles().size(), 4u);
  o->set_active(false);
  EXPECT_TRUE(e->particles().empty());
  EXPECT_FALSE(e->is_playing());
  frames(4);
  EXPECT_TRUE(e->particles().empty());
  o->set_active(true);  // plays again when switched on
  // Two frames give two particles, so the emitter starts afresh and does not make up for the time
  // it was off.
  frames(2);
  EXPECT_EQ(e->particles().size(), 2u);
  // Ends emission but leaves living particles alone; it takes clear to remove them and end the
  // playing state.
  e->stop();
  frames(2);
  EXPECT_EQ(e->particles().size(), 2u);
  e->clear();
  EXPECT_TRUE(e->particles().empty());
  EXPECT_FALSE(e->is_playing());
}

TEST_F(ParticleTest, LocalSpaceParticlesMoveWithTheEmitter) {
  for (bool world : {true, false}) {
    SCOPED_TRACE(world);
    engine().reset();
    Object* o = make("fx");
    auto* e = emitter(o);
    // With no speed of its own, the particle can only change place through the emitter's move.
    e->start_speed_min = e->start_speed_max = 0;
    e->world_space = world;
    e->emit(1);
    o->set_position({5, 0, 0});
    frames(1);
    EXPECT_NEAR(e->particles()[0].position.x, world ? 0.0f : 5.0f, 1e-6f);
  }
}

TEST_F(ParticleTest, PausedGameFreezesParticles) {
  Object* o = make("fx");
  auto* e = emitter(o);
  e->direction = ParticleEmitter::Direction::Up;
  e->emit(1);
  // Tiny rather than zero: a full second of frames then moves the particle by about 10 * 1e-6
  // units, well below the limit checked next.
  engine().time.time_scale = 1e-6f;
  frames(32);
  EXPECT_LT(e->particles()[0].position.y, 1e-4f);
  engine().time.time_scale = 1;
  frames(1);
  EXPECT_NEAR(e->particles()[0].position.y, 10 * kFrame, 1e-4f);
}

TEST_F(ParticleTest, HitsAreReportedBothWaysAndKillTheParticle) {
  struct Case {
    const char* name;
    bool target_trigger, collide_triggers, target_body;
    bool expect_hit;
  };
  const Case cases[] = {
      {"solid static target", false, false, false, true},
      {"solid target with a body", false, false, true, true},
      {"trigger ignored by default", true, false, false, false},
      {"trigger when asked", true, true, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine().reset();
    g_log.clear();
    Object* target = make("Player", {0, 2, 0});
    if (c.target_body) body(target);
    box(target, {1, 1, 1}, c.target_trigger);
    Object* cloud = make("cloud");
    box(cloud, {1, 1, 1});  // the emitter's own collider never stops its particles
    auto* e = emitter(cloud);
    e->direction = ParticleEmitter::Direction::Up;
    e->collides = true;
    e->collide_with_triggers = c.collide_triggers;
    // Six frames take less than 0.19 s, so a particle that is missing afterwards was removed by a
    // hit and not by old age.
    e->lifetime_min = e->lifetime_max = 1;
    e->emit(1);
    frames(6);  // 0.3125 per frame: reaches the target's bottom (1.49) on the fifth
    Log log = take_log();
    if (c.expect_hit) {
      // Compared unsorted: the emitter's side is told first, then the target.
      EXPECT_EQ(log, (Log{"cloud:particle:Player", "Player:particle:cloud"}));
      EXPECT_TRUE(e->particles().empty());
    } else {
      EXPECT_EQ(log, Log{});
      // An ignored trigger must let the particle through alive, not just keep quiet about the hit.
      EXPECT_EQ(e->particles().size(), 1u);
    }
  }
}

// Switches its object off on the first hit and counts the hits, so a second delivery to an object
// already off would show up.
class Bursts : public Behaviour<Bursts> {
 public:
  int hits = 0;
  void on_particle_hit(Object*) override {
    ++hits;
    object()->set_active(false);
  }
};

TEST_F(ParticleTest, TargetSwitchedOffByAHitHearsNoMoreHitsThatFrame) {
  Object* target = make("Player", {0, 2, 0});
  body(target, 1, false, true);
  auto* b = target->add<Bursts>();
  box(target, {4, 1, 1});
  Object* cloud = make("cloud");
  auto* e = emitter(cloud);
  e->direction = ParticleEmitter::Direction::Up;
  e->collides = true;
  // With no spread and one speed, the ten particles fly together and reach the target in the same
  // frame. The first hit switches it off, so the other nine must not be delivered.
  e->emit(10);
  frames(6);
  EXPECT_EQ(b->hits, 1);
}

}  // namespace
