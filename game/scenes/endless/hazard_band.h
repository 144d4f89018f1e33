// The band in which the spawner puts needle guns, birds and thunder clouds, kept by the
// scene: every bird must be on screen a while before it can reach the balloon.
#pragma once

#include "engine/core/object.h"
#include "engine/render/camera.h"

namespace game::endless {

/// How the band is kept: far enough above the balloon that the fastest bird diving at the
/// balloon's own climb needs `warning` seconds to reach it, and inside the top of the view.
struct HazardBandDef {
  float warning = 1.15f;   ///< seconds a bird shows before it can touch (1 s and a margin)
  float reach = 1.3f;      ///< bird body (0.45) and balloon body (0.85): touching distance
  float dive = 8.2f;       ///< fastest descent of a bird: 14.3 units/s at 35 degrees down
  float min_climb = 4.5f;  ///< the balloon's free climb; a balloon slowed for a moment soon
                           ///< climbs at it again
  float edge = 0.6f;       ///< the band's top keeps a bird's body on screen
};

/// On the main camera, after CameraMove: places the markers `upLimit` and `downLimit`
/// every frame from the balloon's height and climb and the view's top edge (the touch
/// camera's half height). Where the view is too short for the warning, both sit at the top.
class HazardBand : public eng::Behaviour<HazardBand> {
 public:
  HazardBandDef def;
  eng::ObjectRef upLimit, downLimit;
  eng::ObjectRef ball;                ///< the flying balloon (the hub's), taken at start if unset
  eng::Ref<eng::Camera> touchCamera;  ///< its orthographic half height is the view's

  void start() override;
  void update(float dt) override;
};

}  // namespace game::endless
