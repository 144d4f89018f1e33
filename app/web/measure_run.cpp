/*
 * Flies an endless run ahead undrawn in fixed steps, then restores drawing; the same steering and
 * run state carry on into the page's own ticks.
 */
#include "app/web/measure_run.h"

#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/platform/window.h"
#include "engine/render/presentation.h"
#include "engine/ui/input.h"
#include "game/endless/steady_pilot.h"

namespace app {
namespace {

struct MeasuredRun {
  SteadyPilot pilot;
  long frames = 0;
  bool flying = false;
};
MeasuredRun run;

}  // namespace

void steer_measure_run() {
  if (!run.flying) return;
  run.pilot.steer();
  // Equality makes this happen once per run; a 20000-frame flight ahead passes it before drawing
  // returns.
  if (++run.frames == 2000) SteadyPilot::add_saw_routines();
}

void start_measure_run(long frames) {
  constexpr double kDt = 1.0 / 45;
  eng::Engine& e = eng::engine();
  // Undrawn while it flies ahead: the frames measured are the ones after.
  eng::presentation().shutdown();
  e.load_scene_now(e.scenes.index_of("Endless"));
  e.frame(kDt);
  e.frame(kDt);
  run = MeasuredRun{};
  // On false, flying stays false: the loop below is skipped and later steering does nothing.
  if (run.pilot.take_over()) {
    run.flying = true;
    eng::input().push_press(0, {static_cast<float>(eng::screen().width) * 0.5f,
                                static_cast<float>(eng::screen().height) * 0.2f});
  }
  while (run.flying && run.frames < frames) {
    // Advances run.frames, which ends this loop.
    steer_measure_run();
    e.frame(kDt);
  }
  eng::presentation().init_display(&eng::window());
}

}  // namespace app
