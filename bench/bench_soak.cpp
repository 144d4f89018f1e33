// One long life: a single endless balloon kept alive for one simulated hour (162 000 frames
// at 45 frames a second) with every hazard live, its coins written to a real store file.
//
// The pilot is the steady player of the full-frame benchmark: the tool just under the
// balloon with the wind on, the balloon kept protected, taken round a black wall that holds
// it back. At the start (minute 1), the middle (minute 30) and the end (minute 60) it
// reports the process's memory, the simulated frame's mean and slowest time over the last
// 100 seconds of play, the time of a frame drawn headless at 540 x 960, the live objects and
// the size of the store's log.
//
// Run: build/default/bench_soak (about a minute).
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/render/presentation.h"
#include "engine/store/store.h"
#include "engine/ui/input.h"
#include "game/endless/LoseScript.h"
#include "game/endless/PropellerController.h"
#include "game/endless/Score.h"
#include "game/endless/steady_pilot.h"
#include "game/menu/MoneyScript.h"
#include "game/scenes/scenes.h"
#include "game/state/menu_start.h"
#include "game/state/reset_app.h"

namespace fs = std::filesystem;

namespace {

constexpr double kDt = 1.0 / 45;
constexpr long kMinute = 45 * 60;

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

void BM_SoakOneHour(benchmark::State& state) {
  std::string tmpl = (fs::temp_directory_path() / "updraft-soak-XXXXXX").string();
  const fs::path dir = mkdtemp(tmpl.data());
  const std::string file = (dir / "prefs.db").string();
  for (auto _ : state) {
    game::reset_app();
    eng::audio().disable();  // silent, as headless runs are
    eng::Store& store = eng::store();
    if (!store.open(file)) return state.SkipWithError("cannot open the store");
    game::load_menu_start_values();
    eng::screen() = eng::Screen{540, 960};
    eng::rng().seed_with(1);
    game::register_scenes();
    eng::Engine& e = eng::engine();
    e.scenes.load("Endless");
    e.frame(kDt);
    e.frame(kDt);
    eng::Presentation& view = eng::presentation();
    if (!view.init_headless(540, 960)) return state.SkipWithError("no headless drawing");
    e.remove_subsystem(&view);  // drawn only at the three points, as screenshots are
    SteadyPilot p;
    p.take_over();
    eng::input().push_press(0, {270, 192});

    const long marks[] = {kMinute, 30 * kMinute, 60 * kMinute};
    const char* names[] = {"start", "middle", "end"};
    const long window = 100 * 45;  // the frames timed before each mark
    long frame = 0;
    int coins_at_start = MoneyScript::intCristals;
    for (int m = 0; m < 3; ++m) {
      double sum = 0, slowest = 0;
      long timed = 0;
      for (; frame < marks[m]; ++frame) {
        p.steer();
        const auto t0 = std::chrono::steady_clock::now();
        e.frame(kDt);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count();
        if (frame >= marks[m] - window) {
          sum += ms;
          slowest = std::max(slowest, ms);
          ++timed;
        }
      }
      // Ten frames drawn as the world moves on; the last five show the steady cost (the first
      // ones prepare the images the later ones reuse).
      double drawn = 0;
      for (int k = 0; k < 10; ++k, ++frame) {
        p.steer();
        e.frame(kDt);
        view.draw_frame();
        if (k >= 5) drawn += view.last_draw_ms() / 5;
      }
      int objects = 0;
      e.for_each_object([&](eng::Object*) { ++objects; });
      std::error_code ec;
      const auto log = fs::file_size(file + "-wal", ec);
      const std::string n = names[m];
      state.counters[n + "_frame_ms"] = sum / static_cast<double>(std::max(timed, 1L));
      state.counters[n + "_slowest_ms"] = slowest;
      state.counters[n + "_draw_ms"] = drawn;
      state.counters[n + "_heap_MB"] = heap_mb();
      state.counters[n + "_rss_MB"] = resident_mb();
      state.counters[n + "_objects"] = objects;
      state.counters[n + "_log_KB"] = ec ? 0 : static_cast<double>(log) / 1024;
    }
    state.counters["score"] = Score::score;
    state.counters["coins_written"] = MoneyScript::intCristals - coins_at_start;
    state.counters["background_checkpoints"] = store.background_checkpoints();
    state.counters["lost"] = LoseScript::lose ? 1 : 0;
    state.counters["balloon_alive"] = p.hub->Ball->active_in_hierarchy() ? 1 : 0;
    game::reset_app();
    store.close();
  }
  std::error_code ec;
  fs::remove_all(dir, ec);
}
BENCHMARK(BM_SoakOneHour)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
