// The endless-mode run screen, in the game's bright rounded style: white text with soft
// shadows, chunky rounded buttons, bars in warm and cool colours.
//
// Sections: layout | bars | messages | the pause panel | the screen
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
// Layout: places in the safe area (anchored at its top) or on the part named

struct RunLayout {
  // The score, big and central at the top; the "+1" and its coin right of it.
  static constexpr ui::Place kScore = at({0.5f, 1}, {0, -150}, {700, 160});
  static constexpr float kScoreRing = 7;
  static constexpr ui::Place kPlusCoins = at({0.5f, 1}, {300, -150}, {200, 90});
  static constexpr float kPlusCoinsFont = 70;
  static constexpr ui::Place kPlusCoin = at({0, 0.5f}, {-20, 0}, {70, 70});
  // The bonus message under the score and the speed praise.
  static constexpr ui::Place kBonus = at({0.5f, 1}, {0, -420}, {820, 84});
  static constexpr float kBonusFont = 46;
  static constexpr float kMessageRing = 5;  // the bonus's and the "+1"'s
  static constexpr ui::Place kPause = at({1, 1}, {-78, -136}, {132, 132});
  // The fire-damage bar at the top-left, its flame at its left end, the warning under it.
  static constexpr ui::Place kFireBar = at({0, 1}, {70, -72}, {340, 58}, {0, 1});
  static constexpr ui::Place kFlame = at({0, 0.5f}, {-36, 4}, {80, 80});
  static constexpr ui::Place kDanger = at({0, 0}, {0, -14}, {360, 60}, {0, 1});
};

/// The fireball-kill bonus across the top, in units of a 1080-wide screen (BallContact sizes
/// the bar in them), the shield and the label in its middle.
struct ArmorLayout {
  static constexpr float kWidth = 1080;
  static constexpr ui::Place kPanel = at({0.5f, 1}, {0, 0}, {kWidth, 120}, {0.5f, 1});
  static constexpr ui::Place kBack = at({0.5f, 1}, {0, 0}, {kWidth, 50}, {0.5f, 1});
  static constexpr ui::Place kLine = at({0.5f, 1}, {0, 0}, {640, 50}, {0.5f, 1});
  static constexpr ui::Place kShield = at({0.5f, 1}, {-110, -27}, {54, 54});
  static constexpr ui::Place kText = at({0.5f, 1}, {30, -25}, {300, 50});
  static constexpr float kTextFont = 40;
};

using L = RunLayout;

// ---------------------------------------------------------------------------------------
// Bars

// The fire-damage bar: a dark pill with the warm fill; the flame icon is child 0 and the
// blinking "danger!" warning child 1 of the fill (BallContact shows it).
ui::Image* fire_bar(Object* parent, ui::Text** danger) {
  ui::Image* fill = bar(parent, "FireBar", "HealthLine", L::kFireBar);
  ui::Image* icon = deco(fill->object(), "Flame", L::kFlame, {1, 1, 1, 1});
  icon->sprite = flame_icon();
  ui::Text* warn =
      label(fill->object(), "Danger", "danger!", L::kDanger, kFontSmall, Color::rgba8(255, 80, 70));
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
  using A = ArmorLayout;
  ui::UIRect* panel = ui::make_rect(parent, "ArmorPanel", A::kPanel);
  const float k = (A::kWidth - 2 * kSafeSide) / A::kWidth;
  panel->object()->set_local_scale({k, k, 1});
  deco(panel->object(), "ArmorBack", A::kBack, Color{0.05f, 0.1f, 0.3f, 0.35f},
       ui::ImageShape::Rect);
  ui::Image* strip = deco(panel->object(), "ArmorLine", A::kLine, Color::rgba8(40, 150, 255),
                          ui::ImageShape::Rect);
  strip->gradient = true;
  strip->gradient_top = Color::rgba8(140, 220, 255);
  ui::Image* icon = deco(panel->object(), "Shield", A::kShield, {1, 1, 1, 1});
  icon->sprite = shield_icon();
  ui::Text* t = label(panel->object(), "ArmorText", "Armor", A::kText, A::kTextFont);
  panel->object()->set_active(false);
  *line = strip;
  *text = t;
  return panel->object();
}

// ---------------------------------------------------------------------------------------
// Messages

// Score, big and central at the top; ringed in ink, it reads over white clouds too.
ui::Text* score_text(Object* hud) {
  ui::Text* score = label(hud, "Score", "0", L::kScore, kFontScore);
  score->outline_color = kOutline;
  score->outline_width = L::kScoreRing;
  return score;
}

// Bonus message, popping in under the score and the speed praise.
ui::Text* bonus_text(Object* hud) {
  ui::Text* bonus =
      label(hud, "BonText", "", L::kBonus, L::kBonusFont, Color::rgba8(255, 236, 110));
  bonus->object()->add<ShownForAWhile>()->seconds = 2.5f;
  bonus->outline_color = kOutline;
  bonus->outline_width = L::kMessageRing;
  pop(bonus->object()->add<eng::Animation>(), "rewardForSpeedanim", 0.4f, 1.18f, 0.18f, 0.5f);
  return bonus;
}

// "+1" with a coin beside the score: rises a little and fades each time it is shown.
ui::Text* plus_coins(Object* hud) {
  ui::Text* plus = label(hud, "PlusCristals", "+1", L::kPlusCoins, L::kPlusCoinsFont, kGold);
  plus->outline_color = kOutline;
  plus->outline_width = L::kMessageRing;
  ui::Image* coin = deco(plus->object(), "Coin", L::kPlusCoin, {1, 1, 1, 1});
  coin->sprite = coin_icon();
  auto* rise = plus->object()->add<eng::Animation>();
  rise->add_clip("plusCristal", 1.0f)
      .offset({{0, {0, -30, 0}}, {0.3f, {0, 0, 0}, eng::Ease::Out}, {1.0f, {0, 16, 0}}})
      .alpha({{0, 0}, {0.15f, 1}, {0.75f, 1}, {1.0f, 0}});
  rise->play_automatically = true;
  auto* gone = plus->object()->add<ShownForAWhile>();
  gone->seconds = 1.2f;  // its rise, then off: never a faded ghost left beside the score
  gone->switch_off = true;
  plus->object()->set_active(false);
  return plus;
}

// ---------------------------------------------------------------------------------------
// The pause panel; its mode button goes from Endless (2) to Levels (1)

PausePanel run_pause_panel(Object* root, GameUI* game_ui) {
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
  pause.wire(game_ui);
  game_ui->pauseScoreText = pause.line;
  return pause;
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
  rs.score = score_text(hud);
  ui::Text* danger = nullptr;
  rs.healthLine = fire_bar(hud, &danger);
  ui::Text* armor_text = nullptr;
  rs.armorPanel = armor_panel(hud, &rs.armorLine, &armor_text);
  rs.bonText = bonus_text(hud);
  rs.plusCristals = plus_coins(hud);
  image_button(hud, "Pause", L::kPause, pause_icon(), call(game_ui, &GameUI::PauseGame));
  const PausePanel pause = run_pause_panel(root, game_ui);
  rs.pausePanel = pause.root;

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
