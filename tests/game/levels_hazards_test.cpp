// Level hazards as level files place them: saws and needles patrolling, a gun's volleys, birds
// patrolling and dying only by the balloon, clouds striking at their rhythm, a spawner's
// scattered saws and timed birds, and turned wind traps. Each case builds a lab level of its
// own (a walled column, the balloon at (0, 0), the finish far above) holding the hazards.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>

#include "engine/physics/collider.h"
#include "engine/render/shape.h"
#include "game/levels/LMBirdCtrl.h"
#include "game/levels/LMCloudTrap.h"
#include "game/levels/LMNeedle.h"
#include "game/levels/LMNeedleEjectios.h"
#include "game/levels/LMSaw.h"
#include "game/levels/SpawnTraps.h"
#include "tests/game/levels_fixture.h"

namespace fs = std::filesystem;
using eng::Object;
using eng::Vec3;
using nlohmann::json;

namespace {

// One fixed step in seconds, used to size tolerances: at 2.5 units a second a mover can pass its
// turning point by 0.05. Frames are a separate count in these tests, 45 to the second.
constexpr float kStep = 0.02f;

class LevelHazards : public LevelsTest {
 public:
  void SetUp() override {
    LevelsTest::SetUp();
    // The process id gives each running test process a directory of its own, and the removal that
    // follows clears what an earlier process with the same id may have left.
    dir_ = fs::temp_directory_path() / ("updraft-hazards-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    // The temporary stream is destroyed at the end of the statement, so the list is flushed and
    // closed before the override points at it. The lab.json it names is written later, by
    // open_lab().
    std::ofstream(dir_ / "levels.json") << R"({"version": 1, "levels": ["lab.json"]})";
    game::levels::set_levels_dir_override(dir_.string());
  }
  void TearDown() override {
    LevelsTest::TearDown();
    fs::remove_all(dir_);
  }

  /// Opens a lab level holding `objects` besides its walls and finish; the first-time
  /// hints are done. The balloon waits at (0, 0).
  void open_lab(const std::vector<json>& objects) {
    json level = {{"version", 1},
                  {"bounds", {{"left", 0}, {"right", 0}, {"down", 10}, {"up", 40}}},
                  {"start", {0, 0}},
                  {"checkpoints", json::array()}};
    // The side walls are centred at x = -8.5 and 8.5 and are 1 wide, so their inner faces stand at
    // -8 and 8, and the 16 wide finish spans the whole column. The floor's top is at y = -1.
    json all = json::array({
        {{"type", "WallBox"}, {"x", 0}, {"y", -1.5}, {"width", 18}, {"height", 1}},
        {{"type", "WallBox"}, {"x", -8.5}, {"y", 28}, {"width", 1}, {"height", 60}},
        {{"type", "WallBox"}, {"x", 8.5}, {"y", 28}, {"width", 1}, {"height", 60}},
        {{"type", "Finish"}, {"x", 0}, {"y", 55}, {"width", 16}},
    });
    for (const json& o : objects) all.push_back(o);
    level["objects"] = all;
    // The stream closes at the end of this statement, so the reload on the next line reads a
    // complete file. Reloading has to come before open(), since every call rewrites the same
    // lab.json.
    std::ofstream(dir_ / "lab.json") << level.dump();
    game::levels::reload_level_set();
    open(0, [] { keys::save(keys::LMTutorShow, 1); });
  }

  // Finds a component by its object's name. A missing name is reported by a non-fatal check, so
  // the test runs on with null; callers that use the result directly must name an object that
  // their level holds.
  template <class C>
  static C* on(const char* name) {
    Object* o = named(name);
    EXPECT_NE(o, nullptr) << name;
    return o ? o->get<C>() : nullptr;
  }
  // A burst is read from the balloon's object no longer being active, so anything else that
  // deactivated it would count as a burst too.
  static bool burst() { return !ball()->active_in_hierarchy(); }
  /// The balloon released, then held where it is put: contacts still count.
  static void hold_ball_in_flight() {
    go();
    LMBallController::CanMove = 0;
  }
  // Counts exact name matches, so instances made at run time must be asked for with their
  // "(Clone)" suffix.
  static int count_named(const std::string& name) {
    int n = 0;
    eng::engine().for_each_object([&](Object* o) { n += o->name == name; });
    return n;
  }

 private:
  fs::path dir_;
};

// The smallest and largest value seen. It starts inverted, so the first add() sets both ends:
// after add(0.3) alone, lo and hi are both 0.3. With no sample lo stays above hi. The cases also
// fill it directly as an expected stretch.
struct Range {
  float lo = 1e9f, hi = -1e9f;
  void add(float v) {
    lo = std::min(lo, v);
    hi = std::max(hi, v);
  }
};

// ---------------------------------------------------------------------------------------
// Saws

TEST_F(LevelHazards, SawsAlwaysSpinAndPatrolAlongTheWorldAxisTheyAreGiven) {
  struct Case {
    const char* what;
    json saw;
    Range expect_x, expect_y;  // the stretch it covers, from where it stands
  };
  // Six seconds are enough for several legs: 4 units at 2 a second take 2 s, and 3 units at 2.5
  // take 1.2 s. The sign of moveSpeed picks the side of the start that the stretch lies on. The
  // turned saw leaves moveSpeed to its default.
  const Case cases[] = {
      {"a saw that does not move still spins", {{"move", false}}, {0, 0}, {0, 0}},
      {"along x, the way its speed points first",
       {{"move", true}, {"distance", 4}, {"moveSpeed", 2}},
       {0, 4},
       {0, 0}},
      {"along y, down first",
       {{"move", true}, {"horizontal", false}, {"distance", 3}, {"moveSpeed", -2.5}},
       {0, 0},
       {-3, 0}},
      {"its turn in the level does not turn its axis",
       {{"move", true}, {"distance", 4}, {"rotation", 60}},
       {0, 4},
       {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json saw = c.saw;
    // The shared fields are laid over the case's own, and update() overwrites equal keys, so a
    // case cannot choose its own name, place or rotateSpeed.
    saw.update({{"type", "Saw"}, {"name", "S"}, {"x", -2}, {"y", 12}, {"rotateSpeed", 150}});
    open_lab({saw});
    const Vec3 at = named("S")->position();
    const float turn0 = named("S")->local_euler_angles().z;
    Range x, y;
    for (int i = 0; i < 45 * 6; ++i) {
      run(1);
      x.add(named("S")->position().x - at.x);
      y.add(named("S")->position().y - at.y);
    }
    // A step's travel either way of the ends: it turns once past them.
    const float slack = 2.5f * kStep + 1e-4f;
    // Both ends are checked: the far one shows that the full distance is covered, the near one
    // that the saw turns back at its start instead of patrolling to both sides of it.
    EXPECT_NEAR(x.lo, c.expect_x.lo, slack);
    EXPECT_NEAR(x.hi, c.expect_x.hi, slack);
    EXPECT_NEAR(y.lo, c.expect_y.lo, slack);
    EXPECT_NEAR(y.hi, c.expect_y.hi, slack);
    EXPECT_FLOAT_EQ(on<LMSaw>("S")->rotateSpeed, 150) << "randomRotate false keeps it";
    // 150 degrees a second for the steps of 6 s and one frame: 1.5 turns and a bit.
    const float turned = std::fmod(named("S")->local_euler_angles().z - turn0 + 720, 360.0f);
    // 150 degrees a second for 6 s is 900, which leaves 180 after whole turns. The 720 added to
    // the difference keeps fmod's argument positive, as fmod would keep a negative sign. The
    // tolerance is two steps' turn plus half a degree, 6.5 in all.
    EXPECT_NEAR(turned, std::fmod(150 * 6.0f, 360.0f), 150 * kStep * 2 + 0.5f);
  }
}

TEST_F(LevelHazards, APatrolOfNoDistanceTurnsEveryStepAndStaysOnItsSpot) {
  open_lab({{{"type", "Saw"},
             {"name", "S"},
             {"x", 3},
             {"y", 12},
             {"move", true},
             {"distance", 0},
             {"moveSpeed", 3}}});
  const Vec3 at = named("S")->position();
  Range x;
  for (int i = 0; i < 45 * 4; ++i) {
    run(1);
    x.add(named("S")->position().x - at.x);
  }
  // The spread is measured instead of the position, so it does not matter to which side the single
  // step goes: 3 units a second for 0.02 s is 0.06. Frames last slightly longer than steps, so
  // sampling once a frame still meets both spots.
  EXPECT_NEAR(x.hi - x.lo, 3 * kStep, 1e-4f) << "out one step, back the next";
}

TEST_F(LevelHazards, ARandomSpinIsAWholeNumberOfDegreesAndEverySawTakesAColourOfItsTable) {
  std::vector<json> saws;
  for (int i = 0; i < 8; ++i)
    saws.push_back({{"type", "Saw"},
                    {"name", "S" + std::to_string(i)},
                    {"x", -6 + 1.7 * i},
                    {"y", 14 + 3 * (i % 2)},
                    {"size", 0.6},
                    {"randomRotate", true}});
  open_lab(saws);
  // Colours are compared for exact equality, so this list has to hold the same entries as the
  // saws' own table; a colour added there must be added here.
  const std::vector<eng::Color> table = {
      eng::Color::rgba8(65, 65, 65),  eng::Color::rgba8(255, 0, 59),
      eng::Color::rgba8(212, 151, 0), eng::Color::rgba8(192, 212, 0),
      eng::Color::rgba8(95, 174, 0),  eng::Color::rgba8(7, 147, 205),
      eng::Color::rgba8(198, 0, 111), eng::Color::rgba8(255, 71, 255),
      eng::Color::rgba8(255, 0, 0),   eng::Color::rgba8(255, 235, 4)};
  std::set<float> spins;
  for (int i = 0; i < 8; ++i) {
    const std::string name = "S" + std::to_string(i);
    SCOPED_TRACE(name);
    const float spin = named(name.c_str())->get<LMSaw>()->rotateSpeed;
    EXPECT_EQ(spin, std::floor(spin));
    // Together with the floor check this allows the whole numbers from -360 to 359, with 360
    // itself left out.
    EXPECT_GE(spin, -360);
    EXPECT_LE(spin, 359);
    spins.insert(spin);
    const auto* r = named(name.c_str())->get<eng::ShapeRenderer>();
    ASSERT_TRUE(r->material);
    EXPECT_NE(std::find(table.begin(), table.end(), r->material->color), table.end());
  }
  // The set drops repeats, so this fails only if all eight saws drew the same speed. Two equal
  // draws among them are fine.
  EXPECT_GT(spins.size(), 1u) << "drawn for each saw";
}

// ---------------------------------------------------------------------------------------
// Needles

TEST_F(LevelHazards, ANeedlePatrolsAlongItsLengthOrAcrossIt) {
  struct Case {
    const char* what;
    bool horizontal;
    float rotation;
    Vec3 axis;  // the world axis it patrols along, the way it goes first
  };
  // With horizontal true the needle follows its own up axis, with false its own right axis. A turn
  // of 90 degrees carries up (0, 1) to (-1, 0) and right (1, 0) to (0, 1), which gives the last
  // two rows.
  const Case cases[] = {
      {"pointing down, along its length", true, 0, {0, 1, 0}},
      {"pointing down, across it", false, 0, {1, 0, 0}},
      {"pointing right (turned 90), along its length", true, 90, {-1, 0, 0}},
      {"pointing right, across it", false, 90, {0, 1, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open_lab({{{"type", "Needle"},
               {"name", "N"},
               {"x", 0},
               {"y", 14},
               {"rotation", c.rotation},
               {"move", true},
               {"horizontal", c.horizontal},
               {"distance", 2.5}}});
    const Vec3 at = named("N")->position();
    Range along, across;
    for (int i = 0; i < 45 * 4; ++i) {
      run(1);
      const Vec3 d = named("N")->position() - at;
      along.add(d.dot(c.axis));
      // (-y, x) is the patrol axis turned a quarter, so this dot product is the sideways drift,
      // which must stay at zero. For the axis (0, 1) it measures along (-1, 0).
      across.add(d.dot(Vec3{-c.axis.y, c.axis.x, 0}));
    }
    // A low end at 0 proves the direction as well as the axis: a needle that set out the other way
    // would show negative values here.
    EXPECT_NEAR(along.lo, 0, 0.1f);
    EXPECT_NEAR(along.hi, 2.5f, 0.1f);
    EXPECT_NEAR(across.lo, 0, 1e-3f);
    EXPECT_NEAR(across.hi, 0, 1e-3f);
  }
}

TEST_F(LevelHazards, ANeedlesTipBurstsTheBalloonItsShaftOnlyStopsIt) {
  // Size 2: 3.2 long, its tip 1.24 below its middle.
  for (const bool tip : {true, false}) {
    SCOPED_TRACE(tip ? "the tip" : "the shaft");
    open_lab({{{"type", "Needle"}, {"name", "N"}, {"x", 0}, {"y", 6}}});
    hold_ball_in_flight();
    const Vec3 n = named("N")->position();
    // Both places leave an overlap of 0.1 with the balloon's 0.85 reach: 1.24 + 0.85 - 0.1 = 1.99
    // below the middle for the tip, and 0.85 + 0.07 - 0.1 = 0.82 to the left for the shaft. Only
    // the part that is touched differs.
    put_ball(tip ? n + Vec3{0, -1.24f - 0.85f + 0.1f, 0} : n + Vec3{-0.85f - 0.07f + 0.1f, 0, 0});
    run(5);
    EXPECT_EQ(burst(), tip);
  }
}

TEST_F(LevelHazards, AGunFiresTheSameVolleyEveryThreeAndAHalfSecondsEachNeedleGoneThreeSecondsOn) {
  // A wall right in front of the muzzle: the needles meet it at once and are gone on time
  // all the same.
  for (const bool wall : {false, true}) {
    SCOPED_TRACE(wall ? "into a wall" : "into the open");
    // The gun at x = 7 shoots toward -x, and the optional wall covers x from 4.7 to 5.1, across
    // its path.
    std::vector<json> objects = {{{"type", "NeedleGun"}, {"name", "G"}, {"x", 7}, {"y", 20}}};
    if (wall)
      objects.push_back(
          {{"type", "WallBox"}, {"x", 4.9}, {"y", 20}, {"width", 0.4}, {"height", 4}});
    open_lab(objects);
    LMNeedleEjectios* gun = on<LMNeedleEjectios>("G");
    // Read once and used as the expected count for every later volley, which is how the test shows
    // that the size is not drawn again.
    const int n = gun->volley_size();
    EXPECT_GE(n, 2);
    EXPECT_LE(n, 5);
    struct Sample {
      double at;
      int expect;
    };
    // Volleys leave at 0, 3.5, 7 and 10.5 s (the first in the opening frame).
    const Sample samples[] = {{0.3, n},  {2.9, n},  {3.1, 0}, {3.4, 0}, {3.6, n},
                              {6.4, n},  {6.6, 0},  {7.1, n}, {9.9, n}, {10.1, 0},
                              {10.6, n}, {13.4, n}, {13.6, 0}};
    double now = 1.0 / 45;  // the opening frame ran
    for (const Sample& s : samples) {
      // The sample times are absolute, so only the gap since the last one is run: the first run is
      // 0.3 s less the opening frame. The samples lie 0.1 s or more from each change; a volley
      // fired at 3.5 s goes at 6.5 s, between the samples at 6.4 and 6.6.
      run_seconds(s.at - now);
      now = s.at;
      SCOPED_TRACE(s.at);
      EXPECT_EQ(count_named("LMSmallNeedle(Clone)"), s.expect);
      EXPECT_EQ(gun->volley_size(), n) << "chosen once";
    }
  }
}

TEST_F(LevelHazards, AVolleyLeavesAlongTheMuzzlesWayAndBurstsTheBalloonInIt) {
  open_lab({{{"type", "NeedleGun"}, {"name", "G"}, {"x", 7}, {"y", 20}, {"rotation", 20}}});
  run(10);
  const Vec3 muzzle = named("G")->child(0)->position();
  // The muzzle is the gun's first child and shoots along its own negative right axis, so the gun's
  // turn of 20 degrees is carried into the expected direction.
  const Vec3 way = -named("G")->child(0)->right();
  int seen = 0;
  eng::engine().for_each_object([&](Object* o) {
    if (o->name != "LMSmallNeedle(Clone)") return;
    ++seen;
    EXPECT_EQ(o->tag, "LMSmallNeedle");
    EXPECT_EQ(o->child(0)->tag, "LMSmallNeedle");
    EXPECT_TRUE(o->child(0)->get<eng::CircleCollider>()->is_trigger());
    EXPECT_GT((o->position() - muzzle).dot(way), 1) << "on its way out";
  });
  // The checks above run only for needles that were found, so without this count an empty volley
  // would pass.
  EXPECT_GT(seen, 0);

  // The balloon held in front of the muzzle: the next volley bursts it.
  hold_ball_in_flight();
  put_ball(muzzle + way * 2.5f);
  // Volleys are 3.5 s apart, so 4 s is sure to hold the start of another one, whatever the moment
  // the balloon was put there.
  run_seconds(4);
  EXPECT_TRUE(burst());
}

// ---------------------------------------------------------------------------------------
// Birds

TEST_F(LevelHazards, ABirdFliesItsLegTurnsAboutInASecondAndFliesBack) {
  open_lab({{{"type", "Bird"}, {"name", "B"}, {"x", -5}, {"y", 20}, {"distance", 6}}});
  LMBirdCtrl* b = on<LMBirdCtrl>("B");
  EXPECT_FLOAT_EQ(b->angle, 90) << "as it faces";
  const float x0 = named("B")->position().x;
  Range x, y;
  // A negative value means that the bird has not yet been seen facing back. Only the first such
  // frame is kept, so later legs do not overwrite it.
  float back_at = -1;
  for (int i = 0; i < 45 * 12; ++i) {
    run(1);
    const Object* o = named("B");
    x.add(o->position().x - x0);
    y.add(o->position().y);
    EXPECT_FLOAT_EQ(o->position().z, 0);
    const float t = static_cast<float>(i + 1) / 45;
    if (back_at < 0 && o->forward().x < -0.999f) back_at = t;
    // At 4 s the bird has flown out for 2 s, turned for 1 s and flown back for 1 s at 3 units a
    // second, so it is 3 units short of the far end. The angle is reduced by whole turns, as it
    // may have grown past 360.
    if (i + 1 == 45 * 4) {
      EXPECT_NEAR(std::fmod(b->angle, 360.0f), 270, 1e-3f) << "on its way back";
      EXPECT_NEAR(o->position().x - x0, 6 - 3, 0.15f) << "a second back from the turn";
    }
  }
  // 2 s to fly its 6 units, a second to turn about, swinging out half a turn's way (3 / pi)
  // past each end before it comes back along its line.
  EXPECT_NEAR(back_at, 3, 0.1f);
  // Half a turn in one second at 3 units a second is an arc of 3, whose radius is 3 / pi, about
  // 0.95. The reach is therefore about 6.95 at the far end and -0.95 at the near one.
  EXPECT_NEAR(x.hi, 6 + 3 / 3.14159f, 0.1f);
  EXPECT_NEAR(x.lo, -3 / 3.14159f, 0.1f);
  EXPECT_NEAR(y.lo, 20, 1e-3f);
  EXPECT_NEAR(y.hi, 20, 1e-3f);
}

TEST_F(LevelHazards, BirdsFaceTheirWayHangStillWhenToldAndKeepTheirTiltOnBothLegs) {
  struct Case {
    const char* what;
    json fields;
    float dx, dy;  // where it is after 1.5 s, from where it stood
  };
  // At 3 units a second, 1.5 s gives 4.5 units, short of the 5.9 unit leg, so no bird has begun to
  // turn. For the 30 degree tilt that splits into 4.5 * 0.866 = 3.9 across and 2.25 up.
  const Case cases[] = {
      {"facing -x", {{"left", true}}, -4.5f, 0},
      {"a heading of its own", {{"angle", 270}}, -4.5f, 0},
      {"not moving", {{"move", false}}, 0, 0},
      {"nose up 30 degrees", {{"rotation", 30}}, 4.5f * 0.866f, 4.5f * 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    json bird = c.fields;
    bird.update({{"type", "Bird"}, {"name", "B"}, {"x", 0}, {"y", 20}, {"distance", 5.9}});
    open_lab({bird});
    const Vec3 at = named("B")->position();
    run_seconds(1.5);
    EXPECT_NEAR(named("B")->position().x - at.x, c.dx, 0.1f);
    EXPECT_NEAR(named("B")->position().y - at.y, c.dy, 0.1f);
  }
  // The tilted bird, back on its way after the turn, still climbs.
  const float y = named("B")->position().y;
  // This goes on in the level of the last case, so the tilted bird has to stay last in the table.
  // The leg ends near 2 s and the turn near 3 s, so at 4.5 s it has flown back for about 1.5 s. A
  // bird that lost its tilt to a dive would be below y by then.
  run_seconds(3);
  EXPECT_LT(named("B")->forward().x, -0.8f);
  EXPECT_GT(named("B")->position().y, y + 1);
}

TEST_F(LevelHazards, OnlyTheBalloonKillsABirdWhichFliesApartWhileTheBalloonBursts) {
  // A hovering bird with a saw sliding through it, a fireball on it and a tool blowing on it.
  open_lab({{{"type", "Bird"}, {"name", "B"}, {"x", -3}, {"y", 6}, {"move", false}},
            {{"type", "Saw"},
             {"x", -6},
             {"y", 6},
             {"size", 0.5},
             {"move", true},
             {"distance", 6},
             {"moveSpeed", 4}},
            {{"type", "FireBall"}, {"x", -3}, {"y", 6.5}, {"size", 0.5}}});
  add_tool({-3, 6});
  click("Set");
  // The saw runs from x = -6 to 0 and back at 4 units a second, 1.5 s a leg, so it passes through
  // the bird at -3 several times in this stretch.
  run_seconds(5);
  ASSERT_TRUE(shown("B"));
  EXPECT_FALSE(on<LMBirdCtrl>("B")->is_dead());

  hold_ball_in_flight();
  const Vec3 at = named("B")->position();
  // The pieces are collected while the bird is still whole, because after the hit they are no
  // longer its children and are checked one by one as loose objects.
  std::vector<Object*> pieces;
  for (const eng::ObjectRef& p : on<LMBirdCtrl>("B")->parts) pieces.push_back(p.get());
  put_ball(at + Vec3{1.1f, 0, 0});
  run(3);
  EXPECT_TRUE(burst());
  EXPECT_FALSE(shown("B")) << "gone";
  // A fatal check, so that the loops below do not pass with pieces missing.
  ASSERT_EQ(pieces.size(), 5u);
  std::vector<float> y0;
  for (Object* p : pieces) {
    ASSERT_TRUE(shown(p)) << "its five pieces, loose in the level";
    EXPECT_EQ(p->parent(), nullptr);
    ASSERT_NE(p->get<eng::Rigidbody>(), nullptr);
    EXPECT_TRUE(p->get<eng::Rigidbody>()->use_gravity());
    y0.push_back(p->position().y);
  }
  run_seconds(6);
  for (size_t i = 0; i < pieces.size(); ++i) {
    ASSERT_TRUE(shown(pieces[i])) << "they stay";
    // The bird hovered at y = 6 and the floor is at about -1, so a drop of more than 20 also shows
    // that the floor does not hold the pieces.
    EXPECT_LT(pieces[i]->position().y, y0[i] - 20) << "and fall";
  }
}

// ---------------------------------------------------------------------------------------
// Clouds

TEST_F(LevelHazards, ACloudStrikesForOnePointThreeOfEveryThreePointThreeSecondsAfterTheFirst) {
  open_lab({{{"type", "ThunderCloud"}, {"name", "C"}, {"x", 0}, {"y", 25}, {"aim", {3, -4}}}});
  LMCloudTrap* cloud = on<LMCloudTrap>("C");
  const Vec3 at = named("C")->position();
  // The lightning looks from itself toward the aim point.
  const Object* bolt = named("C")->child(0);
  const Vec3 aim = named("C")->child(1)->position() - bolt->position();
  // Both vectors have length one, so a dot product of 1 means that they point the same way. Child
  // 0 is the lightning and child 1 the aim point.
  EXPECT_NEAR(bolt->forward().dot(aim.normalized()), 1, 1e-4f);

  std::vector<std::pair<float, float>> strikes;  // on, off
  Range bob;
  bool was = cloud->striking();
  EXPECT_FALSE(was);
  for (int i = 0; i < 45 * 12; ++i) {
    run(1);
    const float t = static_cast<float>(i + 1) / 45;
    const bool now = cloud->striking();
    // A strike is recorded at its rising edge with -1 as an end not yet known, and the falling
    // edge fills that in. As the cloud starts out not striking, a falling edge always finds an
    // entry at the back.
    if (now && !was) strikes.push_back({t, -1});
    if (!now && was) strikes.back().second = t;
    was = now;
    bob.add(named("C")->position().y - at.y);
    EXPECT_FLOAT_EQ(named("C")->position().x, at.x);
  }
  // Strikes begin at 1, 4.3, 7.6 and 10.9 s. The fourth would end at 12.2 s, after the 12 s that
  // are run, so only the first three are checked for length.
  ASSERT_GE(strikes.size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(strikes[k].first, 1 + 3.3f * static_cast<float>(k), 0.05f);
    EXPECT_NEAR(strikes[k].second - strikes[k].first, 1.3f, 0.05f);
  }
  EXPECT_NEAR(bob.lo, 0, 0.006f) << "a bob of 0.15 along its up axis";
  EXPECT_NEAR(bob.hi, 0.15f, 0.006f);
}

TEST_F(LevelHazards, ABalloonInTheLightningsWayBurstsOnlyOnceItStrikes) {
  open_lab({{{"type", "ThunderCloud"}, {"name", "C"}, {"x", 0}, {"y", 12}, {"aim", {0, -4}}}});
  hold_ball_in_flight();
  put_ball({0, 6, 0});
  // The first wait stops short of the strike at 1 s and the second ends inside it, as it lasts 1.3
  // s. The balloon stays in the same place for both, so only the strike can make the difference.
  run_seconds(0.9);
  EXPECT_FALSE(burst());
  run_seconds(0.4);
  EXPECT_TRUE(burst()) << "the first strike, at 1 s";
}

// ---------------------------------------------------------------------------------------
// The spawner

TEST_F(LevelHazards, ASpawnerScattersItsSawsInItsBoxAndSendsBirdsAcrossOnItsTimes) {
  // The limits are offsets from the spawner at (1, 30), so the box spans x from -4 to 4 and y from
  // 28 to 34.
  open_lab({{{"type", "SpawnTraps"},
             {"name", "Spawner"},
             {"x", 1},
             {"y", 30},
             {"Saw", 5},
             {"UpLimit", 4},
             {"DownLimit", -2},
             {"LeftLimit", -5},
             {"RightLimit", 3}}});
  const SpawnTraps* sp = on<SpawnTraps>("Spawner");
  ASSERT_EQ(sp->Saw.size(), 5u);
  for (const eng::ObjectRef& s : sp->Saw) {
    ASSERT_TRUE(s);
    EXPECT_EQ(s->tag, "Saw");
    EXPECT_NE(s->get<LMSaw>(), nullptr);
    EXPECT_GE(s->position().x, 1 - 5);
    EXPECT_LE(s->position().x, 1 + 3);
    EXPECT_GE(s->position().y, 30 - 2);
    EXPECT_LE(s->position().y, 30 + 4);
  }

  // Each bird is seen in the frame it comes: when, from which side, how high, which way.
  std::set<const Object*> seen;
  std::vector<float> times;
  // 150 s is enough for three birds even at the slowest: the first by 22 s and two gaps of at most
  // 53 s make 128 s.
  for (int i = 0; i < 45 * 150; ++i) {
    run(1);
    const float t = static_cast<float>(i + 1) / 45;
    eng::engine().for_each_object([&](Object* o) {
      // insert() reports whether the pointer was new, so each bird is examined only in the first
      // frame it is met, before it has flown far from its side.
      if (o->tag != "Bird" || !seen.insert(o).second) return;
      times.push_back(t);
      SCOPED_TRACE(t);
      EXPECT_NEAR(std::fabs(o->position().x), 8, 0.2f);
      // The product is negative only when heading and position have opposite signs, which covers
      // both sides with one check.
      EXPECT_LT(o->forward().x * o->position().x, 0) << "toward the other side";
      EXPECT_GE(o->position().y, 28 - 0.3f);
      EXPECT_LE(o->position().y, 34 + 0.3f);
      // The sign is flipped so that a nose pointing down gives a positive pitch, and the factor
      // turns radians into degrees. The limits leave half a degree around -35 and 34.
      const float pitch = std::asin(-o->forward().y) * 57.29578f;
      EXPECT_GE(pitch, -35.5f);
      EXPECT_LE(pitch, 34.5f);
    });
  }
  ASSERT_GE(times.size(), 3u);
  EXPECT_GE(times[0], 14 - 0.05f);
  EXPECT_LE(times[0], 22 + 0.05f);
  for (size_t k = 1; k < times.size(); ++k) {
    const float gap = times[k] - times[k - 1];
    EXPECT_GE(gap, 30 - 0.05f);
    EXPECT_LE(gap, 53 + 0.05f);
    // The gap is compared with its nearest whole number, within about two frames, as birds are
    // noticed only at frame ends.
    EXPECT_NEAR(gap, std::round(gap), 0.05f) << "whole seconds";
  }
}

// ---------------------------------------------------------------------------------------
// Wind traps

TEST_F(LevelHazards, AWindTrapPushesAlongItsOwnUpAxisHoweverItIsTurned) {
  struct Case {
    float rotation;
    Vec3 way;
  };
  for (const Case c : {Case{0, {0, 1, 0}}, Case{90, {-1, 0, 0}}, Case{-90, {1, 0, 0}}}) {
    SCOPED_TRACE(c.rotation);
    open_lab({{{"type", "WindTrap"},
               {"x", 0},
               {"y", 12},
               {"width", 6},
               {"height", 6},
               {"rotation", c.rotation},
               {"windForce", 20}}});
    // Without the lift, which pushes up beside any trap.
    motion()->UpMoveSpeed = 0;
    motion()->moveSpeedtmp = 0;
    // The balloon is released only after its own lift has been set to zero, and then put at the
    // trap's position, so the velocity read eight frames later comes from the wind.
    go();
    put_ball({0, 12, 0});
    run(8);
    const Vec3 v = ball()->get<eng::Rigidbody>()->velocity();
    EXPECT_GT(v.dot(c.way), 1.5f);
    // The trap's direction turned a quarter: a push that ignored the rotation would show up here
    // for the two turned cases.
    EXPECT_NEAR(v.dot(Vec3{-c.way.y, c.way.x, 0}), 0, 0.05f);
  }
}

}  // namespace
