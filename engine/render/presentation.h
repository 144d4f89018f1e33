// The presentation: a window (or a headless surface), the frame drawn each engine frame,
// screenshots, and the translation of window events into input.
//
// One frame: clear with the main camera's background colour, shape renderers through the
// main camera back to front, particles, then the overlays (the interface) in their order.
// Every frame is drawn by the same code into a software canvas (an ARGB surface); a window
// then shows that canvas through its own renderer, so a frame drawn headless and in a
// window has the same pixels.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/render/painter.h"
#include "engine/render/text.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace eng {

class Camera;

class Presentation : public Subsystem {
 public:
  Presentation() = default;
  ~Presentation() override;
  Presentation(const Presentation&) = delete;
  Presentation& operator=(const Presentation&) = delete;

  /// Opens a resizable window of w × h points (portrait 540 × 960 by default) and joins the
  /// engine's frame. eng::screen() follows the drawable size (pixels).
  bool init_window(int w = 540, int h = 960, const std::string& title = "Updraft");
  /// Draws into a w × h pixel surface with the software renderer; needs no display.
  bool init_headless(int w, int h);
  /// Closes window or surface and leaves the engine's frame.
  void shutdown();
  bool ready() const { return renderer_ != nullptr; }
  bool headless() const { return surface_ != nullptr && window_ == nullptr; }

  /// The renderer frames are drawn with (the canvas's software renderer).
  SDL_Renderer* renderer() { return renderer_; }
  SDL_Window* window() { return window_; }
  /// The canvas the frame is drawn into (pixels of the last frame).
  SDL_Surface* surface() { return surface_; }
  Painter& painter() { return painter_; }
  TextSystem& text() { return text_; }

  /// Window mode: handles pending window events (pointer, Back key, pause, resize). Returns
  /// false once the window was closed (the application-quit callbacks have then run).
  bool pump_events();

  /// Writes the last frame drawn as PNG.
  bool save_screenshot(const std::string& png_path);
  /// Colour of the last frame at a screen point (pixels, bottom-left origin).
  Color pixel(Vec2 screen_point) const;

  /// Adds a drawer called after the world, lowest order first (equal orders in the order
  /// added). Returns an id for remove_overlay. Overlays outlive shutdown and re-init.
  int add_overlay(int order, std::function<void(Painter&)> draw);
  int add_overlay(std::function<void(Painter&)> draw) { return add_overlay(0, std::move(draw)); }
  void remove_overlay(int id);

  /// Draws the frame without showing it.
  void draw_frame();
  /// draw_frame, then shows it.
  void on_draw() override;

  int frames_drawn() const { return frames_; }
  /// Milliseconds the last draw_frame took (without showing).
  double last_draw_ms() const { return last_draw_ms_; }

 private:
  void refresh_screen_size();
  bool make_canvas(int w, int h);
  void free_canvas();
  void draw_particles(const Camera& cam);
  Vec2 window_to_screen(float x, float y) const;
  int finger_slot(long long finger_id, bool create);

  struct Overlay {
    int id;
    int order;
    std::function<void(Painter&)> draw;
  };
  SDL_Window* window_ = nullptr;
  SDL_Renderer* window_renderer_ = nullptr;
  SDL_Texture* window_texture_ = nullptr;  // the canvas, uploaded each frame
  SDL_Renderer* renderer_ = nullptr;       // software, onto surface_
  SDL_Surface* surface_ = nullptr;
  bool video_inited_ = false;
  bool joined_ = false;
  bool quit_sent_ = false;
  bool paused_ = false;
  bool mouse_down_ = false;
  Painter painter_;
  TextSystem text_;
  std::vector<std::shared_ptr<Overlay>> overlays_;  // shared: drawers may add or remove
  int next_overlay_id_ = 1;
  struct Touch {
    long long finger;
    int id;
  };
  std::vector<Touch> touches_;
  int frames_ = 0;
  double last_draw_ms_ = 0;
};

/// The process's presentation (not started until init_window or init_headless).
Presentation& presentation();

}  // namespace eng
