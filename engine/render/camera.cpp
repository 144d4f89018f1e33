/*
 * Converts points between the world, the camera's frame, viewport fractions and screen pixels, and
 * keeps a process-wide list of registered cameras. World to screen goes through the camera's
 * frame, divides by the visible extent at that depth, then scales by the pixel size; the way back
 * runs these steps in reverse and needs the depth in z. Enabling adds a camera to the list,
 * disabling or destroying it takes it out, and the list holds plain pointers it does not own.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/screen.h"

namespace eng {

namespace {
std::vector<Camera*>& registry() {
  static std::vector<Camera*> cams;
  return cams;
}
}  // namespace

Camera::~Camera() {
  // The flag is still set if on_disable() has not run; the pointer must leave the list before the
  // object goes.
  if (registered_.on) {
    auto& r = registry();
    r.erase(std::remove(r.begin(), r.end(), this), r.end());
  }
}

void Camera::on_enable() {
  // The flag keeps a repeated enable from listing the camera twice.
  if (!registered_.on) registry().push_back(this);
  registered_.on = true;
}

void Camera::on_disable() {
  auto& r = registry();
  r.erase(std::remove(r.begin(), r.end(), this), r.end());
  registered_.on = false;
}

Camera* Camera::main() {
  for (Camera* c : registry()) {
    Object* o = c->object();
    // With several matches, the one registered first wins.
    if (o && o->tag == "MainCamera" && o->active_in_hierarchy() && c->enabled()) return c;
  }
  return nullptr;
}

const std::vector<Camera*>& Camera::all() { return registry(); }

int Camera::pixel_width() const { return screen().width; }
int Camera::pixel_height() const { return screen().height; }
float Camera::aspect() const { return screen().aspect(); }

Vec3 Camera::world_to_camera(Vec3 world) const {
  Object* o = object();
  if (!o) return world;
  // For a unit rotation the conjugate is the inverse.
  return o->rotation().conjugate() * (world - o->position());
}

Vec3 Camera::camera_to_world(Vec3 local) const {
  Object* o = object();
  if (!o) return local;
  return o->position() + o->rotation() * local;
}

float Camera::half_height_at(float depth) const {
  if (orthographic) return orthographic_size;
  return depth * std::tan(field_of_view * 0.5f * kDeg2Rad);
}

float Camera::pixels_per_unit(float depth) const {
  float hh = half_height_at(depth);
  // Orthographic size 5 on a screen 960 pixels high gives 960 × 0.5 / 5 = 96.
  return std::fabs(hh) > 1e-9f ? pixel_height() * 0.5f / std::fabs(hh) : 0.0f;
}

Vec3 Camera::world_to_viewport_point(Vec3 world) const {
  Vec3 c = world_to_camera(world);
  float hh = half_height_at(c.z);
  // A perspective half height is 0 at the camera's own plane; this keeps the divisions below
  // defined.
  if (std::fabs(hh) < 1e-12f) hh = hh < 0 ? -1e-12f : 1e-12f;
  float hw = hh * aspect();
  return {0.5f + c.x / (2.0f * hw), 0.5f + c.y / (2.0f * hh), c.z};
}

Vec3 Camera::viewport_to_world_point(Vec3 v) const {
  float hh = half_height_at(v.z);
  float hw = hh * aspect();
  return camera_to_world({(v.x - 0.5f) * 2.0f * hw, (v.y - 0.5f) * 2.0f * hh, v.z});
}

Vec3 Camera::screen_to_viewport_point(Vec3 s) const {
  return {s.x / std::max(pixel_width(), 1), s.y / std::max(pixel_height(), 1), s.z};
}

Vec3 Camera::viewport_to_screen_point(Vec3 v) const {
  return {v.x * pixel_width(), v.y * pixel_height(), v.z};
}

Vec3 Camera::world_to_screen_point(Vec3 world) const {
  return viewport_to_screen_point(world_to_viewport_point(world));
}

Vec3 Camera::screen_to_world_point(Vec3 s) const {
  return viewport_to_world_point(screen_to_viewport_point(s));
}

Ray Camera::viewport_point_to_ray(Vec3 v) const {
  Vec3 a = viewport_to_world_point({v.x, v.y, near_clip});
  if (orthographic) {
    Object* o = object();
    Vec3 fwd = o ? o->forward() : Vec3{0, 0, 1};
    return {a, fwd.normalized()};
  }
  // A second point one unit deeper on the same line of sight gives the direction.
  Vec3 b = viewport_to_world_point({v.x, v.y, near_clip + 1.0f});
  return {a, (b - a).normalized()};
}

Ray Camera::screen_point_to_ray(Vec3 s) const {
  return viewport_point_to_ray(screen_to_viewport_point(s));
}

}  // namespace eng
