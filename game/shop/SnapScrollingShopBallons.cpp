#include "game/shop/SnapScrollingShopBallons.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

#include "engine/ui/image.h"
#include "engine/ui/text.h"

void SnapScrollingShopBallons::start() { contentRect = get_component<eng::ui::UIRect>(); }

void SnapScrollingShopBallons::isScroll(bool scroll) {
  isScrolling = scroll;
  if (scroll)
    if (eng::ui::ScrollView* v = scrollRect.get()) v->inertia = true;
}

void SnapScrollingShopBallons::fixed_update(float) {
  // 1. The title of the group chosen in the step before.
  if (selectedPanel >= 0 && selectedPanel < static_cast<int>(panels.size()))
    if (eng::Object* p = panels[static_cast<size_t>(selectedPanel)].get())
      if (eng::Object* title = p->child(1))
        if (auto* from = title->get<eng::ui::Text>())
          if (eng::ui::Text* to = setBalltext.get()) to->text = from->text;
  // 2. The group nearest the middle.
  eng::Object* mid = shopPanel.get();
  if (mid) {
    float best = FLT_MAX;
    for (size_t i = 0; i < panels.size(); ++i) {
      const eng::Object* p = panels[i].get();
      if (!p) continue;
      const float d = std::fabs(mid->position().x - p->position().x);
      if (d < best) {
        selectedPanel = static_cast<int>(i);
        best = d;
      }
    }
  }
  // 3. The panel takes the group's colour.
  if (mid && selectedPanel >= 0 && selectedPanel < static_cast<int>(panels.size()))
    if (eng::Object* p = panels[static_cast<size_t>(selectedPanel)].get())
      if (auto* from = p->get<eng::ui::Image>())
        if (auto* to = mid->get<eng::ui::Image>()) to->color = from->color;
  eng::ui::ScrollView* view = scrollRect.get();
  eng::ui::UIRect* content = contentRect.get();
  if (!view || !content) return;
  // 4. A slow list that is not held stops gliding.
  const float v = std::fabs(view->velocity().x);
  if (v < kGlideStop && !isScrolling) view->inertia = false;
  // 5. Past either limit it stops gliding too.
  eng::Object* o = content->object();
  eng::Vec3 p = o->local_position();
  const float w = content->width();
  const float limit = xLimit ? xLimit->local_position().x : 0;
  const float lo = w * 0.5f - limit, hi = w * 0.5f;
  if (p.x < lo || p.x > hi) view->inertia = false;
  // 6. Once slow and let go, the list is put back within its limits.
  if (v > kGlideStop || isScrolling) return;
  p.x = std::clamp(p.x, std::min(lo, hi), hi);
  o->set_local_position(p);
}
