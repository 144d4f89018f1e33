// Pointer and Back-key input: a queue filled by the window or the headless runner, applied
// at the input step of the next frame.
//
// Dispatch of one finger:
//  - press: hit-test the canvases (ui::raycast: the topmost switched-on raycast-target
//    graphic under the point). From the hit object upward, the first object with enabled
//    components that handle pointers and take presses gets on_pointer_down; the first that
//    take drags becomes the drag target (they may differ: a button inside a scroll view).
//    A graphic that is hit blocks what is under it even when nobody handles the press.
//  - moves: once the finger is more than drag_threshold() pixels from its press point, the
//    drag target gets on_begin_drag and on_drag (both with the delta since the press, so
//    the drag deltas add up to the whole movement), then on_drag for every later move.
//    When the drag target is not the press target, the press target gets on_pointer_up
//    at that moment and no click (a button inside a scroll view lets go when the list
//    starts moving).
//  - release: on_pointer_up to the press target (if it still has the press); on_pointer_click to it
//  as well when the
//    finger never left the threshold and is released over it; on_end_drag to the drag
//    target if a drag began.
//  - world: separately, the press is cast through the main camera onto the z = 0 plane and
//    the collider there (physics overlap_point) gets the same sequence on its object's
//    pointer-handling components, whether or not a widget took the press.
//
// Polling state (pointer_down(), pressed_this_frame(), …) describes the frame being run.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"

namespace eng {

/// One event waiting for the next input step, as the step will see it.
struct QueuedInput {
  enum Kind { Press, Drag, Release, Back, Click } kind = Press;
  int id = 0;        ///< the finger
  Vec2 pos;          ///< screen pixels, origin bottom-left
  std::string name;  ///< for Click
};

class Input : public Subsystem {
 public:
  Input() = default;
  ~Input() override;
  // -- queue (window layer, runner, tests) ---------------------------------------------
  /// Finger `id` goes down at a screen point (pixels, origin bottom-left, y up).
  void push_press(int id, Vec2 screen);
  /// Finger `id` moves to a screen point while down.
  void push_drag(int id, Vec2 screen);
  void push_release(int id, Vec2 screen);
  /// The Back key (Escape on desktop).
  void push_back();
  /// Press and release on the interface element of the switched-on object of that name,
  /// bubbling to its parents as a real press would (applied at the next input step). False
  /// if no such object is switched on or nothing on it or above it handles presses.
  bool click_object(std::string_view name);
  /// Drops queued events and every finger (scene reset, tests).
  void clear();
  /// Takes out the events queued for the next input step (a recording looks at them, a
  /// replay puts its own in their place).
  std::vector<QueuedInput> take_queued();
  /// Queues an event as it is (a recorded one played back).
  void queue(QueuedInput e) { queue_.push_back(std::move(e)); }

  // -- polling, for the frame being run ------------------------------------------------
  /// Some finger is down.
  bool pointer_down() const { return touch_count() > 0; }
  /// Position of the first finger down, or of the last finger lifted.
  Vec2 pointer_position() const { return position_; }
  /// A finger went down during this frame's input step.
  bool pressed_this_frame() const { return pressed_; }
  bool released_this_frame() const { return released_; }
  bool back_pressed() const { return back_; }
  /// The topmost interface element that was under the latest press when it went down (null
  /// when there was none or it has been removed since): a release may have changed the
  /// interface since, in the same frame.
  Object* press_hit() const { return press_hit_.get(); }
  int touch_count() const;
  /// State of finger `id`: false when it is not down.
  bool finger(int id, Vec2* position) const;

  // -- tuning ------------------------------------------------------------------------------
  /// Movement in pixels beyond which a press becomes a drag: 10 px on a screen 1080 wide,
  /// scaled with the screen's shorter side, at least 4 px.
  float drag_threshold() const;
  /// Overrides drag_threshold() when > 0 (pixels).
  float drag_threshold_override = 0;
  /// Maps a screen point to the world object under it, for presses on world colliders.
  /// The default casts through the main camera onto z = 0 and asks physics for the collider
  /// there (triggers included); tests may replace it.
  std::function<Object*(Vec2 screen)> world_picker;

  void on_input() override;
  void on_scene_unload() override;

 private:
  using Event = QueuedInput;
  struct Finger {
    int id = 0;
    bool down = false;
    Vec2 press_pos, pos, last_pos;
    bool dragging = false;   // past the threshold
    bool far = false;        // left the threshold at some point
    ObjectRef hit;           // graphic hit at the press
    ObjectRef press_target;  // object whose components took the press
    ObjectRef drag_target;
    ObjectRef world;  // world object pressed
  };
  Finger* find(int id);
  void press(const Event& e);
  void move(const Event& e);
  void release(const Event& e);
  void click_named(const std::string& name);
  Object* pick_world(Vec2 screen) const;

  std::vector<Event> queue_;
  std::vector<Event> work_;
  std::vector<Finger> fingers_;
  Vec2 position_;
  bool pressed_ = false, released_ = false, back_ = false;
  ObjectRef press_hit_;
};

/// The process's input; registered with the engine on first use.
Input& input();

namespace ui {
/// The object at or above `from` whose enabled components handle pointers and take presses
/// (press = true) or drags (press = false), or nullptr.
Object* pointer_handler(Object* from, bool press);
}  // namespace ui

}  // namespace eng
