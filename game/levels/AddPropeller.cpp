// Sections: set-up | the first-time hints' panel and goal preview | pointer | every frame |
// buttons | memory | helpers
#include "game/levels/AddPropeller.h"

#include <cmath>
#include <string>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/physics/collider.h"
#include "engine/physics/particles.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"
#include "game/endless/PropellerCtrl.h"
#include "game/endless/PropellerForce.h"
#include "game/lang/LevelsLangSystem.h"
#include "game/levels/LMBallController.h"
#include "game/levels/LMCameraMove.h"
#include "game/levels/LMGameUI.h"
#include "game/levels/instumentsOffOn.h"
#include "game/shop/InstrumentManager.h"
#include "game/state/saved_keys.h"

using eng::Color;
using eng::Object;
using eng::Vec3;

namespace {

const Color kReturnReady = Color::rgba8(0, 199, 217);
const Color kReturnOff = Color::rgba8(65, 65, 65);
const Color kAddInFlight = Color::rgba8(54, 63, 0);
const Color kButtonIdle{0.59f, 0.59f, 0.59f, 1};

// Tools carry no id, so the memory recognises a recorded tool by where it stands. The limit is on
// the squared distance, so 1e-10 means two points less than 0.00001 units apart.
bool same_position(Vec3 a, Vec3 b) { return (a - b).sqr_length() < 1e-10f; }
// For unit quaternions the dot product is near 1 when the turns agree. The test is negated so that
// a NaN counts as a difference; q and -q, which are the same turn, count as different too, and
// that costs only a rewrite.
bool rotations_differ(const eng::Quat& a, const eng::Quat& b) { return !(a.dot(b) > 0.999999f); }

LMCameraMove* level_camera() {
  eng::Camera* cam = eng::Camera::main();
  return cam ? cam->object()->get<LMCameraMove>() : nullptr;
}

void tint(const eng::Ref<eng::ui::Image>& img, Color c) {
  if (eng::ui::Image* i = img.get()) i->color = c;
}

void set_shown(eng::Object* o, bool on) {
  if (o) o->set_active(on);
}

// The world object a press lands on: a placed tool before the wind zone of another tool it
// stands in (a zone is part of its tool, not a way to select it), and nothing that cannot
// take the press in the way.
Object* pick_tool_first(eng::Vec2 screen) {
  // Follows the camera ray to the plane z = 0. From z = -10 with direction z = 1, t is 10. A ray
  // almost parallel to the plane is refused before the division, and a negative t would be a point
  // behind the camera.
  eng::Camera* cam = eng::Camera::main();
  if (!cam) return nullptr;
  const eng::Ray ray = cam->screen_point_to_ray(screen);
  if (std::fabs(ray.direction.z) < 1e-6f) return nullptr;
  const float t = -ray.origin.z / ray.direction.z;
  if (t < 0) return nullptr;
  const Vec3 p = ray.point(t);
  for (eng::Collider* c : eng::physics().colliders_at({p.x, p.y}, true)) {
    Object* o = c->object();
    if (o->tag == "Wind") continue;
    if (eng::ui::pointer_handler(o, true)) return o;
  }
  return nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Set-up

void AddPropeller::awake() {
  // Both flags must be loaded before start() runs, since it chooses the hints from them.
  tutorShow = keys::load(keys::LMTutorShow);
  returnTutorShow = keys::load(keys::LMReturnTutorShow);
}

// Runs one of two set-ups, chosen by firstStart. A first opening empties the memory and greys the
// return button; a restart keeps the lists and offers them through ToolsReturn().
void AddPropeller::start() {
  Object* ret = toolsRetImg ? toolsRetImg->object() : nullptr;
  if (tutorShow == 0) {
    if (eng::ui::Image* f = tutor.get()) f->object()->set_active(true);
    if (eng::ui::Text* t = tutorText.get()) {
      t->text = LevelsLangSystem::text(4);
      t->object()->set_active(true);
    }
    set_shown(ret, false);
  } else {
    set_shown(ret, true);
  }
  if (eng::Camera* cam = eng::Camera::main()) gameUI = cam->object()->get<LMGameUI>();

  if (firstStart) {
    tint(toolsRetImg, kReturnReady);
    // With seted true, AddToolInfo() updates entries instead of appending, so a tool brought back
    // and then selected does not get a second record.
    seted = canReturn = true;
    if (returnTutorShow == 0) {
      if (eng::ui::Text* t = tutorText.get()) {
        t->text = LevelsLangSystem::text(2);
        t->object()->set_active(true);
      }
      // The id is kept so that CloseTutorPan() can stop the 10 second timer, which would otherwise
      // hide the goal line in the middle of the preview.
      returnHintRoutine = start_routine(HideReturnHint());
      returnTutorShow = 1;
      keys::save(keys::LMReturnTutorShow, 1);
      if (ret)
        if (auto* a = ret->get<eng::Animation>()) a->play();
    }
  } else {
    // The lists are static and outlive the scene. They are cleared together because one index must
    // name the same tool in all three.
    toolsPos.clear();
    toolsQuats.clear();
    toolsForce.clear();
    seted = canReturn = false;
    tint(toolsRetImg, kReturnOff);
    firstStart = true;
  }
  showLevel = true;

  if (Object* s = eng::engine().find("WindForceValue")) {
    WindForceValue = s->get<eng::ui::Slider>();
    if (Object* label = s->child(3)) WindForceValueText = label->get<eng::ui::Text>();
  }
  const float w = static_cast<float>(eng::screen().width);
  const float h = static_cast<float>(eng::screen().height);
  // The height cancels out, leaving 18 / width: on a 1080 x 1920 screen that is 0.01667 units per
  // pixel, so a drag across the full width covers 18 units. A zero screen size gives 0, which
  // avoids the division and makes drags move nothing.
  sensevity = w > 0 && h > 0 ? 0.009375f / (h / 1920.0f) * (h / w) : 0;

  eng::input().world_picker = pick_tool_first;
  SetButtonsColor();
}

// The picker is installed on the shared input object in start(), so it has to be taken off when
// this editor goes.
void AddPropeller::on_destroy() { eng::input().world_picker = nullptr; }

eng::Routine AddPropeller::HideReturnHint() {
  co_await eng::wait_seconds(10);
  if (eng::ui::Text* t = tutorText.get()) t->object()->set_active(false);
}

// ---------------------------------------------------------------------------------------
// The first-time hints' panel and goal preview

void AddPropeller::CloseTutorPan() {
  click(0);
  // The line names the goal for the whole preview, even if the return hint was still up.
  if (returnHintRoutine) stop_routine(returnHintRoutine);
  returnHintRoutine = 0;
  if (eng::ui::Text* t = tutorText.get()) {
    t->text = LevelsLangSystem::text(1);
    t->object()->set_active(true);
  }
  if (LMCameraMove* cam = level_camera()) cam->tutorMove = true;
  LMCameraMove::gameStarted = false;
  start_routine(TutorPreview());
  if (eng::ui::Image* p = tutorPanel.get()) p->object()->set_active(false);
}

// The camera hands back to the balloon after 4 s whatever happened meanwhile (a pan, GO!).
eng::Routine AddPropeller::TutorPreview() {
  co_await eng::wait_seconds(4);
  if (eng::ui::Text* t = tutorText.get()) t->object()->set_active(false);
  if (LMCameraMove* cam = level_camera()) cam->tutorMove = false;
  LMCameraMove::gameStarted = true;
}

// ---------------------------------------------------------------------------------------
// Pointer

void AddPropeller::on_begin_drag(const eng::PointerEvent& e) {
  // Once the balloon is released, no tool can be added.
  if (LMBallController::CanMove != 0) return;
  // The tool appears under the press and the drag carries it along with the finger.
  if (const eng::Camera* cam = TouchCoordinatesCamera.get()) {
    const Vec3 p = cam->screen_to_world_point({e.press_position.x, e.press_position.y, 0});
    touchPos = {p.x, p.y};
  }
  // Tests the spot where the press began, not where the finger is now, so a drag that has already
  // slid off the button still adds a tool. The button is recognised by its object name; renaming
  // it would stop tools from being added.
  const Object* under = eng::ui::raycast(e.press_position);
  if (!under || under->name != "AddPropeller") {
    SetButtonsColor();
    return;
  }
  if (tutorShow == 0) {
    if (eng::ui::Image* f = tutor.get()) f->object()->set_active(false);
    if (eng::ui::Text* t = tutorText.get()) t->object()->set_active(false);
    tutorShow = 1;
    keys::save(keys::LMTutorShow, 1);
    if (eng::ui::Image* p = tutorPanel.get()) p->object()->set_active(true);
  }
  click(1);
  // Must come before seted is cleared and the selection replaced: AddToolInfo() reads both, and
  // with seted already false a recorded tool would be appended again. After SettingOkay() nothing
  // is selected, so the call does nothing.
  if (Object* prev = prevTool.get()) {
    put_down(prev);
    AddToolInfo();
  }
  // The new tool has no record yet, adding it gives up the offer to return the old arrangement,
  // and showLevel = false makes on_drag() carry the tool instead of the view.
  seted = false;
  canReturn = false;
  showLevel = false;

  // A tool number outside the template list falls back to the first one: with 3 templates, number
  // 3 becomes 0.
  int kind = InstrumentManager::instrumentNum;
  if (kind < 0 || kind >= static_cast<int>(InstrumentTemplates.size())) kind = 0;
  const Object* tmpl =
      InstrumentTemplates.empty() ? nullptr : InstrumentTemplates[static_cast<size_t>(kind)].get();
  if (!tmpl) return;
  Object* tool =
      eng::engine().instantiate(tmpl, {touchPos.x, touchPos.y, 0}, eng::Quat::from_euler(0, 90, 0));
  InstrumentInstantiated = tool;
  if (const Object* fx = toolAddedParticle.get())
    eng::engine().destroy(
        eng::engine().instantiate(fx, tool->position() - Vec3{0, 2, 3}, eng::Quat::identity()), 2);
  set_force(tool, 1);
  if (Object* puffs = tool->child(2)) piPart = puffs->get<eng::ParticleEmitter>();
  prevTool = tool;
  // The slider is set silently because the tool already has this force from set_force(); the label
  // is then brought into line and reads 20%.
  if (eng::ui::Slider* s = WindForceValue.get()) s->set_value_without_notify(1);
  show_force(1);
  SetButtonsColor();
}

// showLevel decides what the drag moves. The tool goes with the finger, while the camera goes the
// opposite way so that the scene appears to follow the finger. On a screen 1080 wide, 54 pixels
// make 0.9 units.
void AddPropeller::on_drag(const eng::PointerEvent& e) {
  LMCameraMove* cam = level_camera();
  Object* tool = selection();
  if (!showLevel && !(cam && cam->tutorMove) && tool) {
    tool->set_position(tool->position() + Vec3{e.delta.x, e.delta.y, 0} * sensevity);
  }
  if (showLevel && cam) {
    LMCameraMove::gameStarted = false;
    cam->object()->set_position(cam->object()->position() -
                                Vec3{e.delta.x, e.delta.y, 0} * sensevity);
    cam->clamp();
  }
}

// ---------------------------------------------------------------------------------------
// Every frame

void AddPropeller::update(float dt) {
  Object* tool = selection();
  // Turning continues while RotateDirection is non-zero and is scaled by dt, so its speed does not
  // depend on the frame rate: at 90 degrees per second, half a second gives 45 degrees.
  if (tool && RotateDirection != 0)
    tool->rotate({static_cast<float>(RotateDirection) * propRotateSpeed * dt, 0, 0});
  if (Object* marker = selectedToolParticle.get()) {
    if (tool) {
      marker->set_position(tool->position());
      marker->set_active(true);
    } else {
      marker->set_active(false);
    }
  }
}

// ---------------------------------------------------------------------------------------
// Buttons

void AddPropeller::PropRotate(int rotateDir) {
  // The release also calls this, with 0, and stays silent.
  if (rotateDir != 0) click(0);
  RotateDirection = rotateDir;
}

void AddPropeller::WindForceChange(float force) {
  // Changes the live tool only. The memory takes the new force at the next AddToolInfo(), when the
  // tool is confirmed or another is added or selected.
  Object* tool = selection();
  if (!tool) return;
  set_force(tool, force);
  show_force(force);
}

void AddPropeller::SettingOkay() {
  click(2);
  showLevel = true;
  // Recording has to precede the reset below, because AddToolInfo() works on the current
  // selection.
  if (Object* tool = selection()) {
    put_down(tool);
    AddToolInfo();
  }
  InstrumentInstantiated.reset();
  SetButtonsColor();
}

void AddPropeller::instrumDelete() {
  Object* tool = selection();
  if (LMBallController::CanMove != 0 || !tool) return;
  click(3);
  const Vec3 at = tool->position();
  // Walks from the back so that an erase shifts only entries already visited; with 3 entries i is
  // 2, 1, 0. All three lists lose the same index and stay parallel. A tool not yet recorded
  // normally matches nothing.
  for (size_t i = toolsPos.size(); i-- > 0;)
    if (same_position(toolsPos[i], at)) {
      toolsPos.erase(toolsPos.begin() + static_cast<long>(i));
      toolsQuats.erase(toolsQuats.begin() + static_cast<long>(i));
      toolsForce.erase(toolsForce.begin() + static_cast<long>(i));
    }
  // Gone at the end of the frame; nothing may take it for a live tool until then.
  tool->set_active(false);
  eng::engine().destroy(tool);
  // Without this, the next add or select would treat the deleted tool as the previous one and try
  // to put it down.
  if (prevTool == eng::ObjectRef(tool)) prevTool.reset();
  InstrumentInstantiated.reset();
  showLevel = true;
  SetButtonsColor();
}

void AddPropeller::ToolsReturn() {
  if (!canReturn || LMBallController::CanMove != 0) return;
  click(0);
  // The memory holds no tool kind, so the whole arrangement is rebuilt from the template chosen
  // now. The lists are left as they are, which lets a later restart offer them again.
  int kind = InstrumentManager::instrumentNum;
  if (kind < 0 || kind >= static_cast<int>(InstrumentTemplates.size())) kind = 0;
  const Object* tmpl =
      InstrumentTemplates.empty() ? nullptr : InstrumentTemplates[static_cast<size_t>(kind)].get();
  for (size_t i = 0; tmpl && i < toolsPos.size(); ++i) {
    Object* tool = eng::engine().instantiate(tmpl, toolsPos[i], toolsQuats[i]);
    put_down(tool);
    set_force(tool, toolsForce[i]);
  }
  tint(toolsRetImg, kReturnOff);
  if (eng::ui::Text* t = tutorText.get()) t->object()->set_active(false);
  canReturn = false;
}

// Setting CanMove to 1 lets the balloon go and also closes adding, deleting and returning, which
// all check it. The selection is dropped before SetButtonsColor(), so every edit button turns
// grey.
void AddPropeller::startToFly() {
  click(0);
  LMBallController::CanMove = 1;
  LMCameraMove::gameStarted = true;
  if (LMCameraMove* cam = level_camera()) cam->tutorMove = false;
  showLevel = true;
  if (Object* tool = selection()) put_down(tool);  // not recorded
  InstrumentInstantiated.reset();
  SetButtonsColor();
  tint(addPropImg, kAddInFlight);
  tint(toolsRetImg, kReturnOff);
}

void AddPropeller::SetButtonsColor() {
  const bool selected = selection() != nullptr;
  for (size_t i = 0; i < buts.size(); ++i) {
    // In flight a tool can still be selected, turned and given another force, but instrumDelete()
    // refuses, so the first button stays grey even with a selection.
    const bool grey = !selected || (i == 0 && LMBallController::CanMove != 0);
    tint(buts[i], grey ? kButtonIdle : Color{1, 1, 1, 1});
  }
}

void AddPropeller::SelectTool(Object* tool) {
  if (!tool) return;
  click(0);
  // The old tool is put down before the new one is marked. When the same tool is tapped twice, the
  // reverse order would let Restore() undo PlaySelected().
  if (Object* prev = prevTool.get()) {
    put_down(prev);
    AddToolInfo();  // records the selection still held, if any
  }
  InstrumentInstantiated = tool;
  if (Object* puffs = tool->child(2)) piPart = puffs->get<eng::ParticleEmitter>();
  const float force = tool_force(tool);
  if (eng::ui::Slider* s = WindForceValue.get()) s->set_value_without_notify(force);
  show_force(force);
  if (auto* sel = tool->get<instumentsOffOn>()) sel->PlaySelected();
  prevTool = tool;
  SetButtonsColor();
}

// ---------------------------------------------------------------------------------------
// Memory

void AddPropeller::AddToolInfo() {
  const Object* tool = selection();
  if (!tool) return;
  const Vec3 at = tool->position();
  const eng::Quat turn = tool->rotation();
  const float force = tool_force(tool);
  // A fresh tool is appended to all three lists and seted turns true. Later calls look for the
  // entry by position and rewrite just its turn and force, so confirming the same tool twice
  // leaves one record.
  if (seted) {
    for (size_t i = 0; i < toolsPos.size(); ++i) {
      if (!same_position(toolsPos[i], at)) continue;
      if (rotations_differ(toolsQuats[i], turn)) toolsQuats[i] = turn;
      if (toolsForce[i] != force) toolsForce[i] = force;
    }
  } else {
    toolsPos.push_back(at);
    toolsQuats.push_back(turn);
    toolsForce.push_back(force);
    seted = true;
  }
}

// ---------------------------------------------------------------------------------------
// Helpers

float AddPropeller::tool_force(const Object* tool) {
  const PropellerForce* f = tool ? tool->get_in_children<PropellerForce>(true) : nullptr;
  return f ? f->windForce : 0;
}

// Keeps the push, the blades and the puffs in step with one number: force 1 gives blade speed -192
// and 10 particles per second, force 5 gives -960 and 50. The particles must be child 2 of the
// tool, and tool must not be null.
void AddPropeller::set_force(Object* tool, float force) {
  if (auto* f = tool->get_in_children<PropellerForce>(true)) f->windForce = force;
  if (auto* blades = tool->get<PropellerCtrl>()) blades->rotSpeed = force * -192;
  if (Object* puffs = tool->child(2))
    if (auto* em = puffs->get<eng::ParticleEmitter>()) em->rate_over_time = force * 10;
}

// One unit of force shows as 20%, so 5 reads 100%. The cast drops the fraction: 0.33 gives 6.6 and
// shows 6%.
void AddPropeller::show_force(float force) {
  if (eng::ui::Text* t = WindForceValueText.get())
    t->text = std::to_string(static_cast<int>(force * 20)) + "%";
}

void AddPropeller::put_down(Object* tool) {
  if (auto* sel = tool->get<instumentsOffOn>()) sel->Restore();
}

void AddPropeller::click(int clip) {
  if (LMGameUI* ui = gameUI.get()) ui->play(clip);
}
