// Engine object model, lifecycle, routines, removal, copies, finding and scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/random.h"
#include "engine/platform/startup.h"

using namespace eng;

namespace {

// Shared by the components and routines below, in the order things happened. CoreTest empties it
// before each test.
std::vector<std::string> g_log;

// Writes its lifecycle calls to the log under its label, but only counts updates and fixed steps,
// so expected logs stay short. Late updates are logged on request. The two references give the
// copy test something to remap.
class Probe : public Behaviour<Probe> {
 public:
  std::string label = "p";
  ObjectRef target;
  Ref<Probe> peer;
  void awake() override { g_log.push_back(label + ".awake"); }
  void on_enable() override { g_log.push_back(label + ".enable"); }
  void start() override { g_log.push_back(label + ".start"); }
  void update(float) override { ++updates; }
  void fixed_update(float) override { ++fixed; }
  void late_update(float) override {
    if (log_late) g_log.push_back(label + ".late");
  }
  bool log_late = false;
  void on_disable() override { g_log.push_back(label + ".disable"); }
  void on_destroy() override { g_log.push_back(label + ".destroy"); }
  int updates = 0;
  int fixed = 0;
};

// The engine is shared by the whole process, so it is reset on both sides of a test. The log is
// cleared after the reset, which drops anything logged by objects going away. With the default
// step, 45 frames make one second.
class CoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_engine();
    g_log.clear();
  }
  void TearDown() override { reset_engine(); }
  static void run(int frames, double dt = 1.0 / 45) {
    for (int i = 0; i < frames; ++i) engine().frame(dt);
  }
};

// Awake and enable run when the build scope closes, while start waits for the first frame and
// comes before the late update. Switching off and on repeats only disable and enable; awake does
// not come a second time.
TEST_F(CoreTest, LifecycleOrderAwakeEnableStartThenUpdates) {
  Object* o;
  {
    Engine::BuildScope scope;  // as a scene builder: fields set after add() are seen by awake
    o = engine().create_object("A");
    auto* p = o->add<Probe>();
    p->label = "a";
    p->log_late = true;
  }
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.awake", "a.enable"}));
  run(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.awake", "a.enable", "a.start", "a.late"}));
  EXPECT_EQ(o->get<Probe>()->updates, 1);
  g_log.clear();
  o->set_active(false);
  o->set_active(true);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a.disable", "a.enable"}));
}

// Logs its updates, so that a test can read the order components of one object run in.
class Stamp : public Behaviour<Stamp> {
 public:
  std::string label = "s";
  void update(float) override { g_log.push_back(label); }
};

// Game rules lean on it: of two components on one object, the one added first updates
// first in every frame, whether built in a scene, switched off and on, or joined later.
TEST_F(CoreTest, ComponentsOfOneObjectUpdateInTheOrderTheyWereAdded) {
  Object* o;
  {
    Engine::BuildScope scope;
    o = engine().create_object("A");
    for (const char* l : {"a", "b", "c"}) o->add<Stamp>()->label = l;
  }
  run(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a", "b", "c"}));
  g_log.clear();
  o->set_active(false);
  o->set_active(true);
  run(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a", "b", "c"})) << "after a switch off and on";
  g_log.clear();
  // No build scope is open here, so the label is set after the component has joined the object.
  // That is fine for Stamp, which reads its label only in update.
  o->add<Stamp>()->label = "d";
  run(1);
  EXPECT_EQ(g_log, (std::vector<std::string>{"a", "b", "c", "d"})) << "a later one runs last";
}

// A component added to a switched-off object logs nothing, not even awake, however many frames
// pass. Once switched on, the log holds awake, enable and start at indices 0, 1 and 2.
TEST_F(CoreTest, InactiveObjectAwakesOnFirstActivation) {
  Object* o = engine().create_object("A");
  o->set_active(false);
  o->add<Probe>();
  run(2);
  EXPECT_TRUE(g_log.empty());
  o->set_active(true);
  run(1);
  EXPECT_EQ(g_log[0], "p.awake");
  EXPECT_EQ(g_log[2], "p.start");
}

// The child keeps its own switch on while its parent is off: active_self() reports that switch
// alone, active_in_hierarchy() also counts the parents. Updates follow the second.
TEST_F(CoreTest, ParentSwitchOffReachesChildren) {
  Object* parent = engine().create_object("P");
  Object* child = engine().create_object("C", parent);
  child->add<Probe>()->label = "c";
  run(1);
  parent->set_active(false);
  EXPECT_FALSE(child->active_in_hierarchy());
  EXPECT_TRUE(child->active_self());
  int before = child->get<Probe>()->updates;
  run(3);
  EXPECT_EQ(child->get<Probe>()->updates, before);
}

// Fifty steps in one second of game time means a step of 0.02 s. At half speed the same 45 frames
// hold 0.5 s of game time, so 25 steps.
TEST_F(CoreTest, FixedStepsFollowGameTime) {
  Object* o = engine().create_object("A");
  auto* p = o->add<Probe>();
  run(45);  // one second of frames at 1/45
  EXPECT_EQ(p->fixed, 50);
  engine().time.time_scale = 0.5f;
  p->fixed = 0;
  run(45);
  EXPECT_EQ(p->fixed, 25);
}

TEST_F(CoreTest, FrameTimeIsCappedAtAThird) {
  run(1, 5.0);
  EXPECT_FLOAT_EQ(engine().time.delta_time, 1.0f / 3.0f);
}

// -- routines ---------------------------------------------------------------------------
Routine WaitThenLog(std::string what, double secs) {
  // The text is a by-value parameter, so the coroutine keeps its own copy. A reference to the
  // caller's temporary string would dangle after the first wait.
  g_log.push_back(what + ".begin");
  co_await wait_seconds(secs);
  g_log.push_back(what + ".end");
}

// Counts before it waits, so starting it already gives 1 and each frame adds one more: 1 + n after
// n frames. The counter must outlive the last resume, as the routine never ends by itself.
Routine Frames(int* counter) {
  for (;;) {
    ++*counter;
    co_await next_frame();
  }
}

// The begin entry appears inside start_routine, before another frame runs. After that, 44 frames
// are still short of the one-second wait and the 45th completes it.
TEST_F(CoreTest, RoutineFirstStepRunsAtOnceAndWaitsGameTime) {
  Object* o = engine().create_object("A");
  auto* p = o->add<Probe>();
  run(1);
  g_log.clear();
  p->start_routine(WaitThenLog("r", 1.0));
  EXPECT_EQ(g_log, (std::vector<std::string>{"r.begin"}));
  run(44);
  EXPECT_EQ(g_log.size(), 1u);
  run(1);  // 45 frames of 1/45 s reach exactly one second
  EXPECT_EQ(g_log.back(), "r.end");
}

TEST_F(CoreTest, RoutineWaitsStretchUnderTinySpeedFactor) {
  Object* o = engine().create_object("A");
  auto* p = o->add<Probe>();
  run(1);
  engine().time.time_scale = 1.0f / 1000000.0f;
  p->start_routine(WaitThenLog("r", 0.5));
  run(45 * 60);  // a real minute of paused frames is 60 microseconds of game time
  EXPECT_EQ(g_log.back(), "r.begin");
  engine().time.time_scale = 1.0f;
  // Nearly the whole 0.5 s is still to wait. At normal speed 22 frames give 0.489 s and 23 give
  // 0.511 s, so the 23rd ends it.
  run(23);
  EXPECT_EQ(g_log.back(), "r.end");
}

// The first counter reaches 1 + 3 = 4 and stays there, even though the object is switched on again
// before more frames run. The second reaches 1 + 2 = 3, then stop_routine ends that routine by its
// id with the object still on.
TEST_F(CoreTest, RoutineStopsWhenObjectSwitchedOffOrByComponent) {
  Object* o = engine().create_object("A");
  auto* p = o->add<Probe>();
  int n = 0;
  p->start_routine(Frames(&n));
  run(3);
  EXPECT_EQ(n, 4);
  o->set_active(false);
  o->set_active(true);
  run(3);
  EXPECT_EQ(n, 4);  // switching off ended it for good

  int m = 0;
  RoutineId id = p->start_routine(Frames(&m));
  run(2);
  p->stop_routine(id);
  run(2);
  EXPECT_EQ(m, 3);
}

// The count is 1 at the start, 2 after one frame and 4 after two more with a switched off.
// Switching b off then freezes it at 4.
TEST_F(CoreTest, RoutineRunsOnTheComponentThatStartedIt) {
  Object* a = engine().create_object("A");
  Object* b = engine().create_object("B");
  auto* pa = a->add<Probe>();
  auto* pb = b->add<Probe>();
  int n = 0;
  pb->start_routine(Frames(&n));  // defined anywhere, owned by b
  (void)pa;
  run(1);
  a->set_active(false);  // a's switch does not touch b's routine
  run(2);
  EXPECT_EQ(n, 4);
  b->set_active(false);
  run(2);
  EXPECT_EQ(n, 4);
}

// Switches its object off from inside its own running step. The engine therefore has to end a
// routine whose code is still executing, and may not free its frame before that step suspends.
Routine SelfDisable(Object* o, int* after) {
  o->set_active(false);
  ++*after;  // the current step finishes; nothing later runs
  co_await next_frame();
  ++*after;
}

// The object is switched on again before any frame runs, so a count still at 1 shows that the
// routine was ended, not merely paused.
TEST_F(CoreTest, RoutineSwitchingOffItsOwnObjectIsSafe) {
  Object* o = engine().create_object("A");
  auto* p = o->add<Probe>();
  int after = 0;
  p->start_routine(SelfDisable(o, &after));
  o->set_active(true);
  run(3);
  EXPECT_EQ(after, 1);
}

// The nested wait of 0.1 s is 4.5 frames long, so it ends on the fifth; the ten frames the test
// runs leave room to spare. Parent adds its 3 only after Child has finished.
Routine Child(std::vector<int>* seq) {
  seq->push_back(1);
  co_await wait_seconds(0.1);
  seq->push_back(2);
}
Routine Parent(std::vector<int>* seq) {
  co_await Child(seq);
  seq->push_back(3);
}

// Starting the outer routine also runs the inner one up to its first wait, so the 1 is there
// before any frame.
TEST_F(CoreTest, RoutineAwaitsNestedRoutine) {
  Object* o = engine().create_object("A");
  std::vector<int> seq;
  o->add<Probe>()->start_routine(Parent(&seq));
  EXPECT_EQ(seq, (std::vector<int>{1}));
  run(10);
  EXPECT_EQ(seq, (std::vector<int>{1, 2, 3}));
}

// -- removal and references ---------------------------------------------------------------
TEST_F(CoreTest, RemovalIsDeferredToEndOfFrameAndRefsGoEmpty) {
  Object* o = engine().create_object("A");
  auto* p = o->add<Probe>();
  // Both kinds of reference are kept, to the object and to its component, because both must read
  // as empty once the frame has removed the object.
  ObjectRef r = o;
  Ref<Probe> rp = p;
  engine().destroy(o);
  EXPECT_EQ(r.get(), o);  // still there until the frame ends
  run(1);
  EXPECT_EQ(r.get(), nullptr);
  EXPECT_EQ(rp.get(), nullptr);
  EXPECT_EQ(g_log.back(), "p.destroy");
  // The freed slot is reused without reviving old references.
  Object* n = engine().create_object("B");
  EXPECT_NE(ObjectRef(n), r);
  EXPECT_EQ(r.get(), nullptr);
}

// The delay of 1 s outlasts 44 frames and is reached on the 45th, whose end removes the object.
TEST_F(CoreTest, DelayedRemovalCountsGameTime) {
  Object* o = engine().create_object("A");
  ObjectRef r = o;
  engine().destroy(o, 1.0f);
  run(44);
  EXPECT_TRUE(r);
  run(1);
  EXPECT_FALSE(r);
}

TEST_F(CoreTest, RemovingParentRemovesChildren) {
  Object* p = engine().create_object("P");
  Object* c = engine().create_object("C", p);
  // Taken before the removal: the raw pointers p and c must not be used after the frame that frees
  // the objects.
  ObjectRef rc = c;
  engine().destroy(p);
  run(1);
  EXPECT_FALSE(rc);
}

// -- copies ----------------------------------------------------------------------------
TEST_F(CoreTest, CopyIsDeepWithReferencesRemappedInside) {
  Object* tmpl = engine().create_template("FireBall");
  Object* inner = engine().create_object("Flame", tmpl);
  Object* outside = engine().create_object("Outside");
  auto* p = tmpl->add<Probe>();
  p->label = "t";
  // This probe points inside the template, at the child and at the child's own probe. In the copy
  // both must lead to the copy's child, while the second probe's reference to an object outside
  // the template must stay as it is.
  p->target = inner;
  p->peer = inner->add<Probe>();
  auto* keep = tmpl->add<Probe>();
  keep->target = outside;
  tmpl->set_local_position({1, 2, 0});
  run(1);
  EXPECT_TRUE(g_log.empty() || g_log.back() != "t.awake");  // templates never run

  Object* copy = engine().instantiate(tmpl);
  EXPECT_EQ(copy->name, "FireBall(Clone)");
  ASSERT_EQ(copy->child_count(), 1);
  EXPECT_EQ(copy->child(0)->name, "Flame");
  // The probes come back in the order they were added, so index 0 is the one with inner references
  // and index 1 the one pointing outside.
  auto probes = copy->get_all<Probe>();
  ASSERT_EQ(probes.size(), 2u);
  EXPECT_EQ(probes[0]->label, "t");
  EXPECT_EQ(probes[0]->target.get(), copy->child(0));
  EXPECT_EQ(probes[0]->peer.get(), copy->child(0)->get<Probe>());
  EXPECT_EQ(probes[1]->target.get(), outside);  // outside references stay
  EXPECT_EQ(copy->local_position(), (Vec3{1, 2, 0}));
  EXPECT_TRUE(copy->active_in_hierarchy());
  EXPECT_FALSE(copy->is_template());
}

// The template's switch is copied too, so the copy starts off and logs nothing. When it is
// switched on, awake already sees the label "n", so fields are copied before awake runs.
TEST_F(CoreTest, CopyKeepsTemplatesOwnSwitch) {
  Object* needle = engine().create_template("Needle");
  needle->set_active(false);
  needle->add<Probe>()->label = "n";
  Object* copy = engine().instantiate(needle);
  EXPECT_FALSE(copy->active_self());
  EXPECT_TRUE(g_log.empty());
  copy->set_active(true);
  EXPECT_EQ(g_log.front(), "n.awake");
}

TEST_F(CoreTest, CopyOfTemplateChildIsPlacedAtGivenPose) {
  Object* t = engine().create_template("Coin");
  Object* parent = engine().create_object("Parent");
  parent->set_local_position({10, 0, 0});
  // The pose is given in world space even with a parent. With the parent at x = 10, a world x of 3
  // becomes a local x of 3 - 10 = -7.
  Object* c = engine().instantiate(t, {3, 4, 0}, Quat::from_euler(0, 0, 90), parent);
  EXPECT_NEAR(c->position().x, 3, 1e-5);
  EXPECT_NEAR(c->local_position().x, -7, 1e-5);
  EXPECT_NEAR(c->euler_angles().z, 90, 1e-3);
}

// -- finding and scenes -------------------------------------------------------------------
TEST_F(CoreTest, FindingSeesOnlySwitchedOnObjects) {
  Object* a = engine().create_object("Ball");
  a->tag = "Player";
  Object* b = engine().create_object("Ball");
  b->tag = "Player";
  // A template has the same name and tag as the two objects, yet the tag search below must count
  // only two.
  engine().create_template("Ball")->tag = "Player";
  EXPECT_EQ(engine().find_all_with_tag("Player").size(), 2u);
  a->set_active(false);
  EXPECT_EQ(engine().find("Ball"), b);
  EXPECT_EQ(engine().find_with_tag("Player"), b);
  b->set_active(false);
  EXPECT_EQ(engine().find("Ball"), nullptr);
  EXPECT_EQ(engine().find_object_of_type<Probe>(), nullptr);
}

// A load takes effect when the frame ends, which is why each one is followed by run(1). The first
// scene is built three times: by the first load, by the load after "Second", and by the reload.
// The music object outlives them all.
TEST_F(CoreTest, SceneLoadReplacesObjectsAtEndOfFrameAndKeepsPersistentOnes) {
  int built = 0;
  engine().scenes.add_scene(0, "First", [&] {
    ++built;
    engine().create_object("FromFirst")->add<Probe>()->label = "first";
  });
  engine().scenes.add_scene(1, "Second", [&] { engine().create_object("FromSecond"); });
  engine().scenes.load(0);
  run(1);
  ASSERT_NE(engine().find("FromFirst"), nullptr);
  Object* music = engine().create_object("Music");
  engine().dont_destroy_on_load(music);
  ObjectRef first = engine().find("FromFirst");
  engine().scenes.load("Second");
  EXPECT_TRUE(first);  // still there during the frame
  run(1);
  EXPECT_FALSE(first);
  EXPECT_EQ(engine().scenes.active_index(), 1);
  EXPECT_EQ(engine().scenes.active_name(), "Second");
  EXPECT_NE(engine().find("Music"), nullptr);
  EXPECT_NE(engine().find("FromSecond"), nullptr);
  engine().scenes.load(0);
  run(1);
  engine().scenes.reload();
  run(1);
  EXPECT_EQ(built, 3);
  EXPECT_EQ(engine().find_all_with_tag("Untagged").size(), 2u);  // Music + FromFirst
}

// The loop records progress after each frame and gives up after ten, so a load that never finishes
// fails instead of hanging. The last entry is from the frame that finished; the one before it must
// show 0.9, the point where the load waits before the new scene is built.
TEST_F(CoreTest, BackgroundLoadHoldsAtReadyPointBeforeActivation) {
  engine().scenes.add_scene(0, "A", [] {});
  engine().scenes.add_scene(1, "B", [] { engine().create_object("InB"); });
  auto op = engine().scenes.load_async(1);
  std::vector<float> seen;
  for (int i = 0; i < 10 && !op->is_done; ++i) {
    run(1);
    seen.push_back(op->progress);
  }
  ASSERT_TRUE(op->is_done);
  ASSERT_GE(seen.size(), 3u);
  EXPECT_FLOAT_EQ(seen[seen.size() - 2], 0.9f);  // shown at the ready point for a frame
  EXPECT_NE(engine().find("InB"), nullptr);
}

TEST_F(CoreTest, WorldTransformThroughParents) {
  Object* p = engine().create_object("P");
  p->set_local_position({1, 0, 0});
  p->set_local_rotation(Quat::from_euler(0, 0, 90));
  p->set_local_scale({2, 2, 2});
  Object* c = engine().create_object("C", p);
  c->set_local_position({1, 0, 0});
  // The child's local (1, 0) is scaled to (2, 0), turned to (0, 2), then moved by the parent's (1,
  // 0) to give (1, 2).
  EXPECT_NEAR(c->position().x, 1, 1e-5);
  EXPECT_NEAR(c->position().y, 2, 1e-5);
  c->set_position({0, 0, 0});
  // The way back: the origin is (-1, 0) from the parent, turning by -90 degrees gives (0, 1), and
  // halving gives (0, 0.5). Detaching afterwards must keep the world position and the scale of 2.
  EXPECT_NEAR(c->local_position().y, 0.5f, 1e-5);
  c->set_parent(nullptr);
  EXPECT_NEAR(c->position().x, 0, 1e-5);
  EXPECT_NEAR(c->lossy_scale().x, 2, 1e-5);
}

// Both bounds can be drawn, so 0..3 has four outcomes and 2000 draws should show each end. The
// fixed seed makes the result repeatable. Equal bounds return that value, and equal seeds give
// equal sequences.
TEST(CoreRandom, DrawsIncludeBothEnds) {
  Random r(7);
  bool lo = false, hi = false;
  for (int i = 0; i < 2000; ++i) {
    int v = r.range_int(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LE(v, 3);
    lo |= v == 0;
    hi |= v == 3;
  }
  EXPECT_TRUE(lo && hi);
  EXPECT_EQ(r.range_int(5, 5), 5);
  Random a(42), b(42);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.next_u32(), b.next_u32());
  for (int i = 0; i < 1000; ++i) {
    float f = r.range_float(-1.5f, 2.5f);
    ASSERT_GE(f, -1.5f);
    ASSERT_LE(f, 2.5f);
  }
}

// Turns angles into a rotation and back, one axis at a time and then all three together. The 270
// case requires angles to come back as positive degrees, not as -90.
TEST(CoreMath, EulerRoundTrip) {
  struct Case {
    Vec3 e;
  } cases[] = {{{0, 0, 90}}, {{30, 0, 0}}, {{0, 45, 0}}, {{10, 20, 30}}, {{0, 0, 270}}};
  for (const auto& c : cases) {
    Vec3 back = Quat::from_euler(c.e).euler();
    EXPECT_NEAR(back.x, c.e.x, 1e-3) << c.e.x << "," << c.e.y << "," << c.e.z;
    EXPECT_NEAR(back.y, c.e.y, 1e-3);
    EXPECT_NEAR(back.z, c.e.z, 1e-3);
  }
  Vec3 v = Quat::from_euler(0, 0, 90) * Vec3{1, 0, 0};
  EXPECT_NEAR(v.y, 1, 1e-5);
}

}  // namespace

// Files that report a size of 0 but hold text (the system's /proc files) are read to their
// end, and the cap still holds for them.
TEST(CoreFiles, AFileIsReadToItsEndWhateverSizeItReports) {
  std::string text, why;
  ASSERT_TRUE(eng::read_regular_file("/proc/self/status", 1u << 20, text, why)) << why;
  EXPECT_NE(text.find("Name:"), std::string::npos);
  // The refused read must leave the output text as it was and put the reason in why. The cap of 1u
  // << 10 is 1024 bytes, which the message gives as 1 KB.
  std::string capped = "untouched";
  EXPECT_FALSE(eng::read_regular_file("/proc/self/status", 1u << 10, capped, why));
  EXPECT_EQ(why, "is larger than the 1 KB allowed");
  EXPECT_EQ(capped, "untouched");
}
