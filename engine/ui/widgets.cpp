/*
 * Assembles widgets from objects, rects and components. Apart from the root canvas, the builders
 * get their object from make_rect, which places it through apply_place, and the larger widgets are
 * composed from the smaller builders. Children are created in a fixed order, which callers can
 * rely on when they address them by index.
 */
#include "engine/ui/widgets.h"

#include "engine/core/engine.h"

namespace eng::ui {

Canvas* make_canvas(std::string name, int sort_order) {
  Object* o = engine().create_object(std::move(name));
  o->add<UIRect>();
  Canvas* c = o->add<Canvas>();
  c->sort_order = sort_order;
  c->refresh();  // children can be placed at once, even while awake is deferred
  ensure_overlay();
  return c;
}

void apply_place(UIRect* r, const Place& at) {
  r->pivot = at.pivot;
  if (at.stretch) {
    r->anchor_min = {0, 0};
    r->anchor_max = {1, 1};
  } else {
    r->anchor_min = r->anchor_max = at.anchor;
  }
  r->size_delta = at.size;
  // Comes last because the position is measured from an anchor point that depends on the anchors
  // and the pivot set above.
  r->set_anchored_position(at.pos);
}

UIRect* make_rect(Object* parent, std::string name, const Place& at) {
  Object* o = engine().create_object(std::move(name), parent);
  UIRect* r = o->add<UIRect>();
  apply_place(r, at);
  return r;
}

Image* make_image(Object* parent, std::string name, const Place& at, Color color,
                  ImageShape shape) {
  UIRect* r = make_rect(parent, std::move(name), at);
  Image* img = r->object()->add<Image>();
  img->color = color;
  img->shape = shape;
  return img;
}

Image* make_panel(Object* parent, std::string name, Color color, float inset) {
  // An inset of 20 becomes a size_delta of -40, so a parent 1000 wide gives a panel of 960.
  return make_image(parent, std::move(name), Place::fill(inset), color);
}

Image* make_touch_area(Object* parent, std::string name) {
  return make_panel(parent, std::move(name), {1, 1, 1, 0});
}

Text* make_text(Object* parent, std::string name, std::string text, const Place& at,
                float font_size, Color color, HAlign halign) {
  UIRect* r = make_rect(parent, std::move(name), at);
  Text* t = r->object()->add<Text>();
  t->text = std::move(text);
  t->font_size = font_size;
  t->color = color;
  t->halign = halign;
  return t;
}

Button* make_button(Object* parent, std::string name, std::string label, const Place& at,
                    Color color, std::function<void()> on_click, float font_size) {
  Image* img = make_image(parent, std::move(name), at, color, ImageShape::RoundedRect);
  // The shorter side sets the rounding: a 400 by 100 button gets a radius of 30.
  img->corner_radius = std::min(at.size.x, at.size.y) * 0.3f;
  Object* o = img->object();
  Button* b = o->add<Button>();
  if (on_click) b->on_click.push_back(std::move(on_click));
  make_text(o, "Text", std::move(label), Place::fill(), font_size);
  return b;
}

Slider* make_slider(Object* parent, std::string name, const Place& at, float min_value,
                    float max_value, float value, Color fill, Color track, Color handle) {
  UIRect* r = make_rect(parent, std::move(name), at);
  Object* o = r->object();
  // When stretched, at.size is only a difference to the parent's size and not a height, so 40
  // stands in for it. The corner radius is then 20 and the handle 56 across.
  float h = at.stretch ? 40.0f : at.size.y;
  Image* bg = make_image(o, "Background", Place::fill(), track, ImageShape::RoundedRect);
  bg->corner_radius = h * 0.5f;
  bg->raycast_target = true;

  UIRect* area = make_rect(o, "Fill Area", Place::fill());
  Image* f = make_image(area->object(), "Fill", Place::fill(), fill, ImageShape::RoundedRect);
  f->corner_radius = h * 0.5f;
  f->raycast_target = false;

  UIRect* slide = make_rect(o, "Handle Slide Area", Place::fill());
  Place hp;
  hp.size = {h * 1.4f, h * 1.4f};
  // Only the 0.5 lasts, centring the handle across the track; update_visuals overwrites the x
  // anchor with the value.
  hp.anchor = {0, 0.5f};
  Image* hd = make_image(slide->object(), "Handle", hp, handle, ImageShape::Circle);
  hd->outline_color = Color{0, 0, 0, 0.25f};
  hd->outline_width = 4;

  Slider* s = o->add<Slider>();
  s->min_value = min_value;
  s->max_value = max_value;
  s->fill_rect = f->object()->get<UIRect>();
  s->handle_rect = hd->object()->get<UIRect>();
  // The range and both rects must be set before this call, since it clamps the value against the
  // range and moves the fill and the handle.
  s->set_value_without_notify(value);
  return s;
}

ScrollView* make_scroll_view(Object* parent, std::string name, const Place& at, Vec2 content_size,
                             bool horizontal, Color background) {
  Image* view = make_image(parent, std::move(name), at, background);
  UIRect* vr = view->object()->get<UIRect>();
  vr->clip_children = true;
  Place cp;
  cp.size = content_size;
  // Anchor and pivot sit on the same edge, so position 0 lines the content's start up with the
  // view's. The pivot also makes content_bounds keep content shorter than the view at that edge
  // instead of centring it.
  if (horizontal) {
    cp.anchor = {0, 0.5f};
    cp.pivot = {0, 0.5f};
  } else {
    cp.anchor = {0.5f, 1};
    cp.pivot = {0.5f, 1};
  }
  UIRect* content = make_rect(view->object(), "Content", cp);
  ScrollView* sv = view->object()->add<ScrollView>();
  sv->content = content;
  sv->horizontal = horizontal;
  sv->vertical = !horizontal;
  return sv;
}

}  // namespace eng::ui
