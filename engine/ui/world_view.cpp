#include "engine/ui/world_view.h"

#include <cmath>

#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/render/painter.h"
#include "engine/render/shape.h"

namespace eng::ui {

Camera* WorldView::view_camera() const {
  if (Camera* c = camera.get()) return c;
  return Camera::main();
}

void WorldView::on_enable() {
  if (Object* r = root.get()) r->set_active(true);
}

void WorldView::on_disable() {
  if (Object* r = root.get()) r->set_active(false);
}

void WorldView::draw_graphic(Painter& p, const Rect& box, float) {
  Camera* cam = view_camera();
  if (!cam) return;
  if (Object* r = root.get()) place_followers(r);
  if (clip_to_rect) p.push_clip(box);  // the painter's transform is this object's
  p.push_transform();
  p.reset_transform();
  // The world is projected in screen points; the target may be denser (high-density windows).
  const ScreenFit f = screen_fit(p.width(), p.height());
  p.translate({f.ox, f.oy});
  p.scale(Vec2{f.sx, f.sy});
  draw_world(p, *cam, layer);
  p.pop_transform();
  if (clip_to_rect) p.pop_clip();
}

void WorldFollow::place() {
  const UIRect* r = anchor.get();
  Camera* cam = camera.get();
  if (!cam) cam = Camera::main();
  if (!r || !cam || !cam->object()) return;
  Vec2 c = r->screen_center();
  Vec3 world = cam->screen_to_world_point({c.x, c.y, depth});
  Object* o = object();
  o->set_position(world);
  o->set_rotation(cam->object()->rotation());
  // Screen pixels of one canvas unit of the anchor, over pixels of one world unit here.
  Vec3 s = r->object()->lossy_scale();
  float ppu = cam->pixels_per_unit(depth);
  if (ppu <= 0) return;
  Vec3 parent = o->parent() ? o->parent()->lossy_scale() : Vec3{1, 1, 1};
  auto div = [](float a, float b) { return std::fabs(b) > 1e-9f ? a / b : a; };
  // Depth takes the across scale, so shapes turned in depth and colliders keep proportion.
  o->set_local_scale(
      {div(s.x / ppu, parent.x), div(s.y / ppu, parent.y), div(s.x / ppu, parent.z)});
}

void place_followers(Object* root) {
  // Walked in place: a list of followers would be built anew every frame.
  if (!root || !root->active_in_hierarchy()) return;
  for (const auto& c : root->components())
    if (auto* f = dynamic_cast<WorldFollow*>(c.get()); f && f->enabled()) f->place();
  for (size_t i = 0; i < root->children().size(); ++i) place_followers(root->children()[i].get());
}

}  // namespace eng::ui
