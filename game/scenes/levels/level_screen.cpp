// The level screen, in the game's bright rounded style. The editor's bar runs along the
// bottom: the add-tool button at the left, the four edit buttons, GO! at the right, the
// force slider above them and the return button above the add-tool button.
//
// Sections: layout | the editor's bar | the first-time hints | the pause panel | the top |
// the screen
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
// Layout, in canvas units of the 1080-wide screen

/// The editor's bar along the screen's bottom (anchored at its bottom: middle, left or right).
struct BarLayout {
  static constexpr ui::Place kShade = at({0.5f, 0}, {0, 0}, {1080, 400}, {0.5f, 0});
  // The add-tool button, from the bottom-left corner.
  static constexpr Vec2 kAddAt{128, 150}, kAddSize{200, 200};
  static constexpr float kAddRim = 8, kAddIconInset = 34;
  static constexpr ui::Place kAddGloss = at({0.5f, 1}, {0, -20}, {130, 60}, {0.5f, 1});
  // The edit buttons in a row from the bottom's middle, their captions under them.
  static constexpr float kEditY = 150;
  static constexpr Vec2 kEditButton{116, 116};
  static constexpr float kRotateLeftX = -250, kRotateRightX = -130, kSetX = 15, kDeleteX = 195;
  // Small enough that "УСТАНОВИТЬ" and "УДАЛИТЬ" fit side by side under their buttons.
  static constexpr ui::Place kCaption = at({0.5f, 0}, {0, -28}, {190, 40});
  static constexpr float kCaptionFont = 22;
  // GO!, from the bottom-right corner; wide enough for "СТАРТ!" too.
  static constexpr ui::Place kGo = at({1, 0}, {-138, 150}, {240, 150});
  static constexpr float kGoFont = 56;
  // The force slider over the edit buttons, its percent label at its left end.
  static constexpr ui::Place kForce = at({0.5f, 0}, {70, 305}, {600, 56});
  static constexpr ui::Place kPercent = at({0, 0.5f}, {-80, 0}, {150, 70});
  static constexpr float kPercentFont = 50;
  // The return button, above the add-tool button.
  static constexpr ui::Place kReturn = at({0, 0}, {230, 450}, {400, 100});
  static constexpr float kReturnFont = 38;
  // The tops of the edit buttons and of GO!, which the explanation panel points at.
  static constexpr float kEditTop = kEditY + kEditButton.y * 0.5f;
  static constexpr float kGoTop = kGo.pos.y + kGo.size.y * 0.5f;
};

/// The top of the screen (anchored at its top) and the checkpoint banner over the level.
struct TopLayout {
  static constexpr ui::Place kCaption = at({0.5f, 1}, {0, -110}, {640, 120});
  static constexpr float kCaptionFont = 70;
  static constexpr ui::Place kHint = at({0.5f, 1}, {0, -240}, {1000, 120});
  static constexpr float kHintFont = 46;
  static constexpr ui::Place kPause = at({1, 1}, {-100, -105}, {132, 132});
  static constexpr ui::Place kCheckpoint = at({0.5f, 0.5f}, {0, 420}, {900, 140});
  static constexpr float kCheckpointFont = 96;
};

/// The first-time hints, in the screen's points from its bottom-left corner.
struct HintsLayout {
  // The finger: the tap effect's ring (copies come a third of this size: the ring ends 180
  // across, its line 14 wide), the fingertip just above the button's middle, the swipe up
  // and to the right into the level, where a tool would go.
  static constexpr Vec2 kTap{600, 600};
  static constexpr float kRingWidth = 46;
  static constexpr Vec2 kTip{10, -12};
  static constexpr Vec2 kFinger{170, 240}, kFingertip{0.39f, 0.975f};
  static constexpr Vec2 kSwipe{260, 560};
  // A callout: its pill, and a line from just above each button it names.
  static constexpr float kCalloutH = 84, kLineFromTop = 12, kLineWidth = 7, kDot = 22;
  static constexpr float kCalloutRim = 5, kCalloutInset = 18, kCalloutFont = 40;
  // The level dims above the bar; the buttons below stay bright.
  static constexpr ui::Place kDim = at({0.5f, 0}, {0, 380}, {1080, 2400}, {0.5f, 0});
  // The pills: lower and further right first, so that no line crosses a pill above it.
  static constexpr Vec2 kRotatePill{540, 820}, kDeletePill{810, 540}, kSetPill{740, 680},
      kGoPill{890, 400};
  static constexpr float kRotatePillW = 900, kDeletePillW = 460, kSetPillW = 600, kGoPillW = 290;
  // The card under them, with the hand and the tick that closes the panel.
  static constexpr ui::Place kCard = at({0, 0}, {540, 1200}, {920, 340});
  static constexpr ui::Place kHand = at({0, 0.5f}, {110, 20}, {130, 184});
  static constexpr ui::Place kHow = at({0, 0.5f}, {200, 30}, {680, 220}, {0, 0.5f});
  static constexpr ui::Place kClose = at({0.5f, 0}, {0, 0}, {140, 140});
};

// Where a bar button at `x` from the bottom's middle stands on the 1080-wide screen.
constexpr float kScreenMiddle = 540;
constexpr Vec2 bar_point(float x, float top) { return {kScreenMiddle + x, top}; }

using B = BarLayout;

// ---------------------------------------------------------------------------------------
// The editor's bar

// A white round edit button with its picture; the editor greys it while nothing is selected.
ui::Button* edit_button(Object* parent, const std::string& name, float x, ui::SpriteRef icon,
                        std::function<void()> on_click) {
  return round_button(parent, name, at({0.5f, 0}, {x, B::kEditY}, B::kEditButton),
                      Color{1, 1, 1, 1}, std::move(icon), std::move(on_click));
}

ui::Text* small_caption(Object* button, const std::string& name, const std::string& text) {
  return label(button, name, text, B::kCaption, B::kCaptionFont);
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

// A soft shade behind the bar, so its buttons read over any level.
void bar_shade(Object* bar) {
  ui::Image* shade =
      deco(bar, "BarShade", B::kShade, Color{0.04f, 0.06f, 0.2f, 0.0f}, ui::ImageShape::Rect);
  shade->gradient = true;
  shade->gradient_top = Color{0.04f, 0.06f, 0.2f, 0};
  shade->color = Color{0.04f, 0.06f, 0.2f, 0.38f};
}

// The add-tool button: only its picture, so that a drag from it reaches the panel.
void add_tool_button(Object* bar, AddPropeller* editor) {
  ui::Image* add = ui::make_image(bar, "AddPropeller", at({0, 0}, B::kAddAt, B::kAddSize),
                                  kAddColour, ui::ImageShape::Circle);
  add->outline_color = Color::rgba8(90, 110, 0);
  add->outline_width = B::kAddRim;
  deco(add->object(), "Gloss", B::kAddGloss, Color{1, 1, 1, 0.3f}, ui::ImageShape::Circle);
  deco(add->object(), "Icon", ui::Place::fill(B::kAddIconInset), {1, 1, 1, 1})->sprite =
      add_tool_icon();
  pulse(add->object(), "addPropAnim", 0.05f, 1.2f)->play_automatically = true;
  editor->addPropImg = add;
}

// The edit buttons, the delete button first in the editor's list; returns the captions of
// Set and Delete.
std::pair<ui::Text*, ui::Text*> edit_buttons(Object* bar, AddPropeller* editor) {
  ui::Button* rot_l = edit_button(bar, "RotateLeft", B::kRotateLeftX, rotate_icon(false), {});
  ui::Button* rot_r = edit_button(bar, "RotateRight", B::kRotateRightX, rotate_icon(true), {});
  ui::Button* set =
      edit_button(bar, "Set", B::kSetX, tick_icon(), call(editor, &AddPropeller::SettingOkay));
  ui::Button* del = edit_button(bar, "Delete", B::kDeleteX, bin_icon(),
                                call(editor, &AddPropeller::instrumDelete));
  hold_to_turn(rot_l, editor, -1);  // +1 turns a tool clockwise on screen
  hold_to_turn(rot_r, editor, 1);
  for (ui::Button* b : {del, set, rot_l, rot_r})
    editor->buts.push_back(b->get_component<ui::Image>());
  ui::Text* set_label = small_caption(set->object(), "SetText", "Set");
  ui::Text* del_label = small_caption(del->object(), "DeleteText", "destroy");
  return {set_label, del_label};
}

ui::Button* go_button(Object* bar, AddPropeller* editor) {
  ui::Button* go = gradient_button(bar, "Go", "GO!", B::kGo, kGreen,
                                   call(editor, &AddPropeller::startToFly), B::kGoFont);
  pulse(go->object(), "goAnim", 0.04f, 1.0f)->play_automatically = true;
  return go;
}

// The force slider: 0 to 5, a new tool at 1 (20%); its child 3 is the percent label.
void force_slider(Object* bar, AddPropeller* editor) {
  ui::Slider* force =
      ui::make_slider(bar, "WindForceValue", B::kForce, 0, 5, 1, Color::rgba8(110, 200, 255),
                      Color{0.06f, 0.08f, 0.25f, 0.45f});
  label(force->object(), "Percent", "20%", B::kPercent, B::kPercentFont);
  eng::Ref<AddPropeller> ref = editor;
  force->on_value_changed.push_back([ref](float v) {
    if (AddPropeller* e = ref.get()) e->WindForceChange(v);
  });
}

// The return button; shown once the hints allow it.
ui::Button* return_button(Object* bar, AddPropeller* editor) {
  ui::Button* ret =
      pill_button(bar, "ReturnTools", "RETURN PREVIOUS", B::kReturn, Color::rgba8(65, 65, 65),
                  call(editor, &AddPropeller::ToolsReturn), B::kReturnFont);
  auto* attention = ret->object()->add<eng::Animation>();
  attention->add_clip("attention", 0.8f, eng::WrapMode::Loop)
      .scale({{0, {1, 1, 1}}, {0.4f, {1.1f, 1.1f, 1}, eng::Ease::InOut}, {0.8f, {1, 1, 1}}});
  editor->toolsRetImg = ret->get_component<ui::Image>();
  return ret;
}

// ---------------------------------------------------------------------------------------
// The first-time hints

using H = HintsLayout;

// The finger over the add-tool button: it presses, swipes up into the level, lifts and
// comes back (LMTutorScript). Its pivot is the fingertip, so that the tap effect lands there.
ui::Image* finger_hint(Object* root) {
  ui::UIRect* holder = ui::make_rect(root, "TutorHint", at({0, 0}, B::kAddAt, {1, 1}));
  Object* h = holder->object();

  // The tap effect: a gold ring spreading out and fading, copied at each press.
  ui::UIRect* tap = ui::make_rect(h, "TutorTap", at({0.5f, 0.5f}, {0, 0}, H::kTap));
  ui::Image* ring =
      deco(tap->object(), "Ring", ui::Place::fill(), Color{1, 1, 1, 0.35f}, ui::ImageShape::Circle);
  ring->outline_color = kGold;
  ring->outline_width = H::kRingWidth;
  auto* spread = ring->object()->add<eng::Animation>();
  spread->add_clip("tap", 0.5f)
      .scale({{0, {0.3f, 0.3f, 1}}, {0.5f, {1, 1, 1}, eng::Ease::Out}})
      .alpha({{0, 1}, {0.2f, 0.9f}, {0.5f, 0}});
  spread->play_automatically = true;
  tap->object()->set_active(false);

  ui::Image* finger =
      deco(h, "Tutor", at({0.5f, 0.5f}, H::kTip, H::kFinger, H::kFingertip), Color{1, 1, 1, 1});
  auto* tutor = finger->object()->add<LMTutorScript>();
  tutor->fingState = {finger_icon(false), finger_icon(true)};
  tutor->toolAdded = tap->object();
  finger->sprite = tutor->fingState[0];
  auto* swipe = finger->object()->add<eng::Animation>();
  swipe->add_clip("swipe", tutor->upTime)
      .position({{0, {H::kTip.x, H::kTip.y, 0}},
                 {tutor->upTime,
                  {H::kTip.x + H::kSwipe.x, H::kTip.y + H::kSwipe.y, 0},
                  eng::Ease::InOut}});
  finger->object()->set_active(false);
  return finger;
}

// One line of the explanation panel: a dark pill with its text, and a gold line from the pill
// down to each button it names.
ui::Text* callout(Object* panel, const std::string& name, const std::string& text, Vec2 centre,
                  float width, std::initializer_list<Vec2> buttons) {
  for (const Vec2 b : buttons) {
    const float from = b.y + H::kLineFromTop, to = centre.y - H::kCalloutH * 0.5f;
    deco(panel, name + "Line", at({0, 0}, {b.x, from}, {H::kLineWidth, to - from}, {0.5f, 0}),
         kGold, ui::ImageShape::Rect);
    deco(panel, name + "Dot", at({0, 0}, {b.x, from}, {H::kDot, H::kDot}), kGold,
         ui::ImageShape::Circle);
  }
  ui::Image* pill = deco(panel, name, at({0, 0}, centre, {width, H::kCalloutH}),
                         Color{0.1f, 0.12f, 0.28f, 0.92f});
  pill->corner_radius = H::kCalloutH * 0.5f;
  pill->outline_color = kGold;
  pill->outline_width = H::kCalloutRim;
  return label(pill->object(), name + "Text", text, ui::Place::fill(H::kCalloutInset),
               H::kCalloutFont);
}

// The panel that explains the editor's buttons after the first tool is added: it takes every
// press until its tick closes it (AddPropeller::CloseTutorPan). Its texts are levels texts 5
// to 9, in that order.
ui::Image* explanation_panel(Object* root, AddPropeller* editor, std::vector<ui::Text*>& texts) {
  ui::Image* panel = ui::make_panel(root, "TutorPanel", Color{0, 0, 0, 0});
  Object* p = panel->object();
  deco(p, "Dim", H::kDim, Color{0.03f, 0.05f, 0.16f, 0.4f}, ui::ImageShape::Rect);
  texts.push_back(
      callout(p, "TutorRotate", "rotate the selected tool", H::kRotatePill, H::kRotatePillW,
              {bar_point(B::kRotateLeftX, B::kEditTop), bar_point(B::kRotateRightX, B::kEditTop)}));
  texts.push_back(callout(p, "TutorDelete", "destroy the tool", H::kDeletePill, H::kDeletePillW,
                          {bar_point(B::kDeleteX, B::kEditTop)}));
  texts.push_back(callout(p, "TutorSet", "set the tool", H::kSetPill, H::kSetPillW,
                          {bar_point(B::kSetX, B::kEditTop)}));
  texts.push_back(callout(p, "TutorGo", "start game", H::kGoPill, H::kGoPillW,
                          {{2 * kScreenMiddle + B::kGo.pos.x, B::kGoTop}}));

  ui::Image* c = card(p, "TutorCard", H::kCard);
  deco(c->object(), "TutorHand", H::kHand, Color{1, 1, 1, 1})->sprite = finger_icon(true);
  ui::Text* how =
      card_text(c->object(), "TutorHow", "You can select and edit any tool by clicking on it.",
                H::kHow, kFontBody);
  how->wrap = true;
  texts.push_back(how);
  round_button(c->object(), "CloseTutorPan", H::kClose, kGreen, check_icon(),
               call(editor, &AddPropeller::CloseTutorPan));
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

// ---------------------------------------------------------------------------------------
// The top: the level caption, the hint line and the pause button; and the checkpoint banner

using T = TopLayout;

ui::Text* hint_line(Object* root, AddPropeller* editor) {
  ui::Text* hint =
      label(root, "TutorText", "", T::kHint, T::kHintFont, Color::rgba8(255, 246, 180));
  hint->wrap = true;
  hint->object()->set_active(false);
  editor->tutorText = hint;
  return hint;
}

// Popping in over the level.
ui::Text* checkpoint_banner(Object* root) {
  ui::Text* banner = label(root, "CheckpointText", "CHECKPOINT", T::kCheckpoint, T::kCheckpointFont,
                           Color::rgba8(120, 255, 150));
  pop(banner->object()->add<eng::Animation>(), "checkpointAnim", 0.3f, 1.2f, 0.2f, 0.45f);
  banner->object()->get<eng::Animation>()->play_automatically = true;
  banner->object()->set_active(false);
  return banner;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// The screen

LevelScreen build_level_screen(ui::Canvas* canvas, LMGameUI* game_ui) {
  Object* root = canvas->object();
  LevelScreen s;

  // The placement panel under everything else: drags that start anywhere on it (or on its
  // buttons) add, move or pan; the buttons are its children.
  Object* bar = ui::make_touch_area(root, "AddPropellerPanel")->object();
  AddPropeller* editor = bar->add<AddPropeller>();
  s.editor = editor;
  bar_shade(bar);
  add_tool_button(bar, editor);
  const auto [set_label, del_label] = edit_buttons(bar, editor);
  ui::Button* go = go_button(bar, editor);
  force_slider(bar, editor);
  ui::Button* ret = return_button(bar, editor);

  // The first-time hints: the finger over the add-tool button and the panel explaining the
  // buttons. Under the top, so that the pause button still works while the panel is up.
  editor->tutor = finger_hint(root);
  std::vector<ui::Text*> explained;
  editor->tutorPanel = explanation_panel(root, editor, explained);

  s.caption = label(root, "LevelNumText", "LEVEL:1", T::kCaption, T::kCaptionFont);
  ui::Text* hint = hint_line(root, editor);
  image_button(root, "Pause", T::kPause, pause_icon(), call(game_ui, &LMGameUI::PauseGame));
  game_ui->mainLevelNumText = s.caption;
  s.checkpointBanner = checkpoint_banner(root);

  // Levels texts 3 to 13, then the pause panel's 14 to 18.
  s.labels = {s.checkpointBanner, hint};
  for (ui::Text* t : explained) s.labels.push_back(t);
  for (ui::Text* t : {del_label, set_label, label_of(go), label_of(ret)}) s.labels.push_back(t);
  pause_panel(root, game_ui, s.labels);
  return s;
}

}  // namespace game::levels
