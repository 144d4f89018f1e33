#include "engine/render/presentation.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <typeinfo>

#include "engine/core/screen.h"
#include "engine/physics/particles.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/image_cache.h"
#include "engine/render/screenshot.h"
#include "engine/render/shape.h"

namespace eng {

Presentation& presentation() {
  static Presentation p;
  return p;
}

Presentation::~Presentation() { shutdown(); }

// ---------------------------------------------------------------------------------------
// Canvas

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
  if (display_ && !display_->canvas_resized(w, h)) {
    free_canvas();
    return false;
  }
  gpu_ = display_ ? display_->gpu_renderer() : nullptr;
  text_.set_renderer(gpu_ ? gpu_ : renderer_);
  // Images made at another size, or as another renderer's textures, serve no longer.
  painter_.forget_prepared();
  shown_signature_ = 0;
  held_.clear();
  held_ready_ = false;
  held_same_ = 0;
  forget_backdrop();
  screen().width = w;
  screen().height = h;
  return true;
}

// The order matters: texture holders let go first, then the display is told, then the renderer is
// destroyed before the surface it draws onto. Null checks let this run on a canvas that was only
// partly made.
void Presentation::free_canvas() {
  text_.set_renderer(nullptr);           // its textures belong to the renderer going away
  if (gpu_) painter_.forget_prepared();  // so do the prepared images' textures
  gpu_ = nullptr;
  shown_signature_ = 0;
  if (display_) display_->canvas_released();
  if (renderer_) SDL_DestroyRenderer(renderer_);
  renderer_ = nullptr;
  if (surface_) SDL_FreeSurface(surface_);
  surface_ = nullptr;
}

bool Presentation::start(int w, int h) {
  if (!text_.init()) std::fprintf(stderr, "presentation: texts will not be drawn\n");
  if (!make_canvas(w, h)) {
    shutdown();
    return false;
  }
  // Joined only with a working canvas; joined_ makes shutdown remove only what was added.
  engine().add_subsystem(this, SubsystemSlot::Presentation);
  joined_ = true;
  return true;
}

bool Presentation::init_headless(int w, int h) {
  if (ready() || w <= 0 || h <= 0) return false;
  return start(w, h);
}

bool Presentation::init_display(Display* display) {
  if (ready() || !display) return false;
  int w = 0, h = 0;
  if (!display->drawable_size(&w, &h) || w <= 0 || h <= 0) return false;
  // Must be set before start, because make_canvas asks the display for its renderer. If start
  // fails, its shutdown clears the pointer again.
  display_ = display;
  return start(w, h);
}

void Presentation::shutdown() {
  if (joined_) {
    engine().remove_subsystem(this);
    joined_ = false;
  }
  free_canvas();
  painter_.forget_prepared();  // images belong to the canvas; a next start begins afresh
  forget_backdrop();
  text_.shutdown();
  display_ = nullptr;
}

void Presentation::fit_display() {
  if (!display_) return;
  int w = 0, h = 0;
  // A display without a usable size leaves the present canvas as it is. After a failed remake
  // surface_ is null, so the next call tries again.
  if (!display_->drawable_size(&w, &h) || w <= 0 || h <= 0) return;
  if (surface_ && surface_->w == w && surface_->h == h) return;
  make_canvas(w, h);
}

// ---------------------------------------------------------------------------------------
// Drawing

int Presentation::add_overlay(int order, std::function<void(Painter&)> draw) {
  // Ids count upwards and are not handed out again, so a stale id removes nothing.
  int id = next_overlay_id_++;
  auto o = std::make_shared<Overlay>(Overlay{id, order, std::move(draw)});
  // Finds the first overlay with a greater order: adding order 0 to orders 0, 0, 5 inserts at
  // index 2, after its equals.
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

void Presentation::hold_world(bool on) {
  if (on == hold_ && hold_serial_ == engine().scenes.active_serial()) return;
  hold_ = on;
  hold_serial_ = engine().scenes.active_serial();
  held_.clear();
  held_ready_ = false;
  held_same_ = 0;
}

void Presentation::forget_backdrop() {
  prefix_.clear();
  backdrop_.clear();
  backdrop_.shrink_to_fit();
  backdrop_items_ = 0;
  backdrop_key_ = 0;
  backdrop_sig_ = 0;
  backdrop_used_ = 0;
  steady_items_ = 0;
  steady_frames_ = 0;
}

void Presentation::set_keep_backdrop(bool on) {
  if (on == keep_backdrop_) return;
  keep_backdrop_ = on;
  forget_backdrop();
}

void Presentation::set_draw_stride(int n) {
  n = std::max(1, n);
  const int serial = engine().scenes.active_serial();
  if (n == draw_stride() && serial == stride_serial_) return;
  stride_ = n;
  stride_serial_ = serial;
  stride_skipped_ = 0;
}

int Presentation::draw_stride() const {
  return stride_serial_ == engine().scenes.active_serial() ? stride_ : 1;
}

void Presentation::draw_particles(const Camera& cam) {
  if (!cam.object()) return;
  const Camera* c = &cam;
  // Walks objects in place: a list of emitters would be built anew every frame.
  engine().for_each_object([this, c](Object* o) {
    if (!o->active_in_hierarchy()) return;
    for (const auto& comp : o->components()) {
      // The emitter class is final: a type test, cheaper than a cast that walks the classes.
      const Component& any = *comp;
      if (typeid(any) != typeid(ParticleEmitter)) continue;
      const auto* em = static_cast<const ParticleEmitter*>(&any);
      if (!em->enabled()) continue;
      for (const Particle& pt : em->particles()) {
        Vec3 s = c->world_to_screen_point(pt.position);
        if (!c->orthographic && s.z < c->near_clip) continue;
        float r = pt.size * 0.5f * c->pixels_per_unit(s.z);
        if (r <= 0.05f || pt.color.a <= 0) continue;
        if (s.x + r < 0 || s.x - r > screen().width || s.y + r < 0 || s.y - r > screen().height)
          continue;
        painter_.fill_dot({s.x, s.y}, r, pt.color);
      }
    }
  });
}

size_t Presentation::canvas_pixels() const {
  return static_cast<size_t>(surface_->w) * static_cast<size_t>(surface_->h);
}

bool Presentation::canvas_packed() const { return surface_->pitch == surface_->w * 4; }

// One frame: the world (its kept pixels while it is held still, else drawn afresh), the
// overlays over it, and the frame's signature.
void Presentation::draw_frame() {
  if (!renderer_) return;
  const uint64_t t0 = SDL_GetPerformanceCounter();
  const Camera* cam = Camera::main();
  const Rgb8 bg = background_of(cam);
  // Moving bodies drawn between their last two steps: steady motion at any frame rate.
  DrawnPoses drawn;
  if (hold_ && hold_serial_ != engine().scenes.active_serial()) hold_world(false);
  const bool hold = hold_ && !gpu_ && canvas_packed();
  SDL_RenderSetClipRect(target(), nullptr);
  const uint64_t world_sig = hold && held_ready_ ? draw_held_world() : draw_world(cam, bg, hold);
  draw_overlays();
  painter_.end();
  detail::Hasher sig;
  sig.add_u64(painter_.frame_signature());
  sig.add_u64(world_sig);
  sig.add(bg.packed());
  signature_ = sig.value();
  last_draw_ms_ = static_cast<double>(SDL_GetPerformanceCounter() - t0) * 1000.0 /
                  static_cast<double>(SDL_GetPerformanceFrequency());
}

Presentation::Rgb8 Presentation::background_of(const Camera* cam) {
  const Color bg = cam ? cam->background_color : Color{0, 0, 0, 1};
  const auto byte = [](float v) { return static_cast<uint8_t>(clampf(v, 0, 1) * 255 + 0.5f); };
  return {byte(bg.r), byte(bg.g), byte(bg.b)};
}

uint64_t Presentation::draw_held_world() {
  SDL_RenderFlush(target());  // nothing queued may land over the kept pixels
  std::memcpy(surface_->pixels, held_.data(), canvas_pixels() * 4);
  painter_.begin(target(), surface_->w, surface_->h, &text_, surface_);
  return held_signature_;
}

uint64_t Presentation::draw_world(const Camera* cam, Rgb8 bg, bool hold) {
  // The world is projected in screen points; a replay plays on at the size it was
  // recorded at, whatever the canvas is now.
  const ScreenFit fit = screen_fit(surface_->w, surface_->h);
  items_.clear();
  if (cam) world_items(*cam, items_);
  BackdropPlan plan;
  if (cam && keep_backdrop_ && !gpu_ && canvas_packed()) plan = plan_backdrop(*cam, fit, bg);
  begin_world(plan.start, bg);
  if (cam) draw_world_items(*cam, fit, plan);
  painter_.flush();
  return hold ? settle_held_world() : 0;
}

Presentation::BackdropPlan Presentation::plan_backdrop(const Camera& cam, const ScreenFit& fit,
                                                       Rgb8 bg) {
  bool reuse = false;
  const size_t same = unchanged_items(cam, fit, bg, &reuse);
  steady_frames_ = same == steady_items_ ? steady_frames_ + 1 : 0;
  steady_items_ = same;
  BackdropPlan plan;
  // Kept once its renderers have drawn alike a few frames running: those that hold still
  // have settled into their prepared images by then.
  if (reuse && backdrop_.size() == canvas_pixels())
    plan.start = backdrop_items_;
  else if (same > 0 && steady_frames_ > detail::PrepareState::kSteadyFrames)
    plan.snap_at = same;
  return plan;
}

size_t Presentation::unchanged_items(const Camera& cam, const ScreenFit& fit, Rgb8 bg,
                                     bool* reuse) {
  // The key of the first i + 1 renderers, compared with last frame's up to the first
  // change: only the renderers before it are worth a key.
  detail::Hasher k;
  k.add(bg.packed());
  for (float v : {fit.ox, fit.oy, fit.sx, fit.sy}) k.add(v);
  k.add(surface_->w);
  k.add(surface_->h);
  k.add(painter_.prepared_images());
  size_t same = 0;
  for (size_t i = 0; i < items_.size(); ++i) {
    k.add_u64(drawing_key(cam, *items_[i]));
    const uint64_t key = k.value();
    const bool was = i < prefix_.size() && prefix_[i] == key;
    if (i < prefix_.size())
      prefix_[i] = key;
    else
      prefix_.push_back(key);
    if (i + 1 == backdrop_items_ && key == backdrop_key_) *reuse = true;
    if (!was) {
      prefix_.resize(i + 1);
      break;
    }
    same = i + 1;
  }
  if (same == items_.size()) prefix_.resize(same);
  return same;
}

void Presentation::begin_world(size_t from_backdrop, Rgb8 bg) {
  SDL_Renderer* r = target();
  if (from_backdrop > 0) {
    SDL_RenderFlush(r);  // nothing queued may land over the kept pixels
    std::memcpy(surface_->pixels, backdrop_.data(), canvas_pixels() * 4);
  }
  backdrop_used_ = from_backdrop;
  painter_.begin(r, surface_->w, surface_->h, &text_, gpu_ ? nullptr : surface_);
  if (from_backdrop > 0)
    painter_.resume_signature(backdrop_sig_);
  else
    painter_.clear(bg.r, bg.g, bg.b);  // put off row by row: an opaque sky skips it
}

void Presentation::draw_world_items(const Camera& cam, const ScreenFit& fit,
                                    const BackdropPlan& plan) {
  const bool fitted = !fit.identity();
  if (fitted) {
    painter_.push_transform();
    painter_.translate({fit.ox, fit.oy});
    painter_.scale(Vec2{fit.sx, fit.sy});
  }
  for (size_t i = plan.start; i <= items_.size(); ++i) {
    if (i == plan.snap_at) snap_backdrop(i);
    if (i < items_.size()) draw_shape_renderer(painter_, cam, *items_[i]);
  }
  draw_particles(cam);
  if (fitted) painter_.pop_transform();
}

void Presentation::snap_backdrop(size_t items) {
  painter_.flush();
  SDL_RenderFlush(target());
  const auto* px = static_cast<const uint32_t*>(surface_->pixels);
  backdrop_.assign(px, px + canvas_pixels());
  backdrop_items_ = items;
  backdrop_key_ = prefix_[items - 1];
  backdrop_sig_ = painter_.frame_signature();
}

uint64_t Presentation::settle_held_world() {
  // Kept once it draws the same pixels a few times running: its clock creeps, but nothing
  // moves by a pixel any more (and moving parts have settled into their prepared images).
  SDL_RenderFlush(target());
  const size_t pixels = canvas_pixels();
  const auto* px = static_cast<const uint32_t*>(surface_->pixels);
  const bool same = held_.size() == pixels && std::memcmp(held_.data(), px, pixels * 4) == 0;
  held_same_ = same ? held_same_ + 1 : 0;
  if (held_same_ < 2) {
    held_.assign(px, px + pixels);
    return 0;
  }
  held_ready_ = true;
  held_signature_ = painter_.frame_signature();
  painter_.begin(target(), surface_->w, surface_->h, &text_,
                 surface_);  // the overlays are signed on their own
  return held_signature_;
}

void Presentation::draw_overlays() {
  for (size_t i = 0; i < overlays_.size(); ++i) {
    std::shared_ptr<Overlay> o = overlays_[i];  // stays alive if its drawer removes it
    if (o->draw) o->draw(painter_);
  }
}

void Presentation::on_draw() {
  if (!renderer_) return;
  if (draw_stride() > 1 && ++stride_skipped_ < stride_) return;  // what is shown stays
  stride_skipped_ = 0;
  draw_frame();
  if (!gpu_) SDL_RenderPresent(renderer_);  // carries out queued calls on the canvas
  // What nothing changed in is on screen already.
  if (display_ && surface_ && signature_ != shown_signature_) {
    if (gpu_)
      display_->present();
    else
      display_->show(*surface_);
    shown_signature_ = signature_;
    ++frames_shown_;
  }
  text_.end_frame();
  ++frames_;
}

// Leaves the last frame's pixels in surface_, or returns false. Queued software calls must be
// flushed before the surface is read.
bool Presentation::read_back() {
  if (!renderer_ || !surface_) return false;
  if (!gpu_) {
    SDL_RenderFlush(renderer_);
    return true;
  }
  // A GPU's frame is gone once presented: draw it again and read it before it is shown.
  draw_frame();
  return SDL_RenderReadPixels(gpu_, nullptr, SDL_PIXELFORMAT_ARGB8888, surface_->pixels,
                              surface_->pitch) == 0;
}

// ---------------------------------------------------------------------------------------
// Screenshots

bool Presentation::save_screenshot(const std::string& png_path) {
  if (!read_back()) return false;
  return write_png(*surface_, png_path);
}

// On a GPU each call draws a whole frame again, overlay drawers included, so sampling many points
// this way is costly. Returns transparent black when nothing can be read.
Color Presentation::pixel(Vec2 p) {
  if (!read_back()) return {0, 0, 0, 0};
  return pixel_at(*surface_, p);
}

}  // namespace eng
