// The small steps every prefab and scene builder takes: a root or child object (template or
// live, as its parent is), a shape renderer with its drawing order, a collider that may be a
// trigger, a sound source with its clip.
#pragma once

#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/render/shape.h"

namespace game::kit {

/// A child of `parent` at `local`: a template under a template, a live object otherwise.
inline eng::Object* child(eng::Object* parent, const std::string& name, eng::Vec3 local = {}) {
  eng::Object* o = parent->is_template() ? eng::engine().create_template(name, parent)
                                         : eng::engine().create_object(name, parent);
  o->set_local_position(local);
  return o;
}

/// The root of a prefab: a child of `parent` when one is given, else a new root template.
inline eng::Object* prefab_root(eng::Object* parent, const std::string& name) {
  return parent ? child(parent, name) : eng::engine().create_template(name);
}

/// Adds a shape renderer drawn at `order` among objects at the same depth.
inline eng::ShapeRenderer* renderer(eng::Object* o, int order) {
  auto* r = o->add<eng::ShapeRenderer>();
  r->order = order;
  return r;
}

/// Adds a collider of type C, solid or a trigger.
template <class C>
C* add_collider(eng::Object* o, bool trigger) {
  auto* c = o->add<C>();
  c->set_trigger(trigger);
  return c;
}

/// Adds a sound source playing the synthesised clip `clip` (see eng::clips()).
inline eng::AudioSource* add_sound(eng::Object* o, const char* clip) {
  auto* s = o->add<eng::AudioSource>();
  s->clip = eng::clips().get(clip);
  return s;
}

}  // namespace game::kit
