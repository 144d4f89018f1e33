#include "game/scenes/consent/consent_scene.h"

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/widgets.h"
#include "game/endless/CameraSize.h"
#include "game/lang/LangsInMenu.h"
#include "game/lang/MyLangSystem.h"
#include "game/menu/ConsentScreen.h"
#include "game/scenes/kit/backgrounds.h"
#include "game/scenes/kit/build.h"
#include "game/scenes/kit/cameras.h"
#include "game/scenes/kit/widgets.h"

namespace game {

using eng::Object;
namespace ui = eng::ui;
using namespace widgets;

namespace {

// The game's name over the card (from the screen's top), the card a little under the
// middle, its text under the title ribbon and the answer at its bottom.
struct ConsentLayout {
  static constexpr ui::Place kName = at({0.5f, 1}, {0, -300}, {900, 230});
  static constexpr ui::Place kCard = at({0.5f, 0.5f}, {0, -130}, {920, 1000});
  static constexpr ui::Place kText = at({0.5f, 1}, {0, -230}, {800, 500}, {0.5f, 1});
  static constexpr ui::Place kAnswer = at({0.5f, 0}, {0, 150}, {720, 150});
};
using L = ConsentLayout;

}  // namespace

void build_consent_scene() {
  eng::Engine::BuildScope scope;
  // The question comes before the menu, so the language is chosen here on a first launch.
  MyLangSystem::ChooseLang();

  const kit::Cameras cams = kit::make_cameras({});
  cams.main->add<CameraSize>()->TouchCoordinatesCamera = cams.touch;
  kit::place_location_background(0);

  ui::Canvas* canvas = ui::make_canvas("Canvas");
  Object* root = canvas->object();
  ui::Image* name = deco(root, "GameName", L::kName, {1, 1, 1, 1});
  name->sprite = game_name_picture();

  ui::Image* card = widgets::card(root, "ConsentCard", L::kCard);
  Object* c = card->object();
  auto* show = c->add<eng::Animation>();
  pop(show, "show", 0.7f, 1.04f, 0.25f, 0.4f).alpha({{0, 0}, {0.15f, 1}});
  show->play_automatically = true;
  title_ribbon(c, LangsInMenu::Own(kConsentTitle), Color::rgba8(40, 170, 240),
               Color::rgba8(110, 215, 255));
  ui::Text* text =
      card_text(c, "ConsentText", LangsInMenu::Own(kConsentText), L::kText, kFontBody, kInk);
  text->wrap = true;
  text->valign = eng::VAlign::Top;

  auto* screen = root->add<ConsentScreen>();
  screen->clickAudio = kit::add_sound(root, "click");
  ui::Button* answer = gradient_button(c, "ConsentAnswer", LangsInMenu::Own(kConsentAnswer),
                                       L::kAnswer, kGreen, call(screen, &ConsentScreen::Answer));
  pulse(answer->object(), "pulse", 0.04f, 1.2f)->play_automatically = true;
}

}  // namespace game
