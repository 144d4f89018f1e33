// A level must want its tools and forgive a finger: no flight without a tool wins it, whenever
// GO! is pressed in the first 10 s, and its recorded solution still wins after any one small
// change a finger makes by accident (a tool turned 4 degrees, placed 0.3 units off, its force
// 0.25 off), at most one change in ten costing a star. The finale is not won by chance
// either: random arrangements almost never win it. Every flight runs in this process, each
// level its own test case so that they run side by side.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runner.h"
#include "tests/game/levels_fixture.h"
#include "tests/game/shipped_levels.h"

using eng::Object;
using eng::Vec3;
using nlohmann::json;

namespace {

const std::string kSolutions = std::string(UPDRAFT_SOURCE_DIR) + "/tests/game/level_solutions";
constexpr unsigned long long kRunnerSeed = 0x853c49e6748fea9bULL;  // a fresh runner's seed

#if defined(__SANITIZE_ADDRESS__)
constexpr int kGoStep = 9;  // the sanitizers run flights several times slower
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr int kGoStep = 9;
#else
constexpr int kGoStep = 3;
#endif
#else
constexpr int kGoStep = 3;
#endif

using shipped::kLevels;
using shipped::shipped_levels;
using shipped::slurp;
using shipped::stem;

std::vector<int> level_indices() {
  std::vector<int> out;
  for (size_t n = 0; n < shipped_levels().size(); ++n) out.push_back(static_cast<int>(n));
  return out;
}

std::string level_name(const ::testing::TestParamInfo<int>& info) {
  const std::vector<std::string> files = shipped_levels();
  return stem(files[static_cast<size_t>(info.param)]);
}

struct Flight {
  bool won = false;
  int stars = 0;
};

class LevelRobustness : public LevelsTest, public ::testing::WithParamInterface<int> {
 public:
  /// Opens level `n` as the runner does (its seed, level 1 as a fresh install, later ones past
  /// the hints) and plays `script`; just before GO! is fed, `arrange` may change the tools.
  /// Flies until the finish, a burst or 25 s after GO!.
  /// Opens level `n` as the runner does: its seed, level 1 as a fresh install, later ones
  /// past the hints.
  static void open_as_runner(int n) {
    eng::run_config().ads_mode = "ready";
    game::reset_app(eng::run_config());
    eng::screen() = eng::Screen{1080, 1920};
    eng::rng().seed_with(kRunnerSeed);
    if (n > 0) keys::save(keys::LMTutorShow, 1);
    keys::save(keys::UnlockedLevels, n + 1);
    game::load_menu_start_values();
    LevelSystem::LevelNum = n;
    game::register_scenes();
    eng::engine().load_scene_now(eng::engine().scenes.index_of("Levels"));
  }

  /// After GO!: flies until the win panel, a burst or 25 s (a star may still be taken in the
  /// finish).
  static Flight fly_on() {
    for (int f = 0; f < 45 * 25 && !shown(win_panel()) && ball()->active_in_hierarchy(); ++f)
      run(1);
    return {contact()->finished(), stars_now()};
  }

  /// Plays `script` on level `n`; just before GO! is fed, `arrange` may change the tools.
  static Flight fly(int n, const std::vector<app::InputEvent>& script,
                    const std::function<void()>& arrange = {}) {
    open_as_runner(n);
    size_t next = 0;
    for (long f = 0; LMBallController::CanMove == 0; ++f) {
      if (f > 45 * 60) return {};  // the script never pressed GO!
      while (next < script.size() && script[next].frame <= f) {
        if (script[next].name == "Go" && arrange) arrange();
        app::feed(script[next++]);
      }
      eng::engine().frame(kDt);
    }
    return fly_on();
  }

  static std::vector<app::InputEvent> solution(int n) {
    std::vector<app::InputEvent> script;
    std::string err;
    const std::string file = shipped_levels()[static_cast<size_t>(n)];
    EXPECT_TRUE(app::read_input_script(kSolutions + "/" + stem(file) + ".txt", script, err)) << err;
    return script;
  }

  /// The placed tools in the order they were set (the editor's memory keeps that order; a
  /// search by tag does not).
  static std::vector<Object*> tools_in_order() {
    std::vector<Object*> found = tools(), out;
    for (const Vec3& at : AddPropeller::toolsPos) {
      auto it = std::min_element(found.begin(), found.end(), [&](Object* a, Object* b) {
        return (a->position() - at).length() < (b->position() - at).length();
      });
      if (it == found.end()) break;
      out.push_back(*it);
      found.erase(it);
    }
    return out;
  }

  static std::vector<app::InputEvent> go_at(long frame) {
    app::InputEvent e;
    e.frame = frame;
    e.kind = app::InputEvent::Click;
    e.name = "Go";
    return {e};
  }
};

TEST_P(LevelRobustness, NoFlightWithoutAToolWinsWheneverGoIsPressedInTheFirstTenSeconds) {
  const int n = GetParam();
  std::vector<long> wins;
  int flights = 0;
  for (long f = 2; f < 45 * 10; f += kGoStep, ++flights)
    if (fly(n, go_at(f)).won) wins.push_back(f);
  std::string at;
  for (long f : wins) at += " " + std::to_string(f);
  std::printf("%s: %zu of %d flights without a tool win\n", level_name({n, 0}).c_str(), wins.size(),
              flights);
  EXPECT_TRUE(wins.empty()) << "GO! pressed at frames" << at << " wins with no tool";
}

// One change a finger makes by accident.
struct Change {
  std::string what;
  Vec3 move;
  float turn = 0;
  float force = 0;
};

TEST_P(LevelRobustness, TheSolutionStillWinsAfterAnyOneSmallChange) {
  const int n = GetParam();
  const std::vector<app::InputEvent> script = solution(n);
  ASSERT_FALSE(script.empty());
  const Flight as_recorded = fly(n, script);
  ASSERT_TRUE(as_recorded.won);
  const int all = as_recorded.stars;
  ASSERT_EQ(all, 3) << "the recorded solution takes every star";
  const size_t count = tools_in_order().size();
  ASSERT_EQ(count, tools().size()) << "every tool set";
  ASSERT_GT(count, 0u);

  const Change changes[] = {
      {"turned 4 degrees counter-clockwise", {}, 4, 0}, {"turned 4 degrees clockwise", {}, -4, 0},
      {"placed 0.3 left", {-0.3f, 0, 0}, 0, 0},         {"placed 0.3 right", {0.3f, 0, 0}, 0, 0},
      {"placed 0.3 lower", {0, -0.3f, 0}, 0, 0},        {"placed 0.3 higher", {0, 0.3f, 0}, 0, 0},
      {"blowing 0.25 weaker", {}, 0, -0.25f},           {"blowing 0.25 stronger", {}, 0, 0.25f},
  };
  int tried = 0, lost = 0, star_lost = 0;
  std::string losses, star_losses;
  for (size_t k = 0; k < count; ++k) {
    for (const Change& c : changes) {
      bool changed = true;
      const Flight r = fly(n, script, [&] {
        Object* tool = tools_in_order()[k];
        tool->set_position(tool->position() + c.move);
        if (c.turn != 0)
          tool->set_rotation(eng::Quat::axis_angle({0, 0, 1}, c.turn) * tool->rotation());
        if (c.force != 0) {
          auto* f = tool->get_in_children<PropellerForce>(true);
          const float to = std::clamp(f->windForce + c.force, 0.0f, 5.0f);
          changed = to != f->windForce;
          f->windForce = to;
        }
      });
      if (!changed) continue;
      ++tried;
      const std::string what = "\n  tool " + std::to_string(k + 1) + " " + c.what;
      if (!r.won) {
        ++lost;
        losses += what;
      } else if (r.stars < all) {
        ++star_lost;
        star_losses += what + " (" + std::to_string(r.stars) + " stars)";
      }
    }
  }
  std::printf("%s: %d small changes, %d lose the level, %d more cost a star\n",
              level_name({n, 0}).c_str(), tried, lost, star_lost);
  EXPECT_EQ(lost, 0) << "the level is lost after" << losses;
  EXPECT_LE(star_lost * 10, tried) << "more than one change in ten costs a star:" << star_losses;
}

// The finale asks for its tools: 1 to 3 of them dropped anywhere in the level, at any angle
// and force, GO! pressed at once, almost never win it.
TEST_F(LevelRobustness, RandomArrangementsAlmostNeverWinTheFinale) {
  const int n = static_cast<int>(shipped_levels().size()) - 1;
  const json level = json::parse(slurp(kLevels + "/" + shipped_levels().back()), nullptr, false);
  ASSERT_TRUE(level.is_object());
  float top = 0;
  for (const auto& o : level["objects"])
    if (o["type"] == "Finish") top = std::max(top, o["y"].get<float>());
  std::mt19937 draw(26);
  std::uniform_real_distribution<float> across(-8, 8), along(-1, top), turn(-180, 180),
      force(0.5f, 5);
  std::uniform_int_distribution<int> how_many(1, 3);
  int wins = 0;
  std::string won;
  for (int t = 0; t < 40; ++t) {
    open_as_runner(n);
    std::string arrangement;
    for (int k = how_many(draw); k > 0; --k) {
      Object* tool = add_tool({0, ball()->position().y + 3});
      ASSERT_NE(tool, nullptr);
      click("Set");
      const Vec3 at{across(draw), along(draw), 0};
      const float a = turn(draw), f = force(draw);
      tool->set_position(at);
      tool->set_rotation(eng::Quat::axis_angle({0, 0, 1}, a) * tool->rotation());
      tool->get_in_children<PropellerForce>(true)->windForce = f;
      char b[64];
      std::snprintf(b, sizeof b, " (%.2f, %.2f) %.0f deg, force %.2f;", at.x, at.y, a, f);
      arrangement += b;
      run(static_cast<int>(std::abs(a) / 2) + 3);  // as long as a finger takes to turn it
    }
    go();
    if (fly_on().won) {
      ++wins;
      won += "\n " + arrangement;
    }
  }
  std::printf("%d of 40 random arrangements win the finale\n", wins);
  EXPECT_LE(wins, 1) << "won by" << won;
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelRobustness, ::testing::ValuesIn(level_indices()),
                         level_name);

}  // namespace
