/*
 * Fills the endless column above the balloon with hazards, through six endless routines that run
 * side by side on this component. start lays out the first fireball rows, and StartRoutines then
 * launches the routines. New rows and black walls are paced by the balloon's climb: both wait
 * until its height reaches a chosen entry of FireBalls, a list this code only appends to, so
 * indices stay good. Guns, birds, clouds and coins are paced by random waits instead. A loss stops
 * all six from update, but FireBalls and fireballID survive it, so restarted routines carry on
 * from the same rows.
 */
#include "game/hazards/SpawnInfinityTraps.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/physics/collider.h"
#include "game/endless/LoseScript.h"
#include "game/endless/PropellerController.h"
#include "game/hazards/blackWallCtrl.h"
#include "game/hazards/wall_passages.h"

using eng::engine;
using eng::Quat;
using eng::rng;
using eng::Vec3;

namespace {
// An object that is gone counts as height 0, so callers need no null check; a row placed above an
// empty entry lands at y = 13.
float height_of(const eng::ObjectRef& r) {
  eng::Object* o = r.get();
  return o ? o->position().y : 0.0f;
}
}  // namespace

// An empty template gives null. In FireBalls that null still takes an entry, so the rows after it
// keep their numbers.
eng::Object* SpawnInfinityTraps::spawn(const eng::ObjectRef& tmpl, Vec3 at, Quat rot) {
  const eng::Object* t = tmpl.get();
  if (!t) return nullptr;
  return engine().instantiate(t, at, rot);
}

float SpawnInfinityTraps::balloon_height() const { return height_of(Ballon); }

float SpawnInfinityTraps::band_height() const {
  return rng().range_float(height_of(downLimit), height_of(upLimit));
}

// --- scene start -----------------------------------------------------------------------

void SpawnInfinityTraps::start() {
  // With one row from the scene, the loop below leaves 12 listed, so FireBalls[fireballID - 1] is
  // the top row, on which FireBallSpawn stacks the next.
  fireballID = 12;
  delatbtwfireballs = 13;
  if (PropellerController* pc = propellerController.get()) Ballon = pc->Ball;

  // Eleven rows above the scene's own, then an unlisted one where row 12 will come.
  for (int i = 0; i <= 10; ++i) {
    // Stops at once on an empty list; otherwise each pass adds the row that a later pass builds
    // on. From a scene row at y = 0 the new ones stand at 13, 26 and so on up to 143.
    if (i >= static_cast<int>(FireBalls.size())) break;
    Vec3 at{rng().range_float(-9, 9), height_of(FireBalls[i]) + delatbtwfireballs, 0};
    FireBalls.push_back(spawn(FireBallTemplate, at));
  }
  if (FireBalls.size() > 11)
    spawn(FireBall3Template, {rng().range_float(-9, 9), height_of(FireBalls[11]) + 13, 0});

  // Has to be set before the routines start, because blackWallsSpawn reads it in its first step.
  blackWallWaitTime = static_cast<float>(rng().range_int(7, 9));
  StartRoutines();
}

// Nothing here checks for routines already running, so a second call while they run would double
// the hazards. On a continue, LoseScript::lose must be false by the next update, or that update
// stops them again.
void SpawnInfinityTraps::StartRoutines() {
  start_routine(SpawnNeedleGuns());
  start_routine(FireBallSpawn());
  start_routine(BirdSpawn());
  start_routine(SpawnCristals());
  start_routine(CloudSpawn());
  start_routine(blackWallsSpawn());
}

void SpawnInfinityTraps::update(float) {
  // Saw routines run on other components and go on after a loss.
  if (LoseScript::lose) stop_all_routines();
}

// --- fireball rows -----------------------------------------------------------------------

eng::Routine SpawnInfinityTraps::FireBallSpawn() {
  for (;;) {
    const int count = static_cast<int>(FireBalls.size());
    // The trigger is the seventh row from the top: of 12 rows it is index 5, so six still stand
    // above the balloon when the next is added. While this row or the top one is gone, or fewer
    // than seven are listed, no row is added.
    eng::Object* seventh = count >= 7 ? FireBalls[count - 7].get() : nullptr;
    eng::Object* top =
        fireballID >= 1 && fireballID <= count ? FireBalls[fireballID - 1].get() : nullptr;
    if (seventh && top && balloon_height() >= seventh->position().y) {
      const float row_y = top->position().y + delatbtwfireballs;
      FireBalls.push_back(spawn(FireBallTemplate, {rng().range_float(-9, 9), row_y, 0}));
      // Grows together with the list, which keeps fireballID - 1 pointing at the last entry.
      ++fireballID;

      // Two even draws choose among four outcomes: one extra when g is 0, two when it is 1. Extras
      // are not put in FireBalls, so they pace neither rows nor walls.
      const int g = rng().range_int(0, 1);
      const int h = rng().range_int(0, 1);
      // The extras stand where the next row will come.
      const float extra_y = row_y + delatbtwfireballs;
      auto extra = [&](const eng::ObjectRef& t) {
        spawn(t, {rng().range_float(-9, 9), extra_y, 0});
      };
      if (g == 0 && h == 0) {
        extra(FireBall2Template);
      } else if (g == 0) {
        extra(FireBall3Template);
      } else if (h == 0) {
        extra(FireBallTemplate);
        extra(FireBall2Template);
      } else {
        extra(FireBall3Template);
        extra(FireBall2Template);
      }
    }
    co_await eng::next_frame();
  }
}

// --- black walls -------------------------------------------------------------------------

int SpawnInfinityTraps::pick_black_wall_target() const {
  // Chooses among the top two or three rows: of 12, index 10 or 11 when d is 2, and 9 to 11 when
  // it is 3. With fewer than three rows the result can be negative, which blackWallsSpawn tests
  // for.
  const int c = static_cast<int>(FireBalls.size());
  const int d = rng().range_int(2, 3);
  return rng().range_int(c - d, c - 1);
}

eng::Routine SpawnInfinityTraps::blackWallsSpawn() {
  co_await eng::wait_seconds(blackWallWaitTime);
  int target = pick_black_wall_target();
  for (;;) {
    eng::Object* row = target >= 0 && target < static_cast<int>(FireBalls.size())
                           ? FireBalls[target].get()
                           : nullptr;
    // A removed target row is waited on for ever, as the rules say.
    if (row && balloon_height() >= row->position().y && !blackWalls.empty()) {
      const eng::ObjectRef& tmpl =
          blackWalls[rng().range_int(0, static_cast<int>(blackWalls.size()) - 1)];
      const float y = balloon_height() + static_cast<float>(rng().range_int(25, 29));
      const float roll = static_cast<float>(rng().range_int(-40, 39));
      eng::Object* wall = spawn(tmpl, {0, y, 0}, Quat::from_euler(0, 0, roll));
      // The values 0 to 7 out of 0 to 100, about 8 walls in 100, switch on the wall's last child.
      // The draw stands first in the test, so it is made whether or not the wall has children.
      if (rng().range_int(0, 100) <= 7 && wall && wall->child_count() > 0)
        wall->child(wall->child_count() - 1)->set_active(true);
      // Comes after the spawn because blackWallCtrl draws the sideways place on creation; the 0
      // passed as x is not where the wall stands.
      if (wall) keep_clear_of_fireballs(wall, roll, balloon_height());
      target = pick_black_wall_target();
    }
    co_await eng::next_frame();
  }
}

// A wall's place is drawn anew, within the ranges its rules give (across, 25 to 29 units
// above the balloon, tilted -40 to 39 degrees), while a fireball under one of its ends leaves the
// way past that end narrower than the balloon needs; after a few draws the widest place found
// stays.
void SpawnInfinityTraps::keep_clear_of_fireballs(eng::Object* wall, float roll,
                                                 float balloon) const {
  const auto* ctrl = wall->get<blackWallCtrl>();
  const auto* bar = wall->get<eng::BoxCollider>();
  if (!ctrl || !bar) return;
  const float y = wall->position().y;
  std::vector<game::hazards::Disc> near;
  for (eng::Object* f : eng::engine().find_all_with_tag("FireBall")) {
    const eng::Vec3 p = f->position();
    // The 14 covers wherever the wall may end up: 4 units of change in height, 2.25 for the end of
    // a 7 long bar tilted 40 degrees, 3 below that end and a radius of 0.9 come to about 10.
    if (std::fabs(p.y - y) > 14) continue;
    const auto* c = f->get<eng::CircleCollider>();
    const float r = c ? c->bounds().size().x * 0.5f : 0.9f;
    near.push_back({p.x, p.y, r});
  }
  const game::hazards::WallPlace at{wall->position().x, y, roll, bar->size().x};
  // These ranges repeat the draws in blackWallsSpawn and have to change with them. A place that is
  // wide enough already comes back unchanged, with no number drawn.
  const game::hazards::WallPlace to =
      game::hazards::clear_place(at, {ctrl->minX, ctrl->maxX, balloon + 25, balloon + 29, -40, 39},
                                 near, [] { return rng().range_float(0, 1); });
  wall->set_position({to.x, to.y, 0});
  wall->set_rotation(Quat::from_euler(0, 0, to.roll));
}

// --- timed hazards -----------------------------------------------------------------------

eng::Routine SpawnInfinityTraps::SpawnNeedleGuns() {
  co_await eng::wait_seconds(rng().range_int(7, 13));
  for (;;) {
    const int side = rng().range_int(0, 1);
    // The two ranges lie about half a turn apart, so a gun on the left wall faces the opposite way
    // from one on the right, each up to about 50 degrees off level.
    const int angle = side == 1 ? rng().range_int(-229, -140) : rng().range_int(-50, 49);
    const float y = band_height();
    const float x = side == 1 ? -9.8f : 9.8f;
    spawn(NeedleGunTemplate, {x, y, 0}, Quat::from_euler(0, 0, static_cast<float>(angle)));
    co_await eng::wait_seconds(rng().range_int(5, 10));
  }
}

eng::Routine SpawnInfinityTraps::BirdSpawn() {
  co_await eng::wait_seconds(rng().range_int(12, 20));
  for (;;) {
    const int side = rng().range_int(0, 1);
    const float pitch = static_cast<float>(rng().range_int(-35, 34));
    // Side and heading go together: birds from opposite sides are turned half a circle apart.
    const float heading = side == 1 ? -90.0f : 90.0f;
    const float x = side == 1 ? 8.5f : -8.5f;
    const float y = band_height();
    spawn(BirdTemplate, {x, y, 0}, Quat::from_euler(pitch, heading, 0));
    co_await eng::wait_seconds(rng().range_int(5, 10));
  }
}

eng::Routine SpawnInfinityTraps::CloudSpawn() {
  co_await eng::wait_seconds(rng().range_int(12, 21));
  for (;;) {
    const int k = rng().range_int(0, 5);
    // An empty slot means no cloud this time, but the wait below still runs.
    if (CloudTemplates[k]) {
      const float x = rng().range_float(-9, 9);
      const float y = band_height();
      if (eng::Object* cloud = spawn(CloudTemplates[k], {x, y, 0})) engine().destroy(cloud, 6);
    }
    co_await eng::wait_seconds(rng().range_int(14, 19));
  }
}

eng::Routine SpawnInfinityTraps::SpawnCristals() {
  co_await eng::wait_seconds(rng().range_int(22, 31));
  for (;;) {
    // The spawner sits on the main camera.
    const float camera_y = object()->position().y;
    spawn(CoinTemplate, {rng().range_float(-8.5f, 8.5f), camera_y + 22, 0});
    co_await eng::wait_seconds(rng().range_int(30, 39));
  }
}

// Has no wait before the first saw, unlike the timed routines above, and no end of its own: it
// runs until the component that started it stops it.
eng::Routine SpawnInfinityTraps::SawSpawn() {
  for (;;) {
    const Vec3 p = SawPositions[rng().range_int(0, 1)];
    if (eng::Object* saw = spawn(SawTemplate, p))
      saw->set_position({p.x, balloon_height() + static_cast<float>(rng().range_int(20, 23)), 0});
    co_await eng::wait_seconds(rng().range_int(7, 11));
  }
}
