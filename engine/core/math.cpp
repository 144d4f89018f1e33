/*
 * Implements the quaternion side of the math types: building rotations from axes, Euler angles or
 * a view direction, reading them back, and turning one toward another. Products apply the
 * right-hand factor first. Most results are renormalized or built from unit parts, because vector
 * rotation assumes unit length.
 */
#include "engine/core/math.h"

namespace eng {

Quat Quat::axis_angle(Vec3 axis, float degrees) {
  Vec3 n = axis.normalized();
  float h = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(h);
  return {std::cos(h), n.x * s, n.y * s, n.z * s};
}

Quat Quat::from_euler(float x_deg, float y_deg, float z_deg) {
  // Roll about z first, then pitch about x, then yaw about y.
  return axis_angle({0, 1, 0}, y_deg) * axis_angle({1, 0, 0}, x_deg) * axis_angle({0, 0, 1}, z_deg);
}

Quat Quat::normalized() const {
  float l = std::sqrt(w * w + x * x + y * y + z * z);
  // Too short to divide by, so the identity is returned.
  if (l < 1e-12f) return {};
  return {w / l, x / l, y / l, z / l};
}

// Expands q * v * conjugate(q) into two cross products; this holds only for a unit quaternion.
Vec3 Quat::operator*(Vec3 v) const {
  Vec3 u{x, y, z};
  Vec3 t = u.cross(v) * 2.0f;
  return v + t * w + u.cross(t);
}

static float wrap360(float a) {
  a = std::fmod(a, 360.0f);
  if (a < 0) a += 360.0f;
  // A tiny negative angle plus 360 can round to exactly 360, which this turns into 0 to keep the
  // range half-open.
  if (a >= 360.0f) a -= 360.0f;
  return a;
}

Vec3 Quat::euler() const {
  // Inverse of from_euler (y * x * z order).
  Quat q = normalized();
  float sinx = 2.0f * (q.w * q.x - q.y * q.z);
  sinx = clampf(sinx, -1.0f, 1.0f);
  float ex, ey, ez;
  // Near straight up or down, yaw and roll turn about the same axis and can't be told apart. Pitch
  // snaps to 90 or -90, roll becomes 0 and yaw takes the whole combined turn.
  if (std::fabs(sinx) > 0.9999f) {
    ex = std::copysign(90.0f, sinx);
    ey = std::atan2(-2.0f * (q.x * q.z - q.w * q.y), 1.0f - 2.0f * (q.y * q.y + q.z * q.z)) *
         kRad2Deg;
    ez = 0;
  } else {
    ex = std::asin(sinx) * kRad2Deg;
    ey = std::atan2(2.0f * (q.w * q.y + q.x * q.z), 1.0f - 2.0f * (q.x * q.x + q.y * q.y)) *
         kRad2Deg;
    ez = std::atan2(2.0f * (q.w * q.z + q.x * q.y), 1.0f - 2.0f * (q.x * q.x + q.z * q.z)) *
         kRad2Deg;
  }
  return {wrap360(ex), wrap360(ey), wrap360(ez)};
}

Quat Quat::look_rotation(Vec3 forward, Vec3 up) {
  Vec3 f = forward.normalized();
  if (f.sqr_length() < 1e-12f) return {};
  Vec3 r = up.cross(f);
  // When up is parallel to forward the cross product vanishes, so world x replaces up. Looking
  // along +y with the default up gives r = (0, 0, 1).
  if (r.sqr_length() < 1e-10f) r = Vec3{1, 0, 0}.cross(f);
  r = r.normalized();
  Vec3 u = f.cross(r);
  // Rotation matrix columns r, u, f to quaternion.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  float tr = m00 + m11 + m22;
  Quat q;
  // Each branch solves first for a component that is well away from zero, since s is four times it
  // and divides the others. The identity has trace 3, so s = 4 and w = 1.
  if (tr > 0) {
    float s = std::sqrt(tr + 1.0f) * 2;
    q = {0.25f * s, (m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.0f + m00 - m11 - m22) * 2;
    q = {(m21 - m12) / s, 0.25f * s, (m01 + m10) / s, (m02 + m20) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.0f + m11 - m00 - m22) * 2;
    q = {(m02 - m20) / s, (m01 + m10) / s, 0.25f * s, (m12 + m21) / s};
  } else {
    float s = std::sqrt(1.0f + m22 - m00 - m11) * 2;
    q = {(m10 - m01) / s, (m02 + m20) / s, (m12 + m21) / s, 0.25f * s};
  }
  return q.normalized();
}

float angle_between(const Quat& a, const Quat& b) {
  // q and -q are the same rotation, hence the absolute value; the clamp stops rounding from
  // pushing acos out of its domain.
  float d = std::fabs(a.normalized().dot(b.normalized()));
  d = clampf(d, 0.0f, 1.0f);
  return 2.0f * std::acos(d) * kRad2Deg;
}

static Quat slerp(Quat a, Quat b, float t) {
  float d = a.dot(b);
  // Negating b keeps its rotation but takes the shorter arc.
  if (d < 0) {
    b = {-b.w, -b.x, -b.y, -b.z};
    d = -d;
  }
  // Nearly equal inputs make sin(th) almost zero, so a straight blend avoids the division.
  if (d > 0.9995f) {
    Quat r{lerpf(a.w, b.w, t), lerpf(a.x, b.x, t), lerpf(a.y, b.y, t), lerpf(a.z, b.z, t)};
    return r.normalized();
  }
  float th = std::acos(d);
  float s = std::sin(th);
  float wa = std::sin((1 - t) * th) / s, wb = std::sin(t * th) / s;
  return Quat{a.w * wa + b.w * wb, a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb}
      .normalized();
}

Quat rotate_towards(const Quat& from, const Quat& to, float max_degrees) {
  float ang = angle_between(from, to);
  // Also guards the division below. With 90 degrees to go and a limit of 30, t is 1/3.
  if (ang < 1e-4f) return to;
  return slerp(from, to, std::min(1.0f, max_degrees / ang));
}

}  // namespace eng
