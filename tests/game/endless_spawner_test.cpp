// The endless-mode world as it is generated during a run: fireball rows, the timed hazard
// schedules, the loss stop and the side walls.
#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "game/endless/CameraMove.h"
#include "game/endless/LoseScript.h"
#include "game/hazards/WallSize.h"
#include "tests/game/endless_fixture.h"

using eng::Vec3;

namespace {

std::vector<eng::Object*> objects_named(const std::string& name) {
  std::vector<eng::Object*> out;
  eng::engine().for_each_object([&](eng::Object* o) {
    if (o->name == name && o->active_in_hierarchy()) out.push_back(o);
  });
  return out;
}

float row_y(int i) {
  return EndlessSceneTest::spawner()->FireBalls[static_cast<size_t>(i)]->position().y;
}

// ---------------------------------------------------------------------------------------
// Fireball rows

class EndlessRows : public EndlessSceneTest {};

TEST_F(EndlessRows, SceneStartStacksElevenRowsThirteenApartAndOneUnlistedAbove) {
  open();
  SpawnInfinityTraps* sp = spawner();
  ASSERT_EQ(sp->FireBalls.size(), 12u);
  EXPECT_EQ(sp->fireballID, 12);
  EXPECT_EQ(sp->delatbtwfireballs, 13);
  for (int i = 1; i < 12; ++i) {
    EXPECT_NEAR(row_y(i) - row_y(i - 1), 13, 1e-3f) << i;
    EXPECT_LE(std::fabs(sp->FireBalls[i]->position().x), 9.0f) << i;
    EXPECT_EQ(sp->FireBalls[i]->name, "FireBall(Clone)");
  }
  const auto extras = objects_named("FireBall3(Clone)");
  ASSERT_EQ(extras.size(), 1u);
  EXPECT_NEAR(extras[0]->position().y, row_y(11) + 13, 1e-3f);
  EXPECT_TRUE(sp->blackWallWaitTime == 7 || sp->blackWallWaitTime == 8 ||
              sp->blackWallWaitTime == 9);
}

TEST_F(EndlessRows, FirstNewRowComesOnlyAtListEntryFive) {
  open();
  BallController::CanMove = 0;  // the test places the balloon itself
  const float entry5 = row_y(5);
  place_ball({0, entry5 - 0.05f, 0});
  run(3);
  EXPECT_EQ(spawner()->FireBalls.size(), 12u);
  place_ball({0, entry5, 0});
  run(1);
  ASSERT_EQ(spawner()->FireBalls.size(), 13u);
  EXPECT_EQ(spawner()->fireballID, 13);
  EXPECT_NEAR(row_y(12) - row_y(11), 13, 1e-3f);
  run(5);
  EXPECT_EQ(spawner()->FireBalls.size(), 13u) << "the next one waits for entry 6";
}

TEST_F(EndlessRows, OneRowPerFrameUntilSevenStandAboveAgain) {
  open();
  BallController::CanMove = 0;
  place_ball({0, row_y(10) + 1, 0});  // entry 10 reached at once
  for (int f = 1; f <= 4; ++f) {
    run(1);
    EXPECT_EQ(spawner()->FireBalls.size(), 12u + f) << "frame " << f;
  }
  run(5);
  // Entries 11 to 17 stand above the balloon: seven rows.
  EXPECT_EQ(spawner()->FireBalls.size(), 18u);
  EXPECT_EQ(spawner()->fireballID, 18);
}

TEST_F(EndlessRows, EveryNewRowBringsOneOrTwoExtrasAtTheNextRowsHeight) {
  open();
  BallController::CanMove = 0;
  std::map<std::string, int> kinds;
  for (int n = 0; n < 30; ++n) {
    const size_t count = spawner()->FireBalls.size();
    place_ball({0, row_y(static_cast<int>(count) - 7), 0});
    run(1);
    ASSERT_EQ(spawner()->FireBalls.size(), count + 1);
    const float next = row_y(static_cast<int>(count)) + spawner()->delatbtwfireballs;
    int extras = 0;
    eng::engine().for_each_object([&](eng::Object* o) {
      if (o->tag == "FireBall" && std::fabs(o->position().y - next) < 1e-3f) {
        ++extras;
        ++kinds[o->name];
        EXPECT_LE(std::fabs(o->position().x), 9.0f);
      }
    });
    EXPECT_GE(extras, 1);
    EXPECT_LE(extras, 2);
  }
  // Over 30 rows every kind of extra turns up: g and h are drawn fresh each time.
  EXPECT_GT(kinds["FireBall(Clone)"], 0);
  EXPECT_GT(kinds["FireBall2(Clone)"], 0);
  EXPECT_GT(kinds["FireBall3(Clone)"], 0);
  EXPECT_GE(kinds["FireBall2(Clone)"], kinds["FireBall(Clone)"]);
}

TEST_F(EndlessRows, NewSpacingAppliesOnlyToRowsMadeAfterIt) {
  open();
  BallController::CanMove = 0;
  spawner()->delatbtwfireballs = 6;
  place_ball({0, row_y(5), 0});
  run(1);
  EXPECT_NEAR(row_y(12) - row_y(11), 6, 1e-3f);
  EXPECT_NEAR(row_y(11) - row_y(10), 13, 1e-3f);
}

// ---------------------------------------------------------------------------------------
// Timed hazards

class EndlessSchedule : public EndlessSceneTest {};

struct Seen {
  std::vector<double> times;  // game seconds since the scene started
  std::vector<Vec3> where;
  std::vector<eng::Quat> rotation;
  std::vector<float> camera_y;
};

// Runs `seconds` of the scene and records when each copy of the named templates appeared.
std::map<std::string, Seen> watch(double seconds, const std::vector<std::string>& names) {
  std::map<std::string, Seen> seen;
  std::vector<eng::ObjectRef> known;
  const double t0 = eng::engine().time.time;
  const int frames = static_cast<int>(seconds * 45);
  for (int f = 0; f < frames; ++f) {
    eng::engine().frame(EndlessSceneTest::kDt);
    eng::engine().for_each_object([&](eng::Object* o) {
      if (o->parent() || !o->active_in_hierarchy()) return;
      for (const std::string& n : names) {
        if (o->name != n) continue;
        bool old = false;
        for (const eng::ObjectRef& k : known) old = old || k == o->ref();
        if (old) continue;
        known.push_back(o->ref());
        Seen& s = seen[n];
        s.times.push_back(eng::engine().time.time - t0);
        s.where.push_back(o->position());
        s.rotation.push_back(o->rotation());
        s.camera_y.push_back(EndlessSceneTest::main_camera()->position().y);
      }
    });
  }
  return seen;
}

TEST_F(EndlessSchedule, HazardsComeOnTheirOwnClocks) {
  struct Case {
    const char* name;
    double first_min, first_max;  // initial wait, whole seconds
    double gap_min, gap_max;      // between copies
  };
  const Case cases[] = {
      {"NeedleGun(Clone)", 7, 13, 5, 10},
      {"Bird(Clone)", 12, 20, 5, 10},
      {"Cristal(Clone)", 22, 31, 30, 39},
  };
  for (uint64_t seed : {1u, 2u, 3u}) {
    open([] {}, 1080, 1920, seed);
    std::vector<std::string> names;
    for (const Case& c : cases) names.push_back(c.name);
    const auto seen = watch(100, names);
    const double frame = 1.0 / 45 + 1e-6;
    for (const Case& c : cases) {
      ASSERT_TRUE(seen.count(c.name)) << c.name;
      const std::vector<double>& t = seen.at(c.name).times;
      // Started in the scene's first frame; a copy appears on the first frame at or after
      // its time.
      EXPECT_GE(t[0], c.first_min - frame) << c.name << " seed " << seed;
      EXPECT_LE(t[0], c.first_max + frame) << c.name << " seed " << seed;
      for (size_t i = 1; i < t.size(); ++i) {
        EXPECT_GE(t[i] - t[i - 1], c.gap_min - frame) << c.name << " #" << i;
        EXPECT_LE(t[i] - t[i - 1], c.gap_max + frame) << c.name << " #" << i;
      }
    }
  }
}

TEST_F(EndlessSchedule, CloudsComeFromTheirSixSlotsAndGoAfterSixSeconds) {
  open([] {}, 1080, 1920, 5);
  std::vector<std::string> names;
  for (int k = 1; k <= 6; ++k) names.push_back("ThunderCloud" + std::to_string(k) + "(Clone)");
  const auto seen = watch(120, names);
  std::vector<double> all;
  for (const auto& [name, s] : seen) all.insert(all.end(), s.times.begin(), s.times.end());
  std::sort(all.begin(), all.end());
  ASSERT_GE(all.size(), 5u);
  const double frame = 1.0 / 45 + 1e-6;
  EXPECT_GE(all[0], 12 - frame);
  EXPECT_LE(all[0], 21 + frame);
  for (size_t i = 1; i < all.size(); ++i) {
    EXPECT_GE(all[i] - all[i - 1], 14 - frame);
    EXPECT_LE(all[i] - all[i - 1], 19 + frame);
  }
  // None lives past six seconds: at most one is ever out.
  int out = 0;
  for (const std::string& n : names) out += static_cast<int>(objects_named(n).size());
  EXPECT_LE(out, 1);
}

TEST_F(EndlessSchedule, GunsBirdsAndCloudsAppearInTheBandAroundTheCamera) {
  open([] {}, 1080, 1920, 11);
  const auto seen = watch(90, {"NeedleGun(Clone)", "Bird(Clone)", "Cristal(Clone)"});
  // The band is kept high in the view, well above the balloon (which rides about 3 units
  // under the camera), its top just inside the view's top edge.
  const float half = eng::Camera::main()
                         ->object()
                         ->find_child("TouchCamera")
                         ->get<eng::Camera>()
                         ->orthographic_size;
  for (const std::string name : {"NeedleGun(Clone)", "Bird(Clone)"}) {
    ASSERT_TRUE(seen.count(name));
    const Seen& s = seen.at(name);
    for (size_t i = 0; i < s.where.size(); ++i) {
      EXPECT_EQ(s.where[i].z, 0);
      const float band = s.where[i].y - s.camera_y[i];
      EXPECT_GE(band, 10) << name;
      EXPECT_LE(band, half - 0.6f + 1e-3f) << name;
    }
  }
  const Seen& guns = seen.at("NeedleGun(Clone)");
  for (size_t i = 0; i < guns.where.size(); ++i) {
    const Vec3 p = guns.where[i];
    EXPECT_EQ(std::fabs(p.x), 9.8f);
    // Needles leave along the muzzle's -x: into the column, at most 50 degrees off level.
    const Vec3 out = guns.rotation[i] * Vec3{-1, 0, 0};
    EXPECT_LT(out.x * p.x, 0) << "fires into the column from x=" << p.x;
    EXPECT_LE(std::fabs(std::asin(out.y)) * eng::kRad2Deg, 50.5f);
  }
  const Seen& birds = seen.at("Bird(Clone)");
  for (size_t i = 0; i < birds.where.size(); ++i) {
    const Vec3 p = birds.where[i];
    EXPECT_EQ(std::fabs(p.x), 8.5f);
    const Vec3 f = birds.rotation[i] * Vec3{0, 0, 1};
    EXPECT_LT(f.x * p.x, 0) << "flies across toward the far side";
    EXPECT_LE(std::fabs(std::asin(f.y)) * eng::kRad2Deg, 35.5f);
  }
  ASSERT_TRUE(seen.count("Cristal(Clone)"));
  const Seen& coins = seen.at("Cristal(Clone)");
  for (size_t i = 0; i < coins.where.size(); ++i) {
    EXPECT_LE(std::fabs(coins.where[i].x), 8.5f);
    EXPECT_NEAR(coins.where[i].y, coins.camera_y[i] + 22, 1e-3f);
  }
}

TEST_F(EndlessSchedule, BlackWallsComeAsTheBalloonPassesTargetRows) {
  open([] {}, 1080, 1920, 4);
  std::vector<eng::ObjectRef> known;
  std::vector<double> times;
  std::vector<float> heights;
  for (int f = 0; f < 45 * 90; ++f) {
    run(1);
    for (eng::Object* o : eng::engine().find_all_with_tag("BlackWall")) {
      if (o->parent()) continue;  // the cross bars ride on their walls
      bool old = false;
      for (const eng::ObjectRef& k : known) old = old || k == o->ref();
      if (old) continue;
      known.push_back(o->ref());
      times.push_back(f / 45.0);
      heights.push_back(ball()->position().y);
      // Made after this frame's motion, so the balloon is where the wall was measured from.
      const float above = o->position().y - ball()->position().y;
      EXPECT_GE(above, 25 - 1e-3f);
      EXPECT_LE(above, 29 + 1e-3f);
      EXPECT_NEAR(above, std::round(above), 1e-3f) << "a whole number of units";
      float roll = o->euler_angles().z;
      if (roll > 180) roll -= 360;
      EXPECT_GE(roll, -40.01f);
      EXPECT_LE(roll, 39.01f);
    }
  }
  ASSERT_GE(times.size(), 2u);
  EXPECT_GE(times[0], 7 - 0.03);
  // Each target is one of the two or three highest rows, about six rows above the
  // balloon when chosen, so walls come every four rows climbed or more.
  for (size_t i = 1; i < heights.size(); ++i)
    EXPECT_GE(heights[i] - heights[i - 1], 4 * 13 - 1) << i;
  EXPECT_LE(times.size(), 8u);
}

TEST_F(EndlessSchedule, ALossStopsTheSpawnersOwnRoutinesButNotASawRoutineElsewhere) {
  open([] {}, 1080, 1920, 9);
  BallController::CanMove = 0;
  // The score starts the saws on its own component; any component will do here.
  main_camera()->get<CameraMove>()->start_routine(spawner()->SawSpawn());
  run(1);
  ASSERT_EQ(objects_named("Saw(Clone)").size(), 1u);
  const eng::Object* saw = objects_named("Saw(Clone)")[0];
  EXPECT_EQ(std::fabs(saw->position().x), 10);

  LoseScript::lose = true;
  run(1);
  const size_t rows = spawner()->FireBalls.size();
  place_ball({0, row_y(static_cast<int>(rows) - 7) + 1, 0});
  const auto seen = watch(40, {"NeedleGun(Clone)", "Bird(Clone)", "Saw(Clone)"});
  EXPECT_EQ(spawner()->FireBalls.size(), rows) << "no rows while lost";
  EXPECT_FALSE(seen.count("NeedleGun(Clone)"));
  EXPECT_FALSE(seen.count("Bird(Clone)"));
  ASSERT_TRUE(seen.count("Saw(Clone)")) << "the saw routine runs on";
  EXPECT_GE(seen.at("Saw(Clone)").times.size(), 3u);

  // A continue restarts the six from their first step: the rows at once, guns after a wait.
  LoseScript::lose = false;
  spawner()->StartRoutines();
  run(1);
  EXPECT_GT(spawner()->FireBalls.size(), rows);
  const auto again = watch(6.9, {"NeedleGun(Clone)"});
  EXPECT_FALSE(again.count("NeedleGun(Clone)"));
}

// ---------------------------------------------------------------------------------------
// Side walls

class EndlessWalls : public EndlessSceneTest {};

float seg_size(const eng::ObjectRef& r) { return r->get<WallSize>()->size; }

TEST_F(EndlessWalls, ThirtyFiveMatchingSegmentsStackWithoutGaps) {
  open();
  WallsSpawn* ws = walls();
  ASSERT_EQ(ws->LeftWallsList.size(), 35u);
  ASSERT_EQ(ws->RightWallsList.size(), 35u);
  for (size_t i = 0; i < 35; ++i) {
    const eng::Object* l = ws->LeftWallsList[i].get();
    const eng::Object* r = ws->RightWallsList[i].get();
    EXPECT_EQ(seg_size(ws->LeftWallsList[i]), seg_size(ws->RightWallsList[i])) << i;
    EXPECT_EQ(l->position().x, -10);
    EXPECT_EQ(r->position().x, 10);
    EXPECT_EQ(l->position().y, r->position().y);
    EXPECT_EQ(l->tag, "Wall");
    EXPECT_EQ(l->parent(), ws->Walls.get());
    if (i == 0) continue;
    const float gap = r->position().y - ws->RightWallsList[i - 1]->position().y;
    EXPECT_NEAR(gap, 0.5f * (seg_size(ws->RightWallsList[i]) + seg_size(ws->RightWallsList[i - 1])),
                1e-3f);
  }
}

TEST_F(EndlessWalls, NewPairsOnlyFromTheSixthSegmentOnePerFrame) {
  open();
  BallController::CanMove = 0;
  WallsSpawn* ws = walls();
  const float sixth = ws->RightWallsList[5]->position().y;
  eng::engine().find("Walls")->set_active(false);  // keep the balloon clear of them
  place_ball({0, sixth - 0.05f, 0});
  run(3);
  EXPECT_EQ(ws->RightWallsList.size(), 35u);
  place_ball({0, sixth, 0});
  run(1);
  EXPECT_EQ(ws->RightWallsList.size(), 36u);
  EXPECT_EQ(ws->LeftWallsList.size(), 36u);

  place_ball({0, ws->RightWallsList[12]->position().y, 0});
  for (int f = 1; f <= 5; ++f) {
    run(1);
    EXPECT_EQ(ws->RightWallsList.size(), 36u + f);
  }
  run(5);
  // Thirty segments stand from the one the balloon reached, counting it.
  EXPECT_EQ(ws->RightWallsList.size(), 43u);
  EXPECT_EQ(ws->LeftWallsList.size(), ws->RightWallsList.size());
}

TEST_F(EndlessWalls, TheColumnHoldsTheBalloonWithoutRescues) {
  open();
  // A steady push toward the right wall: the wall stops it before the rescue line.
  float max_x = 0;
  for (int f = 0; f < 90; ++f) {
    body()->set_velocity({6, body()->velocity().y, 0});
    run(1);
    max_x = std::fmax(max_x, ball()->position().x);
  }
  EXPECT_LT(max_x, 10);
  EXPECT_GT(max_x, 7.5f);
}

}  // namespace
