// The level screen, in the game's bright rounded style. The editor's bar runs along the
// bottom: the add-tool button at the left, the four edit buttons, GO! at the right, the
// force slider above them and the return button above the add-tool button.
//
// Sections: the editor's bar | the first-time hints | the pause panel | the screen
#include "game/scenes/levels/level_screen.h"

#include <string>

#include "engine/anim/animation.h"
#include "engine/ui/widgets.h"
#include "game/levels/AddPropeller.h"
#include "game/levels/LMGameUI.h"
#include "game/levels/LMTutorScript.h"
#include "game/scenes/kit/pause_panel.h"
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
// The first-time hints

// Where the add-tool button sits on the bar (anchored at the screen's bottom-left), and the
// tops of the edit buttons and of GO!, which the explanation panel points at.
constexpr Vec2 kAddButton{128, 150};
constexpr float kEditTop = 208, kGoTop = 225;

// The finger over the add-tool button: it presses, swipes up into the level, lifts and
// comes back (LMTutorScript). Its pivot is the fingertip, so that the tap effect lands there.
ui::Image* finger_hint(Object* root) {
  ui::UIRect* holder = ui::make_rect(root, "TutorHint", at({0, 0}, kAddButton, {1, 1}));
  Object* h = holder->object();

  // The tap effect: a gold ring spreading out and fading, copied at each press.
  ui::UIRect* tap = ui::make_rect(h, "TutorTap", at({0.5f, 0.5f}, {0, 0}, {600, 600}));
  // (Copies come a third of this size: the ring ends 180 across, its line 14 wide.)
  ui::Image* ring =
      deco(tap->object(), "Ring", ui::Place::fill(), Color{1, 1, 1, 0.35f}, ui::ImageShape::Circle);
  ring->outline_color = kGold;
  ring->outline_width = 46;
  auto* spread = ring->object()->add<eng::Animation>();
  spread->add_clip("tap", 0.5f)
      .scale({{0, {0.3f, 0.3f, 1}}, {0.5f, {1, 1, 1}, eng::Ease::Out}})
      .alpha({{0, 1}, {0.2f, 0.9f}, {0.5f, 0}});
  spread->play_automatically = true;
  tap->object()->set_active(false);

  const Vec2 tip{10, -12};  // just above the button's middle
  ui::Image* finger =
      deco(h, "Tutor", at({0.5f, 0.5f}, tip, {170, 240}, {0.39f, 0.975f}), Color{1, 1, 1, 1});
  auto* tutor = finger->object()->add<LMTutorScript>();
  tutor->fingState = {finger_icon(false), finger_icon(true)};
  tutor->toolAdded = tap->object();
  finger->sprite = tutor->fingState[0];
  // The swipe: from the button up and to the right into the level, where a tool would go.
  auto* swipe = finger->object()->add<eng::Animation>();
  swipe->add_clip("swipe", tutor->upTime)
      .position({{0, {tip.x, tip.y, 0}},
                 {tutor->upTime, {tip.x + 260, tip.y + 560, 0}, eng::Ease::InOut}});
  finger->object()->set_active(false);
  return finger;
}

// One line of the explanation panel: a dark pill with its text, and a gold line from the pill
// down to each button it names.
ui::Text* callout(Object* panel, const std::string& name, const std::string& text, Vec2 centre,
                  float width, std::initializer_list<Vec2> buttons) {
  constexpr float kHeight = 84;
  for (const Vec2 b : buttons) {
    const float from = b.y + 12, to = centre.y - kHeight * 0.5f;
    deco(panel, name + "Line", at({0, 0}, {b.x, from}, {7, to - from}, {0.5f, 0}), kGold,
         ui::ImageShape::Rect);
    deco(panel, name + "Dot", at({0, 0}, {b.x, from}, {22, 22}), kGold, ui::ImageShape::Circle);
  }
  ui::Image* pill =
      deco(panel, name, at({0, 0}, centre, {width, kHeight}), Color{0.1f, 0.12f, 0.28f, 0.92f});
  pill->corner_radius = kHeight * 0.5f;
  pill->outline_color = kGold;
  pill->outline_width = 5;
  return label(pill->object(), name + "Text", text, ui::Place::fill(18), 40);
}

// The panel that explains the editor's buttons after the first tool is added: it takes every
// press until its tick closes it (AddPropeller::CloseTutorPan). Its texts are levels texts 5
// to 9, in that order.
ui::Image* explanation_panel(Object* root, AddPropeller* editor, std::vector<ui::Text*>& texts) {
  ui::Image* panel = ui::make_panel(root, "TutorPanel", Color{0, 0, 0, 0});
  Object* p = panel->object();
  // The level dims above the bar; the buttons below stay bright.
  deco(p, "Dim", at({0.5f, 0}, {0, 380}, {1080, 2400}, {0.5f, 0}), Color{0.03f, 0.05f, 0.16f, 0.4f},
       ui::ImageShape::Rect);
  // Lower and further right first, so that no line crosses a pill above it.
  texts.push_back(callout(p, "TutorRotate", "rotate the selected tool", {540, 820}, 900,
                          {{290, kEditTop}, {410, kEditTop}}));
  texts.push_back(
      callout(p, "TutorDelete", "destroy the tool", {810, 540}, 460, {{735, kEditTop}}));
  texts.push_back(callout(p, "TutorSet", "set the tool", {740, 680}, 600, {{555, kEditTop}}));
  texts.push_back(callout(p, "TutorGo", "start game", {890, 400}, 290, {{942, kGoTop}}));

  ui::Image* c = card(p, "TutorCard", at({0, 0}, {540, 1200}, {920, 340}));
  ui::Image* hand =
      deco(c->object(), "TutorHand", at({0, 0.5f}, {110, 20}, {130, 184}), Color{1, 1, 1, 1});
  hand->sprite = finger_icon(true);
  ui::Text* how =
      card_text(c->object(), "TutorHow", "You can select and edit any tool by clicking on it.",
                at({0, 0.5f}, {200, 30}, {680, 220}, {0, 0.5f}), kFontBody);
  how->wrap = true;
  texts.push_back(how);
  round_button(c->object(), "CloseTutorPan", at({0.5f, 0}, {0, 0}, {140, 140}), kGreen,
               check_icon(), call(editor, &AddPropeller::CloseTutorPan));
  p->set_active(false);
  return panel;
}

// ---------------------------------------------------------------------------------------
// The pause panel

Object* pause_panel(Object* root, LMGameUI* game_ui, std::vector<ui::Text*>& labels) {
  // Its mode button goes from Levels (1) to Endless (2).
  PauseDef def;
  def.line_name = "PauseLevelNum";
  def.line_text = "Level:";
  def.mode_icon = endless_icon();
  def.mode_icon_inset = 14;
  def.on_continue = call(game_ui, &LMGameUI::ContinueGame);
  def.on_restart = call(game_ui, &LMGameUI::Restart);
  def.on_menu = call(game_ui, &LMGameUI::LoadMenu);
  def.on_mode = call(game_ui, &LMGameUI::LoadMode, 1);
  const PausePanel pause = widgets::pause_panel(root, def);
  pause.wire(game_ui);
  game_ui->PausePanLevelNum = pause.line;
  // Levels texts 14 to 18.
  for (ui::Text* t :
       {pause.title, pause.line, label_of(pause.cont), label_of(pause.rest), label_of(pause.home)})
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

  // The first-time hints: the finger over the add-tool button and the panel explaining the
  // buttons. Under the top, so that the pause button still works while the panel is up.
  editor->tutor = finger_hint(root);
  std::vector<ui::Text*> explained;
  editor->tutorPanel = explanation_panel(root, editor, explained);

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
  s.labels = {s.checkpointBanner, hint};
  for (ui::Text* t : explained) s.labels.push_back(t);
  for (ui::Text* t : {del_label, set_label, label_of(go), label_of(ret)}) s.labels.push_back(t);
  pause_panel(root, game_ui, s.labels);
  return s;
}

}  // namespace game::levels
