// One endless-mode frame, simulation only (nothing drawn), after 5 000 frames of a run with
// the wind on: balloon, tool, rows, walls and the timed hazards all live.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/ui/input.h"
#include "game/endless/GameContinue.h"
#include "game/endless/PropellerController.h"
#include "game/hazards/SpawnInfinityTraps.h"
#include "game/scenes/scenes.h"
#include "game/state/reset_app.h"

namespace {

constexpr double kDt = 1.0 / 45;

// A player who keeps the tool just under the balloon with the finger down.
void steer(PropellerController* hub) {
  eng::Object* ball = hub->Ball.get();
  eng::Object* tool = hub->instrum.get();
  if (ball && tool) tool->set_position(ball->position() + eng::Vec3{0, -2.2f, 0});
}

void BM_EndlessFrameWindOn(benchmark::State& state) {
  eng::Engine& e = eng::engine();
  game::reset_app();
  eng::rng().seed_with(1);
  game::register_scenes();
  e.scenes.load("Endless");
  e.frame(kDt);
  e.frame(kDt);
  GameContinue::armor = true;  // a long run: nothing may end it
  PropellerController* hub = e.find_object_of_type<PropellerController>();
  eng::input().push_press(0, {540, 400});
  for (int f = 0; f < 5000; ++f) {
    steer(hub);
    e.frame(kDt);
  }
  int objects = 0;
  e.for_each_object([&](eng::Object*) { ++objects; });

  for (auto _ : state) {
    steer(hub);
    e.frame(kDt);
    benchmark::ClobberMemory();
  }
  state.counters["objects"] = objects;
  state.counters["balloon_y"] = hub->Ball->position().y;
  game::reset_app();
}
BENCHMARK(BM_EndlessFrameWindOn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
