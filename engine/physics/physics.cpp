/*
 * Ties game objects to a Box2D world. A rigid body in the world has a BodyRec with its b2Body, and
 * a collider without one gets a static BodyRec of its own. on_fixed_step() pushes poses, shapes
 * and forces into Box2D, steps it, writes poses back, settles which pairs began or ended, and only
 * then calls game code. Touching pairs live in pairs_ under collider ids rather than in Box2D
 * contacts, so they outlast a rebuilt fixture. Membership changes go through attach(), detach()
 * and rehome().
 */
#include "engine/physics/physics.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"

namespace eng {

namespace phys {

// A Box2D body and the poses last agreed with its object. follow_object() compares the object with
// last_pos and last_rot to find moves by game code; write_back() compares the body with body_pos
// and body_angle to find moves by the solver. Whoever moves one side must update both records, or
// the move is taken for one by the other side. Records are owned through bodies_ and freed in
// destroy_rec() or the Physics destructor.
struct BodyRec {
  b2Body* body = nullptr;
  Rigidbody* rb = nullptr;  // null: static holder of one collider
  Object* obj = nullptr;    // the object whose pose the body carries
  std::vector<Collider*> colliders;
  Quat q_ref;           // object rotation when the body angle is 0
  Vec3 scale{1, 1, 1};  // object scale the shapes were built for
  Vec3 last_pos;        // object pose as last pushed or written back
  Quat last_rot;
  b2Vec2 body_pos{0, 0};  // body pose as last pushed or written back
  float body_angle = 0;
  b2Vec2 before_pos{0, 0};  // body pose at the start of the last step, for drawing
  float before_angle = 0;
  // Until the first step before_pos holds no real pose, so begin_drawn_poses() skips the body.
  bool stepped = false;
  // Own place in bodies_, which lets destroy_rec() remove it without a search.
  size_t index = 0;
};

// Turns Box2D contacts into collider pairs. Both callbacks only record, so no game code runs while
// Box2D is in the middle of its work.
class Listener : public b2ContactListener {
 public:
  explicit Listener(Physics* p) : p_(p) {}
  void BeginContact(b2Contact* c) override;
  void EndContact(b2Contact* c) override;

 private:
  Physics* p_;
};

b2Body* body_of(const BodyRec* br) { return br->body; }

}  // namespace phys

namespace {

using phys::BodyRec;

bool finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Box2D's tree misbehaves far out; such poses are treated as bad input and not pushed.
bool usable(Vec3 p) { return finite(p) && std::fabs(p.x) < 1e7f && std::fabs(p.y) < 1e7f; }

// build_fixture() stores the collider's address in the fixture's user data; this reads it back.
Collider* collider_of(b2Fixture* f) {
  return reinterpret_cast<Collider*>(f->GetUserData().pointer);
}

// Components are in the order w, x, y, z, with half the angle: a quarter turn gives about (0.707,
// 0, 0, 0.707).
Quat z_turn(float radians) { return {std::cos(radians * 0.5f), 0, 0, std::sin(radians * 0.5f)}; }

// Angle about depth that turns q_ref into q, when q differs from q_ref by such a turn only.
bool z_angle_between(const Quat& q, const Quat& q_ref, float* angle) {
  // r is the turn that leads from q_ref to q. An x or y part means a tilt out of the plane, which
  // a single body angle cannot hold; the angle is then left unwritten.
  Quat r = q * q_ref.conjugate();
  if (std::fabs(r.x) > 1e-5f || std::fabs(r.y) > 1e-5f) return false;
  *angle = 2.0f * std::atan2(r.z, r.w);
  return std::isfinite(*angle);
}

// Contact point and normal (from a toward b) of two touching fixtures outside a Box2D
// contact, for pairs this layer finds itself.
void manifold_between(b2Fixture* fa, b2Fixture* fb, Vec3* point, Vec3* normal) {
  const b2Transform& xa = fa->GetBody()->GetTransform();
  const b2Transform& xb = fb->GetBody()->GetTransform();
  b2Shape* sa = fa->GetShape();
  b2Shape* sb = fb->GetShape();
  b2Manifold m;
  m.pointCount = 0;
  bool flip = false;
  using T = b2Shape::Type;
  // Box2D's mixed routine takes the polygon first, so a circle against a polygon runs with the
  // sides swapped, and flip turns the normal round again afterwards.
  if (sa->GetType() == T::e_circle && sb->GetType() == T::e_circle) {
    b2CollideCircles(&m, static_cast<b2CircleShape*>(sa), xa, static_cast<b2CircleShape*>(sb), xb);
  } else if (sa->GetType() == T::e_polygon && sb->GetType() == T::e_circle) {
    b2CollidePolygonAndCircle(&m, static_cast<b2PolygonShape*>(sa), xa,
                              static_cast<b2CircleShape*>(sb), xb);
  } else if (sa->GetType() == T::e_circle && sb->GetType() == T::e_polygon) {
    b2CollidePolygonAndCircle(&m, static_cast<b2PolygonShape*>(sb), xb,
                              static_cast<b2CircleShape*>(sa), xa);
    flip = true;
  } else if (sa->GetType() == T::e_polygon && sb->GetType() == T::e_polygon) {
    b2CollidePolygons(&m, static_cast<b2PolygonShape*>(sa), xa, static_cast<b2PolygonShape*>(sb),
                      xb);
  }
  b2Vec2 ca = fa->GetAABB(0).GetCenter(), cb = fb->GetAABB(0).GetCenter();
  if (m.pointCount > 0) {
    b2WorldManifold wm;
    // The transforms and radii must go in the order the manifold was built with.
    if (flip)
      wm.Initialize(&m, xb, sb->m_radius, xa, sa->m_radius);
    else
      wm.Initialize(&m, xa, sa->m_radius, xb, sb->m_radius);
    b2Vec2 p = wm.points[0];
    // Two points mean that edges lie against each other; their middle stands for the contact.
    if (m.pointCount > 1) p = 0.5f * (wm.points[0] + wm.points[1]);
    b2Vec2 n = flip ? -wm.normal : wm.normal;
    *point = {p.x, p.y, 0};
    *normal = {n.x, n.y, 0};
  } else {
    // Without contact points the line between the bounding box centres gives the normal, and
    // straight up when the centres coincide.
    b2Vec2 d = cb - ca;
    if (d.Normalize() < b2_epsilon) d.Set(0, 1);
    b2Vec2 p = 0.5f * (ca + cb);
    *point = {p.x, p.y, 0};
    *normal = {d.x, d.y, 0};
  }
}

// Collects what the broad phase reports; returning true asks for more. Box2D compares bounding
// boxes only, so a reported fixture need not touch the area with its real shape.
struct QueryAll : b2QueryCallback {
  std::vector<b2Fixture*>* out;
  bool ReportFixture(b2Fixture* f) override {
    out->push_back(f);
    return true;
  }
};

// Fixtures whose bounding boxes touch a point (callers test the shapes themselves).
std::vector<b2Fixture*> fixtures_near(b2World& world, b2Vec2 p) {
  b2AABB box;
  box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
  box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
  std::vector<b2Fixture*> found;
  QueryAll q;
  q.out = &found;
  world.QueryAABB(&q, box);
  return found;
}

struct ClosestRay : b2RayCastCallback {
  bool triggers = false;
  const Object* skip = nullptr;
  b2Fixture* best = nullptr;
  b2Vec2 point{0, 0}, normal{0, 0};
  float fraction = 1;
  float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float frac) override {
    if (f->IsSensor() && !triggers) return -1;
    if (skip && collider_of(f)->object() == skip) return -1;
    best = f;
    point = p;
    normal = n;
    fraction = frac;
    return frac;
  }
};

}  // namespace

void phys::Listener::BeginContact(b2Contact* c) {
  Collider* a = collider_of(c->GetFixtureA());
  Collider* b = collider_of(c->GetFixtureB());
  if (a && b) p_->begin_pair(a, b, c, false);
}

void phys::Listener::EndContact(b2Contact* c) {
  Collider* a = collider_of(c->GetFixtureA());
  Collider* b = collider_of(c->GetFixtureB());
  if (a && b) p_->end_contact(a, b);
}

// Entry points that may end pairs deliver the resulting exits when the outermost one returns.
struct Physics::Scope {
  Physics* p;
  explicit Scope(Physics* ph) : p(ph) { ++p->op_depth_; }
  ~Scope() {
    // The depth is back at 0 before the flush, so a callback that switches off another collider
    // opens an outermost Scope of its own and its exits go out too. During a step the exits wait
    // for on_fixed_step() to flush them.
    if (--p->op_depth_ == 0 && !p->in_step_) p->flush_exits();
  }
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;
};

// =======================================================================================
Physics::Physics()
    : world_(std::make_unique<b2World>(b2Vec2(kDefaultGravity.x, kDefaultGravity.y))),
      listener_(std::make_unique<phys::Listener>(this)) {
  // Sensor contacts never wake a sleeping body, so nothing may sleep.
  world_->SetAllowSleeping(false);
  world_->SetContactListener(listener_.get());
}

Physics::~Physics() {
  // Stops Box2D from calling back into an object that is being taken apart.
  world_->SetContactListener(nullptr);
  for (BodyRec* br : bodies_) {
    for (Collider* c : br->colliders) {
      c->run_.body = nullptr;
      c->run_.fixture = nullptr;
    }
    if (br->rb) br->rb->run_.rec = nullptr;
    delete br;
  }
}

Physics& physics() {
  // Never destroyed: colliders of objects torn down at exit still find it.
  static Physics* p = [] {
    auto* q = new Physics();
    engine().add_subsystem(q, SubsystemSlot::Physics);
    return q;
  }();
  return *p;
}

// Depth is dropped because the world is flat, and non-finite input leaves the old gravity in
// force. The kept copy is what a fresh world starts with.
void Physics::set_gravity(Vec3 g) {
  if (!finite(g)) return;
  gravity_ = {g.x, g.y, 0};
  world_->SetGravity(b2Vec2(g.x, g.y));
}

int Physics::body_count() const { return world_->GetBodyCount(); }

// Each count gives a different seed. The counter starts again when a scene unloads, so emitters
// that awake in the same order in the next scene get the same seeds.
uint64_t Physics::next_emitter_seed() {
  return 0x9E3779B97F4A7C15ULL * (++emitter_seed_) + 0x2545F4914F6CDD1DULL;
}

// The smaller id goes into the high half, so ids 7 and 3 give (3 << 32) | 7 whichever comes first.
// An id stays with its collider once given, so the key still fits after a fixture rebuild or a
// change of body.
uint64_t Physics::pair_key(const Collider* a, const Collider* b) {
  uint64_t x = a->run_.id, y = b->run_.id;
  if (x > y) std::swap(x, y);
  return (x << 32) | y;
}

// ---------------------------------------------------------------------------------------
// Membership
bool Physics::should_be_in_world(const Collider* c) const {
  if (!c->enabled() || c->run_.gone) return false;
  const Object* o = c->object();
  if (!o || o->is_template()) return false;
  // One switched-off ancestor is enough to keep the collider out. remove_body() relies on this to
  // tell colliders that stay in the world from those that leave together with the body's object.
  for (; o; o = o->parent())
    if (!o->active_in_hierarchy()) return false;
  return true;
}

Rigidbody* Physics::owner_of(const Collider* c) const {
  for (const Object* o = c->object(); o; o = o->parent()) {
    // A body that is switched off is passed over and the search goes on upward, so its colliders
    // fall to a body higher up or, with null, become static.
    Rigidbody* rb = o->get<Rigidbody>();
    if (rb && rb->enabled() && !rb->run_.gone && o->active_in_hierarchy()) return rb;
  }
  return nullptr;
}

// An empty world is replaced by a new one, so that a scene's bodies and contacts are laid
// out afresh in memory rather than in whatever order the previous scene freed them.
void Physics::fresh_world_if_empty() {
  if (!bodies_.empty() || world_->GetBodyCount() != 0 || world_->IsLocked()) return;
  if (++worlds_made_ == 1) return;  // the first one is new already
  // A new world knows nothing of the old one's settings, so gravity, the ban on sleeping and the
  // listener are all set again.
  world_ = std::make_unique<b2World>(b2Vec2(gravity_.x, gravity_.y));
  world_->SetAllowSleeping(false);
  world_->SetContactListener(listener_.get());
}

// Returns the body's record, making it first if there is none. A new body also claims the
// colliders that belong to it, so after this call a collider may already be attached; rehome()
// checks for that.
BodyRec* Physics::ensure_body(Rigidbody* rb) {
  if (rb->run_.rec) return rb->run_.rec;
  fresh_world_if_empty();
  Object* o = rb->object();
  auto* br = new BodyRec();
  br->rb = rb;
  br->obj = o;
  Vec3 p = o->position();
  if (!usable(p))
    p = {};
  else if (p.z != 0) {
    o->set_position({p.x, p.y, 0});
    p = o->position();
  }
  // The body starts at angle 0 with the object's present rotation as its reference. Any tilt is
  // thereby built into the flattened shapes, and the body angle carries turns about z alone.
  br->q_ref = o->rotation();
  br->scale = o->lossy_scale();
  b2BodyDef d;
  d.type = rb->kinematic_ ? b2_kinematicBody : b2_dynamicBody;
  d.position.Set(p.x, p.y);
  d.angle = 0;
  d.allowSleep = false;
  d.fixedRotation = rb->freeze_rotation_;
  d.bullet = rb->continuous_;
  d.linearDamping = rb->drag_;
  d.angularDamping = rb->angular_drag_;
  d.gravityScale = rb->use_gravity_ ? 1.0f : 0.0f;
  // Gives back the velocity that remove_body() saved, so a body switched off and on again moves on
  // as before.
  if (!rb->kinematic_) {
    d.linearVelocity.Set(rb->run_.shadow_velocity.x, rb->run_.shadow_velocity.y);
    d.angularVelocity = rb->run_.shadow_angular;
  }
  br->body = world_->CreateBody(&d);
  br->last_pos = o->position();
  br->last_rot = o->rotation();
  br->body_pos = d.position;
  br->index = bodies_.size();
  bodies_.push_back(br);
  rb->run_.rec = br;
  // Colliders below that now belong to this body move over, keeping their pairs.
  for (Collider* c : o->get_all_in_children<Collider>()) {
    // A child with an enabled body of its own keeps its colliders: owner_of() finds that nearer
    // body first.
    if (c->run_.body == br || !should_be_in_world(c) || owner_of(c) != rb) continue;
    if (c->run_.body) detach(c, true);
    attach(c, br);
  }
  apply_mass(br);
  return br;
}

// Makes a record for a single collider; detach() destroys it when that collider leaves. Unlike a
// rigid body's object, this one keeps its depth, since z is not set to 0.
BodyRec* Physics::make_static(Collider* c) {
  fresh_world_if_empty();
  Object* o = c->object();
  auto* br = new BodyRec();
  br->obj = o;
  Vec3 p = o->position();
  if (!usable(p)) p = {};
  br->q_ref = o->rotation();
  br->scale = o->lossy_scale();
  b2BodyDef d;
  d.type = b2_staticBody;
  d.position.Set(p.x, p.y);
  br->body = world_->CreateBody(&d);
  br->last_pos = o->position();
  br->last_rot = br->q_ref;
  br->body_pos = d.position;
  br->index = bodies_.size();
  bodies_.push_back(br);
  return br;
}

// The last record fills the freed slot and learns its new index. This changes the order of
// bodies_, so a loop over it must not destroy records on the way; push_transforms() puts such work
// off until its loop is done.
void Physics::destroy_rec(BodyRec* br) {
  world_->DestroyBody(br->body);
  size_t i = br->index;
  bodies_[i] = bodies_.back();
  bodies_[i]->index = i;
  bodies_.pop_back();
  if (br->rb) br->rb->run_.rec = nullptr;
  delete br;
}

void Physics::attach(Collider* c, BodyRec* br) {
  c->run_.body = br;
  br->colliders.push_back(c);
  // Given at the first attach and kept from then on, because pair keys are made from it; 0 means
  // none yet.
  if (!c->run_.id) c->run_.id = next_collider_id_++;
  build_fixture(c);
  if (br->rb) apply_mass(br);
}

// Takes a collider off its body. With keep_pairs its pairs stay in the table: destroying the
// fixture makes end_contact() list them as candidates, and the next step decides whether they
// still touch. Without it they end here, and trigger exits are queued unless a scene is unloading.
void Physics::detach(Collider* c, bool keep_pairs) {
  BodyRec* br = c->run_.body;
  if (!br) return;
  if (c->run_.fixture) {
    br->body->DestroyFixture(c->run_.fixture);  // ends its Box2D contacts (EndContact)
    c->run_.fixture = nullptr;
  }
  // Must come before run_.body is cleared: make_event() needs it to find the parent body's object,
  // which hears of the exit too.
  if (!keep_pairs) end_pairs_of(c, !unloading_);
  auto& v = br->colliders;
  v.erase(std::remove(v.begin(), v.end(), c), v.end());
  c->run_.body = nullptr;
  c->run_.chain.clear();
  // A static record exists for this collider alone, so br is freed here and must not be used
  // afterwards by the caller.
  if (!br->rb)
    destroy_rec(br);
  else
    apply_mass(br);
}

void Physics::rehome(Collider* c) {
  detach(c, true);
  if (!should_be_in_world(c)) return;
  if (Rigidbody* rb = owner_of(c)) {
    BodyRec* br = ensure_body(rb);
    // ensure_body() may just have made the body and claimed this collider; a second attach would
    // give it two fixtures.
    if (!c->run_.body) attach(c, br);
  } else {
    attach(c, make_static(c));
  }
}

void Physics::add_body(Rigidbody* rb) {
  Scope s(this);
  unloading_ = false;  // something new joins: the teardown is over
  if (rb->run_.rec || !rb->enabled() || rb->run_.gone || !rb->object() ||
      !rb->object()->active_in_hierarchy())
    return;
  // Box2D cannot create or destroy bodies while it is stepping, hence the IsLocked() tests in this
  // and the other entry points.
  if (rb->object()->is_template() || world_->IsLocked()) return;
  ensure_body(rb);
}

void Physics::remove_body(Rigidbody* rb) {
  Scope s(this);
  BodyRec* br = rb->run_.rec;
  if (!br || world_->IsLocked()) return;
  // Kept for ensure_body(), should the body come back. A kinematic body's velocity is just the
  // means of reaching a move target, so it is not saved.
  if (!rb->kinematic_) {
    b2Vec2 v = br->body->GetLinearVelocity();
    rb->run_.shadow_velocity = {v.x, v.y};
    rb->run_.shadow_angular = br->body->GetAngularVelocity();
  }
  rb->run_.rec = nullptr;
  // A force is for the next step, which this body will not take: dropped, as one added while
  // it is out of the world is (a balloon burst by a hazard would otherwise drift off its
  // checkpoint on a continue with the lift of its last frame).
  rb->run_.pending_force = {};
  rb->run_.pending_torque = 0;
  // A copy, because detach() erases from br->colliders while this loop runs.
  std::vector<Collider*> cs = br->colliders;
  for (Collider* c : cs) {
    // A collider that is still active goes to a body further up or becomes static, and keeps its
    // pairs, so a lasting touch gives no exit followed by a new enter.
    bool stays = should_be_in_world(c);
    detach(c, stays);
    if (stays) rehome(c);
  }
  // Cleared only after the loop: detach() destroys a record that has no rigid body, which would
  // free br while it is still in use.
  br->rb = nullptr;  // the record is gone; don't touch the component again
  destroy_rec(br);
}

void Physics::add_collider(Collider* c) {
  Scope s(this);
  unloading_ = false;
  // When its body joined first, ensure_body() has already taken this collider in.
  if (c->run_.body || world_->IsLocked() || !should_be_in_world(c)) return;
  rehome(c);
}

void Physics::remove_collider(Collider* c) {
  Scope s(this);
  if (!c->run_.body || world_->IsLocked()) return;
  detach(c, false);
}

// Like remove_collider(), but silent: with unloading_ raised, detach() queues no exits. The flag
// then goes back to what it was, so a drop during a scene unload does not end the unload's own
// silence.
void Physics::drop_collider(Collider* c) {
  if (!c->run_.body || world_->IsLocked()) return;
  bool was = unloading_;
  unloading_ = true;
  detach(c, false);
  unloading_ = was;
}

// Drops the body with all its colliders and reports no exits. Unlike remove_body() it saves no
// velocity and finds the colliders no new home.
void Physics::drop_body(Rigidbody* rb) {
  BodyRec* br = rb->run_.rec;
  if (!br || world_->IsLocked()) return;
  bool was = unloading_;
  unloading_ = true;
  std::vector<Collider*> cs = br->colliders;
  for (Collider* c : cs) detach(c, false);
  destroy_rec(br);
  unloading_ = was;
}

void Physics::collider_changed(Collider* c, bool trigger_changed) {
  Scope s(this);
  if (!c->run_.body || world_->IsLocked()) return;
  // A pair records whether it is a trigger pair when it begins. A switch between solid and trigger
  // therefore has to end the old pairs, and the next step begins them anew as the other kind.
  if (trigger_changed) {
    detach(c, false);
    rehome(c);
    return;
  }
  BodyRec* br = c->run_.body;
  // Other changes swap the fixture under the same pair: end_contact() marks the pair as a
  // candidate, and a new contact in the next step keeps it going without an event.
  if (c->run_.fixture) {
    br->body->DestroyFixture(c->run_.fixture);
    c->run_.fixture = nullptr;
  }
  build_fixture(c);
  if (br->rb) apply_mass(br);
}

void Physics::body_settings_changed(Rigidbody* rb) {
  Scope s(this);
  BodyRec* br = rb->run_.rec;
  if (!br || world_->IsLocked()) return;
  b2Body* b = br->body;
  b2BodyType t = rb->kinematic_ ? b2_kinematicBody : b2_dynamicBody;
  if (b->GetType() != t) {
    b->SetType(t);  // ends its contacts; pairs that still touch carry on after the step
    // Have Box2D look for the new contacts at the start of the next step, not its end,
    // so that ongoing pairs see no gap.
    b->SetTransform(b->GetPosition(), b->GetAngle());
    // Speed from the old type must not carry over: a kinematic body would drift on with it, as
    // nothing slows it down.
    b->SetLinearVelocity(b2Vec2(0, 0));
    b->SetAngularVelocity(0);
    rb->run_.has_move_target = false;
    rb->run_.moved = false;
  }
  b->SetLinearDamping(rb->drag_);
  b->SetAngularDamping(rb->angular_drag_);
  b->SetGravityScale(rb->use_gravity_ ? 1.0f : 0.0f);
  b->SetFixedRotation(rb->freeze_rotation_);
  b->SetBullet(rb->continuous_);
  // Box2D works the mass out from the shapes again when the type or the fixed rotation changes, so
  // the component's mass has to be put back.
  apply_mass(br);
}

// ---------------------------------------------------------------------------------------
// Shapes and mass
void Physics::build_fixture(Collider* c) {
  BodyRec* br = c->run_.body;
  c->run_.dirty = false;
  snapshot_chain(c);
  ColliderGeometry g = c->world_geometry();
  // Without an outline the collider has no fixture but stays attached, so a later change of shape
  // or scale can still bring it into the world.
  if (g.kind == ColliderGeometry::None) return;
  // The body frame is the body object's current pose; if game code moved it since the last
  // step, the body follows before the next one, and this shape with it.
  Object* o = br->obj;
  Vec3 p = o->position();
  float angle = br->body->GetAngle();
  Quat q = o->rotation();
  // If game code turned the object about z, the angle it will be pushed with is used. After a tilt
  // the old angle stands in, and follow_object() has the shapes rebuilt before the next step.
  if (!(q == br->last_rot)) {
    float a;
    if (z_angle_between(q, br->q_ref, &a)) angle = a;
  }
  b2Transform xf(usable(p) ? b2Vec2(p.x, p.y) : br->body->GetPosition(), b2Rot(angle));
  b2FixtureDef fd;
  b2CircleShape circle;
  b2PolygonShape poly;
  if (g.kind == ColliderGeometry::Circle) {
    // b2MulT undoes the body's pose, taking world points into its frame: with the body at (3, 0)
    // and angle 0, a circle centred at (4, 0) is stored at (1, 0).
    circle.m_p = b2MulT(xf, b2Vec2(g.center.x, g.center.y));
    circle.m_radius = g.radius;
    fd.shape = &circle;
  } else {
    b2Vec2 pts[b2_maxPolygonVertices];
    for (int i = 0; i < g.count; ++i) pts[i] = b2MulT(xf, b2Vec2(g.points[i].x, g.points[i].y));
    poly.Set(pts, g.count);
    fd.shape = &poly;
  }
  // A plain density for Box2D's own sums; on a dynamic body apply_mass() replaces the result.
  fd.density = 1;
  fd.friction = c->friction_;
  fd.restitution = c->bounciness_;
  fd.isSensor = c->trigger_;
  fd.userData.pointer = reinterpret_cast<uintptr_t>(c);
  c->run_.fixture = br->body->CreateFixture(&fd);
}

// Needed after each change of fixtures, because Box2D then recomputes the mass from their
// densities and so loses the component's value. Bodies that are not dynamic have no mass to set.
void Physics::apply_mass(BodyRec* br) {
  Rigidbody* rb = br->rb;
  if (!rb || br->body->GetType() != b2_dynamicBody) return;
  // The body's mass is the component's; the colliders only place its centre and inertia.
  // Triggers count only when there is no solid collider.
  bool any_solid = false;
  for (Collider* c : br->colliders)
    if (c->run_.fixture && !c->trigger_) any_solid = true;
  float m0 = 0, io = 0;
  b2Vec2 mc(0, 0);
  for (Collider* c : br->colliders) {
    if (!c->run_.fixture || (any_solid && c->trigger_)) continue;
    b2MassData md;
    c->run_.fixture->GetShape()->ComputeMass(&md, 1.0f);
    m0 += md.mass;
    mc += md.mass * md.center;
    io += md.I;
  }
  float m = rb->mass_;
  b2MassData out;
  out.mass = m;
  out.center.SetZero();
  out.I = 0.1f * m;  // no shape: about a ball of radius 0.5
  if (m0 > 1e-9f) {
    b2Vec2 center = (1.0f / m0) * mc;
    float k = m / m0;
    // Box2D wants the inertia about the body's origin. Example: mass 2 on a unit box centred at
    // (1, 0) gives m0 = 1, io = 7/6 and k = 2, so i_center = (7/6 - 1) * 2 = 1/3, lever = 2 and I
    // = 7/3. With the centre far out, i_center is a small difference of two large numbers and
    // mostly rounding, which the next test catches.
    float i_center = (io - m0 * b2Dot(center, center)) * k;
    float lever = m * b2Dot(center, center);
    if (i_center > 1e-4f * lever && i_center > 0) {
      out.center = center;
      out.I = i_center + lever;
    } else if (io * k > 0) {
      out.I = io * k;  // keep the centre at the origin rather than lose precision
    }
  }
  if (!std::isfinite(out.I) || out.I <= 0) out.I = 0.1f * m;
  br->body->SetMassData(&out);
}

// Records what the shape depends on between the collider and its body: the parent and local pose
// of each object below the body's own. A static record sits on the collider's object itself, so
// follow_object() sees its moves and only the parent is noted, as a new parent may bring a rigid
// body.
void Physics::snapshot_chain(Collider* c) {
  c->run_.chain.clear();
  Object* o = c->object();
  c->run_.static_parent = o->parent();
  BodyRec* br = c->run_.body;
  if (!br || !br->rb) return;
  for (; o && o != br->obj; o = o->parent())
    c->run_.chain.push_back(
        {o, o->parent(), o->local_position(), o->local_rotation(), o->local_scale()});
}

bool Physics::chain_changed(const Collider* c, bool* relinked) const {
  *relinked = false;
  if (!c->run_.body->rb) {
    if (c->object()->parent() != c->run_.static_parent) *relinked = true;
    return *relinked;
  }
  bool changed = false;
  for (const Collider::Link& l : c->run_.chain) {
    // A new parent anywhere on the way may mean another owner, so the collider needs a new home
    // and not just a new fixture; the remaining links no longer matter.
    if (l.obj->parent() != l.parent) {
      *relinked = true;
      return true;
    }
    if (!(l.obj->local_position() == l.pos) || !(l.obj->local_rotation() == l.rot) ||
        !(l.obj->local_scale() == l.scale))
      changed = true;
  }
  return changed;
}

// ---------------------------------------------------------------------------------------
// The step
void Physics::push_transforms(float step) {
  relink_.clear();
  for (size_t i = 0; i < bodies_.size(); ++i) {
    BodyRec* br = bodies_[i];
    const bool rebuild = follow_object(br);
    refresh_fixtures(br, rebuild);
    // Comes after follow_object(), so a kinematic move is measured from the pose just pushed.
    if (br->rb) hand_over_pending(br, step);
  }
  // Done after the loops because rehome() creates and destroys records and changes the collider
  // lists those loops walk through.
  for (Collider* c : relink_)
    if (c->run_.body) rehome(c);
}

// Brings the body to where game code put its object, and returns true when the shapes no longer
// fit: after a change of scale, or a turn that is not purely about z.
bool Physics::follow_object(phys::BodyRec* br) {
  Object* o = br->obj;
  Vec3 s = o->lossy_scale();
  bool rebuild = false;
  if (!(s == br->scale)) {
    br->scale = s;
    rebuild = true;
  }
  Vec3 p = o->position();
  Quat q = o->rotation();
  if (!(p == br->last_pos) || !(q == br->last_rot)) {
    float angle = br->body->GetAngle();
    // A turn of 30 degrees about z only sets the angle to about 0.52. A tilt cannot be written as
    // an angle, so the present rotation becomes the new reference at angle 0 and the outlines are
    // flattened afresh from it.
    if (!(q == br->last_rot) && !z_angle_between(q, br->q_ref, &angle)) {
      br->q_ref = q;
      angle = 0;
      rebuild = true;
    }
    if (usable(p)) {
      if (br->rb && p.z != 0) {
        o->set_position({p.x, p.y, 0});
        p = o->position();
      }
      // Moves the body without touching its velocity. Noting the new pose just below keeps
      // write_back() from taking the move for one made by the solver.
      br->body->SetTransform(b2Vec2(p.x, p.y), angle);
      br->body_pos = br->body->GetPosition();
      br->body_angle = angle;
    }
    // Noted even for a pose that was not pushed, so the body stays at its last usable place and
    // the object is not moved back.
    br->last_pos = p;
    br->last_rot = q;
  }
  return rebuild;
}

void Physics::refresh_fixtures(phys::BodyRec* br, bool rebuild) {
  bool any_rebuilt = false;
  for (Collider* c : br->colliders) {
    bool relinked = false;
    if (chain_changed(c, &relinked)) {
      if (relinked) {
        relink_.push_back(c);
        continue;
      }
      c->run_.dirty = true;
    }
    if (rebuild || c->run_.dirty) {
      if (c->run_.fixture) {
        br->body->DestroyFixture(c->run_.fixture);  // pairs carry on: see candidates
        c->run_.fixture = nullptr;
      }
      build_fixture(c);
      any_rebuilt = true;
    }
  }
  // Once for the body, after all its shapes are in place, as the centre and inertia depend on them
  // together.
  if (any_rebuilt) apply_mass(br);
}

// Hands over what the component gathered since the last step. Forces count for a single step, so a
// lasting push has to be added again before each one; a kinematic body takes none, and those are
// dropped.
void Physics::hand_over_pending(phys::BodyRec* br, float step) {
  Rigidbody* rb = br->rb;
  b2Body* b = br->body;
  if (!rb->kinematic_) {
    if (rb->run_.pending_force.x != 0 || rb->run_.pending_force.y != 0)
      b->ApplyForceToCenter(b2Vec2(rb->run_.pending_force.x, rb->run_.pending_force.y), true);
    if (rb->run_.pending_torque != 0) b->ApplyTorque(rb->run_.pending_torque, true);
  } else if (!rb->run_.has_move_target) {
    rb->run_.glide = {};
  } else {
    // The velocity that covers the way in one step: a target 0.1 away with a step of 0.02 gives 5.
    // Moving by velocity instead of a jump lets the contacts feel the motion. write_back() then
    // stops the body, or it would run on past the target.
    b2Vec2 d = b2Vec2(rb->run_.move_target.x, rb->run_.move_target.y) - b->GetPosition();
    b->SetLinearVelocity((1.0f / step) * d);
    rb->run_.glide = {d.x / step, d.y / step};
    rb->run_.has_move_target = false;
    rb->run_.moved = true;
  }
  rb->run_.pending_force = {};
  rb->run_.pending_torque = 0;
}

// Copies the solver's moves to the objects. Bodies that did not move are skipped by exact
// comparison, so their objects keep the position code gave them to the last bit.
void Physics::write_back() {
  for (BodyRec* br : bodies_) {
    Rigidbody* rb = br->rb;
    if (!rb) continue;
    b2Body* b = br->body;
    if (rb->run_.moved) {
      b->SetLinearVelocity(b2Vec2(0, 0));
      rb->run_.moved = false;
    }
    b2Vec2 bp = b->GetPosition();
    float a = b->GetAngle();
    if (bp == br->body_pos && a == br->body_angle) continue;
    Object* o = br->obj;
    if (!(bp == br->body_pos)) o->set_position({bp.x, bp.y, 0});
    // The reverse of z_angle_between(): the turn about z goes on top of the reference rotation,
    // which restores any tilt.
    if (a != br->body_angle) o->set_rotation((z_turn(a) * br->q_ref).normalized());
    // Read back from the object instead of taken from bp: going through a parent's transform can
    // round the value, and the difference would look like a move by game code in the next step.
    br->last_pos = o->position();
    br->last_rot = o->rotation();
    br->body_pos = bp;
    br->body_angle = a;
  }
}

// Box2D makes no contact unless one of the two bodies is dynamic, so kinematic bodies are tested
// here against static and other kinematic ones. First each manual mark is taken off and its pair
// listed as a candidate; begin_pair() marks those still overlapping, and the unmarked ones end in
// on_fixed_step().
void Physics::manual_pass() {
  for (PairRec& pr : pairs_)
    if (pr.manual) {
      pr.manual = false;
      if (!pr.candidate) {
        pr.candidate = true;
        candidates_.push_back(pair_key(pr.a, pr.b));
      }
    }
  std::vector<b2Fixture*>& found = scratch_fixtures_;
  QueryAll q;
  q.out = &found;
  for (size_t i = 0; i < bodies_.size(); ++i) {
    BodyRec* br = bodies_[i];
    if (!br->rb || !br->rb->kinematic_) continue;
    for (size_t k = 0; k < br->colliders.size(); ++k) {
      Collider* c = br->colliders[k];
      b2Fixture* f = c->run_.fixture;
      if (!f) continue;
      found.clear();
      world_->QueryAABB(&q, f->GetAABB(0));
      for (b2Fixture* g : found) {
        b2Body* gb = g->GetBody();
        if (gb == br->body || gb->GetType() == b2_dynamicBody) continue;
        // For colliders 3 and 7 on two kinematic bodies, the pair is taken when the loop is at 3
        // and skipped when it is at 7.
        Collider* cg = collider_of(g);
        // Kinematic pairs are met from both sides; take them once.
        if (gb->GetType() == b2_kinematicBody && cg->run_.id < c->run_.id) continue;
        if (!b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, br->body->GetTransform(),
                           gb->GetTransform()))
          continue;
        begin_pair(c, cg, nullptr, true);
      }
    }
  }
}

// Records that two colliders touch. A known pair only gets its count or mark renewed and sends no
// event, which is how a pair carries on through a rebuilt fixture or a change of body.
void Physics::begin_pair(Collider* ca, Collider* cb, b2Contact* contact, bool manual) {
  uint64_t key = pair_key(ca, cb);
  auto it = pair_index_.find(key);
  if (it != pair_index_.end()) {
    PairRec& pr = pairs_[it->second];
    if (manual)
      pr.manual = true;
    else
      ++pr.contacts;
    return;
  }
  PairRec pr;
  pr.a = ca->run_.id < cb->run_.id ? ca : cb;
  pr.b = ca->run_.id < cb->run_.id ? cb : ca;
  pr.contacts = manual ? 0 : 1;
  pr.manual = manual;
  pr.trigger = ca->trigger_ || cb->trigger_;
  pair_index_.emplace(key, static_cast<uint32_t>(pairs_.size()));
  pairs_.push_back(pr);
  // The pair is still recorded while a scene unloads, but nobody is told.
  if (unloading_) return;
  // Uses ca and cb in the caller's order, not the id order of the record, because the normal below
  // points from ca toward cb.
  Event e = make_event(pr.trigger ? EventKind::Enter : EventKind::Collide, ca, cb);
  if (!pr.trigger) {
    b2Fixture* fa = ca->run_.fixture;
    b2Fixture* fb = cb->run_.fixture;
    if (contact) {
      b2WorldManifold wm;
      contact->GetWorldManifold(&wm);
      int n = contact->GetManifold()->pointCount;
      b2Vec2 p = n > 1 ? 0.5f * (wm.points[0] + wm.points[1]) : wm.points[0];
      if (n == 0) p = 0.5f * (fa->GetBody()->GetPosition() + fb->GetBody()->GetPosition());
      e.point = {p.x, p.y, 0};
      e.normal = {wm.normal.x, wm.normal.y, 0};
    } else {
      manifold_between(fa, fb, &e.point, &e.normal);
    }
    // Read as the pair begins and kept in the event: by the time it is delivered the step has run
    // on and the bodies may have bounced already.
    b2Vec2 va = fa->GetBody()->GetLinearVelocityFromWorldPoint(b2Vec2(e.point.x, e.point.y));
    b2Vec2 vb = fb->GetBody()->GetLinearVelocityFromWorldPoint(b2Vec2(e.point.x, e.point.y));
    e.vel_a = {va.x, va.y, 0};
    e.vel_b = {vb.x, vb.y, 0};
  }
  step_events_.push_back(e);
}

// Does not end the pair, only lists it for a check after the step. When a fixture is rebuilt the
// count falls from 1 to 0 here and is back at 1 once the step finds the new contact, so the pair
// survives. The candidate flag keeps it from being listed twice.
void Physics::end_contact(Collider* ca, Collider* cb) {
  auto it = pair_index_.find(pair_key(ca, cb));
  // end_pairs_of() may have removed the pair before its contact went.
  if (it == pair_index_.end()) return;
  PairRec& pr = pairs_[it->second];
  --pr.contacts;
  if (pr.contacts <= 0 && !pr.candidate) {
    pr.candidate = true;
    candidates_.push_back(it->first);
  }
}

void Physics::end_pairs_of(Collider* c, bool report) {
  // Runs backward so that the last entry, which fills the gap, has already been checked. Its index
  // entry must follow it to the new slot.
  for (size_t i = pairs_.size(); i-- > 0;) {
    PairRec& pr = pairs_[i];
    if (pr.a != c && pr.b != c) continue;
    if (report && pr.trigger) pending_exits_.push_back(make_event(EventKind::Exit, pr.a, pr.b));
    pair_index_.erase(pair_key(pr.a, pr.b));
    if (i != pairs_.size() - 1) {
      pairs_[i] = pairs_.back();
      pair_index_[pair_key(pairs_[i].a, pairs_[i].b)] = static_cast<uint32_t>(i);
    }
    pairs_.pop_back();
  }
  // Makes enter, stay and collision events already collected for this collider stale, so they are
  // not delivered for a pair that has ended.
  ++c->run_.serial;
}

Physics::Event Physics::make_event(EventKind k, Collider* a, Collider* b) const {
  Event e{};
  e.kind = k;
  e.a = a;
  e.b = b;
  e.serial_a = a->run_.serial;
  e.serial_b = b->run_.serial;
  e.obj_a = a->object();
  e.obj_b = b->object();
  // Up to two receivers a side: the collider's own object, then the body's object when that is
  // another one. They are settled now because the collider may have left its body by the time of
  // delivery.
  e.recv_a[0] = a->object();
  e.recv_b[0] = b->object();
  if (a->run_.body && a->run_.body->rb && a->run_.body->obj != a->object())
    e.recv_a[1] = a->run_.body->obj;
  if (b->run_.body && b->run_.body->rb && b->run_.body->obj != b->object())
    e.recv_b[1] = b->run_.body->obj;
  return e;
}

void Physics::deliver(const Event& e) {
  const bool live_pair = e.kind != EventKind::Exit;
  // A solid collision has happened once it is reported: a side switched off by what the
  // other side did about it still leaves that other side to hear of it. Trigger pairs end
  // with either side.
  const bool one_shot = e.kind == EventKind::Collide;
  int side = 0;
  auto pair_alive = [&] {
    if (!live_pair) return true;
    // An unchanged serial means that the collider has not ended its pairs since the event was
    // made.
    const bool a = e.a->run_.serial == e.serial_a, b = e.b->run_.serial == e.serial_b;
    if (one_shot) return side == 0 ? a : b;
    return a && b;
  };
  for (; side < 2; ++side) {
    const ObjectRef* recv = side == 0 ? e.recv_a : e.recv_b;
    Object* other = (side == 0 ? e.obj_b : e.obj_a).get();
    if (!other) continue;
    Collision col;
    if (e.kind == EventKind::Collide) {
      col.other = other;
      col.point = e.point;
      // The event's normal points from a toward b, so each receiver gets one that points from the
      // other object toward itself.
      col.normal = side == 0 ? -e.normal : e.normal;
      // Own velocity minus the other's: if a moves at (5, 0) into a resting b, a is told (5, 0)
      // and b is told (-5, 0).
      col.relative_velocity = side == 0 ? e.vel_a - e.vel_b : e.vel_b - e.vel_a;
    }
    for (int k = 0; k < 2; ++k) {
      if (!pair_alive()) break;
      Object* r = recv[k].get();
      if (!r || !r->active_in_hierarchy()) continue;
      // Components added by a callback do not get this event; the second test covers a list that a
      // callback made shorter.
      size_t n = r->components().size();
      for (size_t i = 0; i < n && i < r->components().size(); ++i) {
        Component* comp = r->components()[i].get();
        if (!comp || !comp->is_active_and_enabled()) continue;
        switch (e.kind) {
          case EventKind::Enter:
            comp->on_trigger_enter(other);
            break;
          case EventKind::Stay:
            comp->on_trigger_stay(other);
            break;
          case EventKind::Exit:
            comp->on_trigger_exit(other);
            break;
          case EventKind::Collide:
            comp->on_collision_enter(col);
            break;
        }
        if (!pair_alive() || !r->active_in_hierarchy()) break;
      }
    }
  }
}

// Stays are the bulk of deliveries: no handles, straight from the live colliders.
void Physics::deliver_stay(const Stay& s) {
  auto alive = [&] { return s.a->run_.serial == s.serial_a && s.b->run_.serial == s.serial_b; };
  for (int side = 0; side < 2; ++side) {
    Collider* self = side == 0 ? s.a : s.b;
    Object* other = (side == 0 ? s.b : s.a)->object();
    for (int k = 0; k < 2; ++k) {
      // Tested again after each callback too, since one of them may switch either side off, and
      // with that the touch is over for both.
      if (!alive()) return;
      Object* r = self->object();
      if (k == 1) {
        BodyRec* br = self->run_.body;
        if (!br || !br->rb || br->obj == r) break;
        r = br->obj;
      }
      if (!r->active_in_hierarchy()) continue;
      const auto& comps = r->components();
      size_t n = comps.size();
      for (size_t i = 0; i < n && i < comps.size(); ++i) {
        Component* comp = comps[i].get();
        if (!comp || !comp->is_active_and_enabled()) continue;
        comp->on_trigger_stay(other);
        if (!alive() || !r->active_in_hierarchy()) break;
      }
    }
  }
}

// The queue is swapped out before delivery, as callbacks may end more pairs. Those exits land in
// the emptied queue and go out in the next round.
void Physics::flush_exits() {
  while (!pending_exits_.empty()) {
    std::vector<Event> evs;
    evs.swap(pending_exits_);
    for (const Event& e : evs) deliver(e);
  }
}

void Physics::on_fixed_step(float step) {
  if (!(step > 0) || !std::isfinite(step)) return;
  unloading_ = false;
  in_step_ = true;
  last_step_ = step;
  step_events_.clear();
  push_transforms(step);
  for (BodyRec* br : bodies_) {
    if (!br->rb) continue;
    // Taken after push_transforms(), so a jump made by game code is not drawn as a glide.
    br->before_pos = br->body->GetPosition();
    br->before_angle = br->body->GetAngle();
    br->stepped = true;
  }
  world_->Step(step, 8, 3);
  write_back();
  manual_pass();

  // The buffers are moved into locals because a callback may start another step, which would
  // otherwise clear the lists being read here.
  std::vector<Event> evs;
  evs.swap(delivering_);
  evs.clear();
  for (uint64_t key : candidates_) {
    auto it = pair_index_.find(key);
    if (it == pair_index_.end()) continue;
    PairRec& pr = pairs_[it->second];
    pr.candidate = false;
    // The pair touches again, through a new fixture or by the manual test, so it goes on without
    // an event.
    if (pr.contacts > 0 || pr.manual) continue;
    if (pr.trigger) evs.push_back(make_event(EventKind::Exit, pr.a, pr.b));
    // Copied before the erase, which makes the iterator invalid.
    uint32_t i = it->second;
    pair_index_.erase(it);
    if (i != pairs_.size() - 1) {
      pairs_[i] = pairs_.back();
      pair_index_[pair_key(pairs_[i].a, pairs_[i].b)] = i;
    }
    pairs_.pop_back();
  }
  candidates_.clear();
  // Exits stand before the enters and collisions of the same step, and the stays follow them all.
  // A trigger pair that began in this step gets its enter and a first stay.
  evs.insert(evs.end(), step_events_.begin(), step_events_.end());
  step_events_.clear();
  std::vector<Stay> stays;
  stays.swap(stays_);
  stays.clear();
  for (const PairRec& pr : pairs_)
    if (pr.trigger) stays.push_back({pr.a, pr.b, pr.a->run_.serial, pr.b->run_.serial});
  // From here on game code runs. The pair table is settled, so callbacks may add, remove or change
  // colliders and bodies.
  in_step_ = false;
  flush_exits();
  for (const Event& e : evs) deliver(e);
  for (const Stay& st : stays) deliver_stay(st);
  // Keep the buffers for the next step unless a callback stepped meanwhile.
  if (delivering_.empty()) delivering_.swap(evs);
  if (stays_.empty()) stays_.swap(stays);
}

// Moves objects to where they stand between the last two steps, for drawing. A body that went from
// x = 1 to x = 2 is shown at 1.25 for t = 0.25. Calls may be nested; only the outermost pair moves
// objects and puts them back.
void Physics::begin_drawn_poses(float t) {
  if (drawn_depth_++ > 0) return;
  drawn_.clear();
  // Written this way round so that NaN becomes 0 as well.
  if (!(t >= 0)) t = 0;
  t = std::min(t, 1.0f);
  for (BodyRec* br : bodies_) {
    if (!br->rb || !br->stepped) continue;
    Object* o = br->obj;
    // Placed by code since the step: it stands where the code put it.
    if (!(o->position() == br->last_pos) || !(o->rotation() == br->last_rot)) continue;
    const b2Vec2 p = br->before_pos + t * (br->body_pos - br->before_pos);
    const float a = br->before_angle + t * (br->body_angle - br->before_angle);
    const bool moves = !(p == br->body_pos), turns = a != br->body_angle;
    if (!moves && !turns) continue;
    // The local pose is saved because it can be put back exactly. With last_pos and last_rot left
    // alone, the next follow_object() then sees no move.
    drawn_.push_back({o, o->local_position(), o->local_rotation()});
    if (moves) o->set_position({p.x, p.y, 0});
    if (turns) o->set_rotation((z_turn(a) * br->q_ref).normalized());
  }
}

void Physics::end_drawn_poses() {
  if (drawn_depth_ <= 0 || --drawn_depth_ > 0) return;
  // Undone in reverse order; an object whose handle has become null in the meantime is skipped.
  for (size_t i = drawn_.size(); i-- > 0;)
    if (Object* o = drawn_[i].obj.get()) {
      o->set_local_position(drawn_[i].local_pos);
      o->set_local_rotation(drawn_[i].local_rot);
    }
  drawn_.clear();
}

DrawnPoses::DrawnPoses() {
  // The share of a step not yet simulated serves as t: 0.005 s left over with a step of 0.02 gives
  // 0.25. Without a valid step length the latest pose is drawn.
  const Time& t = engine().time;
  physics().begin_drawn_poses(
      t.fixed_delta_time > 0 ? static_cast<float>(t.fixed_accumulator / t.fixed_delta_time) : 1);
}

DrawnPoses::~DrawnPoses() { physics().end_drawn_poses(); }

// Silences exits and enters while the scene's objects are torn down. The silence ends with
// on_scene_loaded(), the next step, or the first body or collider that joins.
void Physics::on_scene_unload() {
  unloading_ = true;
  step_events_.clear();
  pending_exits_.clear();
  emitter_seed_ = 0;
}

void Physics::on_scene_loaded() { unloading_ = false; }

// ---------------------------------------------------------------------------------------
// Queries
std::optional<RaycastHit> Physics::raycast(Vec3 origin, Vec3 direction, float max_distance,
                                           bool include_triggers) const {
  if (!finite(origin) || !finite(direction) || std::isnan(max_distance) || max_distance <= 0)
    return std::nullopt;
  // Makes an infinite distance usable, since the end point has to be finite.
  max_distance = std::min(max_distance, 1e6f);
  Vec3 d = direction.normalized();
  if (d.sqr_length() < 0.5f) return std::nullopt;
  RaycastHit hit;
  float lxy = d.xy().length();
  // Box2D casts only in the plane. A ray with some x-y extent is cast flat and the depth of the
  // colliders plays no part; one that runs along z is matched against depth spans below.
  if (lxy > 1e-4f && lxy * max_distance > 1e-5f) {
    ClosestRay cb;
    cb.triggers = include_triggers;
    b2Vec2 a(origin.x, origin.y), b(origin.x + d.x * max_distance, origin.y + d.y * max_distance);
    world_->RayCast(&cb, a, b);
    if (!cb.best) return std::nullopt;
    hit.collider = collider_of(cb.best);
    // The fraction is the same along the flat and the full ray: for direction (0.6, 0, 0.8) and
    // distance 10 the flat ray ends at x = 6, and a hit at x = 3 has fraction 0.5, so the distance
    // is 5.
    hit.distance = cb.fraction * max_distance;
    hit.point = origin + d * hit.distance;
    hit.point.x = cb.point.x;
    hit.point.y = cb.point.y;
    hit.normal = {cb.normal.x, cb.normal.y, 0};
  } else {
    // Along depth: colliders whose outline holds the point, first span ahead.
    b2Vec2 p(origin.x, origin.y);
    std::vector<b2Fixture*> found = fixtures_near(*world_, p);
    float best = max_distance;
    for (b2Fixture* f : found) {
      if ((f->IsSensor() && !include_triggers) || !f->TestPoint(p)) continue;
      Collider* c = collider_of(f);
      ColliderGeometry g = c->world_geometry();
      float t;
      if (d.z > 0) {
        // Only the face turned to the ray counts, and a span that begins behind the origin is
        // skipped, so a ray starting inside a collider does not hit it. From z = -10 a face at
        // -0.5 is 9.5 away.
        if (g.zmin < origin.z - 1e-5f) continue;
        t = (g.zmin - origin.z) / d.z;
      } else {
        if (g.zmax > origin.z + 1e-5f) continue;
        t = (origin.z - g.zmax) / -d.z;
      }
      if (t <= best) {
        best = t;
        hit.collider = c;
      }
    }
    if (!hit.collider) return std::nullopt;
    hit.distance = best;
    hit.point = origin + d * best;
    hit.normal = {0, 0, d.z > 0 ? -1.0f : 1.0f};
  }
  hit.object = hit.collider->object();
  hit.rigidbody = hit.collider->attached_rigidbody();
  return hit;
}

std::vector<Collider*> Physics::colliders_at(Vec2 wp, bool include_triggers) const {
  std::vector<Collider*> out;
  if (!std::isfinite(wp.x) || !std::isfinite(wp.y)) return out;
  b2Vec2 p(wp.x, wp.y);
  std::vector<b2Fixture*> found = fixtures_near(*world_, p);
  struct Hit {
    Collider* c;
    float z;
    size_t order;
  };
  std::vector<Hit> hits;
  for (b2Fixture* f : found) {
    if ((f->IsSensor() && !include_triggers) || !f->TestPoint(p)) continue;
    Collider* c = collider_of(f);
    hits.push_back({c, c->object()->position().z, hits.size()});
  }
  // Lowest z first, then solid before trigger, then the order in which Box2D found them. The last
  // rule is needed because std::sort may otherwise reorder equal entries.
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    if (a.z != b.z) return a.z < b.z;
    if (a.c->is_trigger() != b.c->is_trigger()) return !a.c->is_trigger();
    return a.order < b.order;
  });
  for (const Hit& h : hits) out.push_back(h.c);
  return out;
}

Collider* Physics::collider_at(Vec2 wp, bool include_triggers) const {
  std::vector<Collider*> all = colliders_at(wp, include_triggers);
  return all.empty() ? nullptr : all.front();
}

Object* Physics::overlap_point(Vec2 wp, bool include_triggers) const {
  Collider* c = collider_at(wp, include_triggers);
  return c ? c->object() : nullptr;
}

Collider* Physics::segment_hit(Vec2 a, Vec2 b, bool include_triggers, const Object* skip,
                               Vec2* point) const {
  // Box2D needs a ray of some length, here at least 1e-6. The negated test turns NaN away too.
  float d2 = (b - a).dot(b - a);
  if (!(d2 >= 1e-12f) || !std::isfinite(d2) || !std::isfinite(a.x) || !std::isfinite(a.y))
    return nullptr;
  ClosestRay cb;
  cb.triggers = include_triggers;
  cb.skip = skip;
  world_->RayCast(&cb, b2Vec2(a.x, a.y), b2Vec2(b.x, b.y));
  if (!cb.best) return nullptr;
  if (point) *point = {cb.point.x, cb.point.y};
  return collider_of(cb.best);
}

void Physics::deliver_particle_hit(Object* emitter, Collider* hit) {
  // Handles instead of plain pointers, because each receiver runs game code that may destroy the
  // objects still to be told. They are looked up again before each of the three sends.
  ObjectRef em = emitter;
  ObjectRef target = hit->object();
  ObjectRef target_body;
  if (hit->run_.body && hit->run_.body->rb && hit->run_.body->obj != hit->object())
    target_body = hit->run_.body->obj;
  auto send = [](Object* r, Object* other) {
    if (!r || !other || !r->active_in_hierarchy()) return;
    size_t n = r->components().size();
    for (size_t i = 0; i < n && i < r->components().size(); ++i) {
      Component* c = r->components()[i].get();
      if (c && c->is_active_and_enabled()) c->on_particle_hit(other);
      if (!r->active_in_hierarchy()) return;
    }
  };
  send(em.get(), target.get());
  send(target.get(), em.get());
  send(target_body.get(), em.get());
}

// ---------------------------------------------------------------------------------------
Rigidbody* Collider::attached_rigidbody() const { return run_.body ? run_.body->rb : nullptr; }

}  // namespace eng
