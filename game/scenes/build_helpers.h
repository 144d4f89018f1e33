// Small steps every scene builder takes: a child object (template or live, as its parent
// is), a shape renderer with its drawing order, a collider that may be a trigger.
#pragma once

#include <string>

#include "engine/core/engine.h"
#include "engine/render/shape.h"

namespace game::build {

inline eng::ShapeRenderer* renderer(eng::Object* o, int order) {
  auto* r = o->add<eng::ShapeRenderer>();
  r->order = order;
  return r;
}

inline eng::Object* child(eng::Object* parent, const std::string& name, eng::Vec3 local = {}) {
  eng::Object* o = parent->is_template() ? eng::engine().create_template(name, parent)
                                         : eng::engine().create_object(name, parent);
  o->set_local_position(local);
  return o;
}

template <class C>
C* add_collider(eng::Object* o, bool trigger) {
  auto* c = o->add<C>();
  c->set_trigger(trigger);
  return c;
}

}  // namespace game::build
