// The screen (window or headless surface) size in pixels.
#pragma once

namespace eng {

struct Screen {
  int width = 1080;   ///< pixels
  int height = 1920;  ///< pixels
  float aspect() const { return height > 0 ? static_cast<float>(width) / height : 1.0f; }
};

/// The process-wide screen; the window or the runner keeps it up to date.
inline Screen& screen() {
  static Screen s;
  return s;
}

}  // namespace eng
