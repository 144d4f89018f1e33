// The prefab catalogue, filled in one place: the kit's types, then levels mode's, which extend
// some of the kit's. Whoever reads it first (the scenes' registration at start-up, a test, the
// level checker) finds it whole.
#include "game/scenes/kit/catalogue.h"
#include "game/scenes/levels/level_prefabs.h"

namespace game::kit {

Catalogue& prefabs() {
  static Catalogue table = [] {
    Catalogue c;
    add_kit_prefabs(c);
    levels::add_level_prefabs(c);
    return c;
  }();
  return table;
}

}  // namespace game::kit
