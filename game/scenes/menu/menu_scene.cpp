// The main menu: the chosen location's sky with a sunburst turning behind the game's name,
// the chosen balloon floating under it, the coins and the video offer at the top, the two
// mode buttons and the shop and exit under them; the panels lie over it all, switched off.
//
// Sections: tuning | the title | the top bar | the mode buttons | the scene's parts | the hint |
// the scene
#include "game/scenes/menu/menu_scene.h"

#include <string>
#include <vector>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/platform/ad_service.h"
#include "engine/render/camera.h"
#include "engine/render/presentation.h"
#include "engine/ui/input.h"
#include "engine/ui/widgets.h"
#include "game/endless/CameraSize.h"
#include "game/lang/LangsInMenu.h"
#include "game/lang/MyLangSystem.h"
#include "game/lang/ReplayTexts.h"
#include "game/menu/GameNameBalloonScript.h"
#include "game/menu/MenuButtonsAnimations.h"
#include "game/menu/MenuUI.h"
#include "game/menu/ModesButSwipe.h"
#include "game/menu/MoneyScript.h"
#include "game/menu/SettingsScript.h"
#include "game/replay/replay_files.h"
#include "game/replay/replay_run.h"
#include "game/scenes/kit/ads_manager.h"
#include "game/scenes/kit/art.h"
#include "game/scenes/kit/backgrounds.h"
#include "game/scenes/kit/build.h"
#include "game/scenes/kit/cameras.h"
#include "game/scenes/kit/render_orders.h"
#include "game/scenes/kit/widgets.h"
#include "game/shop/AdsUICtrl.h"
#include "game/shop/BallonsManager.h"
#include "game/state/saved_keys.h"

namespace game {

using eng::Color;
using eng::Object;
namespace ui = eng::ui;
using namespace widgets;
using namespace menu;

namespace {

// ---------------------------------------------------------------------------------------
// Tuning

constexpr float kCameraDistance = 49.17f;             // as in the endless run: 20.37 units across
constexpr float kUnitsPerCanvas = 20.371412f / 1080;  // world units of one canvas unit
constexpr float kTitleFromTop = 510;      // canvas units from the top edge to the name's middle
constexpr float kTitleBob = 22;           // the name travels 22 canvas units up and down
constexpr float kTitleBobSpeed = 18;      // at 18 a second: one way in about 1.2 s, gently
constexpr float kShowpieceFromTop = 860;  // the chosen balloon under the name
constexpr float kShowpieceScale = 2.1f;   // about a fifth of the screen wide
constexpr int kEndlessScene = 2;
constexpr float kCalmAfter = 3;  // seconds untouched before the menu steps at a lower rate
constexpr int kCalmStride = 3;   // then one frame drawn in three: 15 a second at 45

// The top bar, in the corners of the safe area.
struct TopBarLayout {
  // The coins: a pill in the top-left corner, the coin at its left end, the count after it.
  static constexpr ui::Place kCoins = at({0, 1}, {12, 0}, {380, 120}, {0, 1});
  static constexpr float kCoinsCorner = 60;  // half its height: round ends
  static constexpr ui::Place kCoin = at({0, 0.5f}, {62, 0}, {104, 104});
  static constexpr ui::Place kCount = at({0, 0.5f}, {130, 0}, {230, 100}, {0, 0.5f});
  // The video offer under the coins and as wide: its icon at the left end, then the words.
  static constexpr ui::Place kGetCoins = at({0, 1}, {12, -140}, {380, 110}, {0, 1});
  static constexpr float kGetCoinsCorner = 55;  // half its height: round ends
  static constexpr float kGetCoinsOutline = 6;
  static constexpr ui::Place kGetCoinsIcon = at({0, 0.5f}, {58, 0}, {76, 76});
  static constexpr ui::Place kGetCoinsWords = at({0, 0.5f}, {108, 0}, {258, 90}, {0, 0.5f});
  // The round settings button, in the top-right corner.
  static constexpr ui::Place kSettings = at({1, 1}, {-80, -75}, {150, 150});
};
// The settings' gear, and the hint's gear that points to it.
constexpr Color kSettingsBlue = Color::rgba8(60, 140, 240);

// World height of a point `from_top` canvas units under the top edge, for a camera at 0.
float world_y_from_top(float from_top) {
  const eng::Screen& s = eng::screen();
  const float a =
      s.width > 0 ? static_cast<float>(s.height) / static_cast<float>(s.width) : 16.0f / 9.0f;
  return a * 10.185706f - from_top * kUnitsPerCanvas;
}

// ---------------------------------------------------------------------------------------
// The title

// The title balloon: a sunburst of soft rays with a ring of sparkles, turning behind the
// game's name (the menu turns it and hides it under a panel). A child of the camera until
// the menu starts.
Object* title_balloon(Object* camera) {
  Object* t = kit::child(camera, "GameNameBalloon",
                         {0, world_y_from_top(kTitleFromTop), kCameraDistance + 1});
  auto* r = kit::renderer(t, kit::kOrderFar + 1);
  for (int i = 0; i < 16; ++i) {
    const float a = 22.5f * static_cast<float>(i);
    r->pie(70, a - 6, a + 6, Color{1, 1, 1, i % 2 ? 0.09f : 0.15f});  // ends off screen
  }
  r->circle(9, Color{1, 1, 1, 0.16f});
  r->circle(6, Color{1, 1, 1, 0.14f});
  for (int i = 0; i < 8; ++i) {
    const float a = (45.0f * static_cast<float>(i) + 22.5f) * eng::kDeg2Rad;
    r->circle(0.45f, Color{1, 1, 0.85f, 0.7f}, {std::cos(a) * 7.2f, std::sin(a) * 7.2f});
  }
  return t;
}

// The game's name, bobbing over the title balloon.
Object* game_name(Object* root) {
  ui::Image* name =
      deco(root, "GameName", at({0.5f, 1}, {0, -kTitleFromTop}, {940, 240}), {1, 1, 1, 1});
  name->sprite = game_name_picture();
  auto* bob = name->object()->add<GameNameBalloonScript>();
  bob->distance = kTitleBob;
  bob->speed = kTitleBobSpeed;
  return name->object();
}

// Draws the chosen balloon, and draws it again when the shop changes the choice.
class ChosenBalloonShow : public eng::Behaviour<ChosenBalloonShow> {
 public:
  eng::Ref<eng::ShapeRenderer> look;
  int shown = -1;
  void update(float) override {
    eng::ShapeRenderer* r = look.get();
    if (!r || shown == BallonsManager::ballNum) return;
    shown = BallonsManager::ballNum;
    r->parts.clear();
    art::draw_balloon(*r, shown);
  }
};

// The chosen balloon under the name, swaying on its string.
Object* showpiece(int kind) {
  Object* b = eng::engine().create_object("ChosenBalloon");
  b->set_position({0, world_y_from_top(kShowpieceFromTop), 0});
  b->set_local_scale({kShowpieceScale, kShowpieceScale, 1});
  eng::ShapeRenderer* look = kit::renderer(b, kit::kOrderBalloon);
  art::draw_balloon(*look, kind);
  auto* show = b->add<ChosenBalloonShow>();
  show->look = look;
  show->shown = kind;
  Object* string = kit::child(b, "String", {0, 0, 0.01f});
  kit::renderer(string, kit::kOrderString)
      ->line({{0, -1.05f}, {0.08f, -1.5f}, {-0.06f, -2.0f}, {0.05f, -2.6f}}, 0.045f,
             Color{1, 1, 1, 0.85f});
  auto* sway = b->add<eng::Animation>();
  sway->add_clip("sway", 4, eng::WrapMode::Loop)
      .rotation(
          {{0, {0, 0, -5}}, {2, {0, 0, 5}, eng::Ease::InOut}, {4, {0, 0, -5}, eng::Ease::InOut}})
      .offset(
          {{0, {0, 0, 0}}, {2, {0, 0.35f, 0}, eng::Ease::InOut}, {4, {0, 0, 0}, eng::Ease::InOut}});
  sway->play_automatically = true;
  return b;
}

// The menu left alone: once nothing has touched the screen for a few seconds, its slow
// animations (the turning rays, the bobbing name, the pulsing buttons) are drawn at a third
// of the frame rate, as a phone saves its battery; a touch brings the full rate back at
// once. Only the bare menu: a panel, its list or a video keeps every frame.
class CalmMenu : public eng::Behaviour<CalmMenu> {
 public:
  eng::ObjectRef title;  // the sunburst: switched off under every panel
  float idle = 0;
  void update(float) override {
    const eng::Input& in = eng::input();
    const bool touched = in.pointer_down() || in.pressed_this_frame() || in.released_this_frame() ||
                         in.back_pressed();
    const eng::Object* t = title.get();
    const bool bare = t && t->active_self() && !eng::ads().showing();
    idle = touched || !bare ? 0 : idle + eng::engine().time.unscaled_delta_time;
    eng::presentation().set_draw_stride(idle >= kCalmAfter ? kCalmStride : 1);
  }
};

// ---------------------------------------------------------------------------------------
// The top bar

MoneyScript* coin_display(Object* root) {
  using L = TopBarLayout;
  ui::Image* pill = deco(root, "Coins", L::kCoins, Color{0.05f, 0.08f, 0.3f, 0.32f});
  pill->corner_radius = L::kCoinsCorner;
  ui::Image* coin = deco(pill->object(), "Cristal", L::kCoin, {1, 1, 1, 1});
  coin->sprite = coin_icon();
  ui::Text* count = label(pill->object(), "CoinsText", "0", L::kCount, kFontTitle);
  count->halign = eng::HAlign::Left;
  auto* money = pill->object()->add<MoneyScript>();
  money->intCristalsText = count;
  money->cristal = coin->object();
  return money;
}

void get_coins_button(const Parts& p) {
  using L = TopBarLayout;
  ui::Image* body = ui::make_image(p.safe, "GetCoins", L::kGetCoins, Color::rgba8(0, 219, 255),
                                   ui::ImageShape::RoundedRect);
  body->corner_radius = L::kGetCoinsCorner;
  body->outline_color = Color{0.0f, 0.2f, 0.35f, 0.35f};
  body->outline_width = L::kGetCoinsOutline;
  Object* o = body->object();
  deco(o, "Icon", L::kGetCoinsIcon, {1, 1, 1, 1})->sprite = video_icon();
  ui::Text* word = label(o, "Text", LangsInMenu::Word(7), L::kGetCoinsWords, kFontSmall - 6);
  word->halign = eng::HAlign::Left;
  word->wrap = true;  // "Получить монеты" takes two lines rather than shrinking
  MyLangSystem::put(p.lang->MenuButtonsTexts, 7, word);
  auto* ads = o->add<AdsUICtrl>();
  ads->GetCoinsForVideoBut = o;
  pulse(o, "attention", 0.05f, 1.1f)->play_automatically = true;
  o->add<ui::Button>()->on_click.push_back(call(ads, &AdsUICtrl::GetCoinsForVideo));
}

// ---------------------------------------------------------------------------------------
// The mode buttons

// The clips of one of the four main buttons: the entrance, and the hop up and back down
// that a double tap on the mode area plays.
eng::Animation* main_button_clips(Object* o, const char* up, const char* down, float delay) {
  auto* a = o->add<eng::Animation>();
  a->add_clip("arcadeBut", 0.55f + delay)
      .scale({{0, {0, 0, 1}},
              {delay, {0, 0, 1}},
              {delay + 0.32f, {1.08f, 1.08f, 1}, eng::Ease::Out},
              {delay + 0.55f, {1, 1, 1}, eng::Ease::InOut}});
  a->add_clip(up, 0.3f)
      .offset({{0, {0, 0, 0}}, {0.3f, {0, 22, 0}, eng::Ease::Out}})
      .scale({{0, {1, 1, 1}}, {0.3f, {1.05f, 1.05f, 1}, eng::Ease::Out}});
  a->add_clip(down, 0.3f)
      .offset({{0, {0, 0, 0}}, {0.3f, {0, -22, 0}, eng::Ease::InOut}})
      .scale({{0, {1.05f, 1.05f, 1}}, {0.3f, {1, 1, 1}, eng::Ease::InOut}});
  o->set_local_scale({0, 0, 1});  // out of sight until the entrance
  return a;
}

ui::Button* mode_button(Object* parent, const std::string& name, int word, float y, Color body,
                        ui::SpriteRef icon, std::function<void()> on_click, const Parts& p) {
  ui::Button* b =
      gradient_button(parent, name, LangsInMenu::Word(word), at({0.5f, 0.5f}, {0, y}, {780, 200}),
                      body, std::move(on_click), kFontScore * 0.62f);
  ui::Text* t = label_of(b);
  ui::apply_place(t->object()->get<ui::UIRect>(), at({0.5f, 0.5f}, {60, 0}, {560, 180}));
  ui::Image* pic = deco(b->object(), "Icon", at({0, 0.5f}, {110, 4}, {140, 140}), {1, 1, 1, 1});
  pic->sprite = std::move(icon);
  MyLangSystem::put(p.lang->MenuButtonsTexts, word, t);
  return b;
}

ui::Button* small_button(Object* parent, const std::string& name, int word, float x, float y,
                         Color body, ui::SpriteRef icon, std::function<void()> on_click,
                         const Parts& p) {
  ui::Button* b =
      gradient_button(parent, name, LangsInMenu::Word(word), at({0.5f, 0.5f}, {x, y}, {392, 150}),
                      body, std::move(on_click), kFontButton * 0.9f);
  // The label keeps clear of the icon at the button's left end.
  ui::Text* t = label_of(b);
  ui::apply_place(t->object()->get<ui::UIRect>(), at({0.5f, 0.5f}, {54, 0}, {244, 130}));
  ui::Image* pic = deco(b->object(), "Icon", at({0, 0.5f}, {72, 2}, {84, 84}), {1, 1, 1, 1});
  pic->sprite = std::move(icon);
  MyLangSystem::put(p.lang->MenuButtonsTexts, word, t);
  return b;
}

void mode_area(const Parts& p) {
  // The area takes the taps between the buttons; the buttons take their own.
  ui::Image* area = ui::make_image(p.canvas->object(), "ModesArea",
                                   at({0.5f, 0.5f}, {0, -410}, {1040, 820}), {0, 0, 0, 0});
  Object* o = area->object();
  MenuUI* m = p.menu;
  ui::Button* arcade = mode_button(o, "Arcade", 0, 250, kOrange, flame_icon(),
                                   call(m, &MenuUI::LoadLevel, kEndlessScene), p);
  ui::Button* levels = mode_button(o, "Levels", 1, 20, kGreen, levels_icon(),
                                   call(m, &MenuUI::LevelScrollActive), p);
  ui::Button* shop = small_button(o, "Shop", 2, -206, -230, Color::rgba8(160, 100, 245),
                                  shop_icon(), call(m, &MenuUI::OpenPanel), p);
  ui::Button* exit = small_button(o, "Exit", 3, 206, -230, Color::rgba8(110, 130, 170), exit_icon(),
                                  call(m, &MenuUI::Exit), p);

  eng::Animation* a_arcade =
      main_button_clips(arcade->object(), "PreviousButUp", "PreviousButDown", 0);
  eng::Animation* a_levels = main_button_clips(levels->object(), "NextButUp", "NextButDown", 0.12f);
  eng::Animation* a_shop = main_button_clips(shop->object(), "LeftButUp", "LeftButDown", 0.24f);
  eng::Animation* a_exit = main_button_clips(exit->object(), "RightButUp", "RightButDown", 0.3f);

  auto* entrance = o->add<MenuButtonsAnimations>();
  entrance->anims = {a_arcade, a_levels, a_shop, a_exit};
  auto* swipe = o->add<ModesButSwipe>();
  swipe->ButtonsAnims = {a_levels, a_arcade, a_shop, a_exit};
  auto* hooks = o->add<ui::PointerHooks>();
  hooks->click.push_back([ref = eng::Ref<ModesButSwipe>(swipe)](const eng::PointerEvent&) {
    if (ModesButSwipe* s = ref.get()) s->Tap();
  });
}

// Under the mode buttons, only while a best run is kept: watches it again.
void best_run_button(const Parts& p) {
  if (!replay::has_best_run()) return;
  ui::Button* b = pill_button(
      p.safe, "BestRun", replay_texts::text(replay_texts::BestRun),
      at({0.5f, 0}, {0, 40}, {440, 110}, {0.5f, 0}), Color::rgba8(255, 110, 120),
      [] {
        replay::Replay r;
        std::string why;
        if (replay::read_replay(replay::best_path(), r, why))
          replay::watch_now(std::move(r), replay::Source::Best);
        else
          std::fprintf(stderr, "updraft: %s\n", why.c_str());
      },
      kFontSmall);
  ui::Text* t = label_of(b);
  ui::apply_place(t->object()->get<ui::UIRect>(), at({0.5f, 0.5f}, {44, 0}, {320, 100}));
  deco(b->object(), "Icon", at({0, 0.5f}, {58, 0}, {62, 62}), {1, 1, 1, 1})->sprite = replay_icon();
}

// ---------------------------------------------------------------------------------------
// The scene's parts

// The language system: every text of the scene, and the settings, read it.
MyLangSystem* language_system() {
  Object* o = eng::engine().create_object("LangSystem");
  auto* lang = o->add<MyLangSystem>();
  o->add<LangsInMenu>();
  MyLangSystem::ChooseLang();
  return lang;
}

// One music object at a time: a kept one the way here missed is replaced, not doubled.
eng::AudioSource* menu_music() {
  eng::Engine& e = eng::engine();
  if (Object* old = e.find("bgMusic")) e.destroy(old);
  auto* tune = e.create_object("bgMusic")->add<eng::AudioSource>();
  tune->loop = true;
  return tune;
}

// What the menu drives: its music, the title's parts, the calm rate, the videos.
void set_up_menu(const Parts& p, eng::AudioSource* tune, Object* title, Object* chosen) {
  MenuUI* menu = p.menu;
  Object* root = p.canvas->object();
  menu->canvas = root;
  menu->bgMusic = tune->object();
  menu->bgClips = {eng::clips().get("menu_tune_a"), eng::clips().get("menu_tune_b")};
  menu->balloonGameName = title;
  menu->titleParts = {game_name(root), chosen};
  root->add<CalmMenu>()->title = title;
  // Only a first visit needs the template; later ones find the copy that is kept.
  if (!eng::engine().find("AdsManager(Clone)")) menu->AdsManager = kit::make_ads_manager_template();
}

// The coins and the video offer at the top left, the settings and the gift at the top right.
void top_bar(const Parts& p) {
  p.menu->moneyScript = coin_display(p.safe);
  get_coins_button(p);
  round_button(p.safe, "Settings", TopBarLayout::kSettings, kSettingsBlue, gear_icon(),
               call(p.menu, &MenuUI::SettingsPanel));
  build_gift_button(p);
}

// Every sound the settings' sound volume reaches: the clicks, the balloon shop's sounds and
// the tools shop's (which the locations page plays through).
void follow_sound_volume(SettingsScript* settings, MenuUI* menu, eng::AudioSource* click) {
  settings->ClickSounds.push_back(click);
  if (Object* shop = menu->shopPanel.get())
    if (auto* balloons = shop->get_in_children<BallonsManager>(true))
      settings->ClickSounds.push_back(balloons->get_component<eng::AudioSource>());
  if (Object* shop = menu->shopPanel.get())
    if (auto* source = shop->get<eng::AudioSource>()) settings->ClickSounds.push_back(source);
}

// The panels over the menu, bottom to top, all switched off.
void panels(const Parts& p, eng::AudioSource* tune, eng::AudioSource* click) {
  MenuUI* menu = p.menu;
  const LevelList levels = build_level_list(p);
  menu->LevelScroll = levels.panel;
  attach_level_managers(levels);
  menu->shopPanel = build_shop_panel(p);
  SettingsScript* settings = build_settings_panel(p);
  menu->setScript = settings;
  menu->settingsPanel = settings->object();
  settings->bgSource = tune;
  follow_sound_volume(settings, menu, click);
  build_reset_panel(p);
  build_unlock_notice(p);
  build_control_hint(p);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The hint

namespace menu {

Object* build_control_hint(const Parts& p) {
  const Panel panel =
      widgets::panel(p.canvas->object(), "CtrlChooseTutorPan", {{880, 820}, {0, 40}});
  Object* card = panel.card->object();
  auto* show = card->add<eng::Animation>();
  pop(show, "show", 0.5f, 1.06f, 0.22f, 0.36f).alpha({{0, 0}, {0.12f, 1}});
  show->play_automatically = true;
  ui::Image* gear =
      badge(card, "HintBadge", at({0.5f, 1}, {0, 20}, {190, 190}), kSettingsBlue, gear_icon(), 38);
  gear->object()->child(0)->get<ui::Image>()->color = kSettingsBlue;
  ui::Text* text = card_text(card, "HintText", LangsInMenu::Word(14),
                             at({0.5f, 1}, {0, -190}, {780, 360}, {0.5f, 1}), kFontBody, kInk);
  text->wrap = true;
  MyLangSystem::put(p.lang->MenuButtonsTexts, 14, text);
  round_button(card, "TutorOk", at({0.5f, 0}, {0, 120}, {150, 150}), kGreen, check_icon(),
               call(p.menu, &MenuUI::CtrlTutorClose));
  p.menu->CtrlChooseTutorPan = panel.root;
  return panel.root;
}

}  // namespace menu

// ---------------------------------------------------------------------------------------
// The scene

void build_menu_scene() {
  eng::Engine::BuildScope scope;
  MyLangSystem* lang = language_system();  // first: every text made below reads it
  eng::AudioSource* tune = menu_music();

  // The world: cameras, the chosen location's sky, the title balloon, the chosen balloon.
  const kit::Cameras cams = kit::make_cameras({kCameraDistance});
  cams.main->add<CameraSize>()->TouchCoordinatesCamera = cams.touch;
  kit::place_location_background(keys::load(keys::locNum));
  Object* title = title_balloon(cams.main);
  Object* chosen = showpiece(keys::load(keys::ballNum));

  // The interface: the menu on its canvas, which carries the click sound.
  ui::Canvas* canvas = ui::make_canvas("Canvas");
  Object* root = canvas->object();
  auto* menu = root->add<MenuUI>();
  eng::AudioSource* click = kit::add_sound(root, "click");
  const Parts p{canvas, safe_area(root)->object(), menu, lang, cams.main};
  set_up_menu(p, tune, title, chosen);
  top_bar(p);
  mode_area(p);
  best_run_button(p);
  panels(p, tune, click);
}

}  // namespace game
