// The menu's get-coins-for-a-video button: bright while a video is ready, dimmed while none
// is, and 12 coins for a video watched to the end.
#pragma once

#include "engine/core/object.h"

class AdsUICtrl : public eng::Behaviour<AdsUICtrl> {
 public:
  /// The button object: an image and an attention animation.
  eng::ObjectRef GetCoinsForVideoBut;

  void update(float dt) override;

  /// Bound to the button: asks for a video whether or not one is ready.
  void GetCoinsForVideo();
};
