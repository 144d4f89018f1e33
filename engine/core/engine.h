// The engine: object creation and removal, finding, the frame loop and its order.
//
// One frame (Engine::frame), in this order:
//   1. clocks advance            2. input (subsystems deliver pointer events)
//   3. start pass                4. physics steps: fixed_update, then the world step
//   5. start pass                6. update
//   7. routine resumes           8. late_update
//   9. deferred removals        10. scene change, if one was asked for
//  11. drawing (subsystems)
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"

namespace eng {

/// Where each subsystem joins the frame. Every hook visits the subsystems in this order,
/// whichever of them was made first; start_engine() (engine/platform/startup.h) makes them
/// in it too. The one place the order is written:
enum class SubsystemSlot {
  Input,         ///< delivers the frame's presses, Back key and clicks; others read them
  Ads,           ///< the ad service: its video screen reads what the input step dispatched
  Physics,       ///< steps the world after the components' fixed_update
  Store,         ///< the saved settings: checkpoints at scene loads and pauses
  Presentation,  ///< draws the finished frame, last
  Count
};

/// Hooks through which input, physics, the ad service and presentation join the frame.
class Subsystem {
 public:
  virtual ~Subsystem() = default;
  virtual void on_input() {}
  /// Before the components' fixed_update of a physics step.
  virtual void on_before_fixed_step(float /*step*/) {}
  /// The world step itself (after fixed_update).
  virtual void on_fixed_step(float /*step*/) {}
  virtual void on_after_update() {}
  virtual void on_draw() {}
  /// The running scene is about to be torn down.
  virtual void on_scene_unload() {}
  /// A new scene has been built and started.
  virtual void on_scene_loaded() {}
  /// The application pauses (true) or resumes (false), after the components heard it.
  virtual void on_application_pause(bool /*paused*/) {}
};

struct RoutineScheduler;

/// Takes over running whole frames: a recorded run keeps each frame's time and input, a replay
/// plays recorded ones back. drive() gets the frame time the loop measured and calls
/// Engine::frame itself, as often as it likes (none: nothing runs this tick).
class FrameDriver {
 public:
  virtual ~FrameDriver() = default;
  virtual void drive(double real_dt) = 0;
};

class Engine {
 public:
  Engine();
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  Time time;
  SceneManager scenes;

  // -- objects --------------------------------------------------------------------------
  /// Creates a switched-on object in the running scene (under `parent` if given).
  Object* create_object(std::string name, Object* parent = nullptr);
  /// Creates a template: lives with the scene, never runs, only copied.
  Object* create_template(std::string name, Object* parent = nullptr);
  /// Deep copy of `original` and its children, named name + "(Clone)", switched on or off as
  /// the original's own switch says. References inside the original point inside the copy.
  Object* instantiate(const Object* original, Object* parent = nullptr);
  Object* instantiate(const Object* original, Vec3 position, Quat rotation,
                      Object* parent = nullptr);
  /// Removes the object and its children at the end of the frame (or after `delay` seconds
  /// of game time).
  void destroy(Object* o, float delay = 0);
  /// Removes a component at the end of the frame.
  void destroy(Component* c);
  /// Keeps a root object (and its children) across scene loads.
  void dont_destroy_on_load(Object* o);

  /// First switched-on object with this name, or nullptr.
  Object* find(std::string_view name) const;
  Object* find_with_tag(std::string_view tag) const;
  std::vector<Object*> find_all_with_tag(std::string_view tag) const;
  /// First enabled component of type T on a switched-on object.
  template <class T>
  T* find_object_of_type() const;
  template <class T>
  std::vector<T*> find_objects_of_type() const;
  /// Every live object of the running scene and the kept ones (templates excluded).
  void for_each_object(const std::function<void(Object*)>& fn) const;

  /// Defers awake/enable of objects made inside the scope until it closes, so that fields set
  /// after add<T>() are in place when awake runs. Scene builders run inside one.
  class BuildScope {
   public:
    BuildScope();
    ~BuildScope();
  };

  // -- frame ----------------------------------------------------------------------------
  /// Runs one whole frame with `real_dt` seconds of real time since the previous one (or
  /// hands the call to the frame driver, when one is set).
  void frame(double real_dt);
  /// Sets the frame driver (null: none). reset() forgets it.
  void set_frame_driver(FrameDriver* d) { driver_ = d; }
  FrameDriver* frame_driver() const { return driver_; }
  /// Joins `s` to the frame at its slot (one subsystem a slot; a second replaces the first).
  void add_subsystem(Subsystem* s, SubsystemSlot slot);
  /// Takes `s` out of the frame (nothing if it is not in it).
  void remove_subsystem(Subsystem* s);
  /// The subsystem in a slot, or nullptr.
  Subsystem* subsystem(SubsystemSlot slot) const { return subsystems_[static_cast<size_t>(slot)]; }
  /// Sends application pause (true) or resume (false) to every live component.
  void send_application_pause(bool paused);
  /// Sends application quit to every live component, once until reset(), and asks to quit.
  void send_application_quit();
  /// Replaces the running scene right now (outside a frame only: runner start-up, tests).
  void load_scene_now(int index);
  void request_quit() { quit_requested_ = true; }
  bool quit_requested() const { return quit_requested_; }
  /// Destroys every object, templates and kept ones included (tests and shutdown).
  void reset();

  // internal hooks used by Object and Component
  void on_component_attached(Component* c);
  void on_enable_changed(Component* c);
  void activate_hierarchy(Object* o);
  void deactivate_hierarchy(Object* o);
  bool is_building() const { return build_depth_ > 0; }
  RoutineScheduler& routines() { return *routines_; }
  int current_scene_serial() const { return scenes.serial_; }

 private:
  Object* new_object(std::string name, Object* parent, bool is_template);
  Object* clone_tree(const Object* src, Object* parent, bool top);
  // The phases of frame that are more than a call.
  /// This frame's times from the real time it stands for (capped, scaled).
  void advance_clock(double real_dt);
  /// As many fixed steps as the time run since the last one holds (at most 20).
  void run_fixed_steps();
  void run_start_pass();
  void process_removals(bool all);
  void destroy_now(Object* o);
  void destroy_tree(Object* o);
  void change_scene_if_asked();
  void unload_scene();
  void build_scene(int index);
  void end_build();
  void register_live(Component* c);
  void unregister(Component* c);
  void compact_lists();

  // Fixed slots: a subsystem made during a hook (physics at the first collider) never
  // moves the others.
  std::array<Subsystem*, static_cast<size_t>(SubsystemSlot::Count)> subsystems_{};
  std::vector<Component*> list_;  // every awoken component, in order of awakening
  std::vector<Ref<Component>> start_queue_;
  struct Removal {
    ObjectRef obj;
    double at;
  };
  std::vector<Removal> removals_;
  std::vector<Ref<Component>> component_removals_;
  std::vector<ObjectRef> pending_awake_;
  RoutineScheduler* routines_;
  int build_depth_ = 0;
  bool list_dirty_ = false;
  bool quit_requested_ = false;
  bool quit_sent_ = false;
  FrameDriver* driver_ = nullptr;
  bool driving_ = false;  // inside the driver: its calls run frames
};

/// The one engine of the process.
Engine& engine();

template <class T>
T* Engine::find_object_of_type() const {
  T* found = nullptr;
  for_each_object([&](Object* o) {
    if (found || !o->active_in_hierarchy()) return;
    for (T* t : o->get_all<T>())
      if (t->enabled()) {
        found = t;
        return;
      }
  });
  return found;
}

template <class T>
std::vector<T*> Engine::find_objects_of_type() const {
  std::vector<T*> out;
  for_each_object([&](Object* o) {
    if (!o->active_in_hierarchy()) return;
    for (T* t : o->get_all<T>())
      if (t->enabled()) out.push_back(t);
  });
  return out;
}

}  // namespace eng
