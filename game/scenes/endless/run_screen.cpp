// The endless-mode run screen, in the game's bright rounded style: white text with soft
// shadows, chunky rounded buttons, bars in warm and cool colours.
//
// Sections: bars | the screen
#include "game/scenes/endless/run_screen.h"

#include <string>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/ui/widgets.h"
#include "game/endless/GameUI.h"
#include "game/endless/ShownForAWhile.h"
#include "game/scenes/kit/build.h"
#include "game/scenes/kit/pause_panel.h"
#include "game/scenes/kit/widgets.h"

namespace game::endless {

using eng::Color;
using eng::Object;
namespace ui = eng::ui;
using namespace widgets;

namespace {

// ---------------------------------------------------------------------------------------
// Bars

// The fire-damage bar: a dark pill with the warm fill; the flame icon is child 0 and the
// blinking "danger!" warning child 1 of the fill (BallContact shows it).
ui::Image* fire_bar(Object* parent, ui::Text** danger) {
  ui::Image* fill = bar(parent, "FireBar", "HealthLine", at({0, 1}, {70, -72}, {340, 58}, {0, 1}));
  ui::Image* icon = deco(fill->object(), "Flame", at({0, 0.5f}, {-36, 4}, {80, 80}), {1, 1, 1, 1});
  icon->sprite = flame_icon();
  ui::Text* warn =
      label(fill->object(), "Danger", "danger!", at({0, 0}, {0, -14}, {360, 60}, {0, 1}),
            kFontSmall, Color::rgba8(255, 80, 70));
  warn->halign = eng::HAlign::Left;
  warn->object()->set_active(false);
  auto* blink = warn->object()->add<eng::Animation>();
  blink->add_clip("blink", 0.5f, eng::WrapMode::Loop)
      .alpha({{0, 1}, {0.25f, 0.35f}, {0.5f, 1}})
      .scale({{0, {1, 1, 1}}, {0.25f, {1.08f, 1.08f, 1}}, {0.5f, {1, 1, 1}}});
  blink->play_automatically = true;
  *danger = warn;
  return fill;
}

// The fireball-kill bonus: a cool bar across the top of the safe area that empties in
// 16 s, with its label and shield on it. BallContact sizes the bar in units of a 1080 wide
// screen, so the panel is scaled to the safe area's width.
Object* armor_panel(Object* parent, ui::Image** line, ui::Text** text) {
  ui::UIRect* panel =
      ui::make_rect(parent, "ArmorPanel", at({0.5f, 1}, {0, 0}, {1080, 120}, {0.5f, 1}));
  const float k = (1080 - 2 * kSafeSide) / 1080;
  panel->object()->set_local_scale({k, k, 1});
  deco(panel->object(), "ArmorBack", at({0.5f, 1}, {0, 0}, {1080, 50}, {0.5f, 1}),
       Color{0.05f, 0.1f, 0.3f, 0.35f}, ui::ImageShape::Rect);
  ui::Image* strip = deco(panel->object(), "ArmorLine", at({0.5f, 1}, {0, 0}, {640, 50}, {0.5f, 1}),
                          Color::rgba8(40, 150, 255), ui::ImageShape::Rect);
  strip->gradient = true;
  strip->gradient_top = Color::rgba8(140, 220, 255);
  ui::Image* icon =
      deco(panel->object(), "Shield", at({0.5f, 1}, {-110, -27}, {54, 54}), {1, 1, 1, 1});
  icon->sprite = shield_icon();
  ui::Text* t =
      label(panel->object(), "ArmorText", "Armor", at({0.5f, 1}, {30, -25}, {300, 50}), 40);
  panel->object()->set_active(false);
  *line = strip;
  *text = t;
  return panel->object();
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The screen

RunScreen build_run_screen(ui::Canvas* canvas, const std::vector<Object*>& backgrounds,
                           std::shared_ptr<eng::Material> wall_material) {
  Object* root = canvas->object();
  RunScreen rs;
  auto* game_ui = root->add<GameUI>();
  rs.gameUI = game_ui;
  game_ui->ButtonsAudioS = kit::add_sound(root, "click");
  for (Object* b : backgrounds) game_ui->bg.push_back(b);
  game_ui->WallMaterial = std::move(wall_material);

  // The flight's interface keeps inside the safe area, clear of a phone's notch.
  Object* hud = safe_area(root)->object();
  rs.hud = hud;

  // Score, big and central at the top; ringed in ink, it reads over white clouds too.
  rs.score = label(hud, "Score", "0", at({0.5f, 1}, {0, -150}, {700, 160}), kFontScore);
  rs.score->outline_color = kOutline;
  rs.score->outline_width = 7;

  ui::Text* danger = nullptr;
  rs.healthLine = fire_bar(hud, &danger);
  ui::Text* armor_text = nullptr;
  rs.armorPanel = armor_panel(hud, &rs.armorLine, &armor_text);

  // Bonus message, popping in under the score and the speed praise.
  rs.bonText = label(hud, "BonText", "", at({0.5f, 1}, {0, -420}, {820, 84}), 46,
                     Color::rgba8(255, 236, 110));
  rs.bonText->object()->add<ShownForAWhile>()->seconds = 2.5f;
  rs.bonText->outline_color = kOutline;
  rs.bonText->outline_width = 5;
  pop(rs.bonText->object()->add<eng::Animation>(), "rewardForSpeedanim", 0.4f, 1.18f, 0.18f, 0.5f);

  // "+1" with a coin beside the score: rises a little and fades each time it is shown.
  rs.plusCristals =
      label(hud, "PlusCristals", "+1", at({0.5f, 1}, {300, -150}, {200, 90}), 70, kGold);
  rs.plusCristals->outline_color = kOutline;
  rs.plusCristals->outline_width = 5;
  ui::Image* coin =
      deco(rs.plusCristals->object(), "Coin", at({0, 0.5f}, {-20, 0}, {70, 70}), {1, 1, 1, 1});
  coin->sprite = coin_icon();
  auto* rise = rs.plusCristals->object()->add<eng::Animation>();
  rise->add_clip("plusCristal", 1.0f)
      .offset({{0, {0, -30, 0}}, {0.3f, {0, 0, 0}, eng::Ease::Out}, {1.0f, {0, 16, 0}}})
      .alpha({{0, 0}, {0.15f, 1}, {0.75f, 1}, {1.0f, 0}});
  rise->play_automatically = true;
  auto* gone = rs.plusCristals->object()->add<ShownForAWhile>();
  gone->seconds = 1.2f;  // its rise, then off: never a faded ghost left beside the score
  gone->switch_off = true;
  rs.plusCristals->object()->set_active(false);

  // Pause button, top right.
  image_button(hud, "Pause", at({1, 1}, {-78, -136}, {132, 132}), pause_icon(),
               call(game_ui, &GameUI::PauseGame));

  // The pause panel; its mode button goes from Endless (2) to Levels (1).
  PauseDef def;
  def.line_name = "PauseScore";
  def.line_text = "Score:0";
  def.title_inset = 40;  // clear of the rounded ends
  def.mode_icon = levels_icon();
  def.mode_icon_inset = 16;
  def.on_continue = call(game_ui, &GameUI::ContinueGame);
  def.on_restart = call(game_ui, &GameUI::Restart);
  def.on_menu = call(game_ui, &GameUI::LoadMenu);
  def.on_mode = call(game_ui, &GameUI::LoadMode, -1);
  const PausePanel pause = pause_panel(root, def);
  rs.pausePanel = pause.root;
  pause.wire(game_ui);
  game_ui->pauseScoreText = pause.line;

  // Fixed labels in the current language: arcade texts 6 to 12 (the loss panel's follow).
  rs.labels = {danger,
               armor_text,
               pause.title,
               pause.line,
               label_of(pause.cont),
               label_of(pause.rest),
               label_of(pause.home)};
  return rs;
}

}  // namespace game::endless
