// The endless-mode frame with every hazard live, after 20 000 frames of a run: rows, walls,
// needle guns, birds, clouds with lightning, fireball flames, coins, bonus drops, black walls
// and three saw routines (the score's and two more, as two continues would add).
//
// The harness plays a steady player: the tool stays just under the balloon with the wind
// on, the balloon is kept protected, and when a black wall holds it back the player takes
// it round to the other side.
//
// Benchmarks: the frame's simulation; the frame drawn headless at 540 × 960; the memory of
// the process after 100 000 frames against after 20 000.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/render/presentation.h"
#include "engine/ui/input.h"
#include "game/endless/BallContact.h"
#include "game/endless/GameContinue.h"
#include "game/endless/LoseScript.h"
#include "game/endless/PropellerController.h"
#include "game/endless/Score.h"
#include "game/hazards/SpawnInfinityTraps.h"
#include "game/scenes/scenes.h"
#include "game/state/reset_app.h"

namespace {

constexpr double kDt = 1.0 / 45;

struct Run {
  PropellerController* hub = nullptr;
  float last_y = 0;
  int since_progress = 0;
  long frames = 0;
};

void start(Run& r, int screen_w, int screen_h) {
  eng::Engine& e = eng::engine();
  game::reset_app();
  eng::screen() = eng::Screen{screen_w, screen_h};
  eng::rng().seed_with(1);
  game::register_scenes();
  e.scenes.load("Endless");
  e.frame(kDt);
  e.frame(kDt);
  r.hub = e.find_object_of_type<PropellerController>();
  r.last_y = r.hub->Ball->position().y;
  eng::input().push_press(
      0, {static_cast<float>(screen_w) * 0.5f, static_cast<float>(screen_h) * 0.2f});
}

// One frame of the steady player.
void step(Run& r) {
  GameContinue::armor = true;
  eng::Object* ball = r.hub->Ball.get();
  eng::Object* tool = r.hub->instrum.get();
  if (ball && tool) tool->set_position(ball->position() + eng::Vec3{0, -2.2f, 0});
  if (ball && ++r.since_progress >= 45) {
    const eng::Vec3 p = ball->position();
    if (p.y - r.last_y < 1) ball->set_position({p.x > 0 ? -6.5f : 6.5f, p.y, 0});
    r.last_y = p.y;
    r.since_progress = 0;
  }
  eng::engine().frame(kDt);
  // Two more saw routines, as after two continues.
  if (++r.frames == 2000) {
    auto* cam = eng::engine().find("Main Camera");
    auto* sp = cam->get<SpawnInfinityTraps>();
    auto* keeper = cam->get<LoseScript>();
    keeper->start_routine(sp->SawSpawn());
    keeper->start_routine(sp->SawSpawn());
  }
}

void warm_up(Run& r, long frames) {
  while (r.frames < frames) step(r);
}

void report(benchmark::State& state, const Run& r) {
  int objects = 0;
  eng::engine().for_each_object([&](eng::Object*) { ++objects; });
  state.counters["objects"] = objects;
  state.counters["score"] = Score::score;
  state.counters["balloon_y"] = r.hub->Ball->position().y;
  state.counters["lost"] = LoseScript::lose ? 1 : 0;
}

void BM_EndlessFullFrame(benchmark::State& state) {
  Run r;
  start(r, 1080, 1920);
  warm_up(r, 20000);
  for (auto _ : state) {
    step(r);
    benchmark::ClobberMemory();
  }
  report(state, r);
  game::reset_app();
}
BENCHMARK(BM_EndlessFullFrame)->Unit(benchmark::kMillisecond);

void BM_EndlessFullDraw540x960(benchmark::State& state) {
  Run r;
  start(r, 540, 960);
  warm_up(r, 20000);
  eng::Presentation& p = eng::presentation();
  if (!p.init_headless(540, 960)) {
    state.SkipWithError("no headless drawing");
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    step(r);  // the world moves on between drawings, as in play
    state.ResumeTiming();
    p.draw_frame();
  }
  report(state, r);
  game::reset_app();
}
BENCHMARK(BM_EndlessFullDraw540x960)->Unit(benchmark::kMillisecond);

double resident_mb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) /
         (1024.0 * 1024.0);
}
double heap_mb() { return static_cast<double>(mallinfo2().uordblks) / (1024.0 * 1024.0); }

void BM_EndlessFullMemory(benchmark::State& state) {
  for (auto _ : state) {
    Run r;
    start(r, 1080, 1920);
    warm_up(r, 20000);
    const double rss20 = resident_mb(), heap20 = heap_mb();
    warm_up(r, 100000);
    const double rss100 = resident_mb(), heap100 = heap_mb();
    state.counters["rss_20k_MB"] = rss20;
    state.counters["rss_100k_MB"] = rss100;
    state.counters["heap_20k_MB"] = heap20;
    state.counters["heap_100k_MB"] = heap100;
    state.counters["heap_growth_pct"] = (heap100 / heap20 - 1) * 100;
    state.counters["rss_growth_pct"] = (rss100 / rss20 - 1) * 100;
    report(state, r);
    game::reset_app();
  }
}
BENCHMARK(BM_EndlessFullMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
