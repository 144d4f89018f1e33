// The menu's shop open on its balloons tab: a frame of simulation alone, and a frame drawn
// headless at 540 × 960 with every balloon owned (so all 21 turn and change their look every
// frame) while the list is still and while it glides.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/platform/startup.h"
#include "engine/render/presentation.h"
#include "engine/store/store.h"
#include "engine/ui/input.h"
#include "engine/ui/scroll_view.h"
#include "game/scenes/scenes.h"
#include "game/state/reset_app.h"

using namespace eng;

namespace {

constexpr double kDt = 1.0 / 45;

// False when the shop did not open (a renamed button): the benchmark then says so.
bool open_shop(bool draw, bool all_owned) {
  game::reset_app();
  screen().width = 540;
  screen().height = 960;
  if (draw) presentation().init_headless(540, 960);
  if (all_owned)
    for (int k = 1; k < 22; ++k) store().set_int("bought[" + std::to_string(k) + "]", 1);
  game::register_scenes();
  engine().load_scene_now(engine().scenes.index_of("Menu"));
  engine().frame(kDt);
  // Balloons owned at start bring their new-unlock notices first.
  for (int i = 0; i < 30 && engine().find("GotIt"); ++i) {
    input().click_object("GotIt");
    engine().frame(kDt);
  }
  if (!input().click_object("Shop")) return false;
  for (int i = 0; i < 20; ++i) engine().frame(kDt);
  return engine().find("BalloonsList") != nullptr;
}

void BM_ShopFrameSimulation(benchmark::State& st) {
  if (!open_shop(false, true)) {
    st.SkipWithError("the shop did not open");
    game::reset_app();
    return;
  }
  for (auto _ : st) engine().frame(kDt);
  game::reset_app();
}
BENCHMARK(BM_ShopFrameSimulation)->Unit(benchmark::kMicrosecond);

void BM_ShopFrameDrawn(benchmark::State& st) {
  if (!open_shop(true, st.range(0) != 0)) {
    st.SkipWithError("the shop did not open");
    game::reset_app();
    return;
  }
  auto* list = engine().find("BalloonsList")->get<ui::ScrollView>();
  const bool glide = st.range(1) != 0;
  int n = 0;
  for (auto _ : st) {
    // Gliding: a fling every second, back and forth across the groups.
    if (glide && n++ % 45 == 0) list->set_velocity({(n / 45) % 2 ? 2500.0f : -2500.0f, 0});
    engine().frame(kDt);
  }
  st.SetLabel(std::string(st.range(0) ? "all owned" : "fresh store") +
              (glide ? ", gliding" : ", still"));
  game::reset_app();
}
BENCHMARK(BM_ShopFrameDrawn)
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({1, 1})
    ->Unit(benchmark::kMillisecond);

// The main menu left on screen: the rays turning, the name bobbing, the balloon swaying, the
// buttons pulsing. Drawn as the window draws it, the frame shown only where it changed.
void BM_MenuFrameDrawn(benchmark::State& st) {
  game::reset_app();
  const int w = static_cast<int>(st.range(0)), h = w * 16 / 9;
  screen().width = w;
  screen().height = h;
  presentation().init_headless(w, h);
  game::register_scenes();
  engine().load_scene_now(engine().scenes.index_of("Menu"));
  for (int i = 0; i < 30 && engine().find("GotIt"); ++i) {
    input().click_object("GotIt");
    engine().frame(kDt);
  }
  for (int i = 0; i < 90; ++i) engine().frame(kDt);  // the buttons have come in
  double drawn = 0;
  long n = 0;
  for (auto _ : st) {
    engine().frame(kDt);
    drawn += presentation().last_draw_ms();
    ++n;
  }
  st.counters["draw_ms"] = n ? drawn / n : 0;
  st.counters["images_made"] = presentation().painter().prepared_made();
  st.counters["from_images"] = presentation().painter().prepared_drawn();
  game::reset_app();
}
BENCHMARK(BM_MenuFrameDrawn)->Arg(540)->Arg(1080)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
