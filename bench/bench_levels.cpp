// A frame of level flight in the heaviest shipped level, its recorded solution flying: the
// frame's simulation, and the frame drawn headless at 540 × 960. Same targets as the endless
// frame.
//
// The heaviest level is the one with the most live objects three seconds into the flight of
// its solution (hazards, their volleys and their pieces included). The harness replays the
// solution's script through the engine's input as the runner does (level 1's as a fresh
// install meets it, the others' past the first-time hints), and when the flight has ended it
// opens the level and replays it again, outside the timing.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/options.h"
#include "app/runner.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/render/presentation.h"
#include "engine/ui/input.h"
#include "game/levels/AddPropeller.h"
#include "game/levels/LMBallController.h"
#include "game/levels/LevelSystem.h"
#include "game/levels/WinScript.h"
#include "game/scenes/levels/level_files.h"
#include "game/scenes/scenes.h"
#include "game/state/menu_start.h"
#include "game/state/reset_app.h"
#include "game/state/saved_keys.h"

namespace {

constexpr double kDt = 1.0 / 45;

struct Solution {
  int level = -1;
  std::vector<app::InputEvent> script;
};

// The recorded solution of every shipped level that has one.
std::vector<Solution> solutions() {
  std::vector<Solution> out;
  for (int n = 0; n < game::levels::level_count(); ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "level%02d.txt", n + 1);
    Solution s;
    s.level = n;
    std::string err;
    if (app::read_input_script(
            std::string(UPDRAFT_SOURCE_DIR) + "/tests/game/level_solutions/" + name, s.script, err))
      out.push_back(std::move(s));
  }
  return out;
}

int live_objects() {
  int n = 0;
  eng::engine().for_each_object([&](eng::Object*) { ++n; });
  return n;
}

// Opens the level and replays its solution up to its last event, GO! pressed.
void open_and_fly(const Solution& s, int w, int h) {
  eng::Engine& e = eng::engine();
  game::reset_app();
  eng::screen() = eng::Screen{w, h};
  eng::rng().seed_with(1);
  if (s.level > 0) keys::save(keys::LMTutorShow, 1);
  game::load_menu_start_values();
  LevelSystem::LevelNum = s.level;
  game::register_scenes();
  e.scenes.load("Levels");
  e.frame(kDt);  // built at the end of this frame: the runner's frame 0 comes next
  const long last = s.script.empty() ? 0 : s.script.back().frame;
  size_t next = 0;
  for (long f = 0; f <= last; ++f) {
    while (next < s.script.size() && s.script[next].frame <= f) app::feed(s.script[next++]);
    e.frame(kDt);
  }
}

const Solution& heaviest() {
  static const Solution chosen = [] {
    Solution best;
    int most = -1;
    for (const Solution& s : solutions()) {
      open_and_fly(s, 1080, 1920);
      for (int i = 0; i < 3 * 45; ++i) eng::engine().frame(kDt);
      if (const int n = live_objects(); n > most) {
        most = n;
        best = s;
      }
    }
    game::reset_app();
    return best;
  }();
  return chosen;
}

bool won() {
  const WinScript* w = eng::engine().find_object_of_type<WinScript>();
  const eng::Object* panel = w ? w->WinPanel.get() : nullptr;
  return panel && panel->active_in_hierarchy();
}

bool flight_over() { return won() || eng::engine().find("LosePanel"); }

void BM_LevelFlightFrame(benchmark::State& state) {
  const Solution& s = heaviest();
  if (s.level < 0) {
    state.SkipWithError("no level with a solution");
    return;
  }
  open_and_fly(s, 1080, 1920);
  long flights = 1, wins = 0;
  for (auto _ : state) {
    eng::engine().frame(kDt);
    benchmark::ClobberMemory();
    if (flight_over()) {
      state.PauseTiming();
      wins += won();
      open_and_fly(s, 1080, 1920);
      ++flights;
      state.ResumeTiming();
    }
  }
  int objects = 0;
  eng::engine().for_each_object([&](eng::Object*) { ++objects; });
  state.counters["level"] = s.level + 1;
  state.counters["objects"] = objects;
  state.counters["flights"] = static_cast<double>(flights);
  state.counters["won"] = static_cast<double>(wins);
  state.counters["target_ms"] = 0.5;
  game::reset_app();
}
BENCHMARK(BM_LevelFlightFrame)->Unit(benchmark::kMillisecond);

void BM_LevelFlightDraw540x960(benchmark::State& state) {
  const Solution& s = heaviest();
  if (s.level < 0) {
    state.SkipWithError("no level with a solution");
    return;
  }
  open_and_fly(s, 540, 960);
  eng::Presentation& p = eng::presentation();
  if (!p.init_headless(540, 960)) {
    state.SkipWithError("no headless drawing");
    return;
  }
  double total = 0;
  long n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    eng::engine().frame(kDt);  // the flight moves on between drawings, as in play
    if (flight_over()) {
      open_and_fly(s, 540, 960);
      p.init_headless(540, 960);
    }
    state.ResumeTiming();
    p.draw_frame();
    p.text().end_frame();
    total += p.last_draw_ms();
    ++n;
  }
  state.counters["level"] = s.level + 1;
  state.counters["target_ms"] = 8;
  state.counters["ms_vs_target"] = n ? total / n / 8 : 0;
  game::reset_app();
}
BENCHMARK(BM_LevelFlightDraw540x960)->Unit(benchmark::kMillisecond);

// Every level hazard at once: the fixture level that holds one of each (two patrolling
// needles, three saws, a gun's volleys, two birds, a striking cloud, a spawner's saws and
// birds), the balloon held at its start while they run, after a minute of them.
void BM_LevelHazardsFrame(benchmark::State& state) {
  eng::Engine& e = eng::engine();
  game::reset_app();
  game::levels::set_levels_dir_override(std::string(UPDRAFT_SOURCE_DIR) +
                                        "/tests/game/level_fixtures/hazards");
  eng::screen() = eng::Screen{1080, 1920};
  eng::rng().seed_with(1);
  keys::save(keys::LMTutorShow, 1);
  game::load_menu_start_values();
  LevelSystem::LevelNum = 0;
  game::register_scenes();
  e.scenes.load("Levels");
  for (int i = 0; i < 60 * 45; ++i) e.frame(kDt);
  for (auto _ : state) {
    e.frame(kDt);
    benchmark::ClobberMemory();
  }
  state.counters["objects"] = live_objects();
  state.counters["target_ms"] = 0.5;
  game::levels::set_levels_dir_override("");
  game::reset_app();
}
BENCHMARK(BM_LevelHazardsFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
