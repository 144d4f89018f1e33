// Hazards run while the balloon waits: at the start while the player arranges tools, and at a
// checkpoint after a continue. Every shipped level is held at each of those spots, placed
// there by the game's own continue, for longer than any hazard's cycle (and past a spawner's
// first birds), under a few random draws; nothing may burst it or shove it. And a continue
// after a burst past the first checkpoint of the recorded solution's flight puts the balloon
// back there, and GO! sends it on again.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runner.h"
#include "game/levels/LMCloudTrap.h"
#include "game/levels/LMNeedleEjectios.h"
#include "tests/game/levels_fixture.h"
#include "tests/game/shipped_levels.h"

using eng::Object;
using eng::Vec3;
using nlohmann::json;

namespace {

const std::string kSolutions = std::string(UPDRAFT_SOURCE_DIR) + "/tests/game/level_solutions";

// Longer than every hazard's cycle (a gun's 3.5 s, a cloud's 3.3 s, the slowest patrol's
// round trip), and past a spawner's first bird (14 to 22 s after the opening) and the next
// one's gap (30 to 53 s).
constexpr double kHoldSeconds = 75;
// The runner's seed in a fresh process (the recorded solutions replay with it), the fixture's,
// and three more, chosen so that every gun of the shipped levels fires each volley size from 2
// to 5 under one of them; a spawner's scatter comes out differently under each.
constexpr unsigned long long kRunnerSeed = 0x853c49e6748fea9bULL;
const unsigned long long kSeeds[] = {kRunnerSeed, 7, 2024, 5, 1};

using shipped::kLevels;
using shipped::shipped_levels;
using shipped::slurp;
using shipped::stem;

std::string fmt(Vec3 p) {
  char b[48];
  std::snprintf(b, sizeof b, "(%.4f, %.4f)", static_cast<double>(p.x), static_cast<double>(p.y));
  return b;
}

class LevelSafeSpots : public LevelsTest, public ::testing::WithParamInterface<int> {
 public:
  /// The level as a player past the first-time hints opens it, with this seed drawn from,
  /// videos paying at once.
  static void open_seeded(int level, unsigned long long seed) {
    open(
        level,
        [&] {
          keys::save(keys::LMTutorShow, 1);
          keys::save(keys::UnlockedLevels, level + 1);
          eng::rng().seed_with(seed);
        },
        "instant");
  }

  /// The level's own object of a name (a hazard's part names its hazard).
  static const Object* owner(const Object* o) {
    while (o->parent() && o->parent()->tag != "Level") o = o->parent();
    return o;
  }

  /// What could have burst the balloon at `at`: hazards close to it and clouds striking.
  static std::string hazards_near(Vec3 at) {
    std::string out;
    eng::engine().for_each_object([&](Object* o) {
      if (!o->active_in_hierarchy()) return;
      const std::string& tag = o->tag;
      if (tag == "Saw" || tag == "NeedleEdge" || tag == "Bird" || tag == "LMSmallNeedle" ||
          tag == "FireBall") {
        const Vec3 p = o->position();
        const float d = Vec3{p.x - at.x, p.y - at.y, 0}.length();
        if (d > 4) return;
        char b[32];
        std::snprintf(b, sizeof b, "%.2f", static_cast<double>(d));
        out += "\n    " + tag + " of '" + owner(o)->name + "' at " + fmt(p) + ", " + b + " away";
      }
      if (const LMCloudTrap* cloud = o->get<LMCloudTrap>(); cloud && cloud->striking())
        out += "\n    the lightning of cloud '" + o->name + "' at " + fmt(o->position());
    });
    return out.empty() ? "\n    no hazard within 4 units" : out;
  }

  /// Every gun's volley size, for the messages.
  static std::string volleys() {
    std::string out;
    eng::engine().for_each_object([&](Object* o) {
      if (const LMNeedleEjectios* g = o->get<LMNeedleEjectios>())
        out += " gun '" + o->name + "' fires " + std::to_string(g->volley_size()) + ";";
    });
    return out;
  }

  /// Holds the balloon where it waits for `seconds`, frame by frame. Empty when it stays
  /// whole and still; else what happened, when, and what was close.
  static std::string hold(double seconds) {
    const Vec3 at = ball()->position();
    const double t0 = eng::engine().time.time;
    for (int i = 0; i < static_cast<int>(seconds * 45); ++i) {
      // Taken before the frame: a bird that bursts the balloon is gone with it.
      const std::string close = hazards_near(ball()->position());
      run(1);
      const double t = eng::engine().time.time;
      char when[96];
      std::snprintf(when, sizeof when, "%.2f s into the hold (%.2f s after the opening)", t - t0,
                    t);
      if (!ball()->active_in_hierarchy())
        return std::string("burst ") + when + " at " + fmt(ball()->position()) +
               "; close by the frame before:" + close +
               "\n  and after:" + hazards_near(ball()->position());
      const Vec3 p = ball()->position();
      if (Vec3{p.x - at.x, p.y - at.y, 0}.length() > 0.05f)
        return std::string("moved from ") + fmt(at) + " to " + fmt(p) + " " + when +
               " while held; close by the frame before:" + close;
    }
    return {};
  }

  /// Passes checkpoint `k` on a flight held by the test (every earlier one passed), then a
  /// burst there as a hazard bursts it, then the lose panel's continue paid by a video.
  /// Empty when the balloon is back at the checkpoint, held; else what went wrong.
  static std::string burst_and_continue_at(size_t k) {
    if (LMBallController::CanMove == 0) go();
    LMBallController::CanMove = 0;  // held where it is put; contacts still count
    const Vec3 cp = bounds()->Checkpoints[k]->position();
    put_ball(cp);
    run(2);
    std::string trouble;
    if (LMBallContact::lastCheckPointNum != static_cast<int>(k))
      trouble += "the checkpoint did not count (last passed " +
                 std::to_string(LMBallContact::lastCheckPointNum) + "); ";
    if (!ball()->active_in_hierarchy())
      trouble += "burst by a hazard as it passed; close by:" + hazards_near(cp) + "\n  ";
    else
      contact()->Lose();
    return trouble + continue_after_the_burst(cp);
  }

  /// The lose panel comes up and its offer, paid by a video, puts the balloon back at `cp`.
  static std::string continue_after_the_burst(Vec3 cp) {
    for (int i = 0; i < 45 * 4 && !shown(lose_panel()); ++i) run(1);
    if (!shown(lose_panel())) return "no lose panel after the burst";
    run(2);  // the offer comes up on the panel's first frames
    if (!shown(offer())) return "no offer to continue on the lose panel";
    if (!eng::input().click_object("ContPanel")) return "the offer could not be clicked";
    run(2);  // the video pays on the next frame
    if (shown(lose_panel())) return "the lose panel stayed up after the video";
    if (!ball()->active_in_hierarchy())
      return "burst again in the two frames after the continue; close by:" + hazards_near(cp);
    if (LMBallController::CanMove != 0) return "the balloon was not held to arrange again";
    const Vec3 p = ball()->position();
    if (Vec3{p.x - cp.x, p.y - cp.y, 0}.length() > 1e-3f)
      return "the balloon came back at " + fmt(p) + ", not at the checkpoint " + fmt(cp);
    return {};
  }
};

/// The shipped levels' numbers, or only those of levels with a checkpoint.
std::vector<int> level_indices(bool with_checkpoints = false) {
  std::vector<int> out;
  const std::vector<std::string> files = shipped_levels();
  for (size_t n = 0; n < files.size(); ++n) {
    const json level = json::parse(slurp(kLevels + "/" + files[n]), nullptr, false);
    const bool has = level.is_object() && !level.value("checkpoints", json::array()).empty();
    if (!with_checkpoints || has) out.push_back(static_cast<int>(n));
  }
  return out;
}

std::string level_file(int n) {
  const std::vector<std::string> files = shipped_levels();
  return n < static_cast<int>(files.size()) ? files[static_cast<size_t>(n)] : "?";
}

TEST_P(LevelSafeSpots, TheStartAndEveryCheckpointAreSafeWhileTheBalloonWaits) {
  const int n = GetParam();
  const std::string file = level_file(n);
  for (const unsigned long long seed : kSeeds) {
    open_seeded(n, seed);
    const std::string drawn =
        seed == kRunnerSeed ? std::string("the runner's seed") : "seed " + std::to_string(seed);
    SCOPED_TRACE(file + " with " + drawn + ":" + volleys());
    ASSERT_TRUE(ball()->active_in_hierarchy());
    const std::string at_start = hold(kHoldSeconds);
    EXPECT_TRUE(at_start.empty()) << file << ", at the start " << fmt(ball()->position()) << " ("
                                  << drawn << "): " << at_start;
    if (!at_start.empty()) open_seeded(n, seed);  // the checkpoints from a fresh opening

    const size_t checkpoints = bounds()->Checkpoints.size();
    for (size_t k = 0; k < checkpoints; ++k) {
      const std::string spot = file + ", at checkpoint " + std::to_string(k + 1) + " '" +
                               bounds()->Checkpoints[k]->name + "' " +
                               fmt(bounds()->Checkpoints[k]->position()) + " (" + drawn + ")";
      const std::string placed = burst_and_continue_at(k);
      EXPECT_TRUE(placed.empty()) << spot << ", the continue: " << placed;
      const std::string held = placed.empty() ? hold(kHoldSeconds) : "";
      EXPECT_TRUE(held.empty()) << spot << ": " << held;
      if (placed.empty() && held.empty()) continue;
      // The next checkpoint from a fresh opening, every one so far passed on a held flight.
      open_seeded(n, seed);
      go();
      LMBallController::CanMove = 0;
      for (size_t j = 0; j <= k; ++j) {
        put_ball(bounds()->Checkpoints[j]->position());
        run(2);
      }
      if (!ball()->active_in_hierarchy()) break;  // reported above
    }
  }
}

class LevelContinue : public LevelSafeSpots {};

// The recorded solution replayed as the runner plays it: the same screen, seed and prefs, each
// event delivered before its frame runs.
TEST_P(LevelContinue, AContinueAfterABurstPastTheFirstCheckpointGoesOnFromThere) {
  const int n = GetParam();
  const std::string file = level_file(n);
  SCOPED_TRACE(file);

  std::vector<app::InputEvent> script;
  std::string err;
  ASSERT_TRUE(app::read_input_script(kSolutions + "/" + stem(file) + ".txt", script, err)) << err;
  eng::run_config().ads_mode = "instant";
  game::reset_app(eng::run_config());
  eng::screen() = eng::Screen{1080, 1920};
  eng::rng().seed_with(kRunnerSeed);
  keys::save(keys::LMTutorShow, 1);
  keys::save(keys::UnlockedLevels, n + 1);
  game::load_menu_start_values();
  LevelSystem::LevelNum = n;
  game::register_scenes();
  eng::engine().load_scene_now(eng::engine().scenes.index_of("Levels"));

  size_t next = 0;
  long f = 0;
  for (; f < 45 * 25 && (f == 0 || LMBallContact::lastCheckPointNum < 0); ++f) {
    while (next < script.size() && script[next].frame <= f) app::feed(script[next++]);
    eng::engine().frame(kDt);  // the first one starts the scene, no checkpoint passed
    ASSERT_TRUE(ball()->active_in_hierarchy())
        << "burst at frame " << f << " before the "
        << "first checkpoint:" << hazards_near(ball()->position());
  }
  ASSERT_EQ(LMBallContact::lastCheckPointNum, 0) << "the solution's flight passed the first";
  ASSERT_EQ(LMBallController::CanMove, 1) << "in flight";
  const Vec3 cp = bounds()->Checkpoints[0]->position();
  std::printf("%s: the first checkpoint passed at frame %ld, the balloon at %s\n", file.c_str(), f,
              fmt(ball()->position()).c_str());

  // Burst just past it, as a hazard bursts it.
  contact()->Lose();
  ASSERT_FALSE(ball()->active_in_hierarchy());
  const std::string placed = continue_after_the_burst(cp);
  ASSERT_TRUE(placed.empty()) << placed;
  EXPECT_EQ(tools().size(), static_cast<size_t>(std::count_if(
                                script.begin(), script.end(),
                                [](const app::InputEvent& e) { return e.name == "Set"; })))
      << "the tools stay where they were set";

  go();
  ASSERT_EQ(LMBallController::CanMove, 1) << "GO! releases it";
  float farthest = 0;
  for (int i = 0; i < 45 * 3; ++i) {
    run(1);
    ASSERT_TRUE(ball()->active_in_hierarchy())
        << "burst " << (i + 1) / 45.0 << " s after GO! from the checkpoint, at "
        << fmt(ball()->position()) << "; close by:" << hazards_near(ball()->position());
    const Vec3 p = ball()->position();
    farthest = std::max(farthest, Vec3{p.x - cp.x, p.y - cp.y, 0}.length());
  }
  EXPECT_GT(farthest, 2) << "it flies on from " << fmt(cp);
  EXPECT_EQ(LMBallContact::lastCheckPointNum, 0) << "the checkpoint counted once";
}

std::string level_name(const ::testing::TestParamInfo<int>& info) {
  return stem(level_file(info.param));
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelSafeSpots, ::testing::ValuesIn(level_indices()), level_name);
INSTANTIATE_TEST_SUITE_P(Shipped, LevelContinue,
                         ::testing::ValuesIn(level_indices(/*with_checkpoints=*/true)), level_name);

}  // namespace
