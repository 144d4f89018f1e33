// Rigid body: makes its object (and the colliders on it and its children, up to the next
// rigid body below) move under forces, gravity and contacts.
#pragma once

#include "engine/core/fresh_on_copy.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"

namespace eng {

class Rigidbody : public Behaviour<Rigidbody> {
 public:
  ~Rigidbody() override;

  /// Mass in the game's units; the body's whole mass whatever its colliders (> 0).
  float mass() const { return mass_; }
  void set_mass(float m);
  /// Linear damping each step: v *= 1 / (1 + drag * step).
  float drag() const { return drag_; }
  void set_drag(float d);
  /// Angular damping, same formula on the turn rate.
  float angular_drag() const { return angular_drag_; }
  void set_angular_drag(float d);
  bool use_gravity() const { return use_gravity_; }
  void set_use_gravity(bool on);
  /// Kinematic bodies are held: untouched by forces, gravity, impulses and velocity writes.
  /// They move only when code writes their transform or calls move_position, and still
  /// report trigger and solid contacts. Switching either way starts the body at rest.
  bool is_kinematic() const { return kinematic_; }
  void set_kinematic(bool on);
  bool freeze_rotation() const { return freeze_rotation_; }
  void set_freeze_rotation(bool on);
  /// Continuous collision against other moving bodies too (static ones always are).
  bool continuous() const { return continuous_; }
  void set_continuous(bool on);

  /// Velocity in units per second (z always 0). A kinematic body reads the speed of its
  /// last move_position, else 0.
  Vec3 velocity() const;
  void set_velocity(Vec3 v);
  /// Turn rate about depth, degrees per second.
  float angular_velocity() const;
  void set_angular_velocity(float degrees_per_second);

  /// Force, impulse, velocity change or acceleration (see ForceMode); z ignored. Continuous
  /// forces on a body that is not in the world are dropped.
  void add_force(Vec3 f, ForceMode mode = ForceMode::Force);
  /// Torque about depth (only z is used). Impulse mode changes the turn rate at once by
  /// impulse / inertia, in radians per second; VelocityChange adds radians per second.
  void add_torque(Vec3 t, ForceMode mode = ForceMode::Force);
  void add_torque(float tz, ForceMode mode = ForceMode::Force) { add_torque(Vec3{0, 0, tz}, mode); }
  /// Kinematic bodies: glide to `p` during the next step, so contacts on the way are seen.
  /// Other bodies: teleport there.
  void move_position(Vec3 p);

  /// Body position (z = 0); the object's position when not in the world.
  Vec3 position() const;
  bool in_world() const { return run_.rec != nullptr; }

  void on_enable() override;
  void on_disable() override;
  void on_destroy() override;

 private:
  friend class Physics;
  float mass_ = 1;
  float drag_ = 0;
  float angular_drag_ = 0.05f;
  bool use_gravity_ = true;
  bool kinematic_ = false;
  bool freeze_rotation_ = false;
  bool continuous_ = false;

  // Run-time state: a copy takes the settings above and starts at rest, outside the world.
  struct Run {
    phys::BodyRec* rec = nullptr;
    Vec2 shadow_velocity;      // kept while not in the world
    float shadow_angular = 0;  // radians per second
    Vec2 pending_force;
    float pending_torque = 0;
    Vec2 move_target;
    bool has_move_target = false;
    Vec2 glide;          // kinematic speed of the current move_position
    bool moved = false;  // kinematic glide velocity to clear after the step
    bool gone = false;   // on_disable ran; not an owner until enabled again
  };
  FreshOnCopy<Run> run_;
};

}  // namespace eng
