// Engine: lifecycle of objects and components, routines, scene changes and the frame order.
//
// Sections: routines | object creation | copies | activation | removal | finding | scenes |
//           frame
#include "engine/core/engine.h"

#include <algorithm>
#include <cstdio>

namespace eng {

namespace detail {}  // namespace detail

// ======================================================================================
// Routines
struct RoutineScheduler {
  // A slot outlives its coroutine: when the routine ends, h is cleared and dead is set, but the
  // entry keeps its place until compact. Indices held by a step further up the stack therefore
  // stay valid.
  struct Slot {
    Routine::Handle h;
    Component* owner = nullptr;
    RoutineId id = 0;
    bool running = false;
    bool dead = false;
  };
  std::vector<Slot> slots;
  RoutineId next_id = 1;
  // Owner of the routine being stepped. step saves and restores it, because a routine can start
  // another one in the middle of its own step.
  Component* current_owner = nullptr;
  // Number of step calls on the stack; entries are erased only while it is 0.
  int depth = 0;

  // Gives the index of a routine that is still alive, or -1. Dead slots count as gone even before
  // compact removes them, which is what releases a parent waiting on a child.
  int find(RoutineId id) const {
    for (size_t i = 0; i < slots.size(); ++i)
      if (slots[i].id == id && !slots[i].dead) return static_cast<int>(i);
    return -1;
  }

  void finish(size_t i) {
    Slot& s = slots[i];
    if (s.h) s.h.destroy();
    s.h = {};
    // A slot already marked dead has had its count taken off, so the test keeps the owner's count
    // from dropping twice.
    if (!s.dead && s.owner) s.owner->routine_count_--;
    s.dead = true;
  }

  // Runs a routine up to its next suspension or its end. The handle is copied and the slot is
  // reached by index afterwards, since the resumed body may start routines and make the vector
  // reallocate.
  void step(size_t i) {
    Routine::Handle h = slots[i].h;
    Component* prev = current_owner;
    current_owner = slots[i].owner;
    slots[i].running = true;
    ++depth;
    h.resume();
    --depth;
    current_owner = prev;
    slots[i].running = false;  // slots may have grown; index stays valid (no erase while nested)
    if (h.done() || slots[i].dead) {
      bool was_dead = slots[i].dead;
      slots[i].dead = false;
      if (was_dead) {
        // Killed while it ran: the count was taken off already.
        h.destroy();
        slots[i].h = {};
        slots[i].dead = true;
      } else {
        finish(i);
      }
    }
  }

  RoutineId start(Component* owner, Routine r) {
    // A component that is merely disabled can still start a routine: the inner test gives up only
    // for a missing owner or object, or an object that is inactive in the hierarchy.
    if (!r.valid() || !owner || !owner->is_active_and_enabled()) {
      // Starting a routine on a switched-off object does nothing (the routine never runs).
      if (!owner || !owner->object() || !owner->object()->active_in_hierarchy()) return 0;
    }
    if (!r.valid()) return 0;
    Slot s;
    // From here the scheduler owns the coroutine frame and has to destroy it.
    s.h = r.release();
    s.owner = owner;
    // Ids count up from 1, which leaves 0 to mean that no routine was started.
    s.id = next_id++;
    owner->routine_count_++;
    slots.push_back(s);
    RoutineId id = s.id;
    // The first stretch runs before start returns, so a routine that never suspends is already
    // finished when the caller gets its id.
    step(slots.size() - 1);
    return id;
  }

  void kill(size_t i) {
    Slot& s = slots[i];
    if (s.dead) return;
    if (s.running) {
      // Destroying a running frame is undefined; it is destroyed when it next suspends.
      s.owner->routine_count_--;
      s.dead = true;
      return;
    }
    finish(i);
  }

  void stop(RoutineId id) {
    int i = find(id);
    if (i >= 0) kill(static_cast<size_t>(i));
  }

  void stop_owner(Component* c) {
    // The count spares components without routines a scan over all slots.
    if (c->routine_count_ <= 0) return;
    for (size_t i = 0; i < slots.size(); ++i)
      if (!slots[i].dead && slots[i].owner == c) kill(i);
  }

  bool due(const Slot& s, const Time& t) const {
    const RoutineWait& w = s.h.promise().wait;
    // Checked before the kind of wait, so no wait ends ahead of its earliest frame, not even one
    // whose predicate already holds.
    if (t.frame_count < w.min_frame) return false;
    switch (w.kind) {
      case RoutineWait::None:
      case RoutineWait::Frame:
        return true;
      case RoutineWait::GameSeconds:
        // The slack ends the wait in the frame whose summed time lands a rounding error short of
        // the target.
        return t.time >= w.until - 1e-9;
      case RoutineWait::RealSeconds:
        return t.unscaled_time >= w.until - 1e-9;
      case RoutineWait::Until:
        return w.pred && w.pred();
      case RoutineWait::Child:
        // A finished, killed or never started child is not found, so the parent goes on. Id 0
        // matches no slot and ends the wait as well.
        return find(w.child) < 0;
    }
    return true;
  }

  void resume_due(const Time& t) {
    // The count is fixed on entry: a routine started during this pass has already run its first
    // stretch inside start and waits for the next pass.
    size_t n = slots.size();
    for (size_t i = 0; i < n; ++i) {
      if (slots[i].dead || slots[i].running) continue;
      // Reads the owner without a null check, relying on destroy_tree and process_removals to stop
      // a component's routines before the component is freed.
      if (!slots[i].owner->object()->active_in_hierarchy()) {
        kill(i);
        continue;
      }
      if (due(slots[i], t)) step(i);
    }
    // When this pass itself runs inside a routine, the outer step still uses its index, so the
    // erasing is left to a later pass.
    if (depth == 0) compact();
  }

  void compact() {
    slots.erase(std::remove_if(slots.begin(), slots.end(),
                               [](const Slot& s) { return s.dead && !s.running; }),
                slots.end());
  }

  // Leaves owner counts alone, because reset calls this after the objects are destroyed and an
  // owner may no longer exist. A running frame cannot be destroyed here, so its slot stays.
  void clear() {
    for (size_t i = 0; i < slots.size(); ++i)
      if (!slots[i].dead && !slots[i].running && slots[i].h) {
        slots[i].h.destroy();
        slots[i].h = {};
        slots[i].dead = true;
      }
    if (depth == 0) slots.clear();
  }
};

namespace detail {
// RoutineScheduler is defined in this source file, so code elsewhere reaches the clock and the
// routines through these functions.
double routine_game_time() { return engine().time.time; }
double routine_real_time() { return engine().time.unscaled_time; }
uint64_t routine_frame() { return engine().time.frame_count; }
Component* current_routine_owner() { return engine().routines().current_owner; }
RoutineId start_child_routine(Component* owner, Routine r) {
  return owner ? engine().routines().start(owner, std::move(r)) : 0;
}
bool routine_alive(RoutineId id) { return id != 0 && engine().routines().find(id) >= 0; }
}  // namespace detail

RoutineId Component::start_routine(Routine r) {
  return engine().routines().start(this, std::move(r));
}
void Component::stop_routine(RoutineId id) { engine().routines().stop(id); }
void Component::stop_all_routines() { engine().routines().stop_owner(this); }

// ======================================================================================
Engine::Engine() : routines_(new RoutineScheduler) {}
Engine::~Engine() {
  // Has to come before the delete, since destroying objects still stops their routines through the
  // scheduler.
  reset();
  delete routines_;
}

Engine& engine() {
  static Engine e;
  return e;
}

void Engine::add_subsystem(Subsystem* s, SubsystemSlot slot) {
  if (!s || slot == SubsystemSlot::Count) return;
  // Clearing the old place first means a subsystem added again under another slot is not called
  // twice per pass. Slot order is also the order of the calls in the loops over subsystems_.
  remove_subsystem(s);
  subsystems_[static_cast<size_t>(slot)] = s;
}
void Engine::remove_subsystem(Subsystem* s) {
  for (Subsystem*& x : subsystems_)
    if (x == s) x = nullptr;
}

// ======================================================================================
// Object creation
static std::vector<uint32_t> g_free_slots;

// Makes a bare object without waking it, reusing a freed slot where there is one. The reference
// carries the slot's generation, which free_tree raises: an object freed at generation 3 is
// followed in that slot by one at generation 4, so the two references differ.
Object* Engine::new_object(std::string name, Object* parent, bool is_template) {
  uint32_t idx;
  if (!g_free_slots.empty()) {
    idx = g_free_slots.back();
    g_free_slots.pop_back();
  } else {
    idx = static_cast<uint32_t>(detail::g_objects.size());
    detail::g_objects.emplace_back();
  }
  auto& slot = detail::g_objects[idx];
  slot.obj.reset(new Object());
  Object* o = slot.obj.get();
  o->ref_.index = idx;
  o->ref_.gen = slot.gen;
  o->name = std::move(name);
  o->is_template_ = is_template || (parent && parent->is_template_);
  // A child takes its parent's scene, so one added to a kept object (scene -1) is kept too.
  o->scene_ = parent ? parent->scene_ : scenes.serial_;
  if (parent) {
    o->parent_ = parent->ref();
    parent->children_.push_back(o->ref_);
  }
  return o;
}

// Templates are returned asleep. Inside a BuildScope the object is queued for end_build; otherwise
// it wakes at once, unless its parent is inactive, in which case it wakes with the parent.
Object* Engine::create_object(std::string name, Object* parent) {
  Object* o = new_object(std::move(name), parent, false);
  if (o->is_template_) return o;
  if (build_depth_ > 0)
    pending_awake_.push_back(o->ref());
  else if (!parent || parent->active_in_hierarchy_)
    activate_hierarchy(o);
  return o;
}

Object* Engine::create_template(std::string name, Object* parent) {
  return new_object(std::move(name), parent, true);
}

Engine::BuildScope::BuildScope() { engine().build_depth_++; }
// Scopes nest, and just the outermost one wakes the queued objects.
Engine::BuildScope::~BuildScope() {
  if (--engine().build_depth_ == 0) engine().end_build();
}

void Engine::end_build() {
  std::vector<ObjectRef> pending;
  // Swapped out first, because an awake may open its own BuildScope and add to pending_awake_
  // during the walk.
  pending.swap(pending_awake_);
  for (const ObjectRef& r : pending) {
    Object* o = r.get();
    // An object may have been destroyed or switched off since it was queued, or already woken as
    // the child of an earlier entry.
    if (!o || o->destroyed_ || o->active_in_hierarchy_ || !o->active_self_) continue;
    Object* p = o->parent();
    if (p && !p->active_in_hierarchy_) continue;
    activate_hierarchy(o);
  }
}

// ======================================================================================
// Copies
Object* Engine::clone_tree(const Object* src, Object* parent, bool top) {
  // Copies objects and their poses but no components; instantiate adds those once the whole tree
  // exists.
  Object* dst = new_object(top ? src->name + "(Clone)" : src->name, parent, false);
  // Template state follows the new parent, not the source, which is how copying a template gives a
  // live object.
  dst->is_template_ = parent ? parent->is_template_ : false;
  dst->tag = src->tag;
  dst->local_position_ = src->local_position_;
  dst->local_rotation_ = src->local_rotation_;
  dst->local_scale_ = src->local_scale_;
  dst->active_self_ = src->active_self_;
  for (const ObjectRef& r : src->children_)
    if (const Object* c = r.get()) clone_tree(c, dst, false);
  return dst;
}

// Walks source and copy in step to pair each object with its counterpart. Dead child references
// were not copied, so j stays put for them: with source children A, dead, C, the copy has two
// children and C pairs with index 1.
static void map_trees(const Object* src, Object* dst, detail::CloneMap& m,
                      std::vector<std::pair<const Object*, Object*>>& pairs) {
  m.map[src->ref().index] = dst->ref();
  pairs.emplace_back(src, dst);
  size_t n = std::min(src->children().size(), dst->children().size());
  for (size_t i = 0, j = 0; i < src->children().size() && j < n; ++i) {
    const Object* sc = src->children()[i].get();
    if (!sc) continue;
    map_trees(sc, dst->children()[j].get(), m, pairs);
    ++j;
  }
}

// Builds all objects first, then fills in components, so every object in the map has its copy
// before the first clone call. g_clone_map points at that map during the cloning and is then put
// back, which allows for nested calls.
Object* Engine::instantiate(const Object* original, Object* parent) {
  if (!original || original->destroyed_) return nullptr;
  Object* top = clone_tree(original, parent, true);
  detail::CloneMap m;
  std::vector<std::pair<const Object*, Object*>> pairs;
  map_trees(original, top, m, pairs);
  const detail::CloneMap* prev = detail::g_clone_map;
  detail::g_clone_map = &m;
  for (auto& [s, d] : pairs) {
    for (const auto& c : s->components_) {
      std::unique_ptr<Component> copy = c ? c->clone() : nullptr;
      if (copy) {
        copy->owner_ = d;
        // slot_ is the component's index in components_, which process_removals uses to free it.
        // Null entries are copied as null, so the indices match the source.
        copy->slot_ = static_cast<uint32_t>(d->components_.size());
      }
      d->components_.push_back(std::move(copy));
    }
  }
  detail::g_clone_map = prev;
  if (top->is_template_) return top;
  if (build_depth_ > 0)
    pending_awake_.push_back(top->ref());
  else if (top->active_self_ && (!parent || parent->active_in_hierarchy_))
    activate_hierarchy(top);
  return top;
}

Object* Engine::instantiate(const Object* original, Vec3 position, Quat rotation, Object* parent) {
  if (!original || original->destroyed_) return nullptr;
  // Place before activation so awake sees the final pose.
  BuildScope scope;
  // With the scope open this call just queues the copy. It wakes when the scope closes, after both
  // setters, or later if an outer scope is still open.
  Object* o = instantiate(original, parent);
  o->set_position(position);
  o->set_rotation(rotation);
  return o;
}

// ======================================================================================
// Activation
void Engine::register_live(Component* c) {
  // The component remembers its place so that unregister needs no search.
  c->list_index_ = static_cast<int32_t>(list_.size());
  list_.push_back(c);
}

void Engine::unregister(Component* c) {
  // The entry is nulled, not erased, because the update loops may be walking list_ by index;
  // compact_lists closes the gap later. Comparing the pointer guards against an index that no
  // longer belongs to c.
  if (c->list_index_ >= 0 && static_cast<size_t>(c->list_index_) < list_.size() &&
      list_[static_cast<size_t>(c->list_index_)] == c) {
    list_[static_cast<size_t>(c->list_index_)] = nullptr;
    list_dirty_ = true;
  }
  c->list_index_ = -1;
}

void Engine::on_component_attached(Component* c) {
  Object* o = c->owner_;
  // Nothing is called on an inactive object; activate_hierarchy wakes the component when the
  // object is switched on.
  if (o->is_template_ || !o->active_in_hierarchy_) return;
  if (!c->awoken_) {
    // Set before the call, so that a nested activation from inside awake does not wake it a second
    // time.
    c->awoken_ = true;
    register_live(c);
    c->awake();
  }
  // Everything is tested again because awake may have switched off the object or the component, or
  // destroyed it.
  if (o->active_in_hierarchy_ && c->enabled_ && !c->live_ && !c->destroyed_) {
    c->live_ = true;
    c->on_enable();
    if (!c->started_ && !c->start_queued_) {
      c->start_queued_ = true;
      start_queue_.push_back(Ref<Component>(c));
    }
  }
}

// Keeps live_ in step with enabled_ on an active object, so on_enable and on_disable alternate. A
// component that has not been woken is skipped here, as activation reads enabled_ itself.
void Engine::on_enable_changed(Component* c) {
  Object* o = c->owner_;
  if (!o || o->is_template_ || !o->active_in_hierarchy_ || !c->awoken_ || c->destroyed_) return;
  if (c->enabled_ && !c->live_) {
    c->live_ = true;
    c->on_enable();
    // start_queued_ prevents a second queue entry when a component is switched off and on before
    // its start has run.
    if (!c->started_ && !c->start_queued_) {
      c->start_queued_ = true;
      start_queue_.push_back(Ref<Component>(c));
    }
  } else if (!c->enabled_ && c->live_) {
    c->live_ = false;
    c->on_disable();
  }
}

void Engine::activate_hierarchy(Object* o) {
  if (o->destroyed_ || o->is_template_) return;
  // Set before the callbacks, so a component added during awake is woken right away by
  // on_component_attached. The loop goes by index because such additions can reallocate the
  // vector.
  o->active_in_hierarchy_ = true;
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (!c || c->destroyed_) continue;
    if (!c->awoken_) {
      c->awoken_ = true;
      register_live(c);
      c->awake();
    }
    if (!o->active_in_hierarchy_) return;  // awake switched it off again
    if (c->enabled_ && !c->live_) {
      c->live_ = true;
      c->on_enable();
      if (!c->started_ && !c->start_queued_) {
        c->start_queued_ = true;
        start_queue_.push_back(Ref<Component>(c));
      }
    }
    if (!o->active_in_hierarchy_) return;
  }
  // A copy, because waking a child may change the list of children.
  std::vector<ObjectRef> kids = o->children_;
  for (const ObjectRef& r : kids) {
    Object* ch = r.get();
    if (ch && ch->active_self_ && !ch->active_in_hierarchy_ && o->active_in_hierarchy_)
      activate_hierarchy(ch);
  }
}

void Engine::deactivate_hierarchy(Object* o) {
  if (!o->active_in_hierarchy_) return;
  o->active_in_hierarchy_ = false;
  for (size_t i = 0; i < o->components_.size(); ++i) {
    Component* c = o->components_[i].get();
    if (!c) continue;
    // Done whether or not the component is live, since a disabled component can own routines too.
    routines_->stop_owner(c);
    if (c->live_) {
      c->live_ = false;
      c->on_disable();
    }
  }
  std::vector<ObjectRef> kids = o->children_;
  for (const ObjectRef& r : kids)
    if (Object* ch = r.get()) deactivate_hierarchy(ch);
}

// The queue is swapped out first, so components that appear during a start wait for the next pass.
void Engine::run_start_pass() {
  if (start_queue_.empty()) return;
  std::vector<Ref<Component>> q;
  q.swap(start_queue_);
  for (const auto& r : q) {
    Component* c = r.get();
    if (!c || c->started_ || c->destroyed_) continue;
    if (c->live_) {
      c->started_ = true;
      c->start_queued_ = false;
      c->start();
    } else {
      // start_queued_ stays true, so switching the component on again does not queue it twice.
      start_queue_.push_back(r);  // runs once it is switched on again
    }
  }
}

// ======================================================================================
// Removal
void Engine::destroy(Object* o, float delay) {
  // Nothing is removed here: the request waits in removals_ until process_removals finds it due.
  // Delays count in game time, so they stand still while the time scale is 0.
  if (!o || o->destroyed_) return;
  if (delay <= 0) {
    if (o->destroy_queued_) return;
    // Set for immediate requests only, so an object with a long delay pending can still be
    // destroyed sooner.
    o->destroy_queued_ = true;
  }
  removals_.push_back({o->ref(), time.time + std::max(0.0f, delay)});
}

void Engine::destroy(Component* c) {
  if (!c || c->destroyed_) return;
  component_removals_.push_back(Ref<Component>(c));
}

// Marks the tree destroyed and calls on_destroy, parent before children, but frees no memory.
// Objects of the tree can thus still be reached from those callbacks until free_tree runs.
void Engine::destroy_tree(Object* o) {
  o->destroyed_ = true;
  for (auto& up : o->components_) {
    Component* c = up.get();
    if (!c) continue;
    routines_->stop_owner(c);
    // A component that was never woken gets no on_destroy; it is just marked.
    if (c->awoken_ && !c->destroyed_) {
      c->destroyed_ = true;
      c->on_destroy();
    }
    c->destroyed_ = true;
    unregister(c);
  }
  std::vector<ObjectRef> kids = o->children_;
  for (const ObjectRef& r : kids)
    if (Object* ch = r.get())
      if (!ch->destroyed_) destroy_tree(ch);
}

static void free_tree(Object* o) {
  std::vector<ObjectRef> kids = o->children();
  for (const ObjectRef& r : kids)
    if (Object* ch = r.get()) free_tree(ch);
  uint32_t idx = o->ref().index;
  auto& slot = detail::g_objects[idx];
  // Taken out of the slot before its destructor runs, so the slot is already empty and under a new
  // generation by then.
  std::unique_ptr<Object> dead = std::move(slot.obj);
  slot.gen++;
  // Generation 0 is skipped when the counter wraps.
  if (slot.gen == 0) slot.gen = 1;
  g_free_slots.push_back(idx);
  dead.reset();
}

// The order is on_disable for the active part of the tree, on_destroy for all of it, removal from
// the parent's list, then freeing. The parent's list is cleaned while o can still supply its
// reference.
void Engine::destroy_now(Object* o) {
  if (!o || o->destroyed_) return;
  if (o->active_in_hierarchy_) deactivate_hierarchy(o);
  if (o->destroyed_) return;
  destroy_tree(o);
  if (Object* p = o->parent()) {
    auto& ch = p->children_;
    ch.erase(std::remove(ch.begin(), ch.end(), o->ref()), ch.end());
  }
  free_tree(o);
}

void Engine::process_removals(bool all) {
  // Callbacks can ask for more removals, so it repeats until a round removes nothing. The limit of
  // 16 keeps callbacks that go on queueing from holding up the frame; what is left waits for the
  // next call.
  for (int round = 0; round < 16; ++round) {
    bool did = false;
    if (!component_removals_.empty()) {
      std::vector<Ref<Component>> cr;
      cr.swap(component_removals_);
      for (const auto& r : cr) {
        Component* c = r.get();
        if (!c || c->destroyed_) continue;
        Object* o = c->owner_;
        routines_->stop_owner(c);
        if (c->live_) {
          c->live_ = false;
          c->on_disable();
        }
        if (c->awoken_) c->on_destroy();
        c->destroyed_ = true;
        unregister(c);
        // Freed in place, leaving a null entry, so the slot_ of the components after it stays
        // right.
        o->components_[c->slot_].reset();
        did = true;
      }
    }
    // Due entries are collected first because destroy_now can add to removals_. The last entry
    // fills the freed place, so i does not advance after a removal.
    std::vector<Removal> due;
    for (size_t i = 0; i < removals_.size();) {
      if (all || removals_[i].at <= time.time + 1e-9) {
        due.push_back(removals_[i]);
        removals_[i] = removals_.back();
        removals_.pop_back();
      } else {
        ++i;
      }
    }
    for (const Removal& r : due)
      if (Object* o = r.obj.get()) {
        destroy_now(o);
        did = true;
      }
    if (!did) break;
  }
}

// Climbs to the root and marks the whole tree with scene -1, which unload_scene passes over.
void Engine::dont_destroy_on_load(Object* o) {
  if (!o) return;
  while (o->parent()) o = o->parent();
  std::vector<Object*> stack{o};
  while (!stack.empty()) {
    Object* x = stack.back();
    stack.pop_back();
    x->scene_ = -1;
    for (const ObjectRef& r : x->children_)
      if (Object* c = r.get()) stack.push_back(c);
  }
}

void Engine::compact_lists() {
  if (!list_dirty_) return;
  // Closes the gaps in place, keeping the order and correcting each list_index_: in A, null, C the
  // last moves from 2 to 1. No loop may be walking list_ meanwhile.
  size_t w = 0;
  for (size_t i = 0; i < list_.size(); ++i) {
    Component* c = list_[i];
    if (!c) continue;
    c->list_index_ = static_cast<int32_t>(w);
    list_[w++] = c;
  }
  list_.resize(w);
  list_dirty_ = false;
}

// ======================================================================================
// Finding
void Engine::for_each_object(const std::function<void(Object*)>& fn) const {
  // Goes by index and reads the size again each time, because fn may create objects and make the
  // table grow.
  for (size_t i = 0; i < detail::g_objects.size(); ++i) {
    Object* o = detail::g_objects[i].obj.get();
    if (o && !o->is_template_ && !o->destroyed_) fn(o);
  }
}

// Returns the first active match in slot order, which is not creation order once freed slots are
// reused.
Object* Engine::find(std::string_view name) const {
  for (const auto& s : detail::g_objects) {
    Object* o = s.obj.get();
    if (o && !o->is_template_ && !o->destroyed_ && o->active_in_hierarchy_ && o->name == name)
      return o;
  }
  return nullptr;
}

Object* Engine::find_with_tag(std::string_view tag) const {
  for (const auto& s : detail::g_objects) {
    Object* o = s.obj.get();
    if (o && !o->is_template_ && !o->destroyed_ && o->active_in_hierarchy_ && o->tag == tag)
      return o;
  }
  return nullptr;
}

std::vector<Object*> Engine::find_all_with_tag(std::string_view tag) const {
  std::vector<Object*> out;
  for (const auto& s : detail::g_objects) {
    Object* o = s.obj.get();
    if (o && !o->is_template_ && !o->destroyed_ && o->active_in_hierarchy_ && o->tag == tag)
      out.push_back(o);
  }
  return out;
}

// ======================================================================================
// Scenes
void Engine::unload_scene() {
  // Subsystems hear of the unload while the scene's objects still exist.
  for (Subsystem* s : subsystems_)
    if (s) s->on_scene_unload();
  std::vector<Object*> roots;
  for (const auto& s : detail::g_objects) {
    Object* o = s.obj.get();
    // Templates are not exempt: a root template belonging to the scene goes as well.
    if (o && !o->destroyed_ && o->scene_ != -1 && !o->parent()) roots.push_back(o);
  }
  // Held as references, since destroying one root may take another with it, whose reference then
  // gives null.
  std::vector<ObjectRef> refs(roots.begin(), roots.end());
  for (const ObjectRef& r : refs)
    if (Object* o = r.get()) destroy_now(o);
  // Children of kept objects that belong to the old scene go too.
  for (const auto& s : detail::g_objects) {
    Object* o = s.obj.get();
    if (o && !o->destroyed_ && o->scene_ != -1 && o->parent() && o->parent()->scene_ == -1)
      destroy_now(o);
  }
  // Delayed removals of kept objects stay queued; those whose object is gone are dropped.
  removals_.erase(
      std::remove_if(removals_.begin(), removals_.end(), [](const Removal& r) { return !r.obj; }),
      removals_.end());
  compact_lists();
}

void Engine::build_scene(int index) {
  // Raised before building so that new objects carry the new number, even when the same scene is
  // loaded again.
  scenes.serial_++;
  scenes.active_ = index;
  {
    // Holds back awake until the whole scene is built, so objects can find each other. With no
    // outer scope open, they are awake before on_scene_loaded.
    BuildScope scope;
    if (scenes.scenes_[static_cast<size_t>(index)].build)
      scenes.scenes_[static_cast<size_t>(index)].build();
  }
  for (Subsystem* s : subsystems_)
    if (s) s->on_scene_loaded();
}

void Engine::load_scene_now(int index) {
  if (index < 0 || index >= scenes.scene_count()) return;
  scenes.pending_ = -1;
  unload_scene();
  build_scene(index);
}

void Engine::change_scene_if_asked() {
  SceneManager& sm = scenes;
  int target = -1;
  if (sm.async_) {
    sm.async_frames_++;
    // Climbs to the ready point over a few frames and holds there at least one frame.
    if (sm.async_->progress < 0.9f) {
      // From 0 the progress goes 0.3, 0.6, 0.9, so the switch comes in the fourth frame at the
      // earliest.
      sm.async_->progress = std::min(0.9f, sm.async_->progress + 0.3f);
    } else if (sm.async_->allow_scene_activation) {
      target = sm.async_index_;
    }
  }
  // A direct request wins over the asynchronous one.
  if (sm.pending_ >= 0) target = sm.pending_;
  if (target < 0) return;
  std::shared_ptr<AsyncLoad> op = (sm.pending_ < 0) ? sm.async_ : nullptr;
  // The asynchronous load is marked done only if its own scene is the one loaded; a direct request
  // for another scene drops it unfinished.
  if (sm.pending_ >= 0 && sm.async_ && sm.async_index_ == target) op = sm.async_;
  // Requests are cleared before the change, so one made while the new scene is built survives
  // until the next frame.
  sm.pending_ = -1;
  sm.async_.reset();
  sm.async_index_ = -1;
  unload_scene();
  build_scene(target);
  if (op) {
    op->progress = 1.0f;
    op->is_done = true;
  }
}

// ======================================================================================
// Frame

void Engine::advance_clock(double real_dt) {
  float raw = static_cast<float>(std::max(0.0, real_dt));
  // The cap keeps a long stall from making the game leap ahead. unscaled_time sums the capped
  // value too, so it can fall behind real time.
  time.unscaled_delta_time = std::min(raw, time.max_delta_time);
  time.delta_time = time.unscaled_delta_time * time.time_scale;
  time.time += time.delta_time;
  time.unscaled_time += time.unscaled_delta_time;
  time.frame_count++;
}

// Turns the variable frame time into whole fixed steps and carries the rest over: with a step of
// 0.02, a frame of 0.05 runs two steps and leaves 0.01.
void Engine::run_fixed_steps() {
  time.fixed_accumulator += time.delta_time;
  const double step = time.fixed_delta_time;
  int steps = 0;
  while (time.fixed_accumulator >= step - 1e-9 && steps < 20) {
    time.fixed_accumulator -= step;
    ++steps;
    for (Subsystem* s : subsystems_)
      if (s) s->on_before_fixed_step(time.fixed_delta_time);
    // The count is taken once, so components registered during the loop wait for the next one;
    // entries nulled meanwhile are skipped.
    for (size_t i = 0, n = list_.size(); i < n; ++i) {
      Component* c = list_[i];
      if (c && c->live_ && c->started_) c->fixed_update(time.fixed_delta_time);
    }
    for (Subsystem* s : subsystems_)
      if (s) s->on_fixed_step(time.fixed_delta_time);
  }
  // On reaching the limit the remaining time is dropped, or slow frames would pile up ever more
  // steps.
  if (steps == 20) time.fixed_accumulator = 0;
}

void Engine::frame(double real_dt) {
  // A driver takes over the whole frame. driving_ lets it call frame again from drive and get the
  // normal path below.
  if (driver_ && !driving_) {
    driving_ = true;
    driver_->drive(real_dt);
    driving_ = false;
    return;
  }
  advance_clock(real_dt);

  for (Subsystem* s : subsystems_)
    if (s) s->on_input();
  run_start_pass();

  run_fixed_steps();

  // The second pass starts components that appeared during the fixed steps, so they get their
  // first update in this frame.
  run_start_pass();
  for (size_t i = 0, n = list_.size(); i < n; ++i) {
    Component* c = list_[i];
    if (c && c->live_ && c->started_) c->update(time.delta_time);
  }
  // Routines run between update and late_update, so late_update sees what they changed.
  routines_->resume_due(time);
  for (size_t i = 0, n = list_.size(); i < n; ++i) {
    Component* c = list_[i];
    if (c && c->live_ && c->started_) c->late_update(time.delta_time);
  }
  for (Subsystem* s : subsystems_)
    if (s) s->on_after_update();
  // Removal and scene change wait until the component loops are over, and come before drawing so
  // that the draw sees the result.
  process_removals(false);
  change_scene_if_asked();
  compact_lists();
  for (Subsystem* s : subsystems_)
    if (s) s->on_draw();
}

void Engine::send_application_pause(bool paused) {
  // Live components that have not started yet are told as well.
  for (size_t i = 0; i < list_.size(); ++i)
    if (Component* c = list_[i]; c && c->live_) c->on_application_pause(paused);
  for (Subsystem* s : subsystems_)
    if (s) s->on_application_pause(paused);
}

void Engine::send_application_quit() {
  if (quit_sent_) return;  // the window's close and the loop's end both say it
  // Set before the callbacks, so a quit sent from inside one of them returns at once.
  quit_sent_ = true;
  for (size_t i = 0; i < list_.size(); ++i)
    if (Component* c = list_[i]; c && c->live_) c->on_application_quit();
  quit_requested_ = true;
}

// Unlike unload_scene, this also destroys kept objects. Subsystems and the list of scenes stay
// registered, and the clock and quit flags return to their initial state so the engine can run
// again.
void Engine::reset() {
  for (Subsystem* s : subsystems_)
    if (s) s->on_scene_unload();
  std::vector<ObjectRef> roots;
  for (const auto& s : detail::g_objects)
    if (Object* o = s.obj.get(); o && !o->destroyed_ && !o->parent()) roots.push_back(o->ref());
  for (const ObjectRef& r : roots)
    if (Object* o = r.get()) destroy_now(o);
  // Comes after the objects, whose removal has already stopped the routines they owned.
  routines_->clear();
  removals_.clear();
  component_removals_.clear();
  start_queue_.clear();
  pending_awake_.clear();
  compact_lists();
  list_.clear();
  scenes.active_ = -1;
  scenes.pending_ = -1;
  scenes.async_.reset();
  time = Time{};
  driver_ = nullptr;
  quit_requested_ = false;
  quit_sent_ = false;
}

}  // namespace eng
