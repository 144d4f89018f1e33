// Sections: placing and text | panels | bars | sliders | buttons | tabs | motion
#include "game/scenes/kit/widgets.h"

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"

namespace game::widgets {

using eng::Object;
namespace ui = eng::ui;

// ---------------------------------------------------------------------------------------
// Placing and text

ui::Text* label(Object* parent, const std::string& name, const std::string& text,
                const ui::Place& where, float size, Color color) {
  ui::Text* t = ui::make_text(parent, name, text, where, size, color);
  t->shrink_to_fit = true;
  // Both shadow settings are only starting values: tab_strip lessens the offset on its labels, and
  // TabStrip::select swaps the shadow colour.
  t->shadow_color = kShadow;
  t->shadow_offset = {0, -6};
  return t;
}

ui::Text* card_text(Object* parent, const std::string& name, const std::string& text,
                    const ui::Place& where, float size, Color color, eng::HAlign halign) {
  ui::Text* t = ui::make_text(parent, name, text, where, size, color, halign);
  t->shrink_to_fit = true;
  return t;
}

ui::Image* deco(Object* parent, const std::string& name, const ui::Place& where, Color c,
                ui::ImageShape shape) {
  ui::Image* img = ui::make_image(parent, name, where, c, shape);
  // Presses fall through to whatever lies behind. This lets round_button lay its gloss and icon
  // over the button without blocking it; a caller that wants the image to stop presses sets the
  // flag again, as tab_strip does.
  img->raycast_target = false;
  return img;
}

ui::UIRect* safe_area(Object* parent, const std::string& name) {
  ui::UIRect* r = ui::make_rect(parent, name, ui::Place::fill());
  // The insets go left, bottom, right, top. On a 1080 × 1920 canvas they leave 1080 - 56 = 1024 by
  // 1920 - 156 = 1764 units.
  r->stretch(kSafeSide, kSafeBottom, kSafeSide, kSafeTop);
  return r;
}

// ---------------------------------------------------------------------------------------
// Panels

namespace {

// The parts every panel shares: the card's rounding and rim, the title ribbon standing out
// past the card's sides just under its top, the close button inside its top-right corner
// (far enough in that the widest card, the shop's, keeps it on the screen), a badge's rim.
struct PanelLayout {
  static constexpr float kCardCorner = 80, kCardRim = 8;
  // The overhang is the total for both sides: a card 800 wide gets a ribbon of 860, standing out
  // 30 on each. The ribbon hangs by its top edge, 20 below the card's.
  static constexpr float kTitleDown = -20, kTitleOverhang = 60, kTitleInset = 24;
  static constexpr float kTitleCorner = 0.4f;  // of the ribbon's height
  static constexpr float kNoCardWidth = 800;   // a title on a card without a rect
  // The pivot is the button's centre, which sits 34 in from both edges; with a radius of 62 the
  // button reaches 28 past the card's top and right.
  static constexpr ui::Place kClose = at({1, 1}, {-34, -34}, {124, 124});
  static constexpr float kBadgeRim = 8;
};

}  // namespace

Panel panel(Object* parent, const std::string& name, const PanelDef& def) {
  Panel p;
  p.root = ui::make_panel(parent, name, def.dim)->object();
  p.card = card(p.root, "Card", at({0.5f, 0.5f}, def.card_offset, def.card_size));
  // Only the root is switched off, so the owner shows card and dimmer together by switching on
  // this one object.
  p.root->set_active(false);
  return p;
}

ui::Image* card(Object* parent, const std::string& name, const ui::Place& where) {
  ui::Image* c = deco(parent, name, where, kCard);
  c->corner_radius = PanelLayout::kCardCorner;
  c->gradient = true;
  c->gradient_top = Color::rgba8(255, 255, 255);
  c->outline_color = kCardRim;
  c->outline_width = PanelLayout::kCardRim;
  return c;
}

ui::Image* ribbon(Object* card, const ui::Place& where, Color bottom, Color top, float corner) {
  ui::Image* r = deco(card, "Ribbon", where, bottom);
  r->corner_radius = corner;
  r->gradient = true;
  r->gradient_top = top;
  return r;
}

ui::Text* title_ribbon(Object* card, const std::string& text, Color bottom, Color top,
                       float height) {
  using L = PanelLayout;
  // The width is read once, here: the card must already have its final size, as the ribbon does
  // not follow a later change.
  const float w = card->get<ui::UIRect>() ? card->get<ui::UIRect>()->width() : L::kNoCardWidth;
  ui::Image* band =
      ribbon(card, at({0.5f, 1}, {0, L::kTitleDown}, {w + L::kTitleOverhang, height}, {0.5f, 1}),
             bottom, top, height * L::kTitleCorner);
  return label(band->object(), "Title", text, ui::Place::fill(L::kTitleInset), kFontTitle);
}

ui::Button* close_button(Object* card, const std::string& name, std::function<void()> on_click) {
  ui::Button* b = round_button(card, name, PanelLayout::kClose, Color::rgba8(255, 96, 96),
                               close_icon(), std::move(on_click));
  return b;
}

ui::Image* badge(Object* parent, const std::string& name, const ui::Place& where, Color rim,
                 ui::SpriteRef picture, float inset) {
  ui::Image* b = deco(parent, name, where, Color::rgba8(255, 255, 255), ui::ImageShape::Circle);
  b->outline_color = rim;
  b->outline_width = PanelLayout::kBadgeRim;
  // The picture is tinted by the image's colour, so plain white shows it in its own colours.
  deco(b->object(), "Icon", ui::Place::fill(inset), {1, 1, 1, 1})->sprite = std::move(picture);
  return b;
}

// ---------------------------------------------------------------------------------------
// Bars

ui::Image* bar(Object* parent, const std::string& name, const std::string& fill_name,
               const ui::Place& where, const BarStyle& style) {
  ui::Image* track = deco(parent, name, where, style.track);
  // Rounding comes from the place's height, so `where` needs a real size.y; a stretched place with
  // a size of 0 would give square ends.
  track->corner_radius = where.size.y * 0.5f;
  ui::Image* fill = deco(track->object(), fill_name, ui::Place::fill(style.inset), style.fill);
  // Taking the inset off the radius keeps the fill's ends concentric with the track's. A bar 40
  // tall with inset 8 has a fill 24 tall and a radius of 20 - 8 = 12, exactly half. The height
  // must exceed twice the inset.
  fill->corner_radius = where.size.y * 0.5f - style.inset;
  fill->gradient = true;
  fill->gradient_top = style.fill_top;
  fill->fill_method = ui::FillMethod::Horizontal;
  fill->fill_origin = ui::FillOrigin::Left;
  return fill;
}

// ---------------------------------------------------------------------------------------
// Sliders

ui::Slider* slider(Object* parent, const std::string& name, const ui::Place& where, float min,
                   float max, float value, std::function<void(float)> on_change,
                   const SliderStyle& style) {
  ui::Slider* s =
      ui::make_slider(parent, name, where, min, max, value, style.fill, style.track, style.handle);
  Object* o = s->object();
  const float h = where.size.y;
  // The parts are found by the position and names make_slider gives them. If one is not found its
  // styling is skipped silently, so a renamed part shows up as a plain-looking slider, not as an
  // error.
  if (auto* bg = o->child(0)->get<ui::Image>()) {
    bg->outline_color = Color{0.1f, 0.08f, 0.25f, 0.18f};
    bg->outline_width = 4;
  }
  if (Object* fill = o->find_child("Fill Area/Fill"))
    if (auto* f = fill->get<ui::Image>()) {
      f->gradient = true;
      f->gradient_top = style.fill_top;
    }
  if (Object* handle = o->find_child("Handle Slide Area/Handle")) {
    if (auto* hd = handle->get<ui::Image>()) {
      hd->outline_color = style.handle_rim;
      hd->outline_width = h * 0.16f;
    }
    // The handle is larger than the track: a slider 40 tall gets a handle 68 across with a rim of
    // 6.4.
    if (auto* r = handle->get<ui::UIRect>()) r->set_size({h * 1.7f, h * 1.7f});
  }
  // Added after the slider already holds `value`, so the starting value does not reach the
  // handler.
  if (on_change) s->on_value_changed.push_back(std::move(on_change));
  return s;
}

// ---------------------------------------------------------------------------------------
// Buttons

namespace {

// A button's label with the soft shadow of the buttons, shrinking rather than overflowing.
void soft_shadow(Object* label) {
  // A null object or one without a Text leaves `txt` null, and nothing is done.
  if (auto* txt = label ? label->get<ui::Text>() : nullptr) {
    txt->shadow_color = Color{0, 0, 0, 0.25f};
    txt->shadow_offset = {0, -5};
    txt->shrink_to_fit = true;
  }
}

}  // namespace

ui::Button* pill_button(Object* parent, const std::string& name, const std::string& text,
                        const ui::Place& where, Color body, std::function<void()> on_click,
                        float font_size) {
  ui::Button* b = ui::make_button(parent, name, text, where, body, std::move(on_click), font_size);
  auto* img = b->get_component<ui::Image>();
  img->corner_radius = where.size.y * 0.5f;
  // The rim is a translucent dark and the gloss a translucent white, neither derived from `body`,
  // so both still suit the button after its Image colour changes.
  img->outline_color = Color{0.1f, 0.08f, 0.25f, 0.3f};
  img->outline_width = 6;
  // The gloss goes under the label: the label was made first, so it moves to the end.
  Object* o = b->object();
  ui::Image* gloss = deco(
      o, "Gloss", at({0.5f, 1}, {0, -10}, {where.size.x - 60, where.size.y * 0.36f}, {0.5f, 1}),
      Color{1, 1, 1, 0.28f});
  // Half the gloss's own height, which makes it a pill too: on a 600 × 140 button it is 540 × 50.4
  // with a radius of 25.2.
  gloss->corner_radius = where.size.y * 0.18f;
  if (Object* t = o->child(0)) {
    // Detaching first is what changes the order, since attaching again puts the label after the
    // gloss. Its index changes with this, so look it up by name, as label_of does.
    t->set_parent(nullptr, false);
    t->set_parent(o, false);
    soft_shadow(t);
  }
  return b;
}

ui::Button* gradient_button(Object* parent, const std::string& name, const std::string& text,
                            const ui::Place& where, Color body, std::function<void()> on_click,
                            float font_size) {
  ui::Button* b = ui::make_button(parent, name, text, where, body, std::move(on_click), font_size);
  auto* img = b->get_component<ui::Image>();
  img->gradient = true;
  // The lighter top here and the darker rim below are worked out from `body` once. Changing the
  // Image colour later leaves them in the old shade; use pill_button where the colour must change.
  img->gradient_top = eng::lerp(body, Color{1, 1, 1, 1}, 0.35f);
  img->corner_radius = where.size.y * 0.5f;
  img->outline_color = eng::lerp(body, Color{0, 0, 0, 1}, 0.35f);
  img->outline_width = 6;
  soft_shadow(b->object()->child(0));
  return b;
}

ui::Text* label_of(ui::Button* button) {
  Object* t = button ? button->object()->find_child("Text") : nullptr;
  return t ? t->get<ui::Text>() : nullptr;
}

ui::Button* round_button(Object* parent, const std::string& name, const ui::Place& where,
                         Color body, ui::SpriteRef icon, std::function<void()> on_click) {
  // Made with make_image rather than deco, because this circle is what takes the button's presses.
  ui::Image* img = ui::make_image(parent, name, where, body, ui::ImageShape::Circle);
  img->outline_color = Color{body.r * 0.65f, body.g * 0.65f, body.b * 0.65f, 1};
  img->outline_width = 7;
  deco(img->object(), "Gloss",
       at({0.5f, 1}, {0, -14}, {where.size.x * 0.62f, where.size.y * 0.3f}, {0.5f, 1}),
       Color{1, 1, 1, 0.3f}, ui::ImageShape::Circle);
  // The inset is a share of the width: a button 124 across insets its icon by about 22 on each
  // side, leaving about 79.
  ui::Image* pic = deco(img->object(), "Icon", ui::Place::fill(where.size.x * 0.18f), {1, 1, 1, 1});
  pic->sprite = std::move(icon);
  auto* b = img->object()->add<ui::Button>();
  // An empty std::function throws when called, so a missing handler is never put on the list.
  if (on_click) b->on_click.push_back(std::move(on_click));
  return b;
}

ui::Button* image_button(Object* parent, const std::string& name, const ui::Place& where,
                         ui::SpriteRef picture, std::function<void()> on_click) {
  ui::Image* img = ui::make_image(parent, name, where, {1, 1, 1, 1});
  img->sprite = std::move(picture);
  auto* b = img->object()->add<ui::Button>();
  if (on_click) b->on_click.push_back(std::move(on_click));
  return b;
}

// ---------------------------------------------------------------------------------------
// Tabs

void TabStrip::select(int k) {
  // The index is stored unchecked; one outside the tabs leaves every tab drawn as idle.
  selected_ = k;
  for (size_t i = 0; i < tabs.size(); ++i) {
    const bool on = static_cast<int>(i) == k;
    if (ui::Image* t = tabs[i].get()) {
      t->color = on ? selected_body : idle_body;
      // An idle tab needs its gradient top reset as well, or the upper part of the pill would stay
      // coloured after the selection moves on.
      t->gradient_top = on ? eng::lerp(selected_body, Color{1, 1, 1, 1}, 0.3f) : idle_body;
    }
    if (i < labels.size())
      if (ui::Text* l = labels[i].get()) {
        l->color = on ? selected_text : idle_text;
        l->shadow_color = on ? Color{0, 0, 0, 0.22f} : Color{0, 0, 0, 0};
      }
  }
}

void TabStrip::update(float) {
  std::string texts;
  // The line break after each text marks where a label ends: "ab", "c" and "a", "bc" would
  // otherwise join to the same string and the change would be missed.
  for (const auto& l : labels)
    if (const ui::Text* t = l.get()) texts += t->text + '\n';
  if (texts != laid_out_) {
    // Only the texts are compared, so changing inner_width, tab_height or inset alone does not
    // bring a new layout.
    laid_out_ = texts;
    lay_out();
  }
}

void TabStrip::lay_out() {
  // A letter is one UTF-8 lead byte; short labels keep a fair share of the strip.
  std::vector<float> want;
  float total = 0;
  for (const auto& l : labels) {
    int letters = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so a two-byte Cyrillic
    // letter counts once.
    if (const ui::Text* t = l.get())
      for (unsigned char c : t->text) letters += (c & 0xC0) != 0x80;
    // Labels of 4 and 16 letters want 7 + 2 = 9 and 16 + 2 = 18 of a total of 27; an inner width
    // of 540 then splits into 180 and 360. A label that is gone still adds its 9, which keeps
    // `want` in step with `tabs`.
    want.push_back(static_cast<float>(std::max(letters, 7)) + 2);
    total += want.back();
  }
  // Without labels the total is 0 and the division below would fail; inner_width is 0 until
  // tab_strip sets it.
  if (total <= 0 || inner_width <= 0) return;
  float x = inset;
  for (size_t i = 0; i < tabs.size() && i < want.size(); ++i) {
    const float w = inner_width * want[i] / total;
    if (ui::Image* t = tabs[i].get())
      ui::apply_place(t->object()->get<ui::UIRect>(),
                      at({0, 0.5f}, {x + w * 0.5f, 0}, {w - 8, tab_height}));
    // Advances by the full share, while the tab itself is 8 narrower and centred in it, which
    // leaves a gap of 8 between neighbours.
    x += w;
  }
}

void TabStrip::click(int k) {
  if (eng::AudioSource* s = sound.get()) s->play();
  select(k);
  // The handler runs last, so selected() already gives `k` inside it. It also runs when the
  // selected tab is clicked again.
  if (on_select) on_select(k);
}

TabStrip* tab_strip(Object* parent, const std::string& name, const ui::Place& where,
                    const std::vector<std::string>& names, const std::vector<std::string>& texts,
                    std::function<void(int)> on_select, Color selected, float font_size) {
  ui::Image* back = deco(parent, name, where, Color{0.05f, 0.08f, 0.3f, 0.08f});
  back->corner_radius = where.size.y * 0.5f;
  // Undoes deco's setting, so a press in the gaps between tabs stops at the strip.
  back->raycast_target = true;
  auto* strip = back->object()->add<TabStrip>();
  strip->on_select = std::move(on_select);
  strip->selected_body = selected;
  const size_t n = names.size();
  const float inset = 10;
  // Equal shares to begin with, until the first update sizes the tabs by their labels. A strip 820
  // wide with two tabs has 800 inside, shares of 400 and centres at 210 and 610. With no names the
  // divisor is 1.
  const float w = (where.size.x - 2 * inset) / static_cast<float>(n ? n : 1);
  const float h = where.size.y - 2 * inset;
  for (size_t i = 0; i < n; ++i) {
    const float x = inset + w * (static_cast<float>(i) + 0.5f);
    ui::Image* tab = ui::make_image(back->object(), names[i], at({0, 0.5f}, {x, 0}, {w - 8, h}),
                                    strip->idle_body, ui::ImageShape::RoundedRect);
    tab->corner_radius = h * 0.5f;
    tab->gradient = true;
    // A missing text gives an empty label rather than none, so `labels` and `tabs` keep matching
    // indices.
    ui::Text* t = label(tab->object(), "Text", i < texts.size() ? texts[i] : std::string(),
                        ui::Place::fill(14), font_size);
    t->shadow_offset = {0, -4};
    auto* b = tab->object()->add<ui::Button>();
    b->pressed_tint = Color{0.9f, 0.9f, 0.9f, 1};
    b->on_click.push_back(call(strip, &TabStrip::click, static_cast<int>(i)));
    strip->tabs.push_back(tab);
    strip->labels.push_back(t);
  }
  strip->inner_width = where.size.x - 2 * inset;
  strip->tab_height = h;
  strip->inset = inset;
  // Must follow the loop and the setting of selected_body: select colours only the tabs already in
  // the lists, with the colours held at that moment.
  strip->select(0);
  return strip;
}

// ---------------------------------------------------------------------------------------
// Motion

eng::Animation* pulse(Object* o, const char* clip, float amount, float length) {
  // Each call adds a new Animation component, unlike pop, which adds its clip to one the caller
  // has.
  auto* a = o->add<eng::Animation>();
  // The scale starts and ends at 1, so the loop repeats without a jump: amount 0.1 over 2 seconds
  // peaks at 1.1 after 1 second.
  a->add_clip(clip, length, eng::WrapMode::Loop)
      .scale({{0, {1, 1, 1}},
              {length * 0.5f, {1 + amount, 1 + amount, 1}, eng::Ease::InOut},
              {length, {1, 1, 1}, eng::Ease::InOut}});
  a->default_clip = clip;
  return a;
}

eng::AnimationClip& pop(eng::Animation* a, const char* clip, float from, float peak, float peak_at,
                        float length) {
  // The keys are in time order only if 0 < peak_at < length. The clip is not made the default
  // here, so the owner plays it by name or sets default_clip.
  return a->add_clip(clip, length)
      .scale({{0, {from, from, 1}},
              {peak_at, {peak, peak, 1}, eng::Ease::Out},
              {length, {1, 1, 1}, eng::Ease::InOut}});
}

}  // namespace game::widgets
