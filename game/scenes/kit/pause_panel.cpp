/*
 * Builds a pause card under a given root: a ribbon with a title, a line of text, three gradient
 * buttons and a round mode button. Texts, insets, the icon and the click handlers come from the
 * caller's PauseDef, while places and sizes are fixed in PauseLayout. The returned PausePanel
 * carries the pieces and animations a caller may need later; the mode button is not among them.
 */
#include "game/scenes/kit/pause_panel.h"

#include "engine/anim/animation.h"
#include "engine/ui/widgets.h"
#include "game/scenes/kit/widgets.h"

namespace game::widgets {

namespace ui = eng::ui;

namespace {

// Places on the card (anchored at its top or its middle): the ribbon with the title, the
// line under it, the buttons down the card, the round mode button in the Menu button's row,
// left of it, clear of its corner.
struct PauseLayout {
  static constexpr ui::Place kRibbon = at({0.5f, 1}, {0, -20}, {860, 170}, {0.5f, 1});
  static constexpr float kRibbonCorner = 60;
  static constexpr ui::Place kLine = at({0.5f, 1}, {0, -290}, {700, 110});
  static constexpr float kLineFont = 76;
  static constexpr Vec2 kButton{600, 140};
  // Steps of 170 with buttons 140 high leave a gap of 30 between rows, so a taller kButton needs
  // wider steps here.
  static constexpr float kContinueY = 20, kRestartY = -150, kMenuY = -320;
  static constexpr ui::Place kMenu = at({0.5f, 0.5f}, {80, kMenuY}, {440, 140});
  static constexpr ui::Place kMode = at({0.5f, 0.5f}, {-230, kMenuY}, {130, 130});
  static constexpr float kModeRim = 6;
};
using L = PauseLayout;

}  // namespace

PausePanel pause_panel(eng::Object* root, const PauseDef& def) {
  PausePanel out;
  const Panel pause = panel(root, "PausePanel");
  out.root = pause.root;
  eng::Object* card = pause.card->object();
  out.show = card->add<eng::Animation>();
  // The fade ends at 0.15, ahead of the last time given to the pop, 0.35.
  pop(out.show, "losePan", 0.6f, 1.05f, 0.22f, 0.35f).alpha({{0, 0}, {0.15f, 1}});
  out.show->play_automatically = true;

  ui::Image* band = ribbon(card, L::kRibbon, Color::rgba8(110, 120, 250),
                           Color::rgba8(160, 140, 255), L::kRibbonCorner);
  out.title = label(band->object(), "GamePaused", "GAME PAUSED...",
                    ui::Place::fill(def.title_inset), kFontTitle);
  out.blink = out.title->object()->add<eng::Animation>();
  // Alpha is 1 at both 0 and 1.4, so the loop restarts without a jump. It sits on the title's own
  // object, apart from the card's show animation.
  out.blink->add_clip("loaderTextAnim", 1.4f, eng::WrapMode::Loop)
      .alpha({{0, 1}, {0.7f, 0.55f}, {1.4f, 1}});
  out.blink->play_automatically = true;
  out.line = ui::make_text(card, def.line_name, def.line_text, L::kLine, L::kLineFont, kInk);

  out.cont =
      gradient_button(card, "Continue", "Continue",
                      at({0.5f, 0.5f}, {0, L::kContinueY}, L::kButton), kGreen, def.on_continue);
  out.rest =
      gradient_button(card, "Restart", "Restart", at({0.5f, 0.5f}, {0, L::kRestartY}, L::kButton),
                      kOrange, def.on_restart);
  out.home = gradient_button(card, "Menu", "Menu", L::kMenu, kBlue, def.on_menu);

  ui::Image* mode_img =
      ui::make_image(card, "Mode", L::kMode, Color::rgba8(255, 255, 255), ui::ImageShape::Circle);
  mode_img->outline_color = kCardRim;
  mode_img->outline_width = L::kModeRim;
  deco(mode_img->object(), "Icon", ui::Place::fill(def.mode_icon_inset), {1, 1, 1, 1})->sprite =
      def.mode_icon;
  // The button goes on the circle's object, not on the icon laid over it.
  mode_img->object()->add<ui::Button>()->on_click.push_back(def.on_mode);

  out.pulses[0] = pulse(out.cont->object(), "ContinueAnim", 0.06f, 1.1f);
  out.pulses[1] = pulse(out.rest->object(), "RestartAnim", 0.03f, 1.3f);
  out.pulses[2] = pulse(out.home->object(), "HomeAnim", 0.03f, 1.5f);
  // Every slot of pulses must be filled by now, as each pointer is dereferenced.
  for (eng::Animation* a : out.pulses) a->play_automatically = true;
  return out;
}

}  // namespace game::widgets
