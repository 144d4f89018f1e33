/*
 * Paints the needle at random and, if move is set, hands each physics step to patrol_step,
 * measured from the position stored at start.
 */
#include "game/levels/LMNeedle.h"

#include "engine/core/random.h"
#include "engine/render/shape.h"
#include "game/levels/patrol.h"

void LMNeedle::start() {
  // range_int includes both ends, hence the minus one: five colours give indices 0 to 4.
  if (auto* r = get_component<eng::ShapeRenderer>())
    r->own_material().color = NeedleColors[static_cast<size_t>(
        eng::rng().range_int(0, static_cast<int>(NeedleColors.size()) - 1))];
  startPoint = object()->position();
}

void LMNeedle::fixed_update(float step) {
  if (!move) return;
  game::levels::patrol_step(object(), horizontal ? object()->up() : object()->right(), moveSpeed,
                            distance, startPoint, step);
}
