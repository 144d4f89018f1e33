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

// The main menu on screen: the rays turning, the name bobbing, the balloon swaying, the
// buttons pulsing. Drawn as the window draws it, the frame shown only where it changed;
// touched (a finger held on the sky, so every frame is drawn) or left alone (after a few
// seconds only one frame in three is drawn). `draw_ms` is a drawn frame's, `drawn` the
// share of frames drawn, `backdrop` the renderers taken from the kept backdrop.
void BM_MenuFrameDrawn(benchmark::State& st) {
  game::reset_app();
  const int w = static_cast<int>(st.range(0)), h = w * 16 / 9;
  const bool touched = st.range(1) != 0;
  screen().width = w;
  screen().height = h;
  presentation().init_headless(w, h);
  presentation().set_keep_backdrop(st.range(2) != 0);
  game::register_scenes();
  engine().load_scene_now(engine().scenes.index_of("Menu"));
  for (int i = 0; i < 30 && engine().find("GotIt"); ++i) {
    input().click_object("GotIt");
    engine().frame(kDt);
  }
  if (touched) input().push_press(0, {w * 0.5f, h - 4.0f});  // the sky over the name
  for (int i = 0; i < 180; ++i) engine().frame(kDt);         // the buttons have come in; calm
  double drawn_ms = 0;
  long n = 0;
  const int drawn0 = presentation().frames_drawn();
  int last = drawn0;
  for (auto _ : st) {
    engine().frame(kDt);
    if (presentation().frames_drawn() != last) drawn_ms += presentation().last_draw_ms();
    last = presentation().frames_drawn();
    ++n;
  }
  const int drawn = presentation().frames_drawn() - drawn0;
  st.counters["draw_ms"] = drawn ? drawn_ms / drawn : 0;
  st.counters["drawn"] = n ? static_cast<double>(drawn) / static_cast<double>(n) : 0;
  st.counters["backdrop"] = presentation().backdrop_items();
  st.SetLabel(std::string(touched ? "touched" : "left alone") +
              (st.range(2) ? "" : ", no backdrop kept"));
  presentation().set_keep_backdrop(true);
  game::reset_app();
}
BENCHMARK(BM_MenuFrameDrawn)
    ->Args({540, 1, 1})
    ->Args({540, 1, 0})
    ->Args({540, 0, 1})
    ->Args({1080, 1, 1})
    ->Args({1080, 0, 1})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
