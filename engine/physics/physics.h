// The physics world: a planar rigid-body world (x, y; depth 0) stepped at the fixed step.
//
// Rules the game relies on:
// - Units are world units and seconds; angles exposed to game code are degrees.
// - Forces: a continuous force acts on the next physics step (velocity += force / mass *
//   step); an impulse changes velocity at once (velocity += impulse / mass). Depth parts of
//   forces, velocities and positions of bodies are dropped: a body's z is always 0.
// - Drag is linear damping applied after forces each step: v *= 1 / (1 + drag * step).
// - Transforms written by game code are pushed to bodies before each step; after it, bodies
//   write their position (z = 0) and their turn about depth back to their objects.
// - Colliders follow their object's full transform: the 3D shape (box, sphere, extruded
//   polygon) is placed by position, rotation and scale, then projected onto the x-y plane.
//   So a tool aimed with a look rotation still has a sensible flat outline.
//
// Contacts (delivered after each step, never from inside it, so callbacks may create,
// switch off and remove objects freely):
// - Pairs are per collider pair. Each side's events go to the components of the collider's
//   object, and also of its rigid body's object when that is a different (parent) object.
//   `other` is always the other collider's object.
// - A pair involving a trigger is reported when at least one side has a rigid body, dynamic
//   or kinematic. Solid pairs are reported (collision enter only) under the same rule;
//   kinematic-kinematic and kinematic-static pairs are tested by this layer itself.
// - Order within one step: exits, then enters and solid collisions, then stays. Stay is
//   sent every step while overlapping, including the step of the enter.
// - Timing: a pair made by a body's own motion is reported on the step after the one that
//   brought the two together (Box2D finds new pairs at the end of a step); pairs made by
//   transforms written by code, and pairs this layer tests itself (kinematic against static
//   or kinematic), are reported on that same step.
// - Switching off or removing one side (or its collider or rigid body) ends its pairs at
//   once: the components of the other side get on_trigger_exit right away, from within
//   that switch-off; the side that went away gets nothing. Scene unload reports nothing.
// - A collider that only changes shape, scale or owner body keeps its pairs (no exit and
//   re-enter); changing is_trigger ends its pairs and starts them afresh.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/math.h"

class b2World;
class b2Body;
class b2Fixture;
class b2Contact;

namespace eng {

class Rigidbody;
class Collider;
class ParticleEmitter;

enum class ForceMode {
  Force,           ///< continuous: velocity += f / mass * step, on the next step
  Impulse,         ///< at once: velocity += f / mass
  VelocityChange,  ///< at once: velocity += f
  Acceleration,    ///< continuous, mass ignored: velocity += f * step
};

struct RaycastHit {
  Object* object = nullptr;  ///< the collider's object
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  ///< the body the collider belongs to, if any
  Vec3 point;
  Vec3 normal;
  float distance = 0;
};

namespace phys {
struct BodyRec;
class Listener;
}  // namespace phys

class Physics : public Subsystem {
 public:
  Physics();
  ~Physics() override;
  Physics(const Physics&) = delete;
  Physics& operator=(const Physics&) = delete;

  /// Earth's pull in world units per second squared, the world's gravity at start-up.
  static constexpr Vec3 kDefaultGravity{0, -9.81f, 0};
  Vec3 gravity() const { return gravity_; }
  /// Sets the world's gravity (z ignored).
  void set_gravity(Vec3 g);

  /// First collider hit by the ray, or none. A ray with almost no x-y part runs along depth:
  /// it hits the nearest collider whose outline contains the start point and whose depth
  /// span lies ahead of it. Colliders containing the start of an x-y ray are not hit.
  std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float max_distance = 1e6f,
                                    bool include_triggers = false) const;
  /// Every collider whose outline holds the world point, nearest the camera first (smallest
  /// world z of its object); at equal depth solid ones before triggers.
  std::vector<Collider*> colliders_at(Vec2 world_point, bool include_triggers = true) const;
  /// First of colliders_at, or null.
  Collider* collider_at(Vec2 world_point, bool include_triggers = true) const;
  /// Object of collider_at, or null.
  Object* overlap_point(Vec2 world_point, bool include_triggers = true) const;

  /// Number of bodies in the world (static holders included); for tests and tools.
  int body_count() const;
  /// Number of touching collider pairs this layer tracks (triggers and solids).
  int pair_count() const { return static_cast<int>(pairs_.size()); }

  // Subsystem hooks.
  void on_fixed_step(float step) override;
  void on_scene_unload() override;
  void on_scene_loaded() override;

  /// Moves every body that only its steps move (no code placed it since) to where it is
  /// drawn: `t` (0 to 1) of the way from its pose before the last step to its pose after it.
  /// Frames then show steady motion whatever the frame rate; end_drawn_poses() puts back the
  /// exact simulated poses, so nothing the game decides ever sees a drawn one. Nests.
  void begin_drawn_poses(float t);
  void end_drawn_poses();

  /// Seed for a new particle emitter's own generator (repeatable per scene).
  uint64_t next_emitter_seed();

  // -- used by the physics components ----------------------------------------------------
  void add_body(Rigidbody* rb);
  void remove_body(Rigidbody* rb);
  void add_collider(Collider* c);
  void remove_collider(Collider* c);
  /// Out of the world with no reports (destructors).
  void drop_collider(Collider* c);
  void drop_body(Rigidbody* rb);
  /// The collider's shape or trigger switch changed.
  void collider_changed(Collider* c, bool trigger_changed);
  void body_settings_changed(Rigidbody* rb);
  b2World* world() const { return world_.get(); }
  /// Segment test for particles: first collider crossed from a to b (x-y), skipping
  /// colliders of `skip`. Returns the collider or null, and the hit point.
  Collider* segment_hit(Vec2 a, Vec2 b, bool include_triggers, const Object* skip,
                        Vec2* point) const;
  /// Delivers on_particle_hit both ways (the emitter's object and the hit collider's).
  void deliver_particle_hit(Object* emitter, Collider* hit);

 private:
  friend class phys::Listener;
  struct PairRec {
    Collider* a = nullptr;  // lower id
    Collider* b = nullptr;
    int contacts = 0;     // Box2D contacts touching
    bool manual = false;  // found by this layer's own overlap pass this step
    bool trigger = false;
    bool candidate = false;  // may have ended; checked after the step
  };
  enum class EventKind : uint8_t { Enter, Stay, Exit, Collide };
  struct Event {
    EventKind kind;
    Collider* a;
    Collider* b;
    uint32_t serial_a, serial_b;
    ObjectRef recv_a[2], recv_b[2];  // receivers: collider object, body object
    ObjectRef obj_a, obj_b;          // collider objects (the `other` of each side)
    Vec3 point, normal;              // normal from a toward b
    Vec3 vel_a, vel_b;
  };
  struct Scope;

  void fresh_world_if_empty();
  phys::BodyRec* ensure_body(Rigidbody* rb);
  phys::BodyRec* make_static(Collider* c);
  void destroy_rec(phys::BodyRec* br);
  Rigidbody* owner_of(const Collider* c) const;
  bool should_be_in_world(const Collider* c) const;
  void attach(Collider* c, phys::BodyRec* br);
  void detach(Collider* c, bool keep_pairs);
  void build_fixture(Collider* c);
  void apply_mass(phys::BodyRec* br);
  void snapshot_chain(Collider* c);
  bool chain_changed(const Collider* c, bool* relinked) const;
  void rehome(Collider* c);
  // Before a step: each body to its object's pose, fixtures rebuilt where their shape
  // changed, the forces and moves asked for since the last step handed to the body. Its
  // steps are inline (physics.cpp): they run for every body at every step.
  void push_transforms(float step);
  inline bool follow_object(phys::BodyRec* br);  // true when its fixtures need rebuilding
  inline void refresh_fixtures(phys::BodyRec* br, bool rebuild);
  inline void hand_over_pending(phys::BodyRec* br, float step);
  void write_back();
  void manual_pass();
  void end_pairs_of(Collider* c, bool report);
  void flush_exits();
  struct Stay {
    Collider* a;
    Collider* b;
    uint32_t serial_a, serial_b;
  };
  Event make_event(EventKind k, Collider* a, Collider* b) const;
  void deliver(const Event& e);
  void deliver_stay(const Stay& s);
  void begin_pair(Collider* ca, Collider* cb, b2Contact* contact, bool manual);
  void end_contact(Collider* ca, Collider* cb);
  static uint64_t pair_key(const Collider* a, const Collider* b);

  std::unique_ptr<b2World> world_;
  std::unique_ptr<phys::Listener> listener_;
  std::vector<phys::BodyRec*> bodies_;  // owned; index kept in each record
  std::vector<PairRec> pairs_;
  std::unordered_map<uint64_t, uint32_t> pair_index_;
  std::vector<uint64_t> candidates_;
  std::vector<Event> step_events_;
  std::vector<Event> pending_exits_;
  std::vector<Event> delivering_;
  std::vector<Stay> stays_;
  std::vector<Collider*> relink_;
  struct SavedPose {
    ObjectRef obj;
    Vec3 local_pos;
    Quat local_rot;
  };
  std::vector<SavedPose> drawn_;  // simulated poses to put back
  int drawn_depth_ = 0;
  std::vector<b2Fixture*> scratch_fixtures_;
  Vec3 gravity_ = kDefaultGravity;
  uint32_t next_collider_id_ = 1;
  uint64_t emitter_seed_ = 0;
  int op_depth_ = 0;
  int worlds_made_ = 0;
  bool in_step_ = false;
  bool unloading_ = false;
  float last_step_ = 0.02f;
};

/// The one physics world of the process (joins the engine's frame on first use).
Physics& physics();

/// Bodies at their drawn poses for the scope's life, as far into the next step as the
/// engine's clock has run (drawing and the runner's dump; never game rules).
class DrawnPoses {
 public:
  DrawnPoses();
  ~DrawnPoses();
  DrawnPoses(const DrawnPoses&) = delete;
  DrawnPoses& operator=(const DrawnPoses&) = delete;
};

}  // namespace eng
