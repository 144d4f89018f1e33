// The one way the scene fixtures open a scene on a fresh app, as a launch would: the reset,
// the screen and the random source, what the test sets up, the scenes registered, the scene
// loaded and its first frames run.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/platform/run_config.h"
#include "game/scenes/scenes.h"
#include "game/state/reset_app.h"

namespace test_support {

struct SceneOpen {
  int width = 1080, height = 1920;
  uint64_t seed = 7;
  /// Frames run after the load: the first builds the scene at its end, the second is the
  /// scene's first (every start runs).
  int frames = 2;
};

/// Opens `scene` on a fresh app that keeps the run configuration the test chose (its videos);
/// `before` runs after the reset, so a test can write saved keys of earlier launches or set
/// the choices the menu would have made.
template <class F>
void open_scene(const std::string& scene, F&& before, const SceneOpen& how = {}) {
  game::reset_app(eng::run_config());
  eng::screen() = eng::Screen{how.width, how.height};
  eng::rng().seed_with(how.seed);
  before();
  game::register_scenes();
  eng::engine().scenes.load(scene);
  for (int i = 0; i < how.frames; ++i) eng::engine().frame(1.0 / 45);
}

}  // namespace test_support
