#include "game/menu/SceneLoader.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace {
constexpr float kReadyPoint = 0.9f;  // a background load reports this until it activates
}

void SceneLoader::start() {
  show(0);
  start_routine(Load());
}

void SceneLoader::update(float dt) {
  if (eng::Object* b = Ball.get()) b->rotate({0, 0, 45 * dt});
}

void SceneLoader::show(float p) {
  if (eng::ui::Image* img = loadImg.get()) img->set_fill_amount(p);
  if (eng::ui::Text* t = loadText.get()) t->text = std::to_string(static_cast<int>(p * 100)) + "%";
}

eng::Routine SceneLoader::Load() {
  co_await eng::wait_seconds(1);
  std::shared_ptr<eng::AsyncLoad> op = eng::engine().scenes.load_async(sceneID);
  // The scene waits to take over until the full bar has been on screen for a frame: it
  // would otherwise replace the preloader in the very frame that reaches the ready point.
  op->allow_scene_activation = false;
  for (;;) {
    show(op->progress / kReadyPoint);
    if (op->progress >= kReadyPoint) break;
    co_await eng::next_frame();
  }
  co_await eng::next_frame();
  op->allow_scene_activation = true;
}
