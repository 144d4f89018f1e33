// The one ad-manager object of the process, "AdsManager(Clone)", kept across scene loads.
#pragma once

#include "engine/core/object.h"

namespace game::kit {

/// The ad-manager template (AddsManagerr with its coin burst); the burst template it points
/// to is kept across scene loads, as the copy that outlives the scene needs it.
eng::Object* make_ads_manager_template();

/// The coin burst "CoinsParticle": a shower of gold coins thrown up and falling back, with
/// the coin sound. A template of the scene being built, or kept across scene loads with
/// `keep`.
eng::Object* make_coins_particle(bool keep = false);

/// The ad manager, made from `tmpl` (or a fresh template when none is given) at the origin
/// and kept across scene loads if none exists yet. Any scene that starts without one calls
/// this; there is never a second.
eng::Object* ensure_ads_manager(const eng::Object* tmpl = nullptr);

}  // namespace game::kit
