// Walls the balloon knocks against: the segments of the endless column's side walls and the
// boxes and polygons of a level. Every wall takes its colour from a shared material, so a
// scene recolours all of them at once (the location's colour, the level's wall colour).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/shape.h"

namespace game::kit {

/// One segment of a side wall of the endless column.
struct SideWallDef {
  std::string name = "Wall";
  float height = 3;  ///< the segment's WallSize.size
  bool left = true;  ///< the left wall's relief faces right, the right wall's left
  std::shared_ptr<eng::Material> material;
};

/// A side-wall segment tagged "Wall": its WallSize, a solid box art::kWallWidth wide and its
/// picture in the shared material. A root template when `parent` is null.
eng::Object* make_side_wall(eng::Object* parent, const SideWallDef& def);

/// A solid box or convex polygon of a level.
struct WallDef {
  std::string name = "Wall";
  eng::Vec2 size{4, 1};                     ///< box: width and height
  float corner = 0.3f;                      ///< box: radius of the rounded corners
  std::vector<eng::Vec2> points;            ///< polygon: 3 to 8 corners, convex (overrides the box)
  std::shared_ptr<eng::Material> material;  ///< the level's wall material (a fresh one if null)
};

/// A wall tagged "Wall" with a solid collider matching its picture. A root template when
/// `parent` is null.
eng::Object* make_wall(eng::Object* parent, const WallDef& def);

}  // namespace game::kit
