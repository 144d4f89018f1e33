// A frame of level flight in the heaviest shipped level (level 3: two fans, a checkpoint,
// a fireball, three stars, decorations), its recorded solution flying: the frame's
// simulation, and the frame drawn headless at 540 × 960. Same targets as the endless frame.
//
// The harness arranges the solution's two tools through the editor's arrangement memory
// (as a restart and "RETURN PREVIOUS" would), presses GO!, and flies; when the flight has
// ended it opens the level again, outside the timing.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/render/presentation.h"
#include "engine/ui/input.h"
#include "game/levels/AddPropeller.h"
#include "game/levels/LMBallController.h"
#include "game/levels/LevelSystem.h"
#include "game/levels/WinScript.h"
#include "game/scenes/scenes.h"
#include "game/state/menu_start.h"
#include "game/state/reset_app.h"

namespace {

constexpr double kDt = 1.0 / 45;
constexpr int kLevel = 2;

// Opens the level with the solution's tools placed and the balloon released.
void open_and_fly(int w, int h) {
  eng::Engine& e = eng::engine();
  game::reset_app();
  eng::screen() = eng::Screen{w, h};
  eng::rng().seed_with(1);
  game::load_menu_start_values();
  LevelSystem::LevelNum = kLevel;
  AddPropeller::firstStart = true;
  AddPropeller::toolsPos = {{-7.5f, 2.5f, 0}, {7.5f, 11.5f, 0}};
  AddPropeller::toolsQuats = {eng::Quat::from_euler(0, 90, 0),
                              eng::Quat::from_euler(0, 90, 0) * eng::Quat::from_euler(-164, 0, 0)};
  AddPropeller::toolsForce = {1, 2};
  game::register_scenes();
  e.scenes.load("Levels");
  e.frame(kDt);
  e.frame(kDt);
  e.find_object_of_type<AddPropeller>()->ToolsReturn();
  e.find_object_of_type<AddPropeller>()->startToFly();
  e.frame(kDt);
}

bool won() {
  const WinScript* w = eng::engine().find_object_of_type<WinScript>();
  const eng::Object* panel = w ? w->WinPanel.get() : nullptr;
  return panel && panel->active_in_hierarchy();
}

bool flight_over() { return won() || eng::engine().find("LosePanel"); }

void BM_LevelFlightFrame(benchmark::State& state) {
  open_and_fly(1080, 1920);
  long flights = 1, wins = 0;
  for (auto _ : state) {
    eng::engine().frame(kDt);
    benchmark::ClobberMemory();
    if (flight_over()) {
      state.PauseTiming();
      wins += won();
      open_and_fly(1080, 1920);
      ++flights;
      state.ResumeTiming();
    }
  }
  int objects = 0;
  eng::engine().for_each_object([&](eng::Object*) { ++objects; });
  state.counters["objects"] = objects;
  state.counters["flights"] = static_cast<double>(flights);
  state.counters["won"] = static_cast<double>(wins);
  state.counters["target_ms"] = 0.5;
  game::reset_app();
}
BENCHMARK(BM_LevelFlightFrame)->Unit(benchmark::kMillisecond);

void BM_LevelFlightDraw540x960(benchmark::State& state) {
  open_and_fly(540, 960);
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
      open_and_fly(540, 960);
      p.init_headless(540, 960);
    }
    state.ResumeTiming();
    p.draw_frame();
    p.text().end_frame();
    total += p.last_draw_ms();
    ++n;
  }
  state.counters["target_ms"] = 8;
  state.counters["ms_vs_target"] = n ? total / n / 8 : 0;
  game::reset_app();
}
BENCHMARK(BM_LevelFlightDraw540x960)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
