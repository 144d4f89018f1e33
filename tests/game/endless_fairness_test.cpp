// Endless mode played for fairness: what a demanding player meets over many seeded runs.
// Birds leave the column, every bird shows long enough to be dodged, every black wall
// leaves a way past it, a pause resumes smoothly, and the location never changes the run.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "game/endless/GameUI.h"
#include "game/endless/LoseScript.h"
#include "game/endless/Score.h"
#include "game/hazards/BirdCtrl.h"
#include "game/hazards/wall_passages.h"
#include "game/shop/LocationsManager.h"
#include "tests/game/endless_fixture.h"

using eng::Object;
using eng::Quat;
using eng::Vec3;

namespace {

class EndlessFairness : public EndlessSceneTest {
 public:
  static float cam_y() { return main_camera()->position().y; }
};

// ---------------------------------------------------------------------------------------
// Birds leave the column

// A bird goes when its line reaches x = ±9, its band or its 6.7 s, whichever comes first;
// none rests against the far wall while still deadly.
TEST_F(EndlessFairness, EveryBirdLeavesTheColumnWhenItsLineReachesTheFarSide) {
  open();
  spawner()->stop_all_routines();
  const int pitches[] = {-35, -20, 0, 15, 34};
  for (int side = 0; side < 2; ++side)
    for (int pitch : pitches)
      for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE("side " + std::to_string(side) + " pitch " + std::to_string(pitch));
        const float heading = side == 1 ? -90.0f : 90.0f;
        const float x0 = side == 1 ? 8.5f : -8.5f;
        const float y0 = cam_y();
        Object* bird =
            eng::engine().instantiate(spawner()->BirdTemplate.get(), {x0, y0, 0},
                                      Quat::from_euler(static_cast<float>(pitch), heading, 0));
        eng::ObjectRef ref = bird;
        const float speed = bird->get<BirdCtrl>()->flight_speed();
        const float rad = static_cast<float>(pitch) * 3.14159265f / 180;
        const float vx = std::cos(rad) * speed, vy = -std::sin(rad) * speed;
        // When its own rules end it: the far line, 20 units off the camera, or the timer.
        float due = std::min(6.7f, (9 + 8.5f) / vx);
        if (std::fabs(vy) > 0.01f) due = std::min(due, 19.0f / std::fabs(vy));
        int still = 0, frames = 0;
        float last_x = x0;
        while (ref.get() && frames < 8 * 45) {
          run(1);
          ++frames;
          if (Object* b = ref.get()) {
            const float x = b->position().x;
            still = std::fabs(x - last_x) < 0.01f ? still + 1 : 0;
            last_x = x;
            EXPECT_LT(still, 3) << "resting at x = " << x << " after " << frames << " frames";
          }
        }
        EXPECT_EQ(ref.get(), nullptr);
        EXPECT_LE(frames / 45.0f, due + 0.1f) << "speed " << speed;
      }
}

// ---------------------------------------------------------------------------------------
// Pause

// The world nearly stops while paused, but the frames go on; nothing they add may pile up
// into the first step after the pause. Steps of motion either side of it stay alike.
TEST_F(EndlessFairness, ResumingContinuesTheClimbSmoothlyWhateverThePauseLasted) {
  struct Case {
    double pause_seconds;
    bool wind;  // the finger held under the balloon throughout
  };
  const Case cases[] = {{0.3, false}, {5, false}, {60, false}, {5, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.pause_seconds) + (c.wind ? " s, in the wind" : " s"));
    open();
    spawner()->stop_all_routines();
    eng::engine().find("Walls")->set_active(false);
    GameUI* ui = eng::engine().find_object_of_type<GameUI>();
    if (c.wind) press({540, 300});
    auto frame = [&] {
      if (c.wind) tool()->set_position(ball()->position() + Vec3{0, -2.2f, 0});
      const float y = ball()->position().y;
      run(1);
      return ball()->position().y - y;
    };
    float before = 0;
    for (int f = 0; f < 4 * 45; ++f) before = std::max(before, std::fabs(frame()));
    ui->PauseGame();
    float paused = 0;
    for (int f = 0; f < static_cast<int>(c.pause_seconds * 45); ++f)
      paused = std::max(paused, std::fabs(frame()));
    EXPECT_LT(paused, 0.001f) << "the world waits";
    ui->ContinueGame();
    float after = 0;
    for (int f = 0; f < 10; ++f) after = std::max(after, std::fabs(frame()));
    EXPECT_LE(after, before * 1.05f) << "largest step before the pause " << before;
    if (c.wind) release({540, 300});
  }
}

// ---------------------------------------------------------------------------------------
// Locations

// What a run met: its score, when it burst, and where every hazard stood at the end.
std::string run_signature() {
  std::vector<std::string> lines;
  char buf[96];
  eng::engine().for_each_object([&](Object* o) {
    static const char* const kTags[] = {"FireBall",  "Bird",      "Saw",
                                        "NeedleGun", "BlackWall", "NeedleEdge"};
    if (!o->active_in_hierarchy()) return;
    for (const char* t : kTags)
      if (o->tag == t) {
        std::snprintf(buf, sizeof buf, "%s %.3f %.3f", o->name.c_str(), o->position().x,
                      o->position().y);
        lines.emplace_back(buf);
      }
  });
  std::sort(lines.begin(), lines.end());
  std::string out = "score " + std::to_string(Score::score) + (LoseScript::lose ? " lost" : "");
  for (const std::string& l : lines) out += "\n" + l;
  return out;
}

// The same seed and the same hands play the same run in every location: the scenery (the
// underwater fish among it) never draws from the hazards' random source.
TEST_F(EndlessFairness, ASeedPlaysTheSameRunInEveryLocation) {
  for (uint64_t seed : {6, 3, 10}) {
    std::string first;
    for (int loc = 0; loc < 6; ++loc) {
      SCOPED_TRACE("seed " + std::to_string(seed) + " location " + std::to_string(loc));
      open([&] { LocationsManager::locNum = loc; }, 1080, 1920, seed);
      ball()->get<BallContact>()->set_enabled(true);  // this run bursts like a player's
      GameContinue::armor = false;
      // A pilot who keeps the wind under the balloon, weaving across the column.
      press({540, 300});
      int lost_at = -1;
      for (int f = 0; f < 60 * 45 && lost_at < 0; ++f) {
        const float weave = 4 * std::sin(static_cast<float>(f) / 70);
        tool()->set_position({ball()->position().x + weave * 0.3f, ball()->position().y - 2.2f, 0});
        run(1);
        if (LoseScript::lose) lost_at = f;
      }
      const std::string sig = "frame " + std::to_string(lost_at) + " " + run_signature();
      if (loc == 0)
        first = sig;
      else
        EXPECT_EQ(sig, first);
    }
  }
}

// ---------------------------------------------------------------------------------------
// Many seeded runs: every bird and every black wall they met

constexpr float kTouch = 0.45f + 0.85f;  // bird body and balloon body radii
constexpr float kInnerFace = 10 - 0.9f;  // the side walls' faces, x = ±9.1
constexpr float kBalloonWidth = 2 * 0.85f;

struct BirdSeen {
  uint64_t seed;
  float could_touch;  // s after it showed until it could first touch the balloon, anywhere
                      // across the column, the balloon keeping its climb; 99 if never
  float touched;      // s until its body did touch the balloon's in the flight flown, or 99
  bool on_screen;     // wholly inside the view when it showed
};
struct WallSeen {
  uint64_t seed;
  float left, right;     // widths of the passages between its ends and the side walls
  float past_fireballs;  // the narrower way past, fireballs under its ends taken out
};
struct Sweep {
  std::vector<BirdSeen> birds;
  std::vector<WallSeen> walls;
};

// Seconds until a bird at height offset dy (above the balloon, relative climb w) and
// crossing x0 + vx t could first be within touching distance at some x in the column.
float could_touch_after(float dy, float w, float x0, float vx) {
  float t = 0;
  if (std::fabs(dy) > kTouch) {
    if (dy * w >= 0) return 99;  // moving apart
    t = (std::fabs(dy) - kTouch) / std::fabs(w);
  }
  const float x = x0 + vx * t;
  if (t >= 6.7f || x <= -9 || x >= 9) return 99;  // gone by then
  return t;
}

// The walls' collider outlines: the bar and its cross bar when on.
void wall_extent(const Object* w, float* lo, float* hi) {
  *lo = 1e9f;
  *hi = -1e9f;
  auto take = [&](const Object* o) {
    for (const auto* c : o->get_all<eng::BoxCollider>()) {
      const eng::ColliderGeometry g = c->world_geometry();
      for (int i = 0; i < g.count; ++i) {
        *lo = std::min(*lo, g.points[i].x);
        *hi = std::max(*hi, g.points[i].x);
      }
    }
  };
  take(w);
  for (const eng::ObjectRef& r : w->children())
    if (const Object* c = r.get(); c && c->active_in_hierarchy()) take(c);
}

// Sixty seconds of each of 45 seeds at 1080 x 1920, the balloon shielded so that every run
// lasts, flown three ways: the free climb, the sprint on the wind from below, and the sprint
// weaving across the column.
const Sweep& sweep(EndlessFairness& test) {
  static Sweep out;
  static bool done = false;
  if (done) return out;
  done = true;
  for (uint64_t seed = 1; seed <= 45; ++seed) {
    test.open([] {}, 1080, 1920, seed);
    const int style = static_cast<int>(seed % 3);
    if (style != 0) EndlessSceneTest::press({540, 300});
    const float half = EndlessSceneTest::hub()->TouchCoordinatesCam->orthographic_size;
    struct Tracked {
      eng::ObjectRef bird;
      size_t index;
      int frames = 0;
    };
    std::vector<Tracked> flying;
    std::set<const Object*> walls_seen;
    std::set<const Object*> birds_seen;
    for (int f = 0; f < 60 * 45; ++f) {
      Object* ball = EndlessSceneTest::ball();
      if (style != 0) {
        const float weave = style == 2 ? 1.4f * std::sin(static_cast<float>(f) / 50) : 0.0f;
        EndlessSceneTest::tool()->set_position(ball->position() + Vec3{weave, -2.2f, 0});
      }
      EndlessSceneTest::run(1);
      const Vec3 p = ball->position();
      const float cam = EndlessFairness::cam_y();
      const float climb = EndlessSceneTest::body()->velocity().y;
      eng::engine().for_each_object([&](Object* o) {
        if (!o->active_in_hierarchy()) return;
        if (o->tag == "BlackWall" && o->name.rfind("BlackWall", 0) == 0 &&
            walls_seen.insert(o).second) {
          float lo, hi;
          wall_extent(o, &lo, &hi);
          std::vector<game::hazards::Disc> fireballs;
          for (Object* f : eng::engine().find_all_with_tag("FireBall"))
            if (const auto* c = f->get<eng::CircleCollider>())
              fireballs.push_back({f->position().x, f->position().y, c->bounds().size().x / 2});
          const game::hazards::WallPlace at{o->position().x, o->position().y,
                                            o->rotation().euler().z,
                                            o->get<eng::BoxCollider>()->size().x};
          out.walls.push_back({seed, lo + kInnerFace, kInnerFace - hi,
                               game::hazards::narrowest_passage(at, fireballs)});
        }
        if (o->name == "Bird(Clone)" && birds_seen.insert(o).second) {
          const auto* ctrl = o->get<BirdCtrl>();
          const Vec3 v = o->forward() * ctrl->flight_speed();
          const Vec3 b = o->position();
          BirdSeen seen{seed, could_touch_after(b.y - p.y, v.y - climb, b.x, v.x), 99,
                        std::fabs(b.y - cam) <= half - 0.5f && std::fabs(b.x) <= 10};
          out.birds.push_back(seen);
          flying.push_back({o, out.birds.size() - 1});
        }
      });
      for (Tracked& t : flying) {
        Object* b = t.bird.get();
        if (!b) continue;
        ++t.frames;
        BirdSeen& seen = out.birds[t.index];
        const Vec3 d = b->position() - p;
        if (seen.touched > 90 && std::hypot(d.x, d.y) <= kTouch)
          seen.touched = static_cast<float>(t.frames - 1) / 45;
      }
    }
    if (style != 0) EndlessSceneTest::release({540, 300});
  }
  return out;
}

// Every bird shows for over a second before it can touch the balloon: measured at its first
// frame against the balloon's climb then, wherever the balloon is across the column.
TEST_F(EndlessFairness, EveryBirdShowsForASecondBeforeItCanTouchTheBalloon) {
  const Sweep& s = sweep(*this);
  ASSERT_GT(s.birds.size(), 100u) << "enough birds to judge by";
  float soonest = 99, soonest_touch = 99;
  int touches = 0;
  for (const BirdSeen& b : s.birds) {
    EXPECT_TRUE(b.on_screen) << "seed " << b.seed;
    EXPECT_GE(b.could_touch, 1.0f) << "seed " << b.seed;
    EXPECT_GE(b.touched, 1.0f) << "seed " << b.seed;
    soonest = std::min(soonest, b.could_touch);
    soonest_touch = std::min(soonest_touch, b.touched);
    if (b.touched < 90) ++touches;
  }
  std::printf(
      "[ figures  ] %zu birds: soonest possible touch %.2f s after showing; %d touched "
      "the flown balloon, the soonest %.2f s after showing\n",
      s.birds.size(), soonest, touches, soonest_touch);
}

// Every black wall leaves a way past each of its ends at least one and a half balloon
// widths wide, whatever its tilt and place.
TEST_F(EndlessFairness, EveryBlackWallLeavesAPassageOnEachSide) {
  const Sweep& s = sweep(*this);
  ASSERT_GT(s.walls.size(), 100u) << "enough walls to judge by";
  float narrowest = 99, past_fireballs = 99;
  for (const WallSeen& w : s.walls) {
    EXPECT_GE(w.left, 1.5f * kBalloonWidth) << "seed " << w.seed;
    EXPECT_GE(w.right, 1.5f * kBalloonWidth) << "seed " << w.seed;
    EXPECT_GE(w.past_fireballs, 1.5f * kBalloonWidth) << "seed " << w.seed << ", with fireballs";
    narrowest = std::min({narrowest, w.left, w.right});
    past_fireballs = std::min(past_fireballs, w.past_fireballs);
  }
  std::printf(
      "[ figures  ] %zu black walls: narrowest passage %.2f units (%.2f balloon widths), "
      "%.2f with the fireballs under its ends\n",
      s.walls.size(), narrowest, narrowest / kBalloonWidth, past_fireballs);
}

// The spawner's layout alone, over a thousand seeded columns: rows of fireballs 13 apart at
// random places across (each row's extras where the next row comes), black walls of each
// length between them at any tilt the spawner gives; every wall placed as the spawner places
// it keeps both ways past it one and a half balloon widths wide, fireballs under its ends
// taken out.
TEST(EndlessWallLayout, NoWayPastABlackWallIsNarrowerThanTheBalloonNeedsOverAThousandSeeds) {
  int walls = 0, narrow_first = 0;
  float narrowest = 99, narrowest_first = 99;
  uint64_t worst_seed = 0;
  for (uint64_t seed = 1; seed <= 1000; ++seed) {
    std::mt19937 draw(static_cast<uint32_t>(seed));
    auto in = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(draw); };
    std::vector<game::hazards::Disc> fireballs;
    for (int row = 0; row < 40; ++row) {
      const float y = 13.0f * static_cast<float>(row);
      fireballs.push_back({in(-9, 9), y, 0.9f});
      const int extras = static_cast<int>(in(1, 2.999f));
      for (int e = 0; e < extras; ++e)
        fireballs.push_back({in(-9, 9), y + 13, 0.9f * (e == 0 ? in(1.0f, 1.3f) : in(0.7f, 0.9f))});
    }
    for (int k = 0; k < 12; ++k) {
      const float lengths[3] = {5.5f, 7, 8.5f};
      const float length = lengths[static_cast<int>(in(0, 2.999f))];
      const float max_x =
          9.1f - (game::hazards::kWallPassage + 0.1f) - std::hypot(length / 2, 0.4f);
      const float balloon = std::floor(in(0, 450));
      game::hazards::WallPlace at{in(-max_x, max_x), balloon + std::floor(in(25, 29.999f)),
                                  std::floor(in(-40, 40)), length};
      const float first = game::hazards::narrowest_passage(at, fireballs);
      at = game::hazards::clear_place(at, {-max_x, max_x, balloon + 25, balloon + 29, -40, 39},
                                      fireballs, [&] { return in(0, 1); });
      const float placed = game::hazards::narrowest_passage(at, fireballs);
      ++walls;
      narrow_first += first < game::hazards::kWallPassage;
      narrowest_first = std::min(narrowest_first, first);
      if (placed < narrowest) {
        narrowest = placed;
        worst_seed = seed;
      }
    }
  }
  std::printf(
      "[ figures  ] %d walls over 1000 seeds: %d would leave a way under 1.5 balloon widths "
      "where first drawn (narrowest %.2f units); as placed, narrowest %.2f (seed %llu)\n",
      walls, narrow_first, narrowest_first, narrowest, static_cast<unsigned long long>(worst_seed));
  EXPECT_GE(narrowest, game::hazards::kWallPassage) << "seed " << worst_seed;
}

}  // namespace
