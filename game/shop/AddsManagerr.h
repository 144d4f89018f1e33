// The rewarded-video layer, on the one ad-manager object kept across scene changes: starts
// the ad service and pays, when a video has been watched to the end, the reward that
// RewardName stands for.
#pragma once

#include <string>

#include "engine/core/object.h"
#include "engine/platform/ad_service.h"

class AddsManagerr : public eng::Behaviour<AddsManagerr>, public eng::RewardedVideoListener {
 public:
  /// What the next finished video pays. Never cleared: every offer sets it before it
  /// shows a video.
  static inline std::string RewardName;
  /// Coin-burst template (particles with a sound source), kept across scene changes.
  eng::ObjectRef CoinsParticle;

  void start() override;
  void update(float dt) override;

  /// Starts the ad service with the application key and listens to its rewarded videos.
  void InitAds();
  /// RewardName = name, then shows a video (for buttons that pass a reward name).
  void ShowRewardVideo(const std::string& name);

  /// The finish callback: pays RewardName; the amount and name passed are ignored.
  void on_rewarded_video_finished(double amount, const std::string& name) override;

  /// The coin burst one second after a payment, at the world origin.
  eng::Routine CoinsPartInst();
  /// The raised coin burst, above the run screen's middle.
  eng::Routine CollectX2Part();

 private:
  eng::Object* burst(eng::Vec3 at);
  int textsLang = -1;  // language the video overlay's texts were last set in
};
