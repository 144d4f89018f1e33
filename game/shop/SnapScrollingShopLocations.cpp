#include "game/shop/SnapScrollingShopLocations.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "game/shop/snap_smoothing.h"

void SnapScrollingShopLocations::start() {
  // 1.
  selectedLocID = 0;
  contentRect = get_component<eng::ui::UIRect>();
  const size_t n = static_cast<size_t>(std::max(locCount, 0));
  locPos.assign(n, {});
  locScale.assign(n, {});
  // 2.
  for (size_t i = 0; i < n && i < Locations.size(); ++i)
    if (const eng::Object* item = Locations[i].get()) {
      const eng::Vec3 p = item->local_position();
      locPos[i] = {-p.x, -p.y};
    }
}

eng::Vec2 SnapScrollingShopLocations::item_position(int i) const {
  return i >= 0 && i < static_cast<int>(locPos.size()) ? locPos[static_cast<size_t>(i)]
                                                       : eng::Vec2{};
}

void SnapScrollingShopLocations::fixed_update(float step) {
  eng::ui::UIRect* content = contentRect.get();
  if (!content) return;
  const float x = content->anchored_position().x;
  const float t = scaleSpeed * step;
  // Moves an item's x and y scale toward g; its z scale is 0, as the pictures are flat.
  auto scale_toward = [&](size_t i, float g) {
    eng::Object* item = i < Locations.size() ? Locations[i].get() : nullptr;
    if (!item) return;
    const eng::Vec3 s = item->local_scale();
    locScale[i] = {snap::smooth(s.x, g, t), snap::smooth(s.y, g, t)};
    item->set_local_scale({locScale[i].x, locScale[i].y, 0});
  };
  // 1. The middle item and the scales. The item selected so far is pushed toward 1.2 once
  // more after every later item, so the middle one grows quickest.
  float best = FLT_MAX;
  for (size_t i = 0; i < locPos.size(); ++i) {
    const float d = std::fabs(x - locPos[i].x);
    distance = d;
    if (d < best) {
      selectedLocID = static_cast<int>(i);
      best = d;
    }
    const float g = d > 0 ? std::clamp(locScaleOffset / d, 0.75f, 1.2f) : 1.2f;
    scale_toward(i, g);
    scale_toward(static_cast<size_t>(selectedLocID), 1.2f);
  }
  // 2. Released: glide to the middle item.
  if (selectedLocID >= 0 && selectedLocID < static_cast<int>(locPos.size()))
    glide(content, x, locPos[static_cast<size_t>(selectedLocID)].x, step);
}
