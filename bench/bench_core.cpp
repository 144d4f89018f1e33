// Engine frame cost: 2 000 objects with a trivial per-frame component and 50 routines.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"

namespace {

class Spin : public eng::Behaviour<Spin> {
 public:
  float angle = 0;
  void update(float dt) override { angle += 90.0f * dt; }
};

// Never finishes by itself and writes through n at each wake-up, so the int must outlive the
// routine.
eng::Routine Ticker(int* n) {
  for (;;) {
    ++*n;
    co_await eng::wait_seconds(0.05);
  }
}

void BM_EngineFrame2000Objects50Routines(benchmark::State& state) {
  eng::Engine& e = eng::engine();
  e.reset();
  int ticks = 0;
  for (int i = 0; i < 2000; ++i) {
    eng::Object* o = e.create_object("Obj" + std::to_string(i));
    auto* s = o->add<Spin>();
    // Only the first 50 objects carry a routine, and all of them count into the same ticks. A 0.05
    // s wait outlasts two frames of 1/45 s (0.044 s).
    if (i < 50) s->start_routine(Ticker(&ticks));
  }
  e.frame(1.0 / 45);
  for (auto _ : state) {
    e.frame(1.0 / 45);
    benchmark::ClobberMemory();
  }
  // Seconds per component update (shown with SI prefixes, e.g. 6.5n).
  state.counters["per_update"] = benchmark::Counter(
      2000.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  // The routines hold the address of ticks, so the engine is reset before that local goes out of
  // scope.
  e.reset();
}
BENCHMARK(BM_EngineFrame2000Objects50Routines)->Unit(benchmark::kMicrosecond);

void BM_InstantiateTemplate(benchmark::State& state) {
  eng::Engine& e = eng::engine();
  e.reset();
  eng::Object* t = e.create_template("FireBall");
  t->add<Spin>();
  e.create_template("Glow", t)->add<Spin>();
  for (auto _ : state) {
    eng::Object* c = e.instantiate(t);
    e.destroy(c);
    // Inside the timed loop, so the figure covers instantiate, destroy and one frame together.
    e.frame(1.0 / 45);
  }
  e.reset();
}
BENCHMARK(BM_InstantiateTemplate)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
