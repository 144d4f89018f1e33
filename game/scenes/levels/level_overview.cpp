/*
 * Measures the box around the running level, then moves the main camera straight back until that
 * box fits the picture. The constructor measures first and gives up before changing anything if
 * there is no level or no perspective camera. Otherwise it saves the camera's position and far
 * clip and switches the screens off. The destructor works from those saved members.
 */
#include "game/scenes/levels/level_overview.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "game/levels/LevelBounds.h"

namespace game::levels {

namespace {
constexpr float kMargin = 0.6f;  // world units around the level's outermost parts
}

bool whole_level_box(eng::Vec2* min, eng::Vec2* max) {
  const eng::Object* level = eng::engine().find_with_tag("Level");
  if (!level) return false;
  // Starts inside out, so the first take() sets both corners. If nothing is taken, lo.x stays
  // above hi.x and the outputs are left unwritten.
  eng::Vec2 lo{1e9f, 1e9f}, hi{-1e9f, -1e9f};
  auto take = [&](eng::Vec2 a, eng::Vec2 b) {
    lo = {std::min(lo.x, a.x), std::min(lo.y, a.y)};
    hi = {std::max(hi.x, b.x), std::max(hi.y, b.y)};
  };
  for (const eng::Collider* c : level->get_all_in_children<eng::Collider>()) {
    const eng::Bounds b = c->bounds();
    take({b.min.x, b.min.y}, {b.max.x, b.max.y});
  }
  if (const auto* bounds = level->get<LevelBounds>())
    take({bounds->start.x, bounds->start.y}, {bounds->start.x, bounds->start.y});
  if (lo.x > hi.x) return false;
  *min = {lo.x - kMargin, lo.y - kMargin};
  *max = {hi.x + kMargin, hi.y + kMargin};
  return true;
}

WholeLevelView::WholeLevelView() {
  eng::Camera* cam = eng::Camera::main();
  eng::Vec2 lo, hi;
  // An orthographic camera is left alone, since standing back would not widen its view.
  if (!cam || cam->orthographic || !whole_level_box(&lo, &hi)) return;
  eng::Object* o = cam->object();
  camera_ = o;
  position_ = o->position();
  far_clip_ = cam->far_clip;
  // Stand back along the view until the box fits both ways; the play plane is z = 0.
  const float half_h = std::max((hi.y - lo.y) * 0.5f, (hi.x - lo.x) * 0.5f / cam->aspect());
  // Distance is half height over tan(half angle): a half height of 5 at 60 degrees gives 5 /
  // 0.577, about 8.7.
  const float tan_half = std::tan(cam->field_of_view * 0.5f * 3.14159265f / 180.0f);
  const float distance = half_h / std::max(tan_half, 1e-3f);
  o->set_position({(lo.x + hi.x) * 0.5f, (lo.y + hi.y) * 0.5f, -distance});
  // The play plane now lies `distance` away, so the clip must reach past it.
  cam->far_clip = std::max(cam->far_clip, distance + 50);
  // The list of canvases changes as they are switched off: take it first.
  for (eng::ui::Canvas* c : eng::ui::canvases()) screens_.push_back(c->object());
  for (const eng::ObjectRef& s : screens_)
    if (eng::Object* screen = s.get()) screen->set_active(false);
  framed_ = true;
}

WholeLevelView::~WholeLevelView() {
  for (const eng::ObjectRef& s : screens_)
    if (eng::Object* screen = s.get()) screen->set_active(true);
  if (eng::Object* o = camera_.get()) {
    o->set_position(position_);
    if (auto* cam = o->get<eng::Camera>()) cam->far_clip = far_clip_;
  }
}

}  // namespace game::levels
