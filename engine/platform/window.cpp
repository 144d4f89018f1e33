// Sections: opening | showing frames | events and finger slots
#include "engine/platform/window.h"

#include <SDL.h>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <wasm_simd128.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/render/presentation.h"
#include "engine/ui/input.h"

namespace eng {

#ifdef __EMSCRIPTEN__
namespace {

// The page's 2D canvas takes rows of RGBA bytes (app/web/pre.js puts them straight from the
// game's memory); the canvas holds B, G, R, A.
// 0 when the page's canvas is another size by now (resized since).
EM_JS(int, page_put_rows, (const void* rgba, int w, int h, int y, int rows),
      { return Module.updraftPutRows(rgba, w, h, y, rows) ? 1 : 0; });

// The last frame shown, in the page's byte order.
std::vector<uint32_t> page_frame;

// Swizzles one row into the page's order; true when it differs from what the row held.
bool page_row(const uint32_t* src, uint32_t* dst, int w) {
  v128_t diff = wasm_i32x4_splat(0);
  int x = 0;
  for (; x + 4 <= w; x += 4) {
    const v128_t v = wasm_i8x16_shuffle(wasm_v128_load(src + x), wasm_i32x4_splat(0), 2, 1, 0, 3, 6,
                                        5, 4, 7, 10, 9, 8, 11, 14, 13, 12, 15);
    diff = wasm_v128_or(diff, wasm_v128_xor(v, wasm_v128_load(dst + x)));
    wasm_v128_store(dst + x, v);
  }
  bool changed = wasm_v128_any_true(diff);
  for (; x < w; ++x) {
    const uint32_t p = src[x];
    const uint32_t q = (p & 0xff00ff00u) | ((p >> 16) & 0xffu) | ((p & 0xffu) << 16);
    changed |= q != dst[x];
    dst[x] = q;
  }
  return changed;
}

// The page's 2D canvas: changed rows only, in bands, as the window's surface takes them.
// Returns the rows sent; `current`: the page shows the last frame put.
long long show_on_page(const SDL_Surface& canvas, bool& current) {
  const size_t px = static_cast<size_t>(canvas.w) * canvas.h;
  if (page_frame.size() != px) {
    page_frame.assign(px, 0);
    current = false;
  }
  long long rows = 0;
  int bands[16][2];  // first row, rows; too many: the last grows to take the rest
  int n = 0, first = -1;
  auto close_band = [&](int end) {
    if (first < 0) return;
    if (n == 16) {
      bands[n - 1][1] = end - bands[n - 1][0];
    } else {
      bands[n][0] = first;
      bands[n++][1] = end - first;
    }
    first = -1;
  };
  for (int y = 0; y < canvas.h; ++y) {
    const auto* src = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(canvas.pixels) +
                                                        static_cast<size_t>(y) * canvas.pitch);
    const bool changed =
        page_row(src, page_frame.data() + static_cast<size_t>(y) * canvas.w, canvas.w);
    if (current && !changed) {
      close_band(y);
      continue;
    }
    ++rows;
    if (first < 0) first = y;
  }
  close_band(canvas.h);
  bool put = true;
  for (int i = 0; i < n; ++i)
    put =
        page_put_rows(page_frame.data(), canvas.w, canvas.h, bands[i][0], bands[i][1]) != 0 && put;
  // Rows the page did not take are sent whole with the next frame.
  current = put;
  return rows;
}

}  // namespace
#endif

Window& window() {
  static Window w;
  return w;
}

Window::~Window() { close(); }

// ---------------------------------------------------------------------------------------
// Opening

bool Window::make_renderer() {
  renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer_) std::fprintf(stderr, "presentation: no renderer: %s\n", SDL_GetError());
  return renderer_ != nullptr;
}

bool Window::open(int w, int h, const std::string& title, WindowShow how) {
  if (is_open() || presentation().ready()) return false;
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
    std::fprintf(stderr, "presentation: no video: %s\n", SDL_GetError());
    return false;
  }
  video_inited_ = true;
  // Mouse events synthesised from touches would double every press.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
#ifdef __EMSCRIPTEN__
  // The page lays the canvas out and gives its size in pixels (resize()); SDL leaves both be.
  const Uint32 flags = 0;
#else
  const Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
#endif
  window_ =
      SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
  if (!window_) {
    std::fprintf(stderr, "presentation: cannot open a window: %s\n", SDL_GetError());
    close();
    return false;
  }
  how_ = how;
  // The window's own pixels, not SDL's stand-in texture on a renderer: that would upload
  // and draw the whole frame for every changed row.
  if (how_ == WindowShow::Surface) SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (how_ == WindowShow::Surface && !SDL_GetWindowSurface(window_)) {
    // A window that cannot have a surface may still have a renderer.
    std::fprintf(stderr, "presentation: no window surface (%s): showing frames as a texture\n",
                 SDL_GetError());
    how_ = WindowShow::Texture;
  }
  if (how_ != WindowShow::Surface && !make_renderer()) {
    close();
    return false;
  }
  surface_current_ = false;
  rows_shown_ = 0;
  frames_shown_ = 0;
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
  if (!window_) return false;
  if (how_ == WindowShow::Surface) {
    // The surface is remade at the window's new size when asked for after a resize.
    SDL_Surface* s = SDL_GetWindowSurface(window_);
    if (!s) return false;
    *w = s->w;
    *h = s->h;
    return true;
  }
  if (!renderer_) return false;
  return SDL_GetRendererOutputSize(renderer_, w, h) == 0;
}

bool Window::canvas_resized(int w, int h) {
  canvas_released();
  surface_current_ = false;
  if (how_ == WindowShow::Surface) return true;
  if (!renderer_) return false;
  if (how_ == WindowShow::Gpu) return true;  // drawn on the renderer itself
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
#ifdef __EMSCRIPTEN__
  if (how_ == WindowShow::Surface) {
    if (const long long rows = show_on_page(canvas, surface_current_); rows > 0) {
      rows_shown_ += rows;
      ++frames_shown_;
    }
    return;
  }
#endif
  if (how_ == WindowShow::Surface) {
    show_on_surface(canvas);
    return;
  }
  if (!renderer_ || !texture_) return;
  SDL_UpdateTexture(texture_, nullptr, canvas.pixels, canvas.pitch);
  SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
  SDL_RenderPresent(renderer_);
  rows_shown_ += canvas.h;
  ++frames_shown_;
}

void Window::show_on_surface(const SDL_Surface& canvas) {
  SDL_Surface* ws = window_ ? SDL_GetWindowSurface(window_) : nullptr;
  if (!ws) return;
  if (ws->w != canvas.w || ws->h != canvas.h) {
    // Resized since the canvas was made: the canvas follows at the next event pump.
    surface_current_ = false;
    presentation().show_next_frame();
    return;
  }
  const Uint32 fmt = ws->format->format;
  if (fmt != SDL_PIXELFORMAT_ARGB8888 && fmt != SDL_PIXELFORMAT_RGB888) {
    // Another layout: converted whole by SDL.
    SDL_BlitSurface(const_cast<SDL_Surface*>(&canvas), nullptr, ws, nullptr);
    SDL_UpdateWindowSurface(window_);
    rows_shown_ += canvas.h;
    ++frames_shown_;
    surface_current_ = false;
    return;
  }
  // The surface keeps the last frame shown: only rows that differ are copied and sent, in
  // bands of consecutive rows (a paused game's pulsing panel is a few bands, not a screen).
  if (SDL_MUSTLOCK(ws)) SDL_LockSurface(ws);
  const size_t row_bytes = static_cast<size_t>(canvas.w) * 4;
  SDL_Rect bands[16];
  int n = 0;
  int first = -1;
  long long rows = 0;
  auto close_band = [&](int end) {
    if (first < 0) return;
    if (n == 16) {  // too many: the last band grows to take the rest
      SDL_Rect& last = bands[n - 1];
      last.h = end - last.y;
    } else {
      bands[n++] = SDL_Rect{0, first, canvas.w, end - first};
    }
    first = -1;
  };
  for (int y = 0; y < canvas.h; ++y) {
    const auto* src =
        static_cast<const uint8_t*>(canvas.pixels) + static_cast<size_t>(y) * canvas.pitch;
    auto* dst = static_cast<uint8_t*>(ws->pixels) + static_cast<size_t>(y) * ws->pitch;
    if (surface_current_ && std::memcmp(src, dst, row_bytes) == 0) {
      close_band(y);
      continue;
    }
    std::memcpy(dst, src, row_bytes);
    ++rows;
    if (first < 0) first = y;
  }
  close_band(canvas.h);
  if (SDL_MUSTLOCK(ws)) SDL_UnlockSurface(ws);
  surface_current_ = true;
  if (n == 0) return;  // same pixels after all
  SDL_UpdateWindowSurfaceRects(window_, bands, n);
  rows_shown_ += rows;
  ++frames_shown_;
}

SDL_Renderer* Window::gpu_renderer() { return how_ == WindowShow::Gpu ? renderer_ : nullptr; }

void Window::present() {
  if (how_ != WindowShow::Gpu || !renderer_) return;
  SDL_RenderPresent(renderer_);
  int h = 0;
  if (SDL_GetRendererOutputSize(renderer_, nullptr, &h) == 0) rows_shown_ += h;
  ++frames_shown_;
}

void Window::screen_lost() {
  // What is on screen can no longer be trusted: the next frame is shown whole.
  surface_current_ = false;
  if (presentation().display() == this) presentation().show_next_frame();
}

// ---------------------------------------------------------------------------------------
// Events and finger slots

Vec2 Window::window_to_screen(float x, float y) const {
  // Window points to drawable pixels, then to bottom-left origin.
  int ww = 1, wh = 1;
  if (window_) SDL_GetWindowSize(window_, &ww, &wh);
  if (screen().fit)
    return fitted(x / static_cast<float>(std::max(ww, 1)), y / static_cast<float>(std::max(wh, 1)));
  float sx = static_cast<float>(screen().width) / std::max(ww, 1);
  float sy = static_cast<float>(screen().height) / std::max(wh, 1);
  return {x * sx, static_cast<float>(screen().height) - y * sy};
}

Vec2 Window::fitted(float fx, float fy) const {
  // Fractions of the window (from the top-left) to the drawable's pixels, then to the screen
  // fitted inside it.
  int dw = 1, dh = 1;
  drawable_size(&dw, &dh);
  const ScreenFit f = screen_fit(dw, dh);
  return {(fx * static_cast<float>(dw) - f.ox) / f.sx,
          ((1.0f - fy) * static_cast<float>(dh) - f.oy) / f.sy};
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

void Window::resize(int w, int h) {
  if (!window_ || w <= 0 || h <= 0) return;
  int cw = 0, ch = 0;
  SDL_GetWindowSize(window_, &cw, &ch);
  if (cw != w || ch != h) SDL_SetWindowSize(window_, w, h);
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
        on_window_event(ev.window);
        break;
      case SDL_KEYDOWN:
        if (!ev.key.repeat &&
            (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK))
          input().push_back();
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEMOTION:
      case SDL_MOUSEBUTTONUP:
        on_mouse(ev);
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP:
        on_finger(ev.type, ev.tfinger);
        break;
      default:
        break;
    }
  }
  presentation().fit_display();
  return open;
}

void Window::on_window_event(const SDL_WindowEvent& e) {
  switch (e.event) {
#ifndef __EMSCRIPTEN__
    // A page plays on without focus; it pauses when hidden (set_paused from the page).
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_FOCUS_LOST:
      set_paused(true);
      break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_FOCUS_GAINED:
      set_paused(false);
      break;
#endif
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
      screen_lost();
      presentation().fit_display();
      break;
    case SDL_WINDOWEVENT_EXPOSED:
    case SDL_WINDOWEVENT_SHOWN:
      screen_lost();
      break;
    default:
      break;
  }
}

// The mouse is finger 0; a touch's own mouse copy is left to the finger events.
void Window::on_mouse(const SDL_Event& ev) {
  if (ev.type == SDL_MOUSEMOTION) {
    if (ev.motion.which != SDL_TOUCH_MOUSEID && mouse_down_)
      input().push_drag(
          0, window_to_screen(static_cast<float>(ev.motion.x), static_cast<float>(ev.motion.y)));
    return;
  }
  if (ev.button.which == SDL_TOUCH_MOUSEID || ev.button.button != SDL_BUTTON_LEFT) return;
  const bool down = ev.type == SDL_MOUSEBUTTONDOWN;
  if (down == mouse_down_) return;
  mouse_down_ = down;
  const Vec2 p = window_to_screen(static_cast<float>(ev.button.x), static_cast<float>(ev.button.y));
  if (down)
    input().push_press(0, p);
  else
    input().push_release(0, p);
}

void Window::on_finger(uint32_t type, const SDL_TouchFingerEvent& f) {
  // Touch coordinates are fractions of the window.
  const Vec2 p =
      screen().fit ? fitted(f.x, f.y) : Vec2{f.x * screen().width, (1.0f - f.y) * screen().height};
  const long long fid = static_cast<long long>(f.fingerId);
  if (type == SDL_FINGERDOWN) {
    input().push_press(finger_slot(fid, true), p);
    return;
  }
  const int id = finger_slot(fid, false);
  if (id < 0) return;
  if (type == SDL_FINGERMOTION) {
    input().push_drag(id, p);
    return;
  }
  input().push_release(id, p);
  touches_.erase(std::remove_if(touches_.begin(), touches_.end(),
                                [&](const Touch& t) { return t.finger == fid; }),
                 touches_.end());
}

}  // namespace eng
