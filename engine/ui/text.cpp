#include "engine/ui/text.h"

namespace eng::ui {

void Text::draw_graphic(Painter& p, const Rect& box, float alpha) {
  if (text.empty() || font_size <= 0) return;
  TextStyle st;
  st.size = font_size;
  st.halign = halign;
  st.valign = valign;
  st.wrap = wrap;
  if (shadow_color.a > 0) {
    st.color = shadow_color;
    st.color.a *= alpha;
    p.draw_text(text, {box.x + shadow_offset.x, box.y + shadow_offset.y, box.w, box.h}, st);
  }
  st.color = color;
  st.color.a *= alpha;
  if (st.color.a <= 0.001f) return;
  p.draw_text(text, box, st);
}

}  // namespace eng::ui
