// The endless-mode run screen, in the game's bright rounded style: white text with soft
// shadows, chunky rounded buttons, bars in warm and cool colours.
//
// Sections: style | icons | bars | messages | pause panel | the screen
#include "game/scenes/endless_run_screen.h"

#include <cmath>
#include <string>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/ui/widgets.h"
#include "game/endless/GameUI.h"
#include "game/lang/ArcadeLangSystem.h"
#include "game/scenes/endless_widgets.h"
#include "game/scenes/scenes.h"

namespace game {

using eng::Color;
using eng::Object;
using eng::Rect;
using eng::Vec2;
namespace ui = eng::ui;

namespace {

// ---------------------------------------------------------------------------------------
// Style

const Color kShadow{0.05f, 0.08f, 0.25f, 0.55f};
// Dark ink for text on the light card, where white lettering would not show.
const Color kInk = Color::rgba8(40, 46, 80);
const Color kPanel = Color::rgba8(255, 252, 246);
const Color kGold = Color::rgba8(255, 206, 60);

using widgets::at;
using widgets::deco;  // never steals a press from the steering area under it

// Makes a text in the screen's common style. Screen y grows upward, so the shadow's offset of -6
// drops it below the letters.
ui::Text* label(Object* parent, const std::string& name, const std::string& text,
                const ui::Place& where, float size, Color color = {1, 1, 1, 1}) {
  ui::Text* t = ui::make_text(parent, name, text, where, size, color);
  t->shadow_color = kShadow;
  t->shadow_offset = {0, -6};
  return t;
}

// ---------------------------------------------------------------------------------------
// Icons (drawn into the image's box, tinted)

ui::SpriteRef pause_icon() {
  // Every colour goes through tint with t, so tinting the image recolours the whole icon and not
  // just one layer.
  return ui::make_sprite("pause", [](eng::Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.5f;
    // The dark disc sits 0.06 r low and the bright face is 0.94 r wide in radius, so their tops
    // meet at 0.94 r while 0.12 r of the dark one shows at the bottom, as a thick lower rim.
    p.fill_circle({c.x, c.y - r * 0.06f}, r, ui::tint(Color::rgba8(200, 130, 10), t));
    p.fill_circle(c, r * 0.94f,
                  eng::Paint::vertical(b, ui::tint(Color::rgba8(255, 180, 30), t),
                                       ui::tint(Color::rgba8(255, 222, 90), t)));
    const Color bar = ui::tint(Color{1, 1, 1, 1}, t);
    // Each bar is 0.24 r wide and centred 0.22 r off the middle, so it runs from 0.10 r to 0.34 r
    // and leaves a gap of 0.2 r between the two.
    for (float sx : {-1.0f, 1.0f})
      p.fill_rounded_rect(Rect::centered({c.x + sx * r * 0.22f, c.y}, {r * 0.24f, r * 0.9f}),
                          r * 0.1f, bar);
  });
}

// Draws each flame layer as a disc with a triangle on top. The triangle's base corners lie inside
// the disc (at that height the outer disc reaches about 0.61 r sideways, the corners 0.58 r), so
// no corner sticks out. Change the sizes together or the outline gets steps.
ui::SpriteRef flame_icon() {
  return ui::make_sprite("flame", [](eng::Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.5f;
    p.fill_circle({c.x, c.y - r * 0.2f}, r * 0.62f, ui::tint(Color::rgba8(255, 110, 30), t));
    p.fill_polygon({{c.x - r * 0.58f, c.y - r * 0.1f},
                    {c.x, c.y + r * 0.95f},
                    {c.x + r * 0.58f, c.y - r * 0.1f}},
                   ui::tint(Color::rgba8(255, 110, 30), t));
    // The yellow core repeats the same shape smaller and lower, and is drawn after the orange so
    // that it lies on top.
    p.fill_circle({c.x, c.y - r * 0.3f}, r * 0.36f, ui::tint(Color::rgba8(255, 220, 90), t));
    p.fill_polygon({{c.x - r * 0.32f, c.y - r * 0.2f},
                    {c.x, c.y + r * 0.4f},
                    {c.x + r * 0.32f, c.y - r * 0.2f}},
                   ui::tint(Color::rgba8(255, 220, 90), t));
  });
}

ui::SpriteRef shield_icon() {
  return ui::make_sprite("shield", [](eng::Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.5f;
    const Vec2 outline[5] = {{c.x - r * 0.8f, c.y + r * 0.8f},
                             {c.x + r * 0.8f, c.y + r * 0.8f},
                             {c.x + r * 0.75f, c.y - r * 0.1f},
                             {c.x, c.y - r * 0.95f},
                             {c.x - r * 0.75f, c.y - r * 0.1f}};
    p.fill_polygon(outline, 5, ui::tint(Color::rgba8(30, 110, 220), t));
    // A smaller copy of the outline drawn over the first leaves a dark border, from 0.18 r at the
    // top edge to 0.25 r at the tip.
    const Vec2 inner[5] = {{c.x - r * 0.58f, c.y + r * 0.62f},
                           {c.x + r * 0.58f, c.y + r * 0.62f},
                           {c.x + r * 0.54f, c.y - r * 0.05f},
                           {c.x, c.y - r * 0.7f},
                           {c.x - r * 0.54f, c.y - r * 0.05f}};
    p.fill_polygon(inner, 5, ui::tint(Color::rgba8(110, 200, 255), t));
  });
}

// The other mode: a little flag on a hill, like a level's finish.
ui::SpriteRef levels_icon() {
  return ui::make_sprite("levels", [](eng::Painter& p, const Rect& b, Color t) {
    const Vec2 c = b.center();
    const float r = std::min(b.w, b.h) * 0.5f;
    // The hill comes first so that the pole, whose foot is at -0.5 r, is drawn over it and looks
    // planted.
    p.fill_ellipse({c.x, c.y - r * 0.55f}, {r * 0.8f, r * 0.3f},
                   ui::tint(Color::rgba8(90, 200, 110), t));
    p.fill_rect(Rect::centered({c.x - r * 0.2f, c.y + r * 0.05f}, {r * 0.12f, r * 1.1f}),
                ui::tint(kInk, t));
    // The flag starts at x = -0.14 r, the right edge of the pole (-0.2 r plus half of 0.12 r), and
    // its upper corner is level with the pole's top at 0.6 r.
    p.fill_polygon({{c.x - r * 0.14f, c.y + r * 0.6f},
                    {c.x + r * 0.55f, c.y + r * 0.38f},
                    {c.x - r * 0.14f, c.y + r * 0.14f}},
                   ui::tint(Color::rgba8(255, 80, 90), t));
  });
}

// ---------------------------------------------------------------------------------------
// Bars

// The fire-damage bar: a dark pill with the warm fill; the flame icon is child 0 and the
// blinking "danger!" warning child 1 of the fill (BallContact shows it).
ui::Image* fire_bar(Object* parent, ui::Text** danger) {
  // Returns the fill and not the frame, since that is what becomes the run screen's healthLine.
  // The warning goes back through danger because the language list needs it too. The icon must be
  // made before the warning, as their child numbers are relied on.
  ui::Image* frame = deco(parent, "FireBar", at({0, 1}, {84, -74}, {340, 58}, {0, 1}),
                          Color{0.08f, 0.1f, 0.22f, 0.45f});
  // Half of the 58 height, for fully round ends; the fill is inset by 8 on each side, so it is 42
  // high and takes 21.
  frame->corner_radius = 29;
  ui::Image* fill =
      deco(frame->object(), "HealthLine", ui::Place::fill(8), Color::rgba8(255, 120, 40));
  fill->corner_radius = 21;
  fill->gradient = true;
  fill->gradient_top = Color::rgba8(255, 214, 90);
  fill->fill_method = ui::FillMethod::Horizontal;
  fill->fill_origin = ui::FillOrigin::Left;
  ui::Image* icon = deco(fill->object(), "Flame", at({0, 0.5f}, {-36, 4}, {80, 80}), {1, 1, 1, 1});
  icon->sprite = flame_icon();
  ui::Text* warn = label(fill->object(), "Danger", "danger!",
                         at({0, 0}, {0, -14}, {360, 60}, {0, 1}), 44, Color::rgba8(255, 80, 70));
  warn->halign = eng::HAlign::Left;
  warn->object()->set_active(false);
  auto* blink = warn->object()->add<eng::Animation>();
  // The last keys equal the first, so the loop has no visible jump.
  blink->add_clip("blink", 0.5f, eng::WrapMode::Loop)
      .alpha({{0, 1}, {0.25f, 0.35f}, {0.5f, 1}})
      .scale({{0, {1, 1, 1}}, {0.25f, {1.08f, 1.08f, 1}}, {0.5f, {1, 1, 1}}});
  blink->play_automatically = true;
  *danger = warn;
  return fill;
}

// The fireball-kill bonus: a cool bar across the top edge that empties in 16 s, with its
// label and shield on it.
Object* armor_panel(Object* parent, ui::Image** line, ui::Text** text) {
  // Everything hangs under one panel, so a single switch shows or hides the bar, its backing, the
  // shield and the label together. The caller gets the panel as the result, and the line and text
  // through the pointers.
  ui::UIRect* panel =
      ui::make_rect(parent, "ArmorPanel", at({0.5f, 1}, {0, 0}, {1080, 120}, {0.5f, 1}));
  deco(panel->object(), "ArmorBack", at({0.5f, 1}, {0, 0}, {1080, 50}, {0.5f, 1}),
       Color{0.05f, 0.1f, 0.3f, 0.35f}, ui::ImageShape::Rect);
  // Same place and size as the backing, and made after it, so the backing shows wherever the line
  // no longer covers it.
  ui::Image* bar = deco(panel->object(), "ArmorLine", at({0.5f, 1}, {0, 0}, {1080, 50}, {0.5f, 1}),
                        Color::rgba8(40, 150, 255), ui::ImageShape::Rect);
  bar->gradient = true;
  bar->gradient_top = Color::rgba8(140, 220, 255);
  ui::Image* icon =
      deco(panel->object(), "Shield", at({0.5f, 1}, {-110, -25}, {64, 64}), {1, 1, 1, 1});
  icon->sprite = shield_icon();
  ui::Text* t =
      label(panel->object(), "ArmorText", "Armor", at({0.5f, 1}, {30, -25}, {300, 50}), 40);
  panel->object()->set_active(false);
  *line = bar;
  *text = t;
  return panel->object();
}

// ---------------------------------------------------------------------------------------
// Pause panel

eng::Animation* pulse(Object* o, const char* clip, float amount, float length) {
  // Grows the object by amount at half length and brings it back: 0.06 over 1.1 s peaks at scale
  // 1.06 after 0.55 s. Start and end match, so it loops smoothly. The animation is returned so
  // that GameUI can hold it.
  auto* a = o->add<eng::Animation>();
  a->add_clip(clip, length, eng::WrapMode::Loop)
      .scale({{0, {1, 1, 1}},
              {length * 0.5f, {1 + amount, 1 + amount, 1}, eng::Ease::InOut},
              {length, {1, 1, 1}, eng::Ease::InOut}});
  a->default_clip = clip;
  a->play_automatically = true;
  return a;
}

// Derives the whole look from one colour: the top is 35% of the way to white, the outline 35% of
// the way to black. The green (70, 200, 110) gets a top of about (135, 219, 161). The radius of 70
// is half the height, which makes the ends semicircles.
ui::Button* big_button(Object* parent, const std::string& name, const std::string& text, float y,
                       Color c, std::function<void()> fn) {
  ui::Button* b = ui::make_button(parent, name, text, at({0.5f, 0.5f}, {0, y}, {600, 140}), c,
                                  std::move(fn), 62);
  auto* img = b->get_component<ui::Image>();
  img->gradient = true;
  img->gradient_top = eng::lerp(c, Color{1, 1, 1, 1}, 0.35f);
  img->corner_radius = 70;
  img->outline_color = eng::lerp(c, Color{0, 0, 0, 1}, 0.35f);
  img->outline_width = 6;
  // The button's label is its child 0; build_run_screen fetches it the same way for the language
  // list.
  if (Object* t = b->object()->child(0))
    if (auto* txt = t->get<ui::Text>()) {
      txt->shadow_color = Color{0, 0, 0, 0.25f};
      txt->shadow_offset = {0, -5};
    }
  return b;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The screen

RunScreen build_run_screen(ui::Canvas* canvas, const std::vector<Object*>& backgrounds,
                           std::shared_ptr<eng::Material> wall_material) {
  // Builds the widgets from back to front: the pause panel comes after the score, bars and pause
  // button, so it covers them. The GameUI component is created first because the click handlers
  // refer to it, but its pointers to the pause panel's parts can be filled in only near the end.
  Object* root = canvas->object();
  RunScreen rs;
  auto* game_ui = root->add<GameUI>();
  rs.gameUI = game_ui;
  // The click handlers capture this reference and test it on every click, so a click does nothing
  // once the GameUI is gone.
  eng::Ref<GameUI> gui = game_ui;
  auto* click = root->add<eng::AudioSource>();
  click->clip = eng::clips().get("click");
  game_ui->ButtonsAudioS = click;
  for (Object* b : backgrounds) game_ui->bg.push_back(b);
  // The walls use this same material object, so a colour set through GameUI reaches all of them at
  // once.
  game_ui->WallMaterial = std::move(wall_material);

  // Score, big and central at the top.
  rs.score = label(root, "Score", "0", at({0.5f, 1}, {0, -160}, {700, 160}), 130);

  // This and armor_text are kept only to be entered in the language list at the end.
  ui::Text* danger = nullptr;
  rs.healthLine = fire_bar(root, &danger);
  ui::Text* armor_text = nullptr;
  rs.armorPanel = armor_panel(root, &rs.armorLine, &armor_text);

  // Bonus message, popping in under the score.
  rs.bonText = label(root, "BonText", "", at({0.5f, 1}, {0, -330}, {1000, 110}), 64,
                     Color::rgba8(255, 236, 110));
  // Unlike the other animations here, this one is not told to play automatically, so the clip has
  // to be started for each message. It overshoots to 1.18 at 0.18 s before settling at 1.
  auto* pop = rs.bonText->object()->add<eng::Animation>();
  pop->add_clip("rewardForSpeedanim", 0.5f)
      .scale({{0, {0.4f, 0.4f, 1}},
              {0.18f, {1.18f, 1.18f, 1}, eng::Ease::Out},
              {0.5f, {1, 1, 1}, eng::Ease::InOut}});

  // "+1" with a coin: rises a little and fades each time it is shown.
  rs.plusCristals =
      label(root, "PlusCristals", "+1", at({0.5f, 1}, {30, -255}, {220, 90}), 70, kGold);
  ui::Image* coin =
      deco(rs.plusCristals->object(), "Coin", at({0, 0.5f}, {-20, 0}, {70, 70}), {1, 1, 1, 1});
  coin->sprite = widgets::coin_icon();
  auto* rise = rs.plusCristals->object()->add<eng::Animation>();
  // Climbs from -30 to 0 in 0.3 s, then drifts to 16. The alpha ends at 0.2 and not 0, so the fade
  // alone does not remove the text; it must also be switched off.
  rise->add_clip("plusCristal", 1.0f)
      .offset({{0, {0, -30, 0}}, {0.3f, {0, 0, 0}, eng::Ease::Out}, {1.0f, {0, 16, 0}}})
      .alpha({{0, 0}, {0.15f, 1}, {0.75f, 1}, {1.0f, 0.2f}});
  rise->play_automatically = true;
  rs.plusCristals->object()->set_active(false);

  // Pause button, top right.
  ui::Image* pause_img =
      ui::make_image(root, "Pause", at({1, 1}, {-100, -105}, {132, 132}), {1, 1, 1, 1});
  pause_img->sprite = pause_icon();
  auto* pause_btn = pause_img->object()->add<ui::Button>();
  pause_btn->on_click.push_back([gui] {
    if (GameUI* g = gui.get()) g->PauseGame();
  });

  // The pause panel: the world dimmed behind a card with the three choices.
  ui::Image* dim = ui::make_panel(root, "PausePanel", Color{0.03f, 0.05f, 0.16f, 0.55f});
  // The dimming image is the panel itself and the card is its child, so switching this object
  // shows or hides both.
  Object* panel = dim->object();
  ui::Image* card = deco(panel, "Card", at({0.5f, 0.5f}, {0, 20}, {800, 1000}), kPanel);
  card->corner_radius = 80;
  card->gradient = true;
  card->gradient_top = Color::rgba8(255, 255, 255);
  card->outline_color = Color::rgba8(190, 200, 235);
  card->outline_width = 8;
  // Put on the card and not on the panel, so only the card pops in while the dimming behind it
  // stays at full size.
  auto* lose_pan = card->object()->add<eng::Animation>();
  lose_pan->add_clip("losePan", 0.35f)
      .scale({{0, {0.6f, 0.6f, 1}},
              {0.22f, {1.05f, 1.05f, 1}, eng::Ease::Out},
              {0.35f, {1, 1, 1}, eng::Ease::InOut}})
      .alpha({{0, 0}, {0.15f, 1}});
  lose_pan->play_automatically = true;

  // At 860 wide on a card of 800, the ribbon stands out 30 on each side. Its top edge is 20 below
  // the card's.
  ui::Image* ribbon = deco(card->object(), "Ribbon", at({0.5f, 1}, {0, -20}, {860, 170}, {0.5f, 1}),
                           Color::rgba8(110, 120, 250));
  ribbon->corner_radius = 60;
  ribbon->gradient = true;
  ribbon->gradient_top = Color::rgba8(160, 140, 255);
  ui::Text* title = label(ribbon->object(), "GamePaused", "GAME PAUSED...", ui::Place::fill(), 66);
  auto* blink = title->object()->add<eng::Animation>();
  blink->add_clip("loaderTextAnim", 1.4f, eng::WrapMode::Loop)
      .alpha({{0, 1}, {0.7f, 0.55f}, {1.4f, 1}});
  blink->play_automatically = true;

  // Made without label(), so this dark text has no shadow on the light card.
  ui::Text* score_line = ui::make_text(card->object(), "PauseScore", "Score:0",
                                       at({0.5f, 1}, {0, -290}, {700, 110}), 76, kInk);

  // Turns a GameUI method into a click handler. Both the reference and the method pointer are
  // captured by value, because the handler runs long after this function has returned.
  auto act = [gui](void (GameUI::*fn)()) {
    return [gui, fn] {
      if (GameUI* g = gui.get()) (g->*fn)();
    };
  };
  // The three buttons are 170 apart (y 20, -150, -320) and 140 high, which leaves gaps of 30;
  // another one has to keep that step.
  ui::Button* cont = big_button(card->object(), "Continue", "Continue", 20,
                                Color::rgba8(70, 200, 110), act(&GameUI::ContinueGame));
  ui::Button* rest = big_button(card->object(), "Restart", "Restart", -150,
                                Color::rgba8(255, 160, 40), act(&GameUI::Restart));
  ui::Button* home = big_button(card->object(), "Menu", "Menu", -320, Color::rgba8(80, 150, 255),
                                act(&GameUI::LoadMenu));

  // The other mode, a small round button in the card's corner.
  ui::Image* mode_img = ui::make_image(card->object(), "Mode", at({0, 0}, {90, 90}, {120, 120}),
                                       Color::rgba8(255, 255, 255), ui::ImageShape::Circle);
  mode_img->outline_color = Color::rgba8(190, 200, 235);
  mode_img->outline_width = 6;
  ui::Image* mode_icon = deco(mode_img->object(), "Icon", ui::Place::fill(16), {1, 1, 1, 1});
  mode_icon->sprite = levels_icon();
  mode_img->object()->add<ui::Button>()->on_click.push_back([gui] {
    if (GameUI* g = gui.get()) g->LoadMode(-1);  // Endless (2) to Levels (1)
  });
  // Levels mode has no contents yet; a player must not land in an empty scene.
  mode_img->object()->set_active(levels_mode_ready());
  // Switched off only after its contents are built. The mode button has its own switch, set just
  // above, so showing the panel does not by itself bring that button back.
  panel->set_active(false);
  rs.pausePanel = panel;

  game_ui->pausePanel = panel;
  // The three lengths differ, so the buttons do not beat in step, and Continue swells twice as
  // much as the others to draw the eye. At its peak it is 636 wide instead of 600, still inside
  // the card.
  game_ui->cont = pulse(cont->object(), "ContinueAnim", 0.06f, 1.1f);
  game_ui->rest = pulse(rest->object(), "RestartAnim", 0.03f, 1.3f);
  game_ui->home = pulse(home->object(), "HomeAnim", 0.03f, 1.5f);
  game_ui->pausePan = lose_pan;
  game_ui->gamePaused = blink;
  game_ui->pauseScoreText = score_line;

  // Fixed labels in the current language: arcade texts 6 to 12 (the loss panel's follow).
  auto* lang = root->add<ArcadeLangSystem>();
  // The position decides the text: index i takes arcade text 6 + i, so title at index 2 gets text
  // 8 and the Menu label at index 6 gets text 12. add_endless_rewards later grows the list to 10
  // and fills 7 to 9 (13 - 6 and on), so an entry inserted here would shift the labels after it
  // and collide with those slots. Each button must have its text as child 0, because the lookups
  // below do not check for null.
  lang->texts = {danger,
                 armor_text,
                 title,
                 score_line,
                 cont->object()->child(0)->get<ui::Text>(),
                 rest->object()->child(0)->get<ui::Text>(),
                 home->object()->child(0)->get<ui::Text>()};
  return rs;
}

}  // namespace game
