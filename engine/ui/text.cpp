#include "engine/ui/text.h"

#include <algorithm>
#include <string>

namespace eng::ui {

namespace {

// A centred line is centred on its letters: spaces that pad it to one side would push it off.
std::string trim_lines(const std::string& s) {
  std::string out;
  size_t from = 0;
  for (;;) {
    const size_t end = std::min(s.find('\n', from), s.size());
    size_t a = from, b = end;
    while (a < b && s[a] == ' ') ++a;
    while (b > a && s[b - 1] == ' ') --b;
    out.append(s, a, b - a);
    if (end == s.size()) break;
    out += '\n';
    from = end + 1;
  }
  return out;
}

}  // namespace

void Text::draw_graphic(Painter& p, const Rect& box, float alpha) {
  if (text.empty() || font_size <= 0) return;
  const std::string text = halign == HAlign::Center && this->text.find(' ') != std::string::npos
                               ? trim_lines(this->text)
                               : this->text;
  TextStyle st;
  st.size = font_size;
  st.halign = halign;
  st.valign = valign;
  st.wrap = wrap;
  const float wrap_width = wrap ? box.w : 0;
  Vec2 size = p.measure_text(text, st.size, wrap_width);
  if (shrink_to_fit && size.x > 0 && size.y > 0) {
    // Glyph sizes step with whole pixels: a few small steps settle what one ratio misses.
    for (int i = 0; i < 8 && (size.x > box.w || size.y > box.h); ++i) {
      const float k = std::min(box.w / size.x, box.h / size.y);
      st.size *= std::min(0.98f, k);
      size = p.measure_text(text, st.size, wrap_width);
    }
  }
  drawn_size_ = size;
  drawn_font_ = st.size;
  TextOutline ol;
  if (shadow_color.a > 0) {
    ol.shadow = shadow_color;
    ol.shadow.a *= alpha;
    ol.shadow_offset = shadow_offset;
  }
  if (outline_color.a > 0 && outline_width > 0) {
    ol.color = outline_color;
    ol.color.a *= alpha;
    ol.width = outline_width;
  }
  st.color = color;
  st.color.a *= alpha;
  if (ol.shadow.a <= 0 && ol.width <= 0) {
    if (st.color.a > 0.001f) p.draw_text(text, box, st);
    return;
  }
  p.draw_text_outlined(text, box, st, ol);
}

}  // namespace eng::ui
