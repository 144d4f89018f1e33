#include "game/levels/LMSaw.h"

#include "engine/core/random.h"
#include "engine/render/shape.h"
#include "game/levels/patrol.h"

void LMSaw::start() {
  // Our saws are shape models, never flat pictures: the blade's painted disc takes a colour
  // of the table (the parts that keep their own colours ignore the material).
  if (auto* r = get_component<eng::ShapeRenderer>())
    r->own_material().color = SawColors[static_cast<size_t>(
        eng::rng().range_int(0, static_cast<int>(SawColors.size()) - 1))];
  if (randomRotate) rotateSpeed = static_cast<float>(eng::rng().range_int(-360, 359));
  startPoint = object()->position();
}

void LMSaw::fixed_update(float step) {
  if (move)
    game::levels::patrol_step(object(), horizontal ? eng::Vec3{1, 0, 0} : eng::Vec3{0, 1, 0},
                              moveSpeed, distance, startPoint, step);
  object()->rotate({0, 0, rotateSpeed * step});
}
