// Sections: opening | showing frames | events and finger slots
#include "engine/platform/window.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/render/presentation.h"
#include "engine/ui/input.h"

namespace eng {

Window& window() {
  static Window w;
  return w;
}

Window::~Window() { close(); }

// ---------------------------------------------------------------------------------------
// Opening

bool Window::open(int w, int h, const std::string& title) {
  if (is_open() || presentation().ready()) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "presentation: no video: %s\n", SDL_GetError());
    return false;
  }
  video_inited_ = true;
  // Mouse events synthesised from touches would double every press.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!window_) {
    std::fprintf(stderr, "presentation: cannot open a window: %s\n", SDL_GetError());
    close();
    return false;
  }
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) {
    std::fprintf(stderr, "presentation: no renderer: %s\n", SDL_GetError());
    close();
    return false;
  }
  if (!presentation().init_display(this)) {
    close();
    return false;
  }
  return true;
}

void Window::close() {
  if (presentation().display() == this) presentation().shutdown();
  canvas_released();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (video_inited_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  video_inited_ = false;
  touches_.clear();
  mouse_down_ = false;
  quit_sent_ = false;
  paused_ = false;
}

// ---------------------------------------------------------------------------------------
// Showing frames

bool Window::drawable_size(int* w, int* h) const {
  if (!renderer_) return false;
  return SDL_GetRendererOutputSize(renderer_, w, h) == 0;
}

bool Window::canvas_resized(int w, int h) {
  canvas_released();
  if (!renderer_) return false;
  texture_ =
      SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING, w, h);
  if (!texture_) {
    std::fprintf(stderr, "presentation: no window texture: %s\n", SDL_GetError());
    return false;
  }
  return true;
}

void Window::canvas_released() {
  if (texture_) SDL_DestroyTexture(texture_);
  texture_ = nullptr;
}

void Window::show(const SDL_Surface& canvas) {
  if (!renderer_ || !texture_) return;
  SDL_UpdateTexture(texture_, nullptr, canvas.pixels, canvas.pitch);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
}

// ---------------------------------------------------------------------------------------
// Events and finger slots

Vec2 Window::window_to_screen(float x, float y) const {
  // Window points to drawable pixels, then to bottom-left origin.
  int ww = 1, wh = 1;
  if (window_) SDL_GetWindowSize(window_, &ww, &wh);
  float sx = static_cast<float>(screen().width) / std::max(ww, 1);
  float sy = static_cast<float>(screen().height) / std::max(wh, 1);
  return {x * sx, static_cast<float>(screen().height) - y * sy};
}

int Window::finger_slot(long long finger_id, bool create) {
  for (const Touch& t : touches_)
    if (t.finger == finger_id) return t.id;
  if (!create) return -1;
  int id = 0;
  for (;; ++id) {
    bool used = mouse_down_ && id == 0;
    for (const Touch& t : touches_) used = used || t.id == id;
    if (!used) break;
  }
  touches_.push_back({finger_id, id});
  return id;
}

void Window::set_paused(bool on) {
  if (paused_ == on) return;
  paused_ = on;
  engine().send_application_pause(on);
}

bool Window::pump_events() {
  SDL_Event ev;
  bool open = true;
  while (SDL_PollEvent(&ev)) {
    switch (ev.type) {
      case SDL_QUIT:
        if (!quit_sent_) {
          quit_sent_ = true;
          engine().send_application_quit();
        }
        open = false;
        break;
      case SDL_APP_WILLENTERBACKGROUND:
        set_paused(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        set_paused(false);
        break;
      case SDL_WINDOWEVENT:
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_FOCUS_LOST:
            set_paused(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            set_paused(false);
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            presentation().fit_display();
            break;
          default:
            break;
        }
        break;
      case SDL_KEYDOWN:
        if (!ev.key.repeat &&
            (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK))
          input().push_back();
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT &&
            !mouse_down_) {
          mouse_down_ = true;
          input().push_press(0, window_to_screen(static_cast<float>(ev.button.x),
                                                 static_cast<float>(ev.button.y)));
        }
        break;
      case SDL_MOUSEMOTION:
        if (ev.motion.which != SDL_TOUCH_MOUSEID && mouse_down_)
          input().push_drag(0, window_to_screen(static_cast<float>(ev.motion.x),
                                                static_cast<float>(ev.motion.y)));
        break;
      case SDL_MOUSEBUTTONUP:
        if (ev.button.which != SDL_TOUCH_MOUSEID && ev.button.button == SDL_BUTTON_LEFT &&
            mouse_down_) {
          mouse_down_ = false;
          input().push_release(0, window_to_screen(static_cast<float>(ev.button.x),
                                                   static_cast<float>(ev.button.y)));
        }
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: {
        // Touch coordinates are fractions of the window.
        Vec2 p{ev.tfinger.x * screen().width, (1.0f - ev.tfinger.y) * screen().height};
        long long fid = static_cast<long long>(ev.tfinger.fingerId);
        if (ev.type == SDL_FINGERDOWN) {
          input().push_press(finger_slot(fid, true), p);
        } else if (ev.type == SDL_FINGERMOTION) {
          int id = finger_slot(fid, false);
          if (id >= 0) input().push_drag(id, p);
        } else {
          int id = finger_slot(fid, false);
          if (id >= 0) {
            input().push_release(id, p);
            touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                          [&](const Touch& t) { return t.finger == fid; }),
                           touches_.end());
          }
        }
        break;
      }
      default:
        break;
    }
  }
  presentation().fit_display();
  return open;
}

}  // namespace eng
