// Saved-settings store: cost of a durable write and of a read.
//
// Writes go to a real file in a temporary folder (UPDRAFT_BENCH_DIR picks another disk).
// Besides the mean per iteration, each write benchmark times every call on its own and
// reports the median and the 99th percentile as counters: one slow write is a dropped
// frame, so the tail matters as much as the middle.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "engine/store/store.h"

namespace fs = std::filesystem;

namespace {

struct BenchDir {
  fs::path path;
  BenchDir() {
    const char* base = std::getenv("UPDRAFT_BENCH_DIR");
    std::string tmpl =
        ((base && *base ? fs::path(base) : fs::temp_directory_path()) / "updraft-bench-XXXXXX")
            .string();
    path = mkdtemp(tmpl.data());
  }
  ~BenchDir() {
    std::error_code ec;
    fs::remove_all(path, ec);
  }
  std::string file() const { return (path / "prefs.db").string(); }
};

// Runs `op(i)` once per iteration, timing each call on its own; `between(i)` runs untimed
// before it.
template <class Op, class Between>
void timed_writes(benchmark::State& state, Op op, Between between) {
  std::vector<double> us;
  us.reserve(1 << 16);
  int i = 0;
  for (auto _ : state) {
    between(i);
    auto t0 = std::chrono::steady_clock::now();
    op(i++);
    auto t1 = std::chrono::steady_clock::now();
    us.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
  }
  std::sort(us.begin(), us.end());
  if (!us.empty()) {
    state.counters["p50_us"] = us[us.size() / 2];
    state.counters["p99_us"] = us[us.size() * 99 / 100];
    state.counters["max_us"] = us.back();
  }
}
template <class Op>
void timed_writes(benchmark::State& state, Op op) {
  timed_writes(state, op, [](int) {});
}

// A store holding roughly what a player's file holds after a while.
void fill_typical(eng::Store& s) {
  for (int i = 1; i <= 21; ++i) s.set_int("bought[" + std::to_string(i) + "]", i % 2);
  for (int n = 0; n < 15; ++n) {
    s.set_int("NewLevel" + std::to_string(n), 1);
    s.set_int("LevStars" + std::to_string(n), n % 4);
  }
  s.set_float("sensitivityRatio", 1.85f);
  s.set_float("soundsVolume", 0.5f);
  s.set_string("LastSession", "2026-12-01 08:15:42");
  s.set_int("intCristals", 250);
}

void BM_StoreSetInt(benchmark::State& state) {
  BenchDir dir;
  eng::Store s;
  if (!s.open(dir.file())) return state.SkipWithError("cannot open store");
  fill_typical(s);
  // The coin balance: the same key, rewritten on every pickup.
  timed_writes(state, [&](int i) { s.set_int("intCristals", i); });
}
BENCHMARK(BM_StoreSetInt)->Repetitions(5)->ReportAggregatesOnly(true);

// A purchase: the choice, the item and the balance, one change on the file.
void BM_StorePurchaseTransaction(benchmark::State& state) {
  BenchDir dir;
  eng::Store s;
  if (!s.open(dir.file())) return state.SkipWithError("cannot open store");
  fill_typical(s);
  timed_writes(state, [&](int i) {
    eng::StoreTransaction change(s);
    s.set_int("ballNum", i % 22);
    s.set_int("bought[" + std::to_string(i % 21 + 1) + "]", 1);
    s.set_int("intCristals", i);
  });
}
BENCHMARK(BM_StorePurchaseTransaction)->Repetitions(5)->ReportAggregatesOnly(true);

// The frame's budget for one write: over 10 000 writes of a run's keys (the coin balance,
// mission totals, the odd string), the slowest must stay within 1 ms, checkpoints included.
// `paced`: a frame's worth of time (untimed) after every 10 writes, far busier than a run
// and yet with the gaps in which the log drains and restarts; otherwise back to back.
void BM_StoreTenThousandWrites(benchmark::State& state) {
  const bool paced = state.range(0) != 0;
  BenchDir dir;
  eng::Store s;
  if (!s.open(dir.file())) return state.SkipWithError("cannot open store");
  fill_typical(s);
  const std::string totals[] = {"KilledByFireballTotal", "playedCount", "YSFCountTotal"};
  std::error_code ec;
  double log_max = 0;
  timed_writes(
      state,
      [&](int i) {
        if (i % 50 == 49)
          s.set_string("LastSession", std::to_string(i));
        else if (i % 10 == 9)
          s.set_int(totals[static_cast<size_t>(i / 10) % 3], i);
        else
          s.set_int("intCristals", i);
      },
      [&](int i) {
        if (i % 10 != 0) return;
        state.PauseTiming();
        log_max = std::max(log_max, static_cast<double>(fs::file_size(dir.file() + "-wal", ec)));
        if (paced) std::this_thread::sleep_for(std::chrono::microseconds(22222));
        state.ResumeTiming();
      });
  state.counters["background_checkpoints"] = s.background_checkpoints();
  log_max = std::max(log_max, static_cast<double>(fs::file_size(dir.file() + "-wal", ec)));
  state.counters["log_max_kb"] = log_max / 1024;
}
BENCHMARK(BM_StoreTenThousandWrites)
    ->ArgName("paced")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(10000)
    ->Repetitions(3)
    ->Unit(benchmark::kMicrosecond);

// The floor under those figures: a bare 4 KB write into a file, as each store write appends
// one page to its log, with the same pacing and a 2 MB ring like the log's room. What this
// shows at its maximum is the file system's own, not the store's.
void BM_FileWriteFloor(benchmark::State& state) {
  const bool paced = state.range(0) != 0;
  BenchDir dir;
  const std::string file = (dir.path / "floor.bin").string();
  const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) return state.SkipWithError("cannot make the file");
  std::vector<char> page(4120, 'x');
  const off_t ring = 2 * 256 * 4120;
  timed_writes(
      state,
      [&](int i) {
        const off_t at = (static_cast<off_t>(i) * 4120) % ring;
        benchmark::DoNotOptimize(::pwrite(fd, page.data(), page.size(), at));
      },
      [&](int i) {
        if (!paced || i % 10 != 0) return;
        state.PauseTiming();
        std::this_thread::sleep_for(std::chrono::microseconds(22222));
        state.ResumeTiming();
      });
  ::close(fd);
}
BENCHMARK(BM_FileWriteFloor)
    ->ArgName("paced")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(10000)
    ->Repetitions(3)
    ->Unit(benchmark::kMicrosecond);

void BM_StoreSetIntNewKey(benchmark::State& state) {
  BenchDir dir;
  eng::Store s;
  if (!s.open(dir.file())) return state.SkipWithError("cannot open store");
  fill_typical(s);
  std::vector<std::string> keys;
  for (int i = 0; i < 100000; ++i) keys.push_back("k" + std::to_string(i));
  timed_writes(state, [&](int i) { s.set_int(keys[static_cast<size_t>(i) % keys.size()], i); });
}
BENCHMARK(BM_StoreSetIntNewKey)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StoreSetString(benchmark::State& state) {
  BenchDir dir;
  eng::Store s;
  if (!s.open(dir.file())) return state.SkipWithError("cannot open store");
  fill_typical(s);
  timed_writes(state, [&](int i) {
    s.set_string("LastSession", i % 2 ? "2026-12-01 08:15:42" : "2026-12-01 16:15:43");
  });
}
BENCHMARK(BM_StoreSetString)->Repetitions(5)->ReportAggregatesOnly(true);

void BM_StoreGetInt(benchmark::State& state) {
  eng::Store s;  // reads never touch the file, so memory shows the same cost
  fill_typical(s);
  for (auto _ : state) benchmark::DoNotOptimize(s.get_int("LevStars7"));
}
BENCHMARK(BM_StoreGetInt);

void BM_StoreGetIntAbsent(benchmark::State& state) {
  eng::Store s;
  fill_typical(s);
  for (auto _ : state) benchmark::DoNotOptimize(s.get_int("UnlockedLevels", 1));
}
BENCHMARK(BM_StoreGetIntAbsent);

void BM_StoreGetString(benchmark::State& state) {
  eng::Store s;
  fill_typical(s);
  for (auto _ : state) benchmark::DoNotOptimize(s.get_string("LastSession"));
}
BENCHMARK(BM_StoreGetString);

// Start-up cost: open with the integrity check and load every key.
void BM_StoreOpen(benchmark::State& state) {
  BenchDir dir;
  {
    eng::Store s;
    if (!s.open(dir.file())) return state.SkipWithError("cannot open store");
    fill_typical(s);
  }
  for (auto _ : state) {
    eng::Store s;
    benchmark::DoNotOptimize(s.open(dir.file()));
  }
}
BENCHMARK(BM_StoreOpen)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
