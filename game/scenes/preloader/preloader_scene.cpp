// The preloader: what the player sees between two scenes. The chosen balloon turns in the
// middle of the sky; the bar and the percentage under it show the background load.
#include "game/scenes/preloader/preloader_scene.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/widgets.h"
#include "game/endless/CameraSize.h"
#include "game/menu/SceneLoader.h"
#include "game/scenes/kit/art.h"
#include "game/scenes/kit/backgrounds.h"
#include "game/scenes/kit/build.h"
#include "game/scenes/kit/cameras.h"
#include "game/scenes/kit/render_orders.h"
#include "game/scenes/kit/widgets.h"
#include "game/shop/BallonsManager.h"

namespace game {

using eng::Object;
namespace ui = eng::ui;
using namespace widgets;

namespace {
constexpr float kBalloonScale = 3.2f;  // the balloon is about a third of the screen wide
constexpr float kBalloonHeight = 2;    // a little above the middle, clear of the bar
// The loading bar and its percent under the balloon (from the screen's middle).
constexpr ui::Place kLoadBar = at({0.5f, 0.5f}, {0, -470}, {760, 74});
constexpr float kLoadBarInset = 9;
constexpr ui::Place kPercent = at({0.5f, 0.5f}, {0, -580}, {500, 110});
constexpr float kPercentFont = 76, kPercentRing = 5;
}  // namespace

void build_preloader_scene() {
  eng::Engine::BuildScope scope;
  const kit::Cameras cams = kit::make_cameras({});
  cams.main->add<CameraSize>()->TouchCoordinatesCamera = cams.touch;
  kit::place_location_background(0);

  // The chosen balloon, picture only: it spins, nothing else.
  const int kind = BallonsManager::ballNum >= 0 && BallonsManager::ballNum < art::kBalloonKinds
                       ? BallonsManager::ballNum
                       : 0;
  Object* ball = eng::engine().create_object("Ball");
  ball->set_position({0, kBalloonHeight, 0});
  ball->set_local_scale({kBalloonScale, kBalloonScale, 1});
  art::draw_balloon(*kit::renderer(ball, kit::kOrderBalloon), kind);

  ui::Canvas* canvas = ui::make_canvas("Canvas");
  ui::Image* fill = bar(canvas->object(), "LoadBar", "LoadFill", kLoadBar,
                        {Color{0.05f, 0.08f, 0.3f, 0.35f}, Color::rgba8(80, 200, 110),
                         Color::rgba8(170, 240, 140), kLoadBarInset});
  fill->set_fill_amount(0);
  ui::Text* percent = label(canvas->object(), "LoadText", "0%", kPercent, kPercentFont);
  percent->outline_color = kOutline;  // reads on any sky
  percent->outline_width = kPercentRing;

  auto* loader = canvas->object()->add<SceneLoader>();
  loader->loadImg = fill;
  loader->loadText = percent;
  loader->Ball = ball;
}

}  // namespace game
