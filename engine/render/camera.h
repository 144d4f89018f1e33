// Cameras: perspective (looking along the object's forward, +z) or orthographic, and the
// conversions between world points, screen pixels and viewport fractions.
//
// Screen points are pixels of eng::screen(), origin bottom-left, y up; their z is the
// distance in front of the camera along its forward axis (world units). Viewport points
// are the same with x and y as fractions 0..1 of the screen. The camera's scale is ignored.
#pragma once

#include <vector>

#include "engine/core/fresh_on_copy.h"
#include "engine/core/object.h"

namespace eng {

struct Ray {
  Vec3 origin;
  Vec3 direction;  ///< unit length
  Vec3 point(float distance) const { return origin + direction * distance; }
};

class Camera final : public Behaviour<Camera> {
 public:
  bool orthographic = false;
  /// Vertical field of view in degrees (perspective).
  float field_of_view = 60;
  /// Half the visible height in world units (orthographic).
  float orthographic_size = 5;
  float near_clip = 0.3f;
  float far_clip = 1000;
  /// Colour the frame is cleared with when this is the main camera.
  Color background_color = Color::rgba8(49, 77, 121);

  ~Camera() override;

  /// The enabled camera on a switched-on object tagged "MainCamera" (first enabled), or null.
  static Camera* main();
  /// Every enabled camera on a switched-on object.
  static const std::vector<Camera*>& all();

  int pixel_width() const;
  int pixel_height() const;
  /// Width ÷ height of the screen.
  float aspect() const;

  Vec3 world_to_screen_point(Vec3 world) const;
  Vec3 screen_to_world_point(Vec3 screen) const;
  Vec3 world_to_viewport_point(Vec3 world) const;
  Vec3 viewport_to_world_point(Vec3 viewport) const;
  Vec3 screen_to_viewport_point(Vec3 screen) const;
  Vec3 viewport_to_screen_point(Vec3 viewport) const;
  /// Ray from the near plane through the screen point (z ignored).
  Ray screen_point_to_ray(Vec3 screen) const;
  Ray screen_point_to_ray(Vec2 screen) const {
    return screen_point_to_ray(Vec3{screen.x, screen.y, 0});
  }
  Ray viewport_point_to_ray(Vec3 viewport) const;

  /// World point in the camera's frame: x right, y up, z forward (distance ahead).
  Vec3 world_to_camera(Vec3 world) const;
  Vec3 camera_to_world(Vec3 local) const;
  /// Half the visible height, in world units, at `depth` ahead of the camera.
  float half_height_at(float depth) const;
  /// Screen pixels covered by one world unit at `depth` ahead of the camera.
  float pixels_per_unit(float depth) const;

  void on_enable() override;
  void on_disable() override;

 private:
  FreshOnCopy<RunFlag> registered_;  // in the list of live ones
};

}  // namespace eng
