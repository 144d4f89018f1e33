/*
 * Moves the node straight to its rest distance, then rewrites its velocity to match.
 */
#include "game/hazards/DistanceJoint3D.h"

#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

void DistanceJoint3D::awake() { Body = get_component<eng::Rigidbody>(); }

void DistanceJoint3D::start() {
  if (DetermineDistanceOnStart && ConnectedBody)
    Distance = eng::distance(object()->position(), ConnectedBody->position());
}

void DistanceJoint3D::fixed_update(float step) {
  const eng::Object* anchor = ConnectedBody.get();
  eng::Rigidbody* body = Body.get();
  if (!anchor || !body) return;

  const eng::Vec3 anchorPos = anchor->position();
  eng::Vec3 connection = object()->position() - anchorPos;
  const float length = connection.length();
  const eng::Vec3 dir = connection.normalized();
  // dir points from anchor to node: at length 3 with Distance 2, the node moves 1 back toward the
  // anchor.
  object()->set_position(object()->position() + dir * (Distance - length));

  eng::Vec3 target = connection + body->velocity() + eng::physics().gravity() * Spring;
  // Removes the part along the connection, the connection term included, leaving sideways motion;
  // the length test avoids dividing by zero.
  if (length > 1e-6f) target -= connection * (target.dot(connection) / (length * length));
  body->set_velocity(target / (1 + Damper * step));
}
