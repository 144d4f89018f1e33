// Where the presentation shows its frames: a window, or nothing at all when headless.
//
// Frames are drawn by the same code either way. Usually they are drawn into the
// presentation's software canvas and a display only shows the finished pixels. A display
// that has a GPU may instead offer its renderer: frames are then drawn on it directly (the
// prepared images as its textures) and the display only puts them on screen.
//
// A frame whose drawing is the same as the last one shown (engine/render/painter.h,
// frame_signature) is not shown again: a still screen costs no upload and no present.
//
// The window (engine/platform/window.h) is one display; the render layer knows it only
// through this interface, so it never depends on the window or the input it feeds.
#pragma once

struct SDL_Renderer;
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
  /// Shows the canvas's pixels (ARGB8888). Called for each frame that differs from the last
  /// one shown, and for the first frame after the canvas was made or the screen was lost.
  virtual void show(const SDL_Surface& canvas) = 0;
  /// The GPU's renderer to draw frames on directly, or nullptr (frames are drawn in the
  /// canvas and shown with show()).
  virtual SDL_Renderer* gpu_renderer() { return nullptr; }
  /// Puts the frame just drawn on gpu_renderer() on screen; called when show() would be.
  virtual void present() {}
};

}  // namespace eng
