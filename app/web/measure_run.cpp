#include "app/web/measure_run.h"

#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/platform/window.h"
#include "engine/render/presentation.h"
#include "engine/ui/input.h"
#include "game/endless/GameContinue.h"
#include "game/endless/LoseScript.h"
#include "game/endless/PropellerController.h"
#include "game/hazards/SpawnInfinityTraps.h"

namespace app {
namespace {

struct Pilot {
  PropellerController* hub = nullptr;
  float last_y = 0;
  int since_progress = 0;
  long frames = 0;
  bool flying = false;
};
Pilot pilot;

}  // namespace

void steer_measure_run() {
  Pilot& p = pilot;
  if (!p.flying || !p.hub) return;
  GameContinue::armor = true;
  eng::Object* ball = p.hub->Ball.get();
  eng::Object* tool = p.hub->instrum.get();
  if (ball && tool) tool->set_position(ball->position() + eng::Vec3{0, -2.2f, 0});
  if (ball && ++p.since_progress >= 45) {
    const eng::Vec3 at = ball->position();
    if (at.y - p.last_y < 1) ball->set_position({at.x > 0 ? -6.5f : 6.5f, at.y, 0});
    p.last_y = at.y;
    p.since_progress = 0;
  }
  // Two more saw routines, as after two continues.
  if (++p.frames == 2000) {
    auto* cam = eng::engine().find("Main Camera");
    auto* sp = cam ? cam->get<SpawnInfinityTraps>() : nullptr;
    auto* keeper = cam ? cam->get<LoseScript>() : nullptr;
    if (sp && keeper) {
      keeper->start_routine(sp->SawSpawn());
      keeper->start_routine(sp->SawSpawn());
    }
  }
}

void start_measure_run(long frames) {
  constexpr double kDt = 1.0 / 45;
  eng::Engine& e = eng::engine();
  // Undrawn while it flies ahead: the frames measured are the ones after.
  eng::presentation().shutdown();
  e.load_scene_now(e.scenes.index_of("Endless"));
  e.frame(kDt);
  e.frame(kDt);
  pilot = Pilot{};
  pilot.hub = e.find_object_of_type<PropellerController>();
  if (pilot.hub && pilot.hub->Ball) {
    pilot.flying = true;
    pilot.last_y = pilot.hub->Ball->position().y;
    eng::input().push_press(0, {static_cast<float>(eng::screen().width) * 0.5f,
                                static_cast<float>(eng::screen().height) * 0.2f});
  }
  while (pilot.flying && pilot.frames < frames) {
    steer_measure_run();
    e.frame(kDt);
  }
  eng::presentation().init_display(&eng::window());
}

}  // namespace app
