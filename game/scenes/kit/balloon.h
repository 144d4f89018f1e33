// The balloon: its body, its picture and its string. The motion and contact components are
// the mode's own (BallController and BallContact in endless mode, LMBallController and
// LMBallContact in levels mode), added by the mode's scene; add_motion() copies a def's lift
// and speed bounds onto either controller.
#pragma once

#include "engine/core/object.h"

namespace game::kit {

/// A balloon's body and the mode's values for its motion.
struct BalloonDef {
  // Body, the same in both modes.
  float mass = 1;         ///< impulses read directly as speeds
  float drag = 1;         ///< a puff of wind dies out within about a second
  float radius = 0.85f;   ///< the body of the art; the knot and ears stick out
  float bounce = 0.35f;   ///< a soft knock off walls, not a dead stop
  float friction = 0.1f;  ///< slides along walls
  bool string = true;     ///< hangs the swinging string from the knot
  // Motion, the mode's own, read by its controller through add_motion(). The defaults make
  // a steady free climb of 4.5 units a second.
  float lift = 7;          ///< UpMoveSpeed: the upward force added every frame
  float speed_y = 4.5f;    ///< VelocityYLimit: the cap on the vertical speed
  float speed_x = 6;       ///< VelocityXLimit: the cap on the sideways speed
  float wind_speed_y = 9;  ///< InWindVelocityYLimit: the vertical cap inside a wind, above
                           ///< speed_y so that the cap comes back down after the wind
};

/// Balloon `kind` (0 … 21, the collection order) as a switched-off child of `parent` named
/// after its kind, tagged "Player": a dynamic body without gravity and with its rotation
/// frozen, a solid circle collider, a sound source, its picture and (def.string) its string.
eng::Object* make_balloon(eng::Object* parent, int kind, const BalloonDef& def = {});

/// Adds the mode's motion controller C (any component with the fields UpMoveSpeed,
/// VelocityYLimit, VelocityXLimit and InWindVelocityYLimit) with the def's values. What only
/// one mode's controller has (BallController.WindForce) its scene sets on the result.
template <class C>
C* add_motion(eng::Object* balloon, const BalloonDef& def) {
  C* c = balloon->add<C>();
  c->UpMoveSpeed = def.lift;
  c->VelocityYLimit = def.speed_y;
  c->VelocityXLimit = def.speed_x;
  c->InWindVelocityYLimit = def.wind_speed_y;
  return c;
}

/// Hangs a swinging string from the knot of a balloon, `knot_y` below its centre: a
/// RopeRoot child with seven segments, drawn as one line. Returns the root.
eng::Object* add_balloon_string(eng::Object* balloon, float knot_y = -0.9f);

}  // namespace game::kit
