// What the balloon collects: the coin and the two bonus bubbles, bodies and pictures. Their
// tags are what the balloon's contact component reads; the coin's flight toward the balloon
// and any clean-up are the mode's components.
#pragma once

#include "engine/core/object.h"

namespace game::kit {

/// A coin "Cristal": a light body falling slowly (drag 3), a solid circle, its picture and
/// the "coin" sound. A root template when `parent` is null.
eng::Object* make_coin(eng::Object* parent = nullptr);
/// The kick bonus bubble, a trigger tagged "BallKickBonus", bobbing.
eng::Object* make_kick_bonus(eng::Object* parent = nullptr);
/// The fireball-kill bonus bubble, a trigger tagged "FireballKillBonus", bobbing.
eng::Object* make_fireball_kill_bonus(eng::Object* parent = nullptr);

}  // namespace game::kit
