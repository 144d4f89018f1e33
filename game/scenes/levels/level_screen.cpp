// The level screen, in the game's bright rounded style. The editor's bar runs along the
// bottom: the add-tool button at the left, the four edit buttons, GO! at the right, the
// force slider above them and the return button above the add-tool button.
//
// Sections: the editor's bar | the top | the pause panel | the screen
#include "game/scenes/levels/level_screen.h"

#include <string>

#include "engine/anim/animation.h"
#include "engine/ui/widgets.h"
#include "game/levels/AddPropeller.h"
#include "game/levels/LMGameUI.h"
#include "game/scenes/kit/widgets.h"

namespace game::levels {

using eng::Color;
using eng::Object;
namespace ui = eng::ui;
using namespace widgets;

namespace {

// The add-tool button's own colour; a continue brings it back after the flight dims it.
const Color kAddColour = Color::rgba8(156, 183, 0);

// ---------------------------------------------------------------------------------------
// The editor's bar

// A white round edit button with its picture; the editor greys it while nothing is selected.
ui::Button* edit_button(Object* parent, const std::string& name, float x, ui::SpriteRef icon,
                        std::function<void()> on_click) {
  return round_button(parent, name, at({0.5f, 0}, {x, 150}, {116, 116}), Color{1, 1, 1, 1},
                      std::move(icon), std::move(on_click));
}

// Small enough that "УСТАНОВИТЬ" and "УДАЛИТЬ" fit side by side under their buttons.
ui::Text* small_caption(Object* button, const std::string& name, const std::string& text) {
  return label(button, name, text, at({0.5f, 0}, {0, -28}, {190, 40}), 22);
}

// A rotate button turns the selection while it is held.
void hold_to_turn(ui::Button* b, AddPropeller* editor, int dir) {
  auto* hooks = b->object()->add<ui::PointerHooks>();
  eng::Ref<AddPropeller> ref = editor;
  hooks->down.push_back([ref, dir](const eng::PointerEvent&) {
    if (AddPropeller* e = ref.get()) e->PropRotate(dir);
  });
  hooks->up.push_back([ref](const eng::PointerEvent&) {
    if (AddPropeller* e = ref.get()) e->PropRotate(0);
  });
}

// ---------------------------------------------------------------------------------------
// The pause panel

Object* pause_panel(Object* root, LMGameUI* game_ui, std::vector<ui::Text*>& labels) {
  const Panel pause = panel(root, "PausePanel");
  Object* card = pause.card->object();
  auto* lose_pan = card->add<eng::Animation>();
  pop(lose_pan, "losePan", 0.6f, 1.05f, 0.22f, 0.35f).alpha({{0, 0}, {0.15f, 1}});
  lose_pan->play_automatically = true;

  ui::Image* band = ribbon(card, at({0.5f, 1}, {0, -20}, {860, 170}, {0.5f, 1}),
                           Color::rgba8(110, 120, 250), Color::rgba8(160, 140, 255), 60);
  ui::Text* title =
      label(band->object(), "GamePaused", "GAME PAUSED...", ui::Place::fill(), kFontTitle);
  auto* blink = title->object()->add<eng::Animation>();
  blink->add_clip("loaderTextAnim", 1.4f, eng::WrapMode::Loop)
      .alpha({{0, 1}, {0.7f, 0.55f}, {1.4f, 1}});
  blink->play_automatically = true;
  ui::Text* level_line = ui::make_text(card, "PauseLevelNum",
                                       "Level:", at({0.5f, 1}, {0, -290}, {700, 110}), 76, kInk);

  const Vec2 big{600, 140};
  ui::Button* cont = gradient_button(card, "Continue", "Continue", at({0.5f, 0.5f}, {0, 20}, big),
                                     kGreen, call(game_ui, &LMGameUI::ContinueGame));
  ui::Button* rest = gradient_button(card, "Restart", "Restart", at({0.5f, 0.5f}, {0, -150}, big),
                                     kOrange, call(game_ui, &LMGameUI::Restart));
  ui::Button* home = gradient_button(card, "Menu", "Menu", at({0.5f, 0.5f}, {0, -320}, big), kBlue,
                                     call(game_ui, &LMGameUI::LoadMenu));

  // The other mode, a small round button in the card's corner: Levels (1) to Endless (2).
  ui::Image* mode_img = ui::make_image(card, "Mode", at({0, 0}, {90, 90}, {120, 120}),
                                       Color::rgba8(255, 255, 255), ui::ImageShape::Circle);
  mode_img->outline_color = kCardRim;
  mode_img->outline_width = 6;
  deco(mode_img->object(), "Icon", ui::Place::fill(14), {1, 1, 1, 1})->sprite = endless_icon();
  mode_img->object()->add<ui::Button>()->on_click.push_back(call(game_ui, &LMGameUI::LoadMode, 1));

  game_ui->pausePanel = pause.root;
  eng::Animation* pulses[3] = {pulse(cont->object(), "ContinueAnim", 0.06f, 1.1f),
                               pulse(rest->object(), "RestartAnim", 0.03f, 1.3f),
                               pulse(home->object(), "HomeAnim", 0.03f, 1.5f)};
  for (eng::Animation* a : pulses) a->play_automatically = true;
  game_ui->cont = pulses[0];
  game_ui->rest = pulses[1];
  game_ui->home = pulses[2];
  game_ui->pausePan = lose_pan;
  game_ui->gamePaused = blink;
  game_ui->PausePanLevelNum = level_line;
  // Levels texts 14 to 18.
  for (ui::Text* t : {title, level_line, label_of(cont), label_of(rest), label_of(home)})
    labels.push_back(t);
  return pause.root;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The screen

LevelScreen build_level_screen(ui::Canvas* canvas, LMGameUI* game_ui) {
  Object* root = canvas->object();
  LevelScreen s;

  // The placement panel under everything else: drags that start anywhere on it (or on its
  // buttons) add, move or pan; the buttons are its children.
  ui::Image* area = ui::make_touch_area(root, "AddPropellerPanel");
  Object* bar = area->object();
  auto* editor = bar->add<AddPropeller>();
  s.editor = editor;

  // A soft shade behind the bar, so its buttons read over any level.
  ui::Image* shade = deco(bar, "BarShade", at({0.5f, 0}, {0, 0}, {1080, 400}, {0.5f, 0}),
                          Color{0.04f, 0.06f, 0.2f, 0.0f}, ui::ImageShape::Rect);
  shade->gradient = true;
  shade->gradient_top = Color{0.04f, 0.06f, 0.2f, 0};
  shade->color = Color{0.04f, 0.06f, 0.2f, 0.38f};

  // The add-tool button: only its picture, so that a drag from it reaches the panel.
  ui::Image* add = ui::make_image(bar, "AddPropeller", at({0, 0}, {128, 150}, {200, 200}),
                                  kAddColour, ui::ImageShape::Circle);
  add->outline_color = Color::rgba8(90, 110, 0);
  add->outline_width = 8;
  deco(add->object(), "Gloss", at({0.5f, 1}, {0, -20}, {130, 60}, {0.5f, 1}), Color{1, 1, 1, 0.3f},
       ui::ImageShape::Circle);
  deco(add->object(), "Icon", ui::Place::fill(34), {1, 1, 1, 1})->sprite = add_tool_icon();
  pulse(add->object(), "addPropAnim", 0.05f, 1.2f)->play_automatically = true;
  editor->addPropImg = add;

  // The edit buttons, the delete button first in the editor's list.
  ui::Button* rot_l = edit_button(bar, "RotateLeft", -250, rotate_icon(false), {});
  ui::Button* rot_r = edit_button(bar, "RotateRight", -130, rotate_icon(true), {});
  ui::Button* set =
      edit_button(bar, "Set", 15, tick_icon(), call(editor, &AddPropeller::SettingOkay));
  ui::Button* del =
      edit_button(bar, "Delete", 195, bin_icon(), call(editor, &AddPropeller::instrumDelete));
  hold_to_turn(rot_l, editor, -1);  // +1 turns a tool clockwise on screen
  hold_to_turn(rot_r, editor, 1);
  for (ui::Button* b : {del, set, rot_l, rot_r})
    editor->buts.push_back(b->get_component<ui::Image>());
  ui::Text* set_label = small_caption(set->object(), "SetText", "Set");
  ui::Text* del_label = small_caption(del->object(), "DeleteText", "destroy");

  // GO!
  // Wide enough for "СТАРТ!" too.
  ui::Button* go = gradient_button(bar, "Go", "GO!", at({1, 0}, {-138, 150}, {240, 150}), kGreen,
                                   call(editor, &AddPropeller::startToFly), 56);
  pulse(go->object(), "goAnim", 0.04f, 1.0f)->play_automatically = true;

  // The force slider: 0 to 5, a new tool at 1 (20%); its child 3 is the percent label.
  ui::Slider* force =
      ui::make_slider(bar, "WindForceValue", at({0.5f, 0}, {70, 305}, {600, 56}), 0, 5, 1,
                      Color::rgba8(110, 200, 255), Color{0.06f, 0.08f, 0.25f, 0.45f});
  ui::Text* percent =
      label(force->object(), "Percent", "20%", at({0, 0.5f}, {-80, 0}, {150, 70}), 50);
  (void)percent;
  eng::Ref<AddPropeller> ref = editor;
  force->on_value_changed.push_back([ref](float v) {
    if (AddPropeller* e = ref.get()) e->WindForceChange(v);
  });

  // The return button, above the add-tool button; shown once the hints allow it.
  ui::Button* ret =
      pill_button(bar, "ReturnTools", "RETURN PREVIOUS", at({0, 0}, {230, 450}, {400, 100}),
                  Color::rgba8(65, 65, 65), call(editor, &AddPropeller::ToolsReturn), 38);
  auto* attention = ret->object()->add<eng::Animation>();
  attention->add_clip("attention", 0.8f, eng::WrapMode::Loop)
      .scale({{0, {1, 1, 1}}, {0.4f, {1.1f, 1.1f, 1}, eng::Ease::InOut}, {0.8f, {1, 1, 1}}});
  editor->toolsRetImg = ret->get_component<ui::Image>();

  // The top: the level caption, the hint line and the pause button.
  s.caption = label(root, "LevelNumText", "LEVEL:1", at({0.5f, 1}, {0, -110}, {640, 120}), 70);
  ui::Text* hint = label(root, "TutorText", "", at({0.5f, 1}, {0, -240}, {1000, 120}), 46,
                         Color::rgba8(255, 246, 180));
  hint->wrap = true;
  hint->object()->set_active(false);
  editor->tutorText = hint;
  image_button(root, "Pause", at({1, 1}, {-100, -105}, {132, 132}), pause_icon(),
               call(game_ui, &LMGameUI::PauseGame));
  game_ui->mainLevelNumText = s.caption;

  // The checkpoint banner, popping in over the level.
  s.checkpointBanner =
      label(root, "CheckpointText", "CHECKPOINT", at({0.5f, 0.5f}, {0, 420}, {900, 140}), 96,
            Color::rgba8(120, 255, 150));
  pop(s.checkpointBanner->object()->add<eng::Animation>(), "checkpointAnim", 0.3f, 1.2f, 0.2f,
      0.45f);
  s.checkpointBanner->object()->get<eng::Animation>()->play_automatically = true;
  s.checkpointBanner->object()->set_active(false);

  // Levels texts 3 to 13, then the pause panel's 14 to 18.
  s.labels = {s.checkpointBanner, hint,      nullptr,      nullptr,      nullptr, nullptr, nullptr,
              del_label,          set_label, label_of(go), label_of(ret)};
  pause_panel(root, game_ui, s.labels);
  return s;
}

}  // namespace game::levels
