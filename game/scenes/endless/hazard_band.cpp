/*
 * Moves the two markers each frame from the balloon's height and climb and the camera's height.
 * With no active balloon or a marker missing, they stay where they were.
 */
#include "game/scenes/endless/hazard_band.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/physics/rigidbody.h"
#include "game/endless/PropellerController.h"

namespace game::endless {

void HazardBand::start() {
  if (!ball)
    if (auto* hub = eng::engine().find_object_of_type<PropellerController>()) ball = hub->Ball;
}

void HazardBand::update(float) {
  const eng::Object* b = ball.get();
  eng::Object* up = upLimit.get();
  eng::Object* down = downLimit.get();
  if (!b || !up || !down || !b->active_in_hierarchy()) return;
  const eng::Camera* view = touchCamera.get();
  const float half = view ? view->orthographic_size : 18;

  const auto* rb = b->get<eng::Rigidbody>();
  // A slowed or falling balloon still counts as climbing at min_climb. With the defaults that puts
  // the bottom 1.3 + (8.2 + 4.5) × 1.15 ≈ 15.9 above the balloon; a climb of 9 gives about 21.1.
  const float climb = std::max(def.min_climb, rb ? rb->velocity().y : 0.0f);
  const float top = object()->position().y + half - def.edge;
  // The min keeps the bottom from rising above the top, so the band can shrink to nothing but not
  // turn over.
  const float bottom =
      std::min(top, b->position().y + def.reach + (def.dive + climb) * def.warning);
  up->set_position({0, top, 0});
  down->set_position({0, bottom, 0});
}

}  // namespace game::endless
