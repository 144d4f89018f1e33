// Colliders: circle (sphere), box and convex polygon, solid or trigger.
//
// A collider belongs to the nearest enabled rigid body on its object or above it; without
// one it is static. Its shape is defined in the object's local space, placed by the full
// world transform and flattened onto the x-y plane (see physics.h).
#pragma once

#include <vector>

#include "engine/core/fresh_on_copy.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"

namespace eng {

/// A collider's outline in the world plane.
struct ColliderGeometry {
  enum Kind { None, Circle, Polygon } kind = None;
  Vec2 center;       // circle
  float radius = 0;  // circle
  Vec2 points[8];    // polygon, counter-clockwise
  int count = 0;
  float zmin = 0, zmax = 0;  // depth span of the placed 3D shape
};

/// World-space box around a collider.
struct Bounds {
  Vec3 min, max;
  Vec3 size() const { return max - min; }
  Vec3 center() const { return (min + max) * 0.5f; }
};

class Collider : public Component {
 public:
  ~Collider() override;

  bool is_trigger() const { return trigger_; }
  void set_trigger(bool on);
  /// Offset of the shape's centre in the object's local space.
  Vec3 center() const { return center_; }
  void set_center(Vec3 c);
  float friction() const { return friction_; }
  void set_friction(float f);
  /// Restitution, 0 (dead) to 1 (full bounce).
  float bounciness() const { return bounciness_; }
  void set_bounciness(float b);

  /// The rigid body this collider moves with, or null when static or not in the world.
  Rigidbody* attached_rigidbody() const;
  bool in_world() const { return run_.fixture != nullptr; }
  /// Outline in the world plane from the object's current transform.
  virtual ColliderGeometry world_geometry() const = 0;
  /// World box around the placed shape (from the current transform).
  Bounds bounds() const;

  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

 protected:
  Collider() = default;
  /// Shape parameters changed: rebuild at the next step.
  void shape_changed();

 private:
  friend class Physics;
  struct Link {
    Object* obj;
    Object* parent;
    Vec3 pos;
    Quat rot;
    Vec3 scale;
  };
  Vec3 center_;
  float friction_ = 0.6f;
  float bounciness_ = 0;
  bool trigger_ = false;

  // Run-time state: a copy takes the settings above (and its shape's) and starts outside
  // the world.
  struct Run {
    phys::BodyRec* body = nullptr;
    b2Fixture* fixture = nullptr;
    uint32_t id = 0;
    uint32_t serial = 0;      // bumped whenever its pairs end
    std::vector<Link> chain;  // objects from this one up to the body's object
    Object* static_parent = nullptr;
    bool dirty = false;
    bool gone = false;
  };
  FreshOnCopy<Run> run_;
};

/// Sphere of `radius` around `center`; flattened to a circle. Under non-uniform scale the
/// radius follows the largest scale component.
class CircleCollider final : public Collider {
 public:
  float radius() const { return radius_; }
  void set_radius(float r);
  ColliderGeometry world_geometry() const override;
  std::unique_ptr<Component> clone() const override {
    return std::make_unique<CircleCollider>(*this);
  }

 private:
  float radius_ = 0.5f;
};

/// Box of `size` (local units, all three axes) around `center`.
class BoxCollider final : public Collider {
 public:
  Vec3 size() const { return size_; }
  void set_size(Vec3 s);
  ColliderGeometry world_geometry() const override;
  std::unique_ptr<Component> clone() const override { return std::make_unique<BoxCollider>(*this); }

 private:
  Vec3 size_{1, 1, 1};
};

/// Convex polygon in the local x-y plane (offset by `center`), optionally extruded along
/// local z by `depth` so that it keeps an outline when turned edge-on. The outline is the
/// convex hull of the points, reduced to at most 8 corners.
class PolygonCollider final : public Collider {
 public:
  const std::vector<Vec2>& points() const { return points_; }
  void set_points(std::vector<Vec2> pts);
  float depth() const { return depth_; }
  void set_depth(float d);
  ColliderGeometry world_geometry() const override;
  std::unique_ptr<Component> clone() const override {
    return std::make_unique<PolygonCollider>(*this);
  }

 private:
  std::vector<Vec2> points_{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
  float depth_ = 0;
};

}  // namespace eng
