// The endless-mode frame with every hazard live, after 20 000 frames of a run: rows, walls,
// needle guns, birds, clouds with lightning, fireball flames, coins, bonus drops, black walls
// and three saw routines (the score's and two more, as two continues would add).
//
// The harness plays a steady player: the tool stays just under the balloon with the wind
// on, the balloon is kept protected, and when a black wall holds it back the player takes
// it round to the other side.
//
// Benchmarks: the frame's simulation; the frame drawn headless at 540 × 960 and at a phone's
// 1080 × 1920 (each against its target, with how much came from prepared images, and
// against writing the frame's pixels once from memory, measured beside it); the
// memory of the process after 100 000 frames against after 20 000, also with every frame
// drawn from the first (the image cache apart and included) and the frame time at both.
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/render/presentation.h"
#include "engine/ui/input.h"
#include "game/endless/BallContact.h"
#include "game/endless/LoseScript.h"
#include "game/endless/PropellerController.h"
#include "game/endless/Score.h"
#include "game/endless/steady_pilot.h"
#include "game/scenes/scenes.h"
#include "game/state/reset_app.h"

namespace {

constexpr double kDt = 1.0 / 45;

struct Run {
  SteadyPilot pilot;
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
  r.pilot.take_over();
  eng::input().push_press(
      0, {static_cast<float>(screen_w) * 0.5f, static_cast<float>(screen_h) * 0.2f});
}

// One frame of the steady player.
void step(Run& r) {
  r.pilot.steer();
  eng::engine().frame(kDt);
  if (++r.frames == 2000) SteadyPilot::add_saw_routines();
}

void warm_up(Run& r, long frames) {
  while (r.frames < frames) step(r);
}

void report(benchmark::State& state, const Run& r) {
  int objects = 0;
  eng::engine().for_each_object([&](eng::Object*) { ++objects; });
  state.counters["objects"] = objects;
  state.counters["score"] = Score::score;
  state.counters["balloon_y"] = r.pilot.hub->Ball->position().y;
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

// The floor under any frame: writing its pixels once from memory, a memset over one of
// several frame-sized buffers that together outgrow the caches (each is cold when written).
class WriteFloor {
 public:
  WriteFloor(int w, int h) : bytes_(static_cast<size_t>(w) * h * 4) {
    const size_t n = std::max<size_t>(4, (kOutgrow + bytes_ - 1) / bytes_);
    for (size_t i = 0; i < n; ++i) buffers_.emplace_back(bytes_, 1);
  }
  /// Milliseconds of one write of a cold buffer.
  double write_ms() {
    std::vector<unsigned char>& b = buffers_[next_++ % buffers_.size()];
    const auto t0 = std::chrono::steady_clock::now();
    std::memset(b.data(), static_cast<int>(next_ & 0xFF), b.size());
    benchmark::DoNotOptimize(b.data());
    benchmark::ClobberMemory();
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  }

 private:
  static constexpr size_t kOutgrow = size_t{96} << 20;  // well past any last-level cache
  size_t bytes_;
  size_t next_ = 0;
  std::vector<std::vector<unsigned char>> buffers_;
};

void draw_at(benchmark::State& state, int w, int h, double target_ms) {
  Run r;
  start(r, w, h);
  warm_up(r, 20000);
  eng::Presentation& p = eng::presentation();
  if (!p.init_headless(w, h)) {
    state.SkipWithError("no headless drawing");
    return;
  }
  // Drawn once a frame, by the timed call only: a frame drawn again right after the
  // engine's own drawing would find everything prepared already.
  eng::engine().remove_subsystem(&p);
  WriteFloor floor(w, h);
  double total = 0, floor_total = 0;
  long n = 0;
  for (auto _ : state) {
    state.PauseTiming();
    step(r);                          // the world moves on between drawings, as in play
    floor_total += floor.write_ms();  // beside each drawing: the same conditions
    state.ResumeTiming();
    p.draw_frame();
    p.text().end_frame();  // as the window's frame does: unused texts are let go
    total += p.last_draw_ms();
    ++n;
  }
  // UPDRAFT_DRAW_SHOT=FILE keeps the last frame drawn as PNG, to look at what was measured.
  if (const char* shot = std::getenv("UPDRAFT_DRAW_SHOT")) p.save_screenshot(shot);
  report(state, r);
  eng::Painter& painter = p.painter();
  state.counters["from_images"] = painter.prepared_drawn();
  state.counters["images_made"] = painter.prepared_made();
  state.counters["cache_MB"] = static_cast<double>(painter.image_cache().bytes()) / (1 << 20);
  state.counters["target_ms"] = target_ms;
  state.counters["ms_vs_target"] = n ? total / n / target_ms : 0;
  state.counters["frame_write_ms"] = n ? floor_total / n : 0;
  state.counters["vs_frame_write"] = floor_total > 0 ? total / floor_total : 0;
  game::reset_app();
}
void BM_EndlessFullDraw540x960(benchmark::State& state) { draw_at(state, 540, 960, 3); }
void BM_EndlessFullDraw1080x1920(benchmark::State& state) { draw_at(state, 1080, 1920, 8); }
// UPDRAFT_DRAW_FRAMES=N draws exactly N frames in one go: the same frames every time, for
// instruction counts under a profiler (valgrind --tool=callgrind) that load does not move.
void fixed_frames(benchmark::internal::Benchmark* b) {
  if (const char* v = std::getenv("UPDRAFT_DRAW_FRAMES"))
    if (const int n = std::atoi(v); n > 0) b->Iterations(n);
}
BENCHMARK(BM_EndlessFullDraw540x960)->Unit(benchmark::kMillisecond)->Apply(fixed_frames);
BENCHMARK(BM_EndlessFullDraw1080x1920)->Unit(benchmark::kMillisecond)->Apply(fixed_frames);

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

// The same soak drawn at 540 × 960 every frame, from the first: prepared images come and go
// all run long, so the cache must hold its budget, nothing else may grow, and drawing costs
// the same late as early. The heap is given with and without the image cache: the cache
// holds whatever the last few seconds showed (between about 6 and 12 MB here, under its
// budget), so its share moves with the moment it is read. Slow (5 to 7 minutes):
// --benchmark_filter skips it.
void BM_EndlessFullDrawnMemory(benchmark::State& state) {
  for (auto _ : state) {
    Run r;
    start(r, 540, 960);
    eng::Presentation& p = eng::presentation();
    if (!p.init_headless(540, 960)) {
      state.SkipWithError("no headless drawing");
      return;
    }
    eng::engine().remove_subsystem(&p);  // drawn once a frame, below
    const eng::detail::ImageCache& cache = p.painter().image_cache();
    auto draw_until = [&](long frames, double* ms_last_200) {
      double sum = 0;
      while (r.frames < frames) {
        step(r);
        p.draw_frame();
        p.text().end_frame();
        if (frames - r.frames < 200) sum += p.last_draw_ms();
      }
      *ms_last_200 = sum / 200;
    };
    const double mb = 1024.0 * 1024.0;
    double ms20 = 0, ms100 = 0;
    draw_until(20000, &ms20);
    const double rss20 = resident_mb(), heap20 = heap_mb();
    const double cache20 = static_cast<double>(cache.bytes()) / mb;
    draw_until(100000, &ms100);
    const double rss100 = resident_mb(), heap100 = heap_mb();
    const double cache100 = static_cast<double>(cache.bytes()) / mb;
    state.counters["rss_20k_MB"] = rss20;
    state.counters["rss_100k_MB"] = rss100;
    state.counters["rss_growth_pct"] = (rss100 / rss20 - 1) * 100;
    state.counters["heap_20k_MB"] = heap20;
    state.counters["heap_100k_MB"] = heap100;
    state.counters["heap_growth_pct"] = (heap100 / heap20 - 1) * 100;
    state.counters["heap_but_cache_growth_pct"] =
        ((heap100 - cache100) / (heap20 - cache20) - 1) * 100;
    state.counters["cache_20k_MB"] = cache20;
    state.counters["cache_100k_MB"] = cache100;
    state.counters["cache_budget_MB"] = static_cast<double>(cache.budget) / mb;
    state.counters["draw_ms_20k"] = ms20;
    state.counters["draw_ms_100k"] = ms100;
    state.counters["draw_100k_vs_20k"] = ms100 / ms20;
    report(state, r);
    game::reset_app();
  }
}
BENCHMARK(BM_EndlessFullDrawnMemory)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
