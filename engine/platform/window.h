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
//
// Showing frames (WindowShow): the canvas's changed rows copied into the window's own
// surface (the default: no renderer, the cheapest where there is no GPU), the canvas
// uploaded whole as a texture of the window's renderer, or frames drawn on the window's
// renderer itself with the prepared images as its textures (for a GPU). An unchanged frame
// is not shown at all (engine/render/display.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/display.h"

struct SDL_Window;
struct SDL_Renderer;
struct SDL_Texture;
struct SDL_WindowEvent;
struct SDL_TouchFingerEvent;
union SDL_Event;

namespace eng {

enum class WindowShow {
  Surface,  ///< changed rows of the canvas copied into the window's surface
  Texture,  ///< the canvas uploaded as a texture of the window's renderer
  Gpu,      ///< drawn on the window's renderer (prepared images as its textures)
};

class Window : public Display {
 public:
  Window() = default;
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  /// Opens a resizable window of w × h points (portrait 540 × 960 by default) and starts the
  /// presentation on it, which joins the engine's frame. False, with a message, when no
  /// window can be opened (nothing is left open then). A window whose surface cannot be
  /// had shows frames as a texture instead.
  bool open(int w = 540, int h = 960, const std::string& title = "Updraft",
            WindowShow how = WindowShow::Surface);
  /// Stops the presentation on it (if it shows this window) and closes the window.
  void close();
  bool is_open() const { return window_ != nullptr; }

  /// Handles pending window events (pointer, Back key, pause, resize), queueing input for
  /// the next frame. Returns false once the window was closed (the application-quit
  /// callbacks have then run).
  bool pump_events();

  /// The application goes to the background (true) or comes back (false): the pause
  /// callbacks run once per change. Window events call it; so does a page that hides.
  void set_paused(bool on);
  /// Sets the window's size in points (the browser's canvas follows its page this way); the
  /// canvas follows at the next event pump.
  void resize(int w, int h);

  SDL_Window* sdl_window() { return window_; }
  /// The window's own renderer (accelerated where there is a GPU); none when frames go to
  /// the window's surface.
  SDL_Renderer* renderer() { return renderer_; }
  /// How frames are shown (after a fallback, the way actually used).
  WindowShow showing() const { return how_; }
  /// Rows of pixels sent to the screen, and frames shown, since the window opened.
  long long rows_shown() const { return rows_shown_; }
  int frames_shown() const { return frames_shown_; }

  // Display
  bool drawable_size(int* w, int* h) const override;
  bool canvas_resized(int w, int h) override;
  void canvas_released() override;
  void show(const SDL_Surface& canvas) override;
  SDL_Renderer* gpu_renderer() override;
  void present() override;

 private:
  bool make_renderer();
  void show_on_surface(const SDL_Surface& canvas);
  void screen_lost();
  Vec2 window_to_screen(float x, float y) const;
  Vec2 fitted(float fx, float fy) const;
  int finger_slot(long long finger_id, bool create);
  void on_window_event(const SDL_WindowEvent& e);
  void on_mouse(const SDL_Event& ev);
  void on_finger(uint32_t type, const SDL_TouchFingerEvent& f);

  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  SDL_Texture* texture_ = nullptr;  // the canvas, uploaded each frame it changes
  WindowShow how_ = WindowShow::Surface;
  bool surface_current_ = false;  // the window's surface holds the last frame shown
  long long rows_shown_ = 0;
  int frames_shown_ = 0;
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
