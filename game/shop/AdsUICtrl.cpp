/*
 * Tints the button each frame by whether a rewarded video is loaded; a press names the coin
 * reward, asks for the video and ends the button's attention animation.
 */
#include "game/shop/AdsUICtrl.h"

#include "engine/anim/animation.h"
#include "engine/platform/ad_service.h"
#include "engine/ui/image.h"
#include "game/shop/AddsManagerr.h"

void AdsUICtrl::update(float) {
  eng::Object* b = GetCoinsForVideoBut.get();
  if (!b) return;
  if (auto* img = b->get<eng::ui::Image>())
    img->color = eng::ads().is_loaded(eng::AdType::RewardedVideo)
                     ? eng::Color::rgba8(0, 219, 255, 255)
                     : eng::Color::rgba8(0, 56, 65, 255);
}

void AdsUICtrl::GetCoinsForVideo() {
  AddsManagerr::RewardName = "GetCoinsInBalloons";
  eng::ads().show(eng::AdType::RewardedVideo);
  if (eng::Object* b = GetCoinsForVideoBut.get()) {
    if (auto* a = b->get<eng::Animation>()) a->stop();
    // Undoes whatever scale the stopped animation had reached.
    b->set_local_scale({1, 1, 1});
  }
}
