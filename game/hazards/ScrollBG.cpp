/*
 * Treats the tiles as a ring in which downIndex and upIndex mark the lowest and highest. The stack
 * first follows the camera by its parallax share, then the camera's height is tested against both
 * end tiles, and a tile moved from one end to the other shifts both marks.
 */
#include "game/hazards/ScrollBG.h"

#include "engine/render/camera.h"

void ScrollBG::start() {
  if (eng::Camera* cam = eng::Camera::main()) {
    cameraTransform = cam->object();
    lastCameraY = cam->object()->position().y;
  }
  layers.clear();
  for (const eng::ObjectRef& c : object()->children()) layers.push_back(c);
  downIndex = 0;
  // This is -1 without children; update returns before using it.
  upIndex = static_cast<int>(layers.size()) - 1;
}

void ScrollBG::update(float) {
  const eng::Object* cam = cameraTransform.get();
  if (!cam || layers.empty()) return;
  const float camY = cam->position().y;
  object()->translate({0, (camY - lastCameraY) * paralaxSpeed, 0});
  lastCameraY = camY;
  if (camY < tile_height(downIndex) + viewZone) ScrollDown();
  // With the top tile at 40, viewZone 10 and backgroundSize 20, a camera above 30 sends the bottom
  // tile to 60.
  if (camY > tile_height(upIndex) - viewZone) ScrollUp();
}

bool ScrollBG::mirrored(const eng::Object* tile) { return tile->local_scale().y < 0; }

float ScrollBG::tile_height(int i) const {
  const eng::Object* t = layers[static_cast<size_t>(i)].get();
  return t ? t->position().y : 0;
}

void ScrollBG::place_and_flip(eng::Object* tile, float y) {
  tile->set_position({0, y, 5});
  eng::Vec3 s = tile->local_scale();
  s.y = -s.y;
  tile->set_local_scale(s);
}

void ScrollBG::ScrollDown() {
  if (eng::Object* top = layers[static_cast<size_t>(upIndex)].get())
    place_and_flip(top, tile_height(downIndex) - backgroundSize);
  downIndex = upIndex;
  upIndex--;
  if (upIndex < 0) upIndex = static_cast<int>(layers.size()) - 1;
}

void ScrollBG::ScrollUp() {
  if (eng::Object* bottom = layers[static_cast<size_t>(downIndex)].get())
    place_and_flip(bottom, tile_height(upIndex) + backgroundSize);
  // With three tiles, the first move up puts tile 0 on top: upIndex becomes 0 and downIndex 1.
  upIndex = downIndex;
  downIndex++;
  if (downIndex == static_cast<int>(layers.size())) downIndex = 0;
}
