// Presses on world colliders: the ray of the main camera through the screen point meets the
// play plane z = 0 (every play object lives there), and physics names the collider at that
// point.
#include <cmath>

#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"

namespace eng {

Object* default_world_pick(Vec2 screen) {
  Camera* cam = Camera::main();
  if (!cam) return nullptr;
  Ray ray = cam->screen_point_to_ray(screen);
  if (std::fabs(ray.direction.z) < 1e-6f) return nullptr;
  float t = -ray.origin.z / ray.direction.z;
  if (t < 0) return nullptr;
  Vec3 p = ray.point(t);
  return physics().overlap_point(Vec2{p.x, p.y}, true);
}

}  // namespace eng
