// Alpha multipliers: everything drawn under an object is faded by the product of the
// multipliers on it and its parents. Interface images and texts honour it; world renderers
// may too (inherited_alpha).
#pragma once

#include "engine/core/object.h"

namespace eng {

/// Fades (and optionally hides from presses) an object and everything under it.
class AlphaGroup : public Behaviour<AlphaGroup> {
 public:
  float alpha = 1;              ///< 0 = invisible, 1 = as drawn
  bool blocks_raycasts = true;  ///< false: widgets under it let presses through
};

/// Product of the alpha of AlphaGroups and playing alpha tracks on `o` and its parents.
float inherited_alpha(const Object* o);
/// Alpha multiplier set on this object alone (its AlphaGroup and alpha tracks).
float own_alpha(const Object* o);

}  // namespace eng
