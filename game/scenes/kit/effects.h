// One-shot effects that both modes copy where something happens.
#pragma once

#include "engine/core/object.h"

namespace game::kit {

/// The burst of a balloon "BallEmissionParticle": shreds of rubber, sparks and a flash that
/// play once, and the "burst" sound at the saved sound volume. A root template when
/// `parent` is null.
eng::Object* make_burst_effect(eng::Object* parent = nullptr);

}  // namespace game::kit
