// The desktop (and phone) window: opens it, shows the presentation's frames in it, and turns
// its events into input.
//
// Events: the left mouse button is finger 0 (presses, moves while held, releases); touches
// take the lowest finger slot free (the mouse's 0 counts as taken while it is held), so two
// fingers are 0 and 1 and a lifted finger's slot is reused. Escape and the Android Back key
// are the Back key. Losing focus, minimising or going to the background pauses the game
// (application-pause callbacks), coming back resumes it; closing the window sends the
// application-quit callbacks. Window points are mapped to the drawable's pixels, origin
// bottom-left.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/display.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class Window : public Display {
 public:
  Window() = default;
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Opens a resizable window of w × h points (portrait 540 × 960 by default) and starts the
  /// presentation on it, which joins the engine's frame. False, with a message, when no
  /// window can be opened (nothing is left open then).
  bool open(int w = 540, int h = 960, const std::string& title = "Updraft");
  /// Stops the presentation on it (if it shows this window) and closes the window.
  void close();
  bool is_open() const { return window_ != nullptr; }

  /// Handles pending window events (pointer, Back key, pause, resize), queueing input for
  /// the next frame. Returns false once the window was closed (the application-quit
  /// callbacks have then run).
  bool pump_events();

  SDL_Window* sdl_window() { return window_; }
  /// The window's own renderer (accelerated where there is a GPU), which shows the canvas.
  SDL_Renderer* renderer() { return renderer_; }

  // Display
  bool drawable_size(int* w, int* h) const override;
  bool canvas_resized(int w, int h) override;
  void canvas_released() override;
  void show(const SDL_Surface& canvas) override;

 private:
  Vec2 window_to_screen(float x, float y) const;
  int finger_slot(long long finger_id, bool create);
  void set_paused(bool on);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;  // the canvas, uploaded each frame
  bool video_inited_ = false;
  bool quit_sent_ = false;
  bool paused_ = false;
  bool mouse_down_ = false;
  struct Touch {
    long long finger;
    int id;
  };
  std::vector<Touch> touches_;
};

/// The process's window (closed until open()).
Window& window();

}  // namespace eng
