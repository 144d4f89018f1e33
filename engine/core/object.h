// Objects, components and weak references: the engine's object model.
//
// Sections: ObjectRef | Ref<T> | Input and contact records | Component | Behaviour<T> | Object
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/routine.h"

namespace eng {

class Object;
class Component;
class Engine;

namespace detail {
/// While a copy is being made, maps template object indices to the copy's objects, so that
/// references copied along with components point inside the copy.
struct CloneMap;
extern const CloneMap* g_clone_map;
uint32_t remap_index(uint32_t index, uint32_t gen, uint32_t* out_gen);
}  // namespace detail

// ---------------------------------------------------------------------------------------
// ObjectRef: weak, generation-checked handle. Reads as none once the object is removed.
struct ObjectRef {
  uint32_t index = 0xFFFFFFFFu;
  uint32_t gen = 0;

  ObjectRef() = default;
  ObjectRef(const Object* o);  // NOLINT: implicit from pointer on purpose
  ObjectRef(const ObjectRef& o) noexcept : index(o.index), gen(o.gen) {
    if (detail::g_clone_map) index = detail::remap_index(index, gen, &gen);
  }
  ObjectRef& operator=(const ObjectRef& o) noexcept {
    index = o.index;
    gen = o.gen;
    if (detail::g_clone_map) index = detail::remap_index(index, gen, &gen);
    return *this;
  }
  /// The object, or nullptr once it has been removed.
  Object* get() const;
  Object* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const ObjectRef& o) const { return index == o.index && gen == o.gen; }
  bool operator!=(const ObjectRef& o) const { return !(*this == o); }
  void reset() { *this = ObjectRef(); }
};

namespace detail {
struct CloneMap {
  std::unordered_map<uint32_t, ObjectRef> map;
};
}  // namespace detail

// ---------------------------------------------------------------------------------------
// Ref<T>: weak reference to a component, reads as none after its object is removed.
template <class T>
struct Ref {
  ObjectRef obj;
  uint32_t slot = 0xFFFFFFFFu;

  Ref() = default;
  Ref(T* c);  // NOLINT: implicit from pointer on purpose
  T* get() const;
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return obj == o.obj && slot == o.slot; }
  void reset() { *this = Ref(); }
};

// ---------------------------------------------------------------------------------------
/// A finger (or mouse) event in screen pixels, origin bottom-left, y up.
struct PointerEvent {
  int pointer_id = 0;
  Vec2 position;        ///< current screen point
  Vec2 press_position;  ///< where the finger went down
  Vec2 delta;           ///< movement since the previous event of this finger
};

/// A solid contact reported to both objects.
struct Collision {
  Object* other = nullptr;
  Vec3 point;              ///< world contact point
  Vec3 normal;             ///< points from the other object toward this one
  Vec3 relative_velocity;  ///< this body's velocity minus the other's
};

// ---------------------------------------------------------------------------------------
// Component: base of every behaviour. Callbacks are called by the engine; see engine.h for
// the order within a frame.
class Component {
 public:
  virtual ~Component() = default;

  /// The object this component is attached to (never null while the component exists).
  Object* object() const { return owner_; }
  /// Enabled switch of this component alone; on_enable/on_disable fire when it matters.
  bool enabled() const { return enabled_; }
  void set_enabled(bool on);
  /// True when enabled and its object is switched on in the hierarchy of a running scene.
  bool is_active_and_enabled() const { return live_; }
  /// Index of this component on its object (stable for the object's life).
  uint32_t slot_index() const { return slot_; }

  virtual void awake() {}
  virtual void on_enable() {}
  virtual void start() {}
  virtual void update(float /*dt*/) {}
  virtual void fixed_update(float /*step*/) {}
  virtual void late_update(float /*dt*/) {}
  virtual void on_disable() {}
  virtual void on_destroy() {}

  virtual void on_trigger_enter(Object* /*other*/) {}
  virtual void on_trigger_stay(Object* /*other*/) {}
  virtual void on_trigger_exit(Object* /*other*/) {}
  virtual void on_collision_enter(const Collision& /*c*/) {}
  /// A particle of an emitter hit a collider; `other` is the emitter's object when called on
  /// the hit object, and the hit object when called on the emitter's components.
  virtual void on_particle_hit(Object* /*other*/) {}

  virtual void on_pointer_down(const PointerEvent& /*e*/) {}
  virtual void on_begin_drag(const PointerEvent& /*e*/) {}
  virtual void on_drag(const PointerEvent& /*e*/) {}
  virtual void on_end_drag(const PointerEvent& /*e*/) {}
  virtual void on_pointer_up(const PointerEvent& /*e*/) {}
  virtual void on_pointer_click(const PointerEvent& /*e*/) {}
  /// Whether this component takes part in pointer hit-testing (interface widgets and world
  /// colliders ask this before delivering presses).
  virtual bool handles_pointer() const { return false; }

  virtual void on_application_pause(bool /*paused*/) {}
  virtual void on_application_quit() {}

  /// Starts a routine on this component; its first step runs at once. Ends when this
  /// component's object is switched off or removed. Returns an id for stop_routine.
  RoutineId start_routine(Routine r);
  void stop_routine(RoutineId id);
  void stop_all_routines();

  template <class T>
  T* get_component() const;

  /// Deep copy of this component (fields copied; run-time engine state reset).
  virtual std::unique_ptr<Component> clone() const = 0;

 protected:
  Component() = default;
  Component(const Component& o) : enabled_(o.enabled_) {}
  Component& operator=(const Component&) = delete;

 private:
  friend class Object;
  friend class Engine;
  friend struct RoutineScheduler;
  Object* owner_ = nullptr;
  uint32_t slot_ = 0;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool start_queued_ = false;
  bool live_ = false;
  bool destroyed_ = false;
  int routine_count_ = 0;
  int32_t list_index_ = -1;  // position in the engine's update list
};

/// Base for concrete components: supplies the copy used by templates.
template <class Derived>
class Behaviour : public Component {
 public:
  std::unique_ptr<Component> clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

// ---------------------------------------------------------------------------------------
// Object: a named, tagged node of a scene with a transform and components.
class Object {
 public:
  std::string name;
  std::string tag = "Untagged";

  ObjectRef ref() const { return ref_; }

  // -- on/off -------------------------------------------------------------------------
  bool active_self() const { return active_self_; }
  /// Switched on, with every parent switched on too.
  bool active_in_hierarchy() const { return active_in_hierarchy_; }
  /// Switches the object on or off; switching off stops routines of its components.
  void set_active(bool on);
  bool is_template() const { return is_template_; }
  bool is_persistent() const;

  // -- hierarchy ----------------------------------------------------------------------
  Object* parent() const { return parent_.get(); }
  int child_count() const { return static_cast<int>(children_.size()); }
  /// Child by index, or nullptr when out of range.
  Object* child(int i) const;
  const std::vector<ObjectRef>& children() const { return children_; }
  /// Re-parents; with keep_world the world position, rotation and scale stay the same.
  void set_parent(Object* p, bool keep_world = true);
  /// Finds a descendant by a path of names separated by '/' (direct children first).
  Object* find_child(std::string_view path) const;
  int sibling_index() const;

  // -- transform (position in world units, angles in degrees) -------------------------
  Vec3 local_position() const { return local_position_; }
  void set_local_position(Vec3 p) { local_position_ = p; }
  Quat local_rotation() const { return local_rotation_; }
  void set_local_rotation(Quat q) { local_rotation_ = q; }
  Vec3 local_scale() const { return local_scale_; }
  void set_local_scale(Vec3 s) { local_scale_ = s; }
  Vec3 local_euler_angles() const { return local_rotation_.euler(); }
  void set_local_euler_angles(Vec3 e) { local_rotation_ = Quat::from_euler(e); }

  Vec3 position() const;
  void set_position(Vec3 p);
  Quat rotation() const;
  void set_rotation(Quat q);
  Vec3 euler_angles() const { return rotation().euler(); }
  void set_euler_angles(Vec3 e) { set_rotation(Quat::from_euler(e)); }
  /// World scale, ignoring skew.
  Vec3 lossy_scale() const;
  /// Moves by `d` in world space.
  void translate(Vec3 d) { set_position(position() + d); }
  void rotate(Vec3 euler_deg) { local_rotation_ = local_rotation_ * Quat::from_euler(euler_deg); }
  Vec3 transform_point(Vec3 local) const;
  Vec3 inverse_transform_point(Vec3 world) const;
  Vec3 transform_direction(Vec3 d) const { return rotation() * d; }
  Vec3 right() const { return rotation() * Vec3{1, 0, 0}; }
  Vec3 up() const { return rotation() * Vec3{0, 1, 0}; }
  Vec3 forward() const { return rotation() * Vec3{0, 0, 1}; }

  // -- components ---------------------------------------------------------------------
  /// Adds a component. On a running object it is awoken (and enabled) at once.
  template <class T, class... Args>
  T* add(Args&&... args);
  template <class T>
  T* get() const;
  template <class T>
  std::vector<T*> get_all() const;
  /// First component of type T on this object or its descendants (switched-on ones unless
  /// include_inactive).
  template <class T>
  T* get_in_children(bool include_inactive = false) const;
  template <class T>
  std::vector<T*> get_all_in_children(bool include_inactive = false) const;
  /// This object or the nearest parent carrying a T.
  template <class T>
  T* get_in_parent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  ~Object();

 private:
  friend class Engine;
  friend class Component;
  friend struct ObjectRef;
  Object() = default;
  void attach(std::unique_ptr<Component> c);

  ObjectRef ref_;
  ObjectRef parent_;
  std::vector<ObjectRef> children_;
  std::vector<std::unique_ptr<Component>> components_;
  Vec3 local_position_;
  Quat local_rotation_;
  Vec3 local_scale_{1, 1, 1};
  int scene_ = 0;  // scene serial; -1 kept across loads
  bool active_self_ = true;
  bool active_in_hierarchy_ = false;
  bool is_template_ = false;
  bool destroy_queued_ = false;
  bool destroyed_ = false;
};

// ---------------------------------------------------------------------------------------
// Pool of objects behind ObjectRef.
namespace detail {
struct ObjectSlot {
  std::unique_ptr<Object> obj;
  uint32_t gen = 1;
};
extern std::vector<ObjectSlot> g_objects;
}  // namespace detail

inline Object* ObjectRef::get() const {
  if (index >= detail::g_objects.size()) return nullptr;
  const auto& s = detail::g_objects[index];
  return s.gen == gen ? s.obj.get() : nullptr;
}

inline ObjectRef::ObjectRef(const Object* o) {
  if (o) *this = o->ref();
}

template <class T>
Ref<T>::Ref(T* c) {
  if (c) {
    obj = c->object()->ref();
    slot = static_cast<const Component*>(c)->slot_index();
  }
}

template <class T>
T* Ref<T>::get() const {
  Object* o = obj.get();
  if (!o || slot >= o->components().size()) return nullptr;
  return static_cast<T*>(o->components()[slot].get());
}

template <class T>
T* Component::get_component() const {
  return owner_ ? owner_->get<T>() : nullptr;
}

template <class T>
T* Object::get() const {
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Object::get_all() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* Object::get_in_children(bool include_inactive) const {
  if (!include_inactive && !active_in_hierarchy_ && !is_template_) return nullptr;
  if (T* t = get<T>()) return t;
  for (const auto& r : children_)
    if (Object* ch = r.get())
      if (T* t = ch->get_in_children<T>(include_inactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Object::get_all_in_children(bool include_inactive) const {
  std::vector<T*> out;
  if (!include_inactive && !active_in_hierarchy_ && !is_template_) return out;
  for (T* t : get_all<T>()) out.push_back(t);
  for (const auto& r : children_)
    if (Object* ch = r.get())
      for (T* t : ch->get_all_in_children<T>(include_inactive)) out.push_back(t);
  return out;
}

template <class T>
T* Object::get_in_parent() const {
  for (const Object* o = this; o; o = o->parent())
    if (T* t = o->get<T>()) return t;
  return nullptr;
}

template <class T, class... Args>
T* Object::add(Args&&... args) {
  auto c = std::make_unique<T>(std::forward<Args>(args)...);
  T* raw = c.get();
  attach(std::move(c));
  return raw;
}

}  // namespace eng
