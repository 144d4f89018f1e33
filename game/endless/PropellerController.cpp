#include "game/endless/PropellerController.h"

#include "engine/core/screen.h"
#include "engine/render/camera.h"
#include "engine/store/store.h"
#include "game/endless/BallController.h"
#include "game/endless/BallDragScript.h"
#include "game/endless/PropellerCtrl.h"
#include "game/menu/SettingsScript.h"
#include "game/shop/BallonsManager.h"
#include "game/shop/InstrumentManager.h"
#include "game/state/saved_keys.h"

namespace {
// A saved index beyond the scene's kinds falls back to the first kind, so the run still
// has a balloon and a tool.
eng::ObjectRef pick(const std::vector<eng::ObjectRef>& kinds, int index) {
  if (kinds.empty()) return {};
  if (index < 0 || index >= static_cast<int>(kinds.size())) index = 0;
  return kinds[static_cast<size_t>(index)];
}

constexpr int kHairDryer = 1;
}  // namespace

void PropellerController::awake() {
  balls.clear();
  instruments.clear();
  if (const eng::Object* p = BallsParent.get())
    for (const eng::ObjectRef& c : p->children()) balls.push_back(c);
  if (const eng::Object* p = InstrumentsParent.get())
    for (const eng::ObjectRef& c : p->children()) instruments.push_back(c);

  instrum = pick(instruments, InstrumentManager::instrumentNum);
  Ball = pick(balls, BallonsManager::ballNum);
  if (eng::Object* t = instrum.get()) t->set_active(true);
  if (eng::Object* b = Ball.get()) b->set_active(true);

  SettingsScript::controlSetNum = keys::load(keys::controlSetNum);  // 1 when never chosen
}

void PropellerController::start() {
  if (const eng::Object* b = Ball.get()) BallController = b->get<::BallController>();
  const float w = static_cast<float>(eng::screen().width);
  const float h = static_cast<float>(eng::screen().height);
  // 12 × ratio ÷ width: a whole-width drag moves the tool 12 units at ratio 1.
  sensevity = 0.009375f / (h / 1280.0f) * (h / w) * SettingsScript::sensitivityRatio;
}

void PropellerController::update(float) {
  eng::Object* ball = Ball.get();
  eng::Object* tool = instrum.get();
  if (!ball || !tool) return;

  LookDirection = ball->position() - tool->position();
  if (LookDirection.sqr_length() > 1e-12f) {
    tool->set_rotation(eng::Quat::look_rotation(LookDirection, {0, 1, 0}));
    if (InstrumentManager::instrumentNum == kHairDryer) {
      eng::Vec3 e = tool->euler_angles();
      e.x -= 6;  // the dryer tips its nozzle up a little
      tool->set_euler_angles(e);
    }
  }

  // Ends the cap return as soon as the vertical cap is back, whatever the sideways cap does.
  if (::BallController* bc = BallController.get())
    if (bc->triggerExit && bc->VelocityYLimit <= bc->YLimit) bc->triggerExit = false;
}

void PropellerController::set_wind(bool on) {
  eng::Object* tool = instrum.get();
  if (!tool) return;
  if (PropellerCtrl* blades = tool->get<PropellerCtrl>()) blades->rotSpeed = on ? -360.0f : 0.0f;
  if (eng::Object* zone = tool->child(0)) zone->set_active(on);
  if (eng::Object* particles = tool->child(2)) particles->set_active(on);
}

void PropellerController::on_pointer_down(const eng::PointerEvent& e) {
  if (!BallDragScript::canKick) {
    set_wind(true);
    if (SettingsScript::controlSetNum == 0) drag(e);
  }
  if (BallDragScript::wasKicked) {
    if (::BallController* bc = BallController.get()) bc->VelocityYLimit = bc->YLimit;
    BallDragScript::wasKicked = false;
    // The kick message belongs to the kick control, which hides it once it exists.
  }
}

void PropellerController::on_drag(const eng::PointerEvent& e) { drag(e); }

void PropellerController::drag(const eng::PointerEvent& e) {
  eng::Object* tool = instrum.get();
  if (!tool) return;
  if (SettingsScript::controlSetNum != 0) {
    delta = {e.delta.x, e.delta.y, 0};
    tool->set_position(tool->position() + delta * sensevity);
    return;
  }
  const eng::Camera* cam = TouchCoordinatesCam.get();
  if (!cam) return;
  const eng::Vec3 p = cam->screen_to_world_point({e.position.x, e.position.y, 0});
  delta = {p.x, p.y, 0};
  tool->set_position({p.x + deltaX, p.y + 2.1f, 0});
}

void PropellerController::on_pointer_up(const eng::PointerEvent&) {
  if (::BallController* bc = BallController.get()) {
    bc->UpMoveSpeed = bc->moveSpeedtmp;
    if (Ball) bc->triggerExit = true;
  }
  set_wind(false);
}
