#include "engine/render/presentation.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdio>

#include "engine/core/screen.h"
#include "engine/physics/particles.h"
#include "engine/render/camera.h"
#include "engine/render/shape.h"
#include "engine/ui/input.h"

namespace eng {

Presentation& presentation() {
  static Presentation p;
  return p;
}

Presentation::~Presentation() { shutdown(); }

bool Presentation::make_canvas(int w, int h) {
  free_canvas();
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!surface_) {
    std::fprintf(stderr, "presentation: no surface: %s\n", SDL_GetError());
    return false;
  }
  renderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (!renderer_) {
    std::fprintf(stderr, "presentation: no software renderer: %s\n", SDL_GetError());
    free_canvas();
    return false;
  }
  if (window_renderer_) {
    window_texture_ = SDL_CreateTexture(window_renderer_, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_STREAMING, w, h);
    if (!window_texture_) {
      std::fprintf(stderr, "presentation: no window texture: %s\n", SDL_GetError());
      free_canvas();
      return false;
    }
  }
  text_.set_renderer(renderer_);
  screen().width = w;
  screen().height = h;
  return true;
}

void Presentation::free_canvas() {
  text_.set_renderer(nullptr);  // its textures belong to the renderer going away
  if (window_texture_) SDL_DestroyTexture(window_texture_);
  window_texture_ = nullptr;
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = nullptr;
}

bool Presentation::init_window(int w, int h, const std::string& title) {
  if (ready()) return false;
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
    shutdown();
    return false;
  }
  window_renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED);
  if (!window_renderer_) window_renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  if (!window_renderer_) {
    std::fprintf(stderr, "presentation: no renderer: %s\n", SDL_GetError());
    shutdown();
    return false;
  }
  if (!text_.init()) std::fprintf(stderr, "presentation: texts will not be drawn\n");
  int dw = w, dh = h;
  SDL_GetRendererOutputSize(window_renderer_, &dw, &dh);
  if (!make_canvas(dw, dh)) {
    shutdown();
    return false;
  }
  engine().add_subsystem(this);
  joined_ = true;
  return true;
}

bool Presentation::init_headless(int w, int h) {
  if (ready() || w <= 0 || h <= 0) return false;
  if (!text_.init()) std::fprintf(stderr, "presentation: texts will not be drawn\n");
  if (!make_canvas(w, h)) {
    shutdown();
    return false;
  }
  engine().add_subsystem(this);
  joined_ = true;
  return true;
}

void Presentation::shutdown() {
  if (joined_) {
    engine().remove_subsystem(this);
    joined_ = false;
  }
  free_canvas();
  text_.shutdown();
  if (window_renderer_) SDL_DestroyRenderer(window_renderer_);
  window_renderer_ = nullptr;
  if (window_) SDL_DestroyWindow(window_);
  window_ = nullptr;
  if (video_inited_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  video_inited_ = false;
  touches_.clear();
  mouse_down_ = false;
  quit_sent_ = false;
  paused_ = false;
}

void Presentation::refresh_screen_size() {
  if (!window_renderer_) return;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(window_renderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
  if (surface_ && surface_->w == w && surface_->h == h) return;
  make_canvas(w, h);
}

// ---------------------------------------------------------------------------------------
// Events

Vec2 Presentation::window_to_screen(float x, float y) const {
  // Window points to drawable pixels, then to bottom-left origin.
  int ww = 1, wh = 1;
  if (window_) SDL_GetWindowSize(window_, &ww, &wh);
  float sx = static_cast<float>(screen().width) / std::max(ww, 1);
  float sy = static_cast<float>(screen().height) / std::max(wh, 1);
  return {x * sx, static_cast<float>(screen().height) - y * sy};
}

int Presentation::finger_slot(long long finger_id, bool create) {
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

bool Presentation::pump_events() {
  SDL_Event ev;
  bool open = true;
  auto pause = [&](bool on) {
    if (paused_ == on) return;
    paused_ = on;
    engine().send_application_pause(on);
  };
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
        pause(true);
        break;
      case SDL_APP_DIDENTERFOREGROUND:
        pause(false);
        break;
      case SDL_WINDOWEVENT:
        switch (ev.window.event) {
          case SDL_WINDOWEVENT_MINIMIZED:
          case SDL_WINDOWEVENT_FOCUS_LOST:
            pause(true);
            break;
          case SDL_WINDOWEVENT_RESTORED:
          case SDL_WINDOWEVENT_FOCUS_GAINED:
            pause(false);
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
          case SDL_WINDOWEVENT_RESIZED:
            refresh_screen_size();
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
  refresh_screen_size();
  return open;
}

// ---------------------------------------------------------------------------------------
// Drawing

int Presentation::add_overlay(int order, std::function<void(Painter&)> draw) {
  int id = next_overlay_id_++;
  auto o = std::make_shared<Overlay>(Overlay{id, order, std::move(draw)});
  auto at =
      std::upper_bound(overlays_.begin(), overlays_.end(), order,
                       [](int ord, const std::shared_ptr<Overlay>& x) { return ord < x->order; });
  overlays_.insert(at, std::move(o));
  return id;
}

void Presentation::remove_overlay(int id) {
  overlays_.erase(std::remove_if(overlays_.begin(), overlays_.end(),
                                 [&](const std::shared_ptr<Overlay>& o) { return o->id == id; }),
                  overlays_.end());
}

void Presentation::draw_particles(const Camera& cam) {
  if (!cam.object()) return;
  const Camera* c = &cam;
  // Walks objects in place: a list of emitters would be built anew every frame.
  engine().for_each_object([this, c](Object* o) {
    if (!o->active_in_hierarchy()) return;
    for (const auto& comp : o->components()) {
      auto* em = dynamic_cast<const ParticleEmitter*>(comp.get());
      if (!em || !em->enabled()) continue;
      for (const Particle& pt : em->particles()) {
        Vec3 s = c->world_to_screen_point(pt.position);
        if (!c->orthographic && s.z < c->near_clip) continue;
        float r = pt.size * 0.5f * c->pixels_per_unit(s.z);
        if (r <= 0.05f || pt.color.a <= 0) continue;
        if (s.x + r < 0 || s.x - r > screen().width || s.y + r < 0 || s.y - r > screen().height)
          continue;
        painter_.fill_circle({s.x, s.y}, r, pt.color);
      }
    }
  });
}

void Presentation::draw_frame() {
  if (!renderer_) return;
  uint64_t t0 = SDL_GetPerformanceCounter();
  int w = 0, h = 0;
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  Camera* cam = Camera::main();
  Color bg = cam ? cam->background_color : Color{0, 0, 0, 1};
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, static_cast<uint8_t>(clampf(bg.r, 0, 1) * 255 + 0.5f),
                         static_cast<uint8_t>(clampf(bg.g, 0, 1) * 255 + 0.5f),
                         static_cast<uint8_t>(clampf(bg.b, 0, 1) * 255 + 0.5f), 255);
  SDL_RenderClear(renderer_);
  painter_.begin(renderer_, w, h, &text_, surface_);
  if (cam) {
    draw_world(painter_, *cam);
    draw_particles(*cam);
  }
  painter_.flush();
  for (size_t i = 0; i < overlays_.size(); ++i) {
    std::shared_ptr<Overlay> o = overlays_[i];  // stays alive if its drawer removes it
    if (o->draw) o->draw(painter_);
  }
  painter_.end();
  last_draw_ms_ = static_cast<double>(SDL_GetPerformanceCounter() - t0) * 1000.0 /
                  static_cast<double>(SDL_GetPerformanceFrequency());
}

void Presentation::on_draw() {
  if (!renderer_) return;
  draw_frame();
  SDL_RenderPresent(renderer_);  // carries out queued calls on the canvas
  if (window_renderer_ && window_texture_) {
    SDL_UpdateTexture(window_texture_, nullptr, surface_->pixels, surface_->pitch);
    SDL_RenderCopy(window_renderer_, window_texture_, nullptr, nullptr);
    SDL_RenderPresent(window_renderer_);
  }
  text_.end_frame();
  ++frames_;
}

bool Presentation::save_screenshot(const std::string& png_path) {
  if (!renderer_ || !surface_) return false;
  SDL_RenderFlush(renderer_);
  if (IMG_SavePNG(surface_, png_path.c_str()) != 0) {
    std::fprintf(stderr, "presentation: cannot write %s: %s\n", png_path.c_str(), IMG_GetError());
    return false;
  }
  return true;
}

Color Presentation::pixel(Vec2 p) const {
  if (!surface_) return {0, 0, 0, 0};
  int x = static_cast<int>(p.x), y = surface_->h - 1 - static_cast<int>(p.y);
  if (x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 0};
  if (renderer_) SDL_RenderFlush(renderer_);
  const uint8_t* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
  uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
  uint8_t r, g, b, a;
  SDL_GetRGBA(v, surface_->format, &r, &g, &b, &a);
  return Color::rgba8(r, g, b, a);
}

}  // namespace eng
