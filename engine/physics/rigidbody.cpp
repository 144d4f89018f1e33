/*
 * Keeps a rigid body's settings and motion, and routes each change either to its Box2D body or to
 * stored fields. While run_.rec is null there is no body, so velocities go to shadow fields and
 * continuous forces are dropped. Once it is set, velocity calls act on the Box2D body directly,
 * while forces, torques and kinematic move targets gather in run_ for the physics step. Setting
 * changes are stored first and then announced through body_settings_changed. Enabling and
 * disabling enter and leave the world through physics().
 */
#include "engine/physics/rigidbody.h"

#include <box2d/box2d.h>

#include <cmath>

namespace eng {

namespace phys {
struct BodyRec;
b2Body* body_of(const BodyRec* br);
}  // namespace phys

namespace {
// Beyond this a value is a mistake, not a speed: it would overflow the step's arithmetic.
constexpr float kSane = 1e9f;
// NaN fails isfinite, and z goes unchecked because the planar world drops it.
bool finite2(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::fabs(v.x) < kSane &&
         std::fabs(v.y) < kSane;
}
}  // namespace

// Uses drop_body rather than remove_body, so destruction sends no contact reports.
Rigidbody::~Rigidbody() {
  if (run_.rec) physics().drop_body(this);
}

void Rigidbody::set_mass(float m) {
  if (!std::isfinite(m)) return;
  // Zero or negative mass becomes 1e-6, which keeps the divisions by mass_ in add_force and
  // add_torque away from zero.
  mass_ = std::max(m, 1e-6f);
  if (run_.rec) physics().body_settings_changed(this);
}

void Rigidbody::set_drag(float d) {
  if (!std::isfinite(d)) return;
  // Negative drag would speed the body up: -10 at a step of 0.02 gives a factor of 1 / 0.8 = 1.25.
  drag_ = std::max(0.0f, d);
  if (run_.rec) physics().body_settings_changed(this);
}

void Rigidbody::set_angular_drag(float d) {
  if (!std::isfinite(d)) return;
  angular_drag_ = std::max(0.0f, d);
  if (run_.rec) physics().body_settings_changed(this);
}

void Rigidbody::set_use_gravity(bool on) {
  use_gravity_ = on;
  if (run_.rec) physics().body_settings_changed(this);
}

void Rigidbody::set_kinematic(bool on) {
  if (kinematic_ == on) return;
  kinematic_ = on;
  // Motion from the old mode must not carry over when the body switches.
  run_.shadow_velocity = {};
  run_.shadow_angular = 0;
  run_.glide = {};
  if (run_.rec) physics().body_settings_changed(this);
}

void Rigidbody::set_freeze_rotation(bool on) {
  freeze_rotation_ = on;
  if (run_.rec) physics().body_settings_changed(this);
}

void Rigidbody::set_continuous(bool on) {
  continuous_ = on;
  if (run_.rec) physics().body_settings_changed(this);
}

Vec3 Rigidbody::velocity() const {
  // A kinematic body ignores set_velocity and reports its glide instead.
  if (kinematic_) return {run_.glide.x, run_.glide.y, 0};
  if (run_.rec) {
    b2Vec2 v = phys::body_of(run_.rec)->GetLinearVelocity();
    return {v.x, v.y, 0};
  }
  return {run_.shadow_velocity.x, run_.shadow_velocity.y, 0};
}

void Rigidbody::set_velocity(Vec3 v) {
  if (kinematic_ || !finite2(v)) return;
  if (run_.rec)
    phys::body_of(run_.rec)->SetLinearVelocity(b2Vec2(v.x, v.y));
  else
    run_.shadow_velocity = {v.x, v.y};
}

float Rigidbody::angular_velocity() const {
  if (kinematic_) return 0;
  float w = run_.rec ? phys::body_of(run_.rec)->GetAngularVelocity() : run_.shadow_angular;
  return w * kRad2Deg;
}

void Rigidbody::set_angular_velocity(float deg) {
  if (kinematic_ || !std::isfinite(deg) || std::fabs(deg) > kSane) return;
  float w = freeze_rotation_ ? 0.0f : deg * kDeg2Rad;
  if (run_.rec)
    phys::body_of(run_.rec)->SetAngularVelocity(w);
  else
    run_.shadow_angular = w;
}

void Rigidbody::add_force(Vec3 f, ForceMode mode) {
  if (kinematic_ || !finite2(f)) return;
  switch (mode) {
    case ForceMode::Force:
      if (run_.rec) run_.pending_force += f.xy();
      break;
    case ForceMode::Acceleration:
      // Multiplying by mass cancels the later division: 3 at mass 2 queues a force of 6, which
      // again yields 3. The mass is read now, so a set_mass before the step alters the result.
      if (run_.rec) run_.pending_force += f.xy() * mass_;
      break;
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: {
      // An impulse of 6 at mass 2 adds 3 to the velocity, while VelocityChange adds 6.
      Vec2 dv = mode == ForceMode::Impulse ? f.xy() / mass_ : f.xy();
      if (run_.rec) {
        b2Body* b = phys::body_of(run_.rec);
        b->SetLinearVelocity(b->GetLinearVelocity() + b2Vec2(dv.x, dv.y));
      } else {
        run_.shadow_velocity += dv;
      }
      break;
    }
  }
}

void Rigidbody::add_torque(Vec3 t, ForceMode mode) {
  if (kinematic_ || freeze_rotation_ || !std::isfinite(t.z) || std::fabs(t.z) > kSane) return;
  switch (mode) {
    case ForceMode::Force:
      if (run_.rec) run_.pending_torque += t.z;
      break;
    case ForceMode::Acceleration:
      if (run_.rec) run_.pending_torque += t.z * phys::body_of(run_.rec)->GetInertia();
      break;
    case ForceMode::Impulse:
      if (run_.rec) {
        phys::body_of(run_.rec)->ApplyAngularImpulse(t.z, true);
      } else {
        // With no body to ask for its inertia, 0.1 * mass_ serves instead: a torque of 1 at mass 2
        // adds 5.
        run_.shadow_angular += t.z / (0.1f * mass_);
      }
      break;
    case ForceMode::VelocityChange:
      if (run_.rec) {
        b2Body* b = phys::body_of(run_.rec);
        b->SetAngularVelocity(b->GetAngularVelocity() + t.z);
      } else {
        run_.shadow_angular += t.z;
      }
      break;
  }
}

void Rigidbody::move_position(Vec3 p) {
  if (!finite2(p)) return;
  if (run_.rec && kinematic_) {
    // A second call before the target is used replaces the first.
    run_.move_target = p.xy();
    run_.has_move_target = true;
  } else if (object()) {
    object()->set_position({p.x, p.y, run_.rec ? 0.0f : p.z});
  }
}

Vec3 Rigidbody::position() const {
  if (run_.rec) {
    b2Vec2 p = phys::body_of(run_.rec)->GetPosition();
    return {p.x, p.y, 0};
  }
  return object() ? object()->position() : Vec3{};
}

void Rigidbody::on_enable() {
  // Set before the call, as is done on the way out, so callbacks run from inside it already see
  // the new state.
  run_.gone = false;
  physics().add_body(this);
}

void Rigidbody::on_disable() {
  run_.gone = true;
  physics().remove_body(this);
}

void Rigidbody::on_destroy() {
  run_.gone = true;
  physics().remove_body(this);
}

}  // namespace eng
