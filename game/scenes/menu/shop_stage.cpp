/*
 * Builds a small menu scene from the shop card, the unlock notice and two buttons. A start-up
 * object loads the saved menu values in its awake, the shop button toggles the dimmed shop frame,
 * and the arcade button leaves through the preloader. The shop is built before the notice, which
 * needs the ShopPanel that build_shop_panel returns.
 */
#include "game/scenes/menu/shop_stage.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/ui/widgets.h"
#include "game/menu/SceneLoader.h"
#include "game/scenes/kit/ads_manager.h"
#include "game/scenes/kit/cameras.h"
#include "game/scenes/kit/widgets.h"
#include "game/scenes/menu/shop_panel.h"
#include "game/state/menu_start.h"

namespace game {

namespace ui = eng::ui;
namespace w = game::widgets;
using eng::Color;
using eng::Object;

namespace {
/// The menu start's loads, before any other component of the scene reads them.
class StageStart : public eng::Behaviour<StageStart> {
 public:
  void awake() override { load_menu_start_values(); }
};

void play_endless() {
  // Set before the load, because the preloader scene takes its target from sceneID; 2 is the build
  // index of "Endless".
  SceneLoader::sceneID = 2;
  eng::engine().scenes.load("Preloader");
}
}  // namespace

void build_shop_stage_scene() {
  eng::Engine::BuildScope scope;
  eng::engine().create_object("MenuStart")->add<StageStart>();
  kit::CameraDef cam;
  cam.sky = Color::rgba8(150, 205, 255);
  kit::make_cameras(cam);
  kit::ensure_ads_manager();

  ui::Canvas* canvas = ui::make_canvas("Canvas");
  Object* root = canvas->object();
  w::label(root, "StageTitle", "Updraft", w::at({0.5f, 1}, {0, -300}, {900, 200}), 150);
  ui::Button* shop_button = w::gradient_button(
      root, "ShopBut", "Shop", w::at({0.5f, 0}, {0, 520}, {560, 160}), w::kOrange, nullptr);
  w::gradient_button(root, "ArcadeBut", "Arcade", w::at({0.5f, 0}, {0, 760}, {560, 160}), w::kGreen,
                     play_endless);

  ui::Image* frame = ui::make_panel(root, "ShopFrame", w::kDim);
  menu::ShopDef def;
  menu::ShopPanel shop = menu::build_shop_panel(frame->object(), def);
  // Starts switched off, so the first click on the shop button opens it.
  frame->object()->set_active(false);
  // The click handler keeps an ObjectRef and tests get(), so a click does nothing once the frame
  // is gone.
  eng::ObjectRef f = frame->object();
  shop_button->on_click.push_back([f] {
    if (Object* o = f.get()) o->set_active(!o->active_self());
  });

  ui::Image* notice = ui::make_panel(root, "unlockPan", w::kDim);
  menu::build_unlock_notice(notice->object(), shop, shop_button->object());
}

}  // namespace game
