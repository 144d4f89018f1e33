#include "game/scenes/kit/cameras.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "game/scenes/kit/build.h"

namespace game::kit {

Cameras make_cameras(const CameraDef& def) {
  Cameras c;
  c.main = eng::engine().create_object("Main Camera");
  c.main->tag = "MainCamera";
  c.main->set_position({0, def.height, -def.distance});
  auto* cam = c.main->add<eng::Camera>();
  cam->background_color = def.sky;
  cam->far_clip = def.far_clip;

  // Rides with the main camera, so a finger maps to the world point under it.
  c.touch = child(c.main, "TouchCamera")->add<eng::Camera>();
  c.touch->orthographic = true;
  return c;
}

}  // namespace game::kit
