#include "game/shop/SnapScrollingShopInstuments.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "game/shop/InstrumentManager.h"
#include "game/shop/snap_smoothing.h"

void SnapScrollingShopInstuments::start() {
  // 1.
  contentRect = get_component<eng::ui::UIRect>();
  const size_t n = static_cast<size_t>(std::max(instrCount, 0));
  instrPos.assign(n, {});
  instrScale.assign(n, {});
  // 2. Items stand one offset apart from item 0, which keeps its place.
  for (size_t i = 1; i < n && i < instuments.size(); ++i) {
    eng::Object* prev = instuments[i - 1].get();
    eng::Object* item = instuments[i].get();
    if (!prev || !item) continue;
    eng::Vec3 p = item->local_position();
    p.x = prev->local_position().x + instrPanOffset;
    item->set_local_position(p);
    instrPos[i] = p * -1.0f;
  }
}

void SnapScrollingShopInstuments::on_enable() {
  // Each time it is shown the list glides to the chosen tool.
  selectedInstID = InstrumentManager::instrumentNum;
  // Once enabled the search stays on, so later showings find the nearest item at once.
  if (!canSearch) start_routine(searchNearest());
}

eng::Routine SnapScrollingShopInstuments::searchNearest() {
  co_await eng::wait_seconds(1);
  canSearch = true;
}

eng::Vec3 SnapScrollingShopInstuments::item_position(int i) const {
  return i >= 0 && i < static_cast<int>(instrPos.size()) ? instrPos[static_cast<size_t>(i)]
                                                         : eng::Vec3{};
}

void SnapScrollingShopInstuments::fixed_update(float step) {
  eng::ui::UIRect* content = contentRect.get();
  if (!content) return;
  const float x = content->anchored_position().x;
  // 1. The middle item, and every item's scale by its distance from the middle.
  float best = FLT_MAX;
  for (size_t i = 0; i < instrPos.size() && i < instuments.size(); ++i) {
    const float d = std::fabs(x - instrPos[i].x);
    distance = d;
    if (d < best && canSearch) {
      selectedInstID = static_cast<int>(i);
      best = d;
    }
    const float g = d > 0 ? std::clamp(instrScaleOffset / d, 0.85f, 2.5f) : 2.5f;
    eng::Object* item = instuments[i].get();
    if (!item) continue;
    const eng::Vec3 s = item->local_scale();
    const float t = scaleSpeed * step;
    instrScale[i] = {snap::smooth(s.x, g, t), snap::smooth(s.y, g, t), snap::smooth(s.z, g, t)};
    item->set_local_scale(instrScale[i]);
  }
  // 2. Released: glide to the middle item.
  if (selectedInstID >= 0 && selectedInstID < static_cast<int>(instrPos.size()))
    glide(content, x, instrPos[static_cast<size_t>(selectedInstID)].x, step);
}
