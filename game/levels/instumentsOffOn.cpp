/*
 * Links a placed tool to the editor panel, which is looked up once at the start; without it
 * presses are ignored.
 */
#include "game/levels/instumentsOffOn.h"

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/ui/canvas.h"
#include "game/levels/AddPropeller.h"

void instumentsOffOn::start() {
  if (eng::Object* panel = eng::engine().find("AddPropellerPanel"))
    addPropeller = panel->get<AddPropeller>();
}

void instumentsOffOn::on_pointer_down(const eng::PointerEvent& e) {
  AddPropeller* editor = addPropeller.get();
  if (!editor) return;
  // A press on a button or a panel over the tool is theirs, not a selection.
  const eng::Object* over = eng::ui::raycast(e.position);
  // No hit, or a hit on the editor's own object, lets the press through.
  if (over && over != editor->object()) return;
  editor->SelectTool(object());
}

void instumentsOffOn::PlaySelected() {
  if (auto* a = get_component<eng::Animation>()) a->play();
}

void instumentsOffOn::Restore() {
  if (auto* a = get_component<eng::Animation>()) a->stop();
  // The pulse can be stopped at any point of its swing, so the scale is written back by hand.
  if (eng::Object* model = object()->child(1)) model->set_local_scale(startScale);
}
