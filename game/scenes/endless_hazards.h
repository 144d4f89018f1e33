// The endless-mode hazard and pickup templates with their behaviour and effects, the burst
// effect, and the string under every balloon.
#pragma once

#include <array>
#include <string>

#include "engine/core/object.h"

namespace game::hazards {

/// Render orders shared with the rest of the endless scene (among objects at one depth).
inline constexpr int kOrderHazard = 10;
inline constexpr int kOrderBalloon = 30;

/// A fireball of art kind 0 to 2 with flames whose particles burn the balloon. With
/// min_size < max_size it gets a random size from that range when copied.
eng::Object* make_fireball(const std::string& name, int kind, float min_size, float max_size);
/// A needle gun with its volley of coloured needles.
eng::Object* make_needle_gun();
/// A bird that flies apart into its five pieces when killed.
eng::Object* make_bird();
/// A spinning coin pickup.
eng::Object* make_coin();
/// Thunder cloud variant 0 to 5, its lightning emitter as first child.
eng::Object* make_thunder_cloud(int variant);
/// The burst of a balloon: confetti, a flash and the pop.
eng::Object* make_burst_effect();
/// Bonus pickups: the kick bonus and the fireball-kill bonus.
eng::Object* make_kick_bonus();
eng::Object* make_fireball_kill_bonus();

/// Hangs a swinging string from the knot of a balloon (a RopeRoot with its segments).
eng::Object* add_balloon_string(eng::Object* balloon, float knot_y = -0.9f);

}  // namespace game::hazards
