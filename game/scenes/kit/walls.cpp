/*
 * Builds the two kinds of wall, both solid and tagged "Wall", with collider and picture made from
 * the same dimensions so that what is seen matches what is hit.
 */
#include "game/scenes/kit/walls.h"

#include "engine/physics/collider.h"
#include "game/hazards/WallSize.h"
#include "game/scenes/kit/art.h"
#include "game/scenes/kit/build.h"
#include "game/scenes/kit/render_orders.h"

namespace game::kit {

using eng::Object;

Object* make_side_wall(Object* parent, const SideWallDef& def) {
  Object* seg = prefab_root(parent, def.name);
  seg->tag = "Wall";
  seg->add<WallSize>()->size = def.height;
  add_collider<eng::BoxCollider>(seg, false)->set_size({art::kWallWidth, def.height, 1});
  auto* r = renderer(seg, kOrderWall);
  r->material = def.material;
  art::draw_wall_segment(*r, def.height, def.left);
  return seg;
}

Object* make_wall(Object* parent, const WallDef& def) {
  Object* w = prefab_root(parent, def.name);
  w->tag = "Wall";
  auto* r = renderer(w, kOrderWall);
  r->material = def.material ? def.material : eng::Material::make(art::rgb(40, 44, 60));
  // An outline needs at least three points and then takes precedence over size and corner. With
  // none, one or two points the list is ignored and the wall becomes a box.
  if (def.points.size() >= 3) {
    auto* col = add_collider<eng::PolygonCollider>(w, false);
    col->set_points(def.points);
    art::draw_wall_polygon(*r, def.points);
  } else {
    add_collider<eng::BoxCollider>(w, false)->set_size({def.size.x, def.size.y, 1});
    art::draw_wall_box(*r, def.size, def.corner);
  }
  return w;
}

}  // namespace game::kit
