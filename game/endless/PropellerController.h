// The endless-mode steering hub, on the run screen's full-screen touch area: switches on the
// chosen balloon and tool, moves the tool under the finger, aims it at the balloon and
// blows while the finger is down.
#pragma once

#include <vector>

#include "engine/core/object.h"

namespace eng {
class Camera;
}
class BallController;

class PropellerController : public eng::Behaviour<PropellerController> {
 public:
  eng::Ref<::BallController> BallController;
  eng::ObjectRef BallsParent;        ///< one child per balloon, in collection order, all off
  eng::ObjectRef InstrumentsParent;  ///< one child per tool, in shop order, all off
  std::vector<eng::ObjectRef> instruments;
  std::vector<eng::ObjectRef> balls;
  eng::ObjectRef instrum;  ///< the chosen tool
  eng::ObjectRef Ball;     ///< the chosen balloon
  eng::Ref<eng::Camera> TouchCoordinatesCam;

 private:
  eng::Vec3 LookDirection;  // balloon position minus tool position, last computed
  float sensevity = 0;      // world units per screen pixel, relative scheme
  eng::Vec3 delta;          // last drag step or touch point, depth 0

 public:
  float deltaX = 0;  ///< sideways offset of the tool from the finger, attached scheme

  void awake() override;
  void start() override;
  void update(float dt) override;
  bool handles_pointer() const override { return true; }
  void on_pointer_down(const eng::PointerEvent& e) override;
  void on_drag(const eng::PointerEvent& e) override;
  void on_pointer_up(const eng::PointerEvent& e) override;

  /// World units per screen pixel of the relative scheme (for tests and the runner dump).
  float sensitivity() const { return sensevity; }

 private:
  void drag(const eng::PointerEvent& e);
  void set_wind(bool on);
};
