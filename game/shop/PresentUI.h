// The menu's timed gift: the gift button with its countdown ("READY!" and a pulse once the
// gift is there) and the gift panel, which pays 10 coins, or 20 after a finished video. It
// sits on the menu's main camera, where the reward dispatch finds it for the doubled gift.
#pragma once

#include "engine/core/object.h"
#include "game/shop/PresentTimeSystem.h"

namespace eng::ui {
class Image;
class Text;
}  // namespace eng::ui

class PresentUI : public eng::Behaviour<PresentUI> {
 public:
  /// What the countdown reads once the gift can be taken.
  static constexpr const char* kReady = "READY!";

  /// Template of the timer object, copied once per run of the app as "PresTimeSystem(Clone)"
  /// and kept across scene changes.
  eng::ObjectRef PresTimeSystem;
  /// The countdown on the gift button; its parent (the button) carries the pulse animation.
  eng::Ref<eng::ui::Text> timeText;
  eng::ObjectRef giftPanel;
  /// The panel's double button: gold and animated once a video is ready.
  eng::Ref<eng::ui::Image> CollectX2Img;
  /// Template of the coin burst (particles with a sound source).
  eng::ObjectRef CoinsPart;

  void start() override;
  /// The per-frame step, after the timer has counted this frame.
  void late_update(float dt) override;

  /// The gift button: opens the panel when the gift is ready, else nothing.
  void GetGift();
  /// Takes 10 coins and starts the next wait.
  void Collect();
  /// The double button: with a video ready, shows it for "CollectX2Gift"; else nothing.
  void CollectX2Button();
  /// Pays the doubled gift (the finished "CollectX2Gift" video): 20 coins, the next wait.
  void CollecX2();

  /// The timer this menu uses (null before start).
  PresentTimeSystem* timer() const { return timeSystem.get(); }

 private:
  /// After a take: the button stops pulsing and the panel closes.
  void taken();
  void show_ready();

  eng::ObjectRef gift;
  eng::Ref<PresentTimeSystem> timeSystem;
};
