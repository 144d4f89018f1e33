// The screen (window or headless surface) size in pixels.
#pragma once

namespace eng {

struct Screen {
  int width = 1080;   ///< pixels
  int height = 1920;  ///< pixels
  /// Held at another size than the canvas (a replay plays at the size it was recorded at):
  /// drawn fitted inside the canvas and centred, rather than stretched over it.
  bool fit = false;
  float aspect() const { return height > 0 ? static_cast<float>(width) / height : 1.0f; }
};

/// The process-wide screen; the window or the runner keeps it up to date.
inline Screen& screen() {
  static Screen s;
  return s;
}

/// Where screen points land on a drawing target of w x h pixels: x * sx + ox, y * sy + oy.
struct ScreenFit {
  float sx = 1, sy = 1, ox = 0, oy = 0;
  bool identity() const { return sx == 1 && sy == 1 && ox == 0 && oy == 0; }
};
inline ScreenFit screen_fit(int w, int h) {
  const Screen& s = screen();
  ScreenFit f;
  if (s.width <= 0 || s.height <= 0 || w <= 0 || h <= 0) return f;
  f.sx = static_cast<float>(w) / static_cast<float>(s.width);
  f.sy = static_cast<float>(h) / static_cast<float>(s.height);
  if (s.fit) {
    const float k = f.sx < f.sy ? f.sx : f.sy;
    f.sx = f.sy = k;
    f.ox = (static_cast<float>(w) - static_cast<float>(s.width) * k) * 0.5f;
    f.oy = (static_cast<float>(h) - static_cast<float>(s.height) * k) * 0.5f;
  }
  return f;
}

}  // namespace eng
