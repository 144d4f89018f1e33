// Where the presentation shows its frames: a window, or nothing at all when headless.
//
// The presentation draws every frame into its software canvas; a display only shows the
// finished pixels. The window (engine/platform/window.h) is one; the render layer knows it
// only through this interface, so it never depends on the window or the input it feeds.
#pragma once

struct SDL_Surface;

namespace eng {

class Display {
 public:
  virtual ~Display() = default;
  /// Drawable size in pixels (the canvas follows it). False when it cannot be read.
  virtual bool drawable_size(int* w, int* h) const = 0;
  /// The canvas was made or remade at w × h pixels. False when it cannot be shown at that
  /// size (the presentation then gives the canvas up).
  virtual bool canvas_resized(int w, int h) = 0;
  /// The canvas is going away: drop whatever was made for it.
  virtual void canvas_released() = 0;
  /// Shows the canvas's pixels (ARGB8888), once for every frame drawn.
  virtual void show(const SDL_Surface& canvas) = 0;
};

}  // namespace eng
