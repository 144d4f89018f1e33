/*
 * Paints the icon in one pass from back to front: sky, cloud, string, then the balloon picture
 * over the string's upper end. Sizes are fractions of the box's shorter side and the figures are
 * placed from its centre, so they keep their shape in a box that isn't square while the sky still
 * fills it.
 */
#include "game/scenes/kit/app_icon.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/scenes/kit/widgets.h"

namespace game::kit {

using eng::Color;
using eng::Vec2;

void draw_app_icon(eng::Painter& p, const eng::Rect& box, bool maskable) {
  const float s = std::min(box.w, box.h);
  const Vec2 c = box.center();
  // The first location's sky, lighter towards the horizon.
  p.fill_rect(box,
              eng::Paint::vertical(box, Color::rgba8(178, 228, 255), Color::rgba8(92, 176, 250)));
  // A cloud drifting behind.
  const Color cloud = Color::rgba8(246, 251, 255);
  const Vec2 k{c.x - s * 0.2f, c.y - s * 0.26f};
  p.fill_ellipse(k, {s * 0.2f, s * 0.065f}, cloud);
  p.fill_circle({k.x - s * 0.07f, k.y + s * 0.03f}, s * 0.07f, cloud);
  p.fill_circle({k.x + s * 0.05f, k.y + s * 0.045f}, s * 0.09f, cloud);
  // The balloon and its string: within the launcher's safe circle when maskable.
  const float size = s * (maskable ? 0.5f : 0.64f);
  // Raising the balloon leaves room for the string. When maskable, the picture's top is 0.32 of
  // the side above the centre and the string's foot 0.29 below it, both within the safe radius of
  // 0.4.
  const Vec2 at{c.x, c.y + size * 0.14f};
  const float knot_y = at.y - size * 0.36f;
  std::vector<Vec2> string;
  for (int i = 0; i <= 12; ++i) {
    const float t = static_cast<float>(i) / 12.0f;
    // The sine is zero at the first point, so the string leaves exactly from the knot before it
    // waves.
    string.push_back({at.x + size * 0.04f * std::sin(t * 6.0f), knot_y - size * 0.36f * t});
  }
  p.polyline(string.data(), static_cast<int>(string.size()), s * 0.012f, Color::rgba8(70, 70, 90));
  widgets::balloon_picture(0)->draw(p, eng::Rect::centered(at, {size, size}), Color{1, 1, 1, 1});
}

}  // namespace game::kit
