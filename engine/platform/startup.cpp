#include "engine/platform/startup.h"

#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/physics/physics.h"
#include "engine/platform/ad_service.h"
#include "engine/platform/run_config.h"
#include "engine/platform/window.h"
#include "engine/render/presentation.h"
#include "engine/store/store.h"
#include "engine/ui/input.h"

namespace eng {

void start_engine() {
  // The sound device first: sources on objects torn down with the engine still find it.
  audio();
  // Then the engine and the subsystems in slot order, torn down in reverse at exit.
  engine();
  input();
  ads();
  physics();
  engine().add_subsystem(&store_keeper(), SubsystemSlot::Store);
  presentation();
  window();
}

void reset_engine(RunConfig config) {
  start_engine();
  ads().reset();     // a video on screen comes down first and the game resumes
  engine().reset();  // objects, routines, scenes, clocks and the speed factor
  Input& in = input();
  in.clear();
  in.world_picker = nullptr;
  in.drag_threshold_override = 0;
  physics().set_gravity(Physics::kDefaultGravity);
  run_config() = std::move(config);
  window().close();
  presentation().shutdown();
  screen() = Screen{};
}

}  // namespace eng
