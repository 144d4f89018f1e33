/*
 * Builds six left and six right wall templates on one material, hands them to a WallsSpawn on the
 * camera, then places the first pair from them.
 */
#include "game/scenes/endless/scenery.h"

#include <string>

#include "engine/core/engine.h"
#include "game/hazards/DestroyRabbish.h"
#include "game/hazards/WallsSpawn.h"
#include "game/scenes/kit/walls.h"

namespace game::endless {

using eng::Object;
using eng::Quat;
using eng::Vec3;

namespace {

// Segment heights: pairs k of the two walls share a height.
constexpr float kWallSizes[6] = {3, 3.5f, 4, 5, 6, 7};
constexpr float kWallBottomY = -17;  // the bottom pair reaches below the first view

// Names count from 1 while k counts from 0: k = 5 on the left gives "LeftWall6", 7 high.
Object* segment(int k, bool left, const std::shared_ptr<eng::Material>& material) {
  Object* seg = kit::make_side_wall(
      nullptr, {std::string(left ? "LeftWall" : "RightWall") + std::to_string(k + 1), kWallSizes[k],
                left, material});
  seg->add<DestroyRabbish>();
  return seg;
}

}  // namespace

std::shared_ptr<eng::Material> add_side_walls(Object* cam) {
  eng::Engine& e = eng::engine();
  std::shared_ptr<eng::Material> material = eng::Material::make({1, 1, 1, 1});
  Object* walls = e.create_object("Walls");
  auto* ws = cam->add<WallsSpawn>();
  ws->Walls = walls;
  for (int k = 0; k < 6; ++k) {
    ws->LeftWallObj[k] = segment(k, true, material);
    ws->RightWallObj[k] = segment(k, false, material);
  }
  // Runs after the loop because it copies template 5, the tallest, which must already be set. Both
  // sides use the same index and height, so the two lists start level.
  ws->LeftWallsList.push_back(
      e.instantiate(ws->LeftWallObj[5].get(), Vec3{-10, kWallBottomY, 0}, Quat{}, walls));
  ws->RightWallsList.push_back(
      e.instantiate(ws->RightWallObj[5].get(), Vec3{10, kWallBottomY, 0}, Quat{}, walls));
  return material;
}

}  // namespace game::endless
