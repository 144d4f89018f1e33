/*
 * Turns the tool's material opaque white once at start; without a renderer or material it does
 * nothing.
 */
#include "game/endless/SetToolMeshColor.h"

#include "engine/render/shape.h"

void SetToolMeshColor::start() {
  eng::ShapeRenderer* mesh = get_component<eng::ShapeRenderer>();
  if (mesh && mesh->material) mesh->material->color = eng::Color{1, 1, 1, 1};
}
