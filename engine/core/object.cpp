/*
 * Keeps the object tree, its transforms, its on/off state and the attaching of components. Only
 * local position, rotation and scale are stored; world values are worked out by walking up the
 * parents on every call. Parent and child links are handles rather than owning pointers, so a
 * child lookup can yield null. Changes to what is switched on are passed to the engine, which does
 * the activating and deactivating.
 */
#include "engine/core/object.h"

#include "engine/core/engine.h"

namespace eng {

namespace detail {
std::vector<ObjectSlot> g_objects;
const CloneMap* g_clone_map = nullptr;

// Translates a handle to an original into one to its copy. A handle that is not in the map, or
// whose generation no longer matches its slot, comes back unchanged with out_gen untouched.
// g_clone_map must be set before the call, as it is not checked.
uint32_t remap_index(uint32_t index, uint32_t gen, uint32_t* out_gen) {
  auto it = g_clone_map->map.find(index);
  if (it == g_clone_map->map.end() || index >= g_objects.size() || g_objects[index].gen != gen)
    return index;
  *out_gen = it->second.gen;
  return it->second.index;
}
}  // namespace detail

// ---------------------------------------------------------------------------------------
void Component::set_enabled(bool on) {
  if (enabled_ == on) return;
  // Stored before the engine is told, so the hook sees the new value.
  enabled_ = on;
  engine().on_enable_changed(this);
}

// ---------------------------------------------------------------------------------------
Object::~Object() = default;

bool Object::is_persistent() const { return scene_ == -1; }

void Object::set_active(bool on) {
  if (active_self_ == on) return;
  active_self_ = on;
  if (is_template_ || destroyed_) return;
  Object* p = parent();
  bool parent_on = !p || p->active_in_hierarchy_;
  // Under a switched-off parent only the object's own flag changes, since it stays off in the
  // hierarchy either way.
  if (!parent_on) return;
  if (on)
    engine().activate_hierarchy(this);
  else
    engine().deactivate_hierarchy(this);
}

Object* Object::child(int i) const {
  if (i < 0 || i >= static_cast<int>(children_.size())) return nullptr;
  return children_[static_cast<size_t>(i)].get();
}

// Gives 0 for a root as well as for a first child.
int Object::sibling_index() const {
  Object* p = parent();
  if (!p) return 0;
  for (size_t i = 0; i < p->children_.size(); ++i)
    if (p->children_[i] == ref_) return static_cast<int>(i);
  return 0;
}

void Object::set_parent(Object* p, bool keep_world) {
  Object* old = parent();
  if (old == p || p == this) return;
  for (Object* a = p; a; a = a->parent())
    if (a == this) return;  // would make a cycle
  // World values are taken while the old parent is still linked; the setters further down convert
  // them against the new one.
  Vec3 wp = position();
  Quat wr = rotation();
  Vec3 ws = lossy_scale();
  if (old) {
    auto& ch = old->children_;
    for (size_t i = 0; i < ch.size(); ++i)
      if (ch[i] == ref_) {
        ch.erase(ch.begin() + static_cast<long>(i));
        break;
      }
  }
  parent_ = p ? p->ref() : ObjectRef();
  if (p) {
    p->children_.push_back(ref_);
    // A child joins its parent's scene, so moving under a kept object makes it kept too.
    if (!is_template_) scene_ = p->scene_;
  }
  if (keep_world) {
    set_position(wp);
    set_rotation(wr);
    Vec3 ps = p ? p->lossy_scale() : Vec3{1, 1, 1};
    // World scale 2 under a parent of scale 4 becomes local 0.5. A parent axis of zero scale can't
    // be divided out, so the world value is kept.
    auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : a; };
    local_scale_ = {div(ws.x, ps.x), div(ws.y, ps.y), div(ws.z, ps.z)};
  }
  if (is_template_ || destroyed_) return;
  // The move alone can switch the object on or off, so the engine is called only when the
  // effective state differs.
  bool now = active_self_ && (!p || p->active_in_hierarchy_);
  if (now && !active_in_hierarchy_)
    engine().activate_hierarchy(this);
  else if (!now && active_in_hierarchy_)
    engine().deactivate_hierarchy(this);
}

// Matches one path part per level and backtracks: for "a/b" with two children named "a", the
// second is tried if the first has no "b". Switched-off children match too.
Object* Object::find_child(std::string_view path) const {
  auto slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  for (const auto& r : children_) {
    Object* c = r.get();
    if (!c || c->name != head) continue;
    if (slash == std::string_view::npos) return c;
    if (Object* d = c->find_child(path.substr(slash + 1))) return d;
  }
  return nullptr;
}

Vec3 Object::position() const {
  const Object* p = parent();
  if (!p) return local_position_;
  return p->transform_point(local_position_);
}

void Object::set_position(Vec3 pos) {
  const Object* p = parent();
  local_position_ = p ? p->inverse_transform_point(pos) : pos;
}

Quat Object::rotation() const {
  const Object* p = parent();
  return p ? p->rotation() * local_rotation_ : local_rotation_;
}

void Object::set_rotation(Quat q) {
  const Object* p = parent();
  // The conjugate is the inverse of a unit rotation, so this removes the parent's turn.
  local_rotation_ = p ? (p->rotation().conjugate() * q).normalized() : q;
}

Vec3 Object::lossy_scale() const {
  const Object* p = parent();
  return p ? p->lossy_scale().scaled(local_scale_) : local_scale_;
}

Vec3 Object::transform_point(Vec3 local) const {
  return position() + rotation() * local.scaled(lossy_scale());
}

// Undoes transform_point in reverse order: offset, rotation, then scale. With an unrotated object
// at x = 10 and scale 2, world x 14 gives local 2. An axis of zero scale gives 0.
Vec3 Object::inverse_transform_point(Vec3 world) const {
  Vec3 d = rotation().conjugate() * (world - position());
  Vec3 s = lossy_scale();
  auto div = [](float a, float b) { return std::fabs(b) > 1e-12f ? a / b : 0.0f; };
  return {div(d.x, s.x), div(d.y, s.y), div(d.z, s.z)};
}

// Takes ownership. Owner, slot and list entry are all in place before the engine hears of the
// component; the slot is its index in components_.
void Object::attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  c->slot_ = static_cast<uint32_t>(components_.size());
  Component* raw = c.get();
  components_.push_back(std::move(c));
  engine().on_component_attached(raw);
}

}  // namespace eng
