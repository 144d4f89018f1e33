/*
 * Turns queued touches, back presses and named clicks into pointer events for interface widgets
 * and world objects. The push functions only store events; on_input() lays out the canvases and
 * then plays the queue through press(), move() and release(). press() fixes a finger's targets,
 * and later moves and the release go to those, not to whatever lies under the finger by then.
 * Handlers may destroy objects or change the finger list, so targets travel as ObjectRef and
 * finger data is copied or looked up again around callbacks.
 */
#include "engine/ui/input.h"

#include <algorithm>

#include "engine/core/screen.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect.h"

namespace eng {

Object* default_world_pick(Vec2 screen);  // world_pick.cpp

Input& input() {
  static Input* in = [] {
    Engine& e = engine();  // made first, so that it outlives the input
    static Input i;
    e.add_subsystem(&i, SubsystemSlot::Input);
    return &i;
  }();
  return *in;
}

Input::~Input() { engine().remove_subsystem(this); }

// ---------------------------------------------------------------------------------------
// Dispatch helpers
namespace {

enum class Kind { Down, Up, Click, BeginDrag, Drag, EndDrag };

bool takes(const Component* c, bool press) {
  if (!c || !c->is_active_and_enabled() || !c->handles_pointer()) return false;
  auto* role = dynamic_cast<const ui::PointerRole*>(c);
  if (!role) return true;
  return press ? role->takes_press() : role->takes_drag();
}

// Calls every component of `target` that takes this kind; callbacks may add components, so
// the list is walked by index.
void send(const ObjectRef& ref, Kind k, const PointerEvent& e) {
  Object* o = ref.get();
  if (!o || !o->active_in_hierarchy()) return;
  bool press = k == Kind::Down || k == Kind::Up || k == Kind::Click;
  for (size_t i = 0; i < o->components().size(); ++i) {
    Component* c = o->components()[i].get();
    if (!takes(c, press)) continue;
    switch (k) {
      case Kind::Down:
        c->on_pointer_down(e);
        break;
      case Kind::Up:
        c->on_pointer_up(e);
        break;
      case Kind::Click:
        c->on_pointer_click(e);
        break;
      case Kind::BeginDrag:
        c->on_begin_drag(e);
        break;
      case Kind::Drag:
        c->on_drag(e);
        break;
      case Kind::EndDrag:
        c->on_end_drag(e);
        break;
    }
    // The handler may have destroyed or switched off the object; then its remaining components
    // hear nothing.
    o = ref.get();
    if (!o || !o->active_in_hierarchy()) return;
  }
}

}  // namespace

// Finds the nearest object, from the given one upwards, with a component for this kind of event.
// Starting on a button inside a list, a press stops at the button, while a drag passes it and
// reaches the list.
Object* ui::pointer_handler(Object* from, bool press) {
  for (Object* o = from; o; o = o->parent())
    for (const auto& c : o->components())
      if (takes(c.get(), press)) return o;
  return nullptr;
}

// ---------------------------------------------------------------------------------------
// Queue
void Input::push_press(int id, Vec2 screen) { queue_.push_back({Event::Press, id, screen, {}}); }
void Input::push_drag(int id, Vec2 screen) { queue_.push_back({Event::Drag, id, screen, {}}); }
void Input::push_release(int id, Vec2 screen) {
  queue_.push_back({Event::Release, id, screen, {}});
}
void Input::push_back() { queue_.push_back({Event::Back, 0, {}, {}}); }

bool Input::click_object(std::string_view name) {
  Object* o = engine().find(name);
  // Checked now only to report failure; click_named() looks the name up again, as the object may
  // be gone by then.
  if (!o || !ui::pointer_handler(o, true)) return false;
  queue_.push_back({Event::Click, 0, {}, std::string(name)});
  return true;
}

void Input::clear() {
  // Fingers are dropped without Up or EndDrag, so widgets do not hear that their press ended.
  queue_.clear();
  fingers_.clear();
  pressed_ = released_ = back_ = false;
  press_hit_.reset();
}

void Input::on_scene_unload() { clear(); }

std::vector<QueuedInput> Input::take_queued() {
  std::vector<QueuedInput> out;
  out.swap(queue_);
  return out;
}

int Input::touch_count() const {
  int n = 0;
  for (const Finger& f : fingers_) n += f.down ? 1 : 0;
  return n;
}

bool Input::finger(int id, Vec2* position) const {
  for (const Finger& f : fingers_)
    if (f.id == id && f.down) {
      if (position) *position = f.pos;
      return true;
    }
  return false;
}

float Input::drag_threshold() const {
  if (drag_threshold_override > 0) return drag_threshold_override;
  float side = static_cast<float>(std::min(screen().width, screen().height));
  // The limit grows with the short side: 10 pixels at 1080, 20 at 2160; at 360 the 3.3 is raised
  // to 4.
  return std::max(4.0f, 10.0f * side / 1080.0f);
}

Input::Finger* Input::find(int id) {
  for (Finger& f : fingers_)
    if (f.id == id) return &f;
  return nullptr;
}

Object* Input::pick_world(Vec2 screen) const {
  return world_picker ? world_picker(screen) : default_world_pick(screen);
}

// ---------------------------------------------------------------------------------------
// The input step
void Input::on_input() {
  // These flags hold for one step: set while the queue plays, they last until the next on_input().
  pressed_ = released_ = back_ = false;
  ui::layout_all();
  // Handlers may queue more input (a scripted click); that waits for the next frame.
  work_.swap(queue_);
  for (const Event& e : work_) {
    switch (e.kind) {
      case Event::Press:
        press(e);
        break;
      case Event::Drag:
        move(e);
        break;
      case Event::Release:
        release(e);
        break;
      case Event::Back:
        back_ = true;
        break;
      case Event::Click:
        click_named(e.name);
        break;
    }
  }
  // Must be empty before the next swap, or these events would return to the queue and play again.
  work_.clear();
  fingers_.erase(
      std::remove_if(fingers_.begin(), fingers_.end(), [](const Finger& f) { return !f.down; }),
      fingers_.end());
  // The first finger still down gives the position; with none down it stays where the last event
  // left it.
  for (const Finger& f : fingers_)
    if (f.down) {
      position_ = f.pos;
      break;
    }
}

void Input::press(const Event& e) {
  Finger* f = find(e.id);
  if (f && f->down) {
    // A press on a finger already down: end the old one first.
    Event up{Event::Release, e.id, f->pos, {}};
    release(up);
    f = find(e.id);
  }
  if (!f) {
    fingers_.push_back(Finger{});
    f = &fingers_.back();
  }
  *f = Finger{};
  f->id = e.id;
  f->down = true;
  f->press_pos = f->pos = f->last_pos = e.pos;
  pressed_ = true;
  position_ = e.pos;

  Object* hit = ui::raycast(e.pos);
  f->hit = hit;
  press_hit_ = hit;
  f->press_target = ui::pointer_handler(hit, true);
  f->drag_target = ui::pointer_handler(hit, false);
  // The world is picked even when the interface was hit, so both sides can get the same press.
  Object* w = pick_world(e.pos);
  f->world = w ? ui::pointer_handler(w, true) : nullptr;

  PointerEvent pe{e.id, e.pos, e.pos, {}};
  ObjectRef press_target = f->press_target, world = f->world;
  send(press_target, Kind::Down, pe);
  send(world, Kind::Down, pe);
}

void Input::move(const Event& e) {
  Finger* f = find(e.id);
  if (!f || !f->down) return;
  Vec2 delta = e.pos - f->pos;
  f->last_pos = f->pos;
  f->pos = e.pos;
  position_ = e.pos;
  if (delta == Vec2{}) return;
  PointerEvent pe{e.id, e.pos, f->press_pos, delta};
  // With a limit of 10, moves of 6 and 6 in one direction send nothing at first, then BeginDrag
  // and Drag with a delta of 12. Once far, a finger stays far, which rules out a click even if it
  // comes back.
  if (!f->far && (e.pos - f->press_pos).length() > drag_threshold()) {
    f->far = true;
    f->dragging = true;
    // The first drag event carries the whole movement since the press.
    pe.delta = e.pos - f->press_pos;
    ObjectRef drag = f->drag_target, world = f->world, pressed = f->press_target;
    if (drag && drag != pressed) {
      // Another widget takes the drag (a list around a button): the press ends here.
      f->press_target.reset();
      // The widget gets Up without Click; its target was reset, so release() sends it nothing
      // more.
      send(pressed, Kind::Up, pe);
      f = find(e.id);
    }
    send(drag, Kind::BeginDrag, pe);
    send(drag, Kind::Drag, pe);
    send(world, Kind::BeginDrag, pe);
    send(world, Kind::Drag, pe);
    return;
  }
  if (f->dragging) {
    ObjectRef drag = f->drag_target, world = f->world;
    send(drag, Kind::Drag, pe);
    send(world, Kind::Drag, pe);
  }
}

void Input::release(const Event& e) {
  Finger* f = find(e.id);
  if (!f || !f->down) return;
  // A release at a new place counts as a last move first, so it can still start a drag and thereby
  // cancel the click.
  if (e.pos != f->pos) {
    Event mv{Event::Drag, e.id, e.pos, {}};
    move(mv);
    f = find(e.id);
  }
  // Cleared before the handlers below run, so finger() and touch_count() already see it lifted.
  f->down = false;
  released_ = true;
  position_ = e.pos;
  // The movement itself was reported by the drag just sent.
  PointerEvent pe{e.id, e.pos, f->press_pos, {}};
  Finger fc = *f;  // callbacks may push fingers

  send(fc.press_target, Kind::Up, pe);
  // A click needs a finger that never went far and the same press handler under it now. The test
  // comes after Up, so a widget that its Up handler hides or moves away gets no click.
  if (!fc.far && fc.press_target) {
    Object* over = ui::pointer_handler(ui::raycast(e.pos), true);
    if (over && ObjectRef(over) == fc.press_target) send(fc.press_target, Kind::Click, pe);
  }
  if (fc.dragging) send(fc.drag_target, Kind::EndDrag, pe);

  if (fc.world) {
    send(fc.world, Kind::Up, pe);
    if (!fc.far) {
      Object* w = pick_world(e.pos);
      Object* over = w ? ui::pointer_handler(w, true) : nullptr;
      if (over && ObjectRef(over) == fc.world) send(fc.world, Kind::Click, pe);
    }
    if (fc.dragging) send(fc.world, Kind::EndDrag, pe);
  }
}

void Input::click_named(const std::string& name) {
  Object* o = engine().find(name);
  Object* target = o ? ui::pointer_handler(o, true) : nullptr;
  if (!target) return;
  Vec2 at{screen().width * 0.5f, screen().height * 0.5f};
  if (auto* r = o->get<ui::UIRect>()) at = r->screen_center();
  PointerEvent pe{-1, at, at, {}};
  ObjectRef ref = target;
  // Sent straight to the target with no hit test and no finger: a covered widget still reacts, and
  // touch_count() and the press and release flags do not change.
  send(ref, Kind::Down, pe);
  send(ref, Kind::Up, pe);
  send(ref, Kind::Click, pe);
}

}  // namespace eng
