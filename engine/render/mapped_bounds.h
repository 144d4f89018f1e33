// The axis-aligned box around a rectangle after a map of the plane: a clip or a prepared
// image in device pixels (the painter), an interface element's box on the screen (ui/rect).
#pragma once

#include <algorithm>

#include "engine/core/math.h"
#include "engine/render/painter.h"

namespace eng {

/// Least (x0, y0) and greatest (x1, y1) coordinates of the box.
struct MappedBounds {
  float x0, y0, x1, y1;
};

/// The bounds of `r`'s four corners, each mapped by `map` (Vec2 -> Vec2).
template <class Map>
MappedBounds mapped_bounds(const Rect& r, const Map& map) {
  const Vec2 c[4] = {map(Vec2{r.x, r.y}), map(Vec2{r.right(), r.y}), map(Vec2{r.right(), r.top()}),
                     map(Vec2{r.x, r.top()})};
  MappedBounds b{c[0].x, c[0].y, c[0].x, c[0].y};
  for (const Vec2& p : c) {
    b.x0 = std::min(b.x0, p.x);
    b.x1 = std::max(b.x1, p.x);
    b.y0 = std::min(b.y0, p.y);
    b.y1 = std::max(b.y1, p.y);
  }
  return b;
}

}  // namespace eng
