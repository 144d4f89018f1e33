// The kick control, on the balloon: with kick bonuses held a run starts with the balloon held
// still; a pull on it and a release launch it like a slingshot and spend one bonus.
#pragma once

#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/object.h"

namespace eng {
class AudioSource;
class Camera;
class Rigidbody;
namespace ui {
class Text;
}
}  // namespace eng

class BallDragScript : public eng::Behaviour<BallDragScript> {
 public:
  eng::ObjectRef kickTutor;               ///< the kick prompt, found by the name "KickTutor"
  eng::Ref<eng::ui::Text> dontTouchText;  ///< the kick message line of the run screen
  eng::Ref<eng::Camera> TouchCoordCam;

 private:
  eng::Ref<eng::Rigidbody> rb;
  eng::Vec3 pos1;                          // where the pull began
  eng::Vec3 pos2;                          // the finger during the pull and at release
  eng::ObjectRef dragPointParent;          // the trail, "DragPoints"
  std::vector<eng::ObjectRef> dragPoints;  // its seven points, in child order

 public:
  /// A kick is armed and the balloon is held. Set when the balloon starts.
  static inline bool canKick = false;
  /// The balloon is in a kick flight, from the release to the next press on the run screen.
  /// False when the balloon starts.
  static inline bool wasKicked = false;

 private:
  float timer = 0;  // seconds of kick flight, counted once per run
  eng::Ref<eng::AudioSource> kickSource;

 public:
  eng::ClipRef kickClip;

  void start() override;
  void update(float dt) override;
  void on_disable() override;
  bool handles_pointer() const override { return true; }
  void on_pointer_down(const eng::PointerEvent& e) override;
  void on_drag(const eng::PointerEvent& e) override;
  void on_pointer_up(const eng::PointerEvent& e) override;

  /// World point where the pull began and where the finger was last.
  eng::Vec3 pull_start() const { return pos1; }
  eng::Vec3 pull_end() const { return pos2; }

 private:
  bool armed() const;
  eng::Vec3 finger_point(const eng::PointerEvent& e) const;
  void SpreadPoints();
  void show_message(bool on);

  bool inFlight = false;  // wasKicked as last seen, to notice the press that ends the flight
};
