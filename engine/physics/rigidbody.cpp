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
bool finite2(Vec3 v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::fabs(v.x) < kSane &&
         std::fabs(v.y) < kSane;
}
}  // namespace

Rigidbody::Rigidbody(const Rigidbody& o)
    : Behaviour<Rigidbody>(o),
      mass_(o.mass_),
      drag_(o.drag_),
      angular_drag_(o.angular_drag_),
      use_gravity_(o.use_gravity_),
      kinematic_(o.kinematic_),
      freeze_rotation_(o.freeze_rotation_),
      continuous_(o.continuous_) {}

Rigidbody::~Rigidbody() {
  if (rec_) physics().drop_body(this);
}

void Rigidbody::set_mass(float m) {
  if (!std::isfinite(m)) return;
  mass_ = std::max(m, 1e-6f);
  if (rec_) physics().body_settings_changed(this);
}

void Rigidbody::set_drag(float d) {
  if (!std::isfinite(d)) return;
  drag_ = std::max(0.0f, d);
  if (rec_) physics().body_settings_changed(this);
}

void Rigidbody::set_angular_drag(float d) {
  if (!std::isfinite(d)) return;
  angular_drag_ = std::max(0.0f, d);
  if (rec_) physics().body_settings_changed(this);
}

void Rigidbody::set_use_gravity(bool on) {
  use_gravity_ = on;
  if (rec_) physics().body_settings_changed(this);
}

void Rigidbody::set_kinematic(bool on) {
  if (kinematic_ == on) return;
  kinematic_ = on;
  shadow_velocity_ = {};
  shadow_angular_ = 0;
  glide_ = {};
  if (rec_) physics().body_settings_changed(this);
}

void Rigidbody::set_freeze_rotation(bool on) {
  freeze_rotation_ = on;
  if (rec_) physics().body_settings_changed(this);
}

void Rigidbody::set_continuous(bool on) {
  continuous_ = on;
  if (rec_) physics().body_settings_changed(this);
}

Vec3 Rigidbody::velocity() const {
  if (kinematic_) return {glide_.x, glide_.y, 0};
  if (rec_) {
    b2Vec2 v = phys::body_of(rec_)->GetLinearVelocity();
    return {v.x, v.y, 0};
  }
  return {shadow_velocity_.x, shadow_velocity_.y, 0};
}

void Rigidbody::set_velocity(Vec3 v) {
  if (kinematic_ || !finite2(v)) return;
  if (rec_)
    phys::body_of(rec_)->SetLinearVelocity(b2Vec2(v.x, v.y));
  else
    shadow_velocity_ = {v.x, v.y};
}

float Rigidbody::angular_velocity() const {
  if (kinematic_) return 0;
  float w = rec_ ? phys::body_of(rec_)->GetAngularVelocity() : shadow_angular_;
  return w * kRad2Deg;
}

void Rigidbody::set_angular_velocity(float deg) {
  if (kinematic_ || !std::isfinite(deg) || std::fabs(deg) > kSane) return;
  float w = freeze_rotation_ ? 0.0f : deg * kDeg2Rad;
  if (rec_)
    phys::body_of(rec_)->SetAngularVelocity(w);
  else
    shadow_angular_ = w;
}

void Rigidbody::add_force(Vec3 f, ForceMode mode) {
  if (kinematic_ || !finite2(f)) return;
  switch (mode) {
    case ForceMode::Force:
      if (rec_) pending_force_ += f.xy();
      break;
    case ForceMode::Acceleration:
      if (rec_) pending_force_ += f.xy() * mass_;
      break;
    case ForceMode::Impulse:
    case ForceMode::VelocityChange: {
      Vec2 dv = mode == ForceMode::Impulse ? f.xy() / mass_ : f.xy();
      if (rec_) {
        b2Body* b = phys::body_of(rec_);
        b->SetLinearVelocity(b->GetLinearVelocity() + b2Vec2(dv.x, dv.y));
      } else {
        shadow_velocity_ += dv;
      }
      break;
    }
  }
}

void Rigidbody::add_torque(Vec3 t, ForceMode mode) {
  if (kinematic_ || freeze_rotation_ || !std::isfinite(t.z) || std::fabs(t.z) > kSane) return;
  switch (mode) {
    case ForceMode::Force:
      if (rec_) pending_torque_ += t.z;
      break;
    case ForceMode::Acceleration:
      if (rec_) pending_torque_ += t.z * phys::body_of(rec_)->GetInertia();
      break;
    case ForceMode::Impulse:
      if (rec_) {
        phys::body_of(rec_)->ApplyAngularImpulse(t.z, true);
      } else {
        shadow_angular_ += t.z / (0.1f * mass_);
      }
      break;
    case ForceMode::VelocityChange:
      if (rec_) {
        b2Body* b = phys::body_of(rec_);
        b->SetAngularVelocity(b->GetAngularVelocity() + t.z);
      } else {
        shadow_angular_ += t.z;
      }
      break;
  }
}

void Rigidbody::move_position(Vec3 p) {
  if (!finite2(p)) return;
  if (rec_ && kinematic_) {
    move_target_ = p.xy();
    has_move_target_ = true;
  } else if (object()) {
    object()->set_position({p.x, p.y, rec_ ? 0.0f : p.z});
  }
}

Vec3 Rigidbody::position() const {
  if (rec_) {
    b2Vec2 p = phys::body_of(rec_)->GetPosition();
    return {p.x, p.y, 0};
  }
  return object() ? object()->position() : Vec3{};
}

void Rigidbody::on_enable() {
  gone_ = false;
  physics().add_body(this);
}

void Rigidbody::on_disable() {
  gone_ = true;
  physics().remove_body(this);
}

void Rigidbody::on_destroy() {
  gone_ = true;
  physics().remove_body(this);
}

}  // namespace eng
