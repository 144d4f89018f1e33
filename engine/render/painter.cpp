/*
 * Draws shapes, text and prepared images for one frame, between begin and end. A shape's points
 * pass through the transform xf_ into device pixels, gather in raster_ as contours, and are
 * blended by path_fill into a recording canvas, the target surface or the SDL renderer. Text and
 * kept images are blended into the target where there is one, else handed to SDL. Work may be
 * waiting in three places: the vertex batch, SDL's own queue and the rows marked stale by clear.
 * Whatever touches target pixels first sends the batch, flushes SDL and settles the rows it needs,
 * in that order, so that drawing order holds. Along the way sig_ gathers a hash of what is drawn
 * and where.
 */
#include "engine/render/painter.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include "engine/render/blend.h"
#include "engine/render/mapped_bounds.h"
#include "engine/render/raster.h"
#include "engine/render/text.h"

namespace eng {

// send_batch hands verts_ to SDL through a pointer cast, so Vertex has to keep SDL's layout: 8
// bytes of position, 4 of colour and 8 of texture coordinates make the 20.
static_assert(sizeof(SDL_Vertex) == 20, "vertex layout must match SDL_Vertex");
// contour copies a point whole into a uint64_t. With a larger Vec2 part of each point would be
// missing from the signature, and two different shapes could sign alike.
static_assert(sizeof(Vec2) == 8, "a point is hashed as one 64-bit word");

namespace {

// A vector too short to have a direction gives (0, 0) instead of a division by nearly zero.
inline Vec2 normalize(Vec2 v) {
  float l = v.length();
  return l > 1e-9f ? v / l : Vec2{0, 0};
}
// Twice the signed area of the triangle (0, a, b); summed round a loop, as path_band does, it
// gives twice the loop's area.
inline float cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
// Clamps before converting, then rounds to nearest: 0.5 becomes 127.5 + 0.5 = 128, and 1.0 becomes
// 255.5, cut to 255.
inline uint8_t to_byte(float v) {
  v = clampf(v, 0.0f, 1.0f);
  return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

}  // namespace

// ---------------------------------------------------------------------------------------
// Paint

Paint Paint::linear(Vec2 from, Color a, Vec2 to, Color b) {
  Paint p(a);
  p.b = b;
  p.from = from;
  p.to = to;
  // Two equal colours are marked as plain, so at and paint_field skip the gradient arithmetic.
  p.gradient = !(a == b);
  return p;
}

// Painter coordinates grow upwards, so box.y is the lower edge and takes the bottom colour.
Paint Paint::vertical(const Rect& box, Color bottom, Color top) {
  return linear({box.x, box.y}, bottom, {box.x, box.top()}, top);
}

Paint Paint::horizontal(const Rect& box, Color left, Color right) {
  return linear({box.x, box.y}, left, {box.right(), box.y}, right);
}

// Projects p onto the line from→to and clamps the result, so a step sideways changes nothing and
// the end colours run on past the ends. With from (0, 0) and to (10, 0), the point (2.5, 7) gives
// 25 / 100 = 0.25 of the way from a to b. Ends that coincide give a.
Color Paint::at(Vec2 p) const {
  if (!gradient) return a;
  Vec2 d = to - from;
  float l2 = d.dot(d);
  if (l2 <= 1e-12f) return a;
  return lerp(a, b, clampf((p - from).dot(d) / l2, 0.0f, 1.0f));
}

// ---------------------------------------------------------------------------------------
// Frame and state

Painter::Painter() : raster_(std::make_unique<detail::Raster>()) {}
// Defaulted here, where raster.h has made detail::Raster a complete type, which unique_ptr needs
// in order to delete it.
Painter::~Painter() = default;

int Painter::batch_count() const { return stat_batches_ + raster_->stat_commands; }

// The opacity is multiplied in as the vertex is queued, so a later push_opacity or pop_opacity
// does not touch vertices already waiting in the batch.
void Painter::push_vertex(Vec2 p, Color c, float u, float v) {
  Vertex vx;
  vx.x = p.x;
  vx.y = p.y;
  vx.r = to_byte(c.r);
  vx.g = to_byte(c.g);
  vx.b = to_byte(c.b);
  vx.a = to_byte(c.a * opacity_);
  vx.u = u;
  vx.v = v;
  verts_.push_back(vx);
}

// Resets the per-frame state: transform, clips, opacity, batch, counters, signature and recording.
// The caches (cache_, seen_, looks_) live on from frame to frame and are timed by frame_, which
// goes up by one here.
void Painter::begin(SDL_Renderer* r, int width, int height, TextSystem* text, SDL_Surface* target) {
  renderer_ = r;
  // The blending code treats target pixels as 32-bit ARGB words and its rows as the frame's rows,
  // so a surface of another format or size is turned down. Drawing then goes through the renderer.
  target_ = target && target->format->format == SDL_PIXELFORMAT_ARGB8888 && target->w == width &&
                    target->h == height
                ? target
                : nullptr;
  // Starts as pending so that the first blend of the frame flushes whatever the renderer was given
  // before begin.
  sdl_pending_ = true;
  stale_rows_ = 0;
  text_ = text;
  width_ = width;
  height_ = height;
  // Flips y: painter coordinates start at the bottom left, device pixels at the top left. At
  // height 100 the point (10, 20) lands on (10, 80).
  xf_ = Affine{1, 0, 0, -1, 0, static_cast<float>(height)};
  xf_stack_.clear();
  clip_stack_.clear();
  own_clips_.clear();
  opacity_stack_.clear();
  opacity_ = 1;
  texture_ = nullptr;
  verts_.clear();
  indices_.clear();
  stat_triangles_ = 0;
  stat_batches_ = 0;
  stat_prepared_drawn_ = 0;
  stat_prepared_made_ = 0;
  raster_->stat_commands = 0;
  raster_->begin();
  sig_ = detail::Hasher{};
  sig_.add(width);
  sig_.add(height);
  prepare_depth_ = 0;
  // start_prepared counts on finding the canvas all zero. The drawn box, rx0_ and rw_ still
  // describe the unfinished recording here, so its traces can be wiped before a new one overwrites
  // them.
  if (recording_) wipe_record(drawn_box());  // a recording left unfinished
  recording_ = false;
  // Room for a few screens' worth of images: plain areas take little of it.
  cache_.budget = std::max<size_t>(16u << 20, static_cast<size_t>(width) * height * 4 * 3);
  if (++frame_ % 30 == 0) cache_.trim(frame_);
  if (renderer_) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  }
}

// With a target nothing is painted yet: the colour is noted and every row marked stale. A row is
// filled when something first needs it, so one that is covered completely may never need the plain
// fill.
void Painter::clear(uint8_t r, uint8_t g, uint8_t b) {
  if (!target_) {
    if (!renderer_) return;
    SDL_SetRenderDrawColor(renderer_, r, g, b, 255);
    SDL_RenderClear(renderer_);
    sdl_pending_ = true;
    return;
  }
  clear_px_ = 0xFF000000u | (uint32_t{r} << 16) | (uint32_t{g} << 8) | b;
  stale_.assign(static_cast<size_t>(height_), 1);
  stale_rows_ = height_;
}

// Fills the rows of [y0, y1) that are still stale with the clear colour and takes their marks off,
// keeping stale_rows_ equal to the number of marks left. It has to run before anything blends into
// those rows: otherwise the blend would read last frame's pixels, and a later settle would paint
// over the result.
void Painter::settle(int y0, int y1) {
  y0 = std::max(y0, 0);
  y1 = std::min(y1, height_);
  if (!target_ || !stale_rows_ || y1 <= y0) return;
  for (int y = y0; y < y1 && stale_rows_; ++y) {
    if (!stale_[y]) continue;
    stale_[y] = 0;
    --stale_rows_;
    detail::fill_row(reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target_->pixels) +
                                                 static_cast<size_t>(y) * target_->pitch),
                     target_->w, clear_px_);
  }
}

// send_batch settles only when it has triangles to send, so the rows are settled here as well for
// a frame that ends without any.
void Painter::flush() {
  send_batch();
  settle_all();
}

// What SDL has queued lands before our own blends: texts and shapes keep their order.
void Painter::flush_sdl() {
  // The flag is set by begin and by the SDL drawing calls in these methods, so a run of our own
  // blends costs one flush and not one apiece.
  if (!sdl_pending_) return;
  SDL_RenderFlush(renderer_);
  sdl_pending_ = false;
}

// The box is in device pixels and half open (x1 and y1 lie outside). push_clip has already cut it
// to the clips around it, so the top of the stack is enough.
Painter::ClipBox Painter::current_clip() const {
  return clip_stack_.empty() ? ClipBox{0, 0, width_, height_} : clip_stack_.back();
}

// A batch shares one texture and one clip. It is therefore sent before either changes, and before
// any blend that does not go through it. Without a renderer the triangles are dropped.
void Painter::send_batch() {
  if (!indices_.empty() && renderer_) {
    settle_all();  // the renderer draws over the target's pixels
    SDL_RenderGeometry(renderer_, texture_, reinterpret_cast<const SDL_Vertex*>(verts_.data()),
                       static_cast<int>(verts_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    stat_triangles_ += static_cast<int>(indices_.size() / 3);
    ++stat_batches_;
    sdl_pending_ = true;
  }
  verts_.clear();
  indices_.clear();
}

// Flushes first, so the last triangles go out under the clip they were drawn with.
void Painter::end() {
  flush();
  if (renderer_) SDL_RenderSetClipRect(renderer_, nullptr);
  clip_stack_.clear();
  own_clips_.clear();
}

// The queued vertices belong to the old texture, so they are sent before the switch. Keeping the
// same texture sends nothing, which lets neighbouring draws share a batch.
void Painter::set_texture(SDL_Texture* t) {
  if (t == texture_) return;
  send_batch();
  texture_ = t;
}

void Painter::push_transform() { xf_stack_.push_back(xf_); }

// Goes back to the flipped mapping that begin sets up, not to the identity, and leaves the stack
// alone.
void Painter::reset_transform() { xf_ = Affine{1, 0, 0, -1, 0, static_cast<float>(height_)}; }

void Painter::pop_transform() {
  // A pop without a push leaves the transform as it is; pop_clip and pop_opacity treat theirs the
  // same way.
  if (xf_stack_.empty()) return;
  xf_ = xf_stack_.back();
  xf_stack_.pop_back();
}

// The step is taken along the current axes, so earlier scales and turns apply to it: after
// scale({2, 2}), translate({5, 0}) moves the origin by 10 pixels.
void Painter::translate(Vec2 d) {
  xf_.e += xf_.a * d.x + xf_.c * d.y;
  xf_.f += xf_.b * d.x + xf_.d * d.y;
}

// Turns the axes about the current origin; e and f stay. Positive angles run counter-clockwise on
// the screen: from the starting transform, 90° sends (1, 0) to one pixel straight up.
void Painter::rotate(float degrees) {
  float s = std::sin(degrees * kDeg2Rad), c = std::cos(degrees * kDeg2Rad);
  // Each new column mixes both old ones, so the old matrix is copied before it is overwritten.
  Affine m = xf_;
  xf_.a = m.a * c + m.c * s;
  xf_.b = m.b * c + m.d * s;
  xf_.c = -m.a * s + m.c * c;
  xf_.d = -m.b * s + m.d * c;
}

// Scales the two axes about the current origin, leaving e and f. A zero factor makes the matrix
// impossible to invert, a case that paint_field and the text methods test for.
void Painter::scale(Vec2 s) {
  xf_.a *= s.x;
  xf_.b *= s.x;
  xf_.c *= s.y;
  xf_.d *= s.y;
}

// Undoes the flip after mapping, so the result is measured from the frame's bottom left with y up,
// as clip_rect is. Under the starting transform a point comes back unchanged: 100 − (100 − 20) =
// 20.
Vec2 Painter::transform_point(Vec2 p) const {
  Vec2 d = xf_.apply(p);
  return {d.x, static_cast<float>(height_) - d.y};
}

// Square root of the area factor, the one number by which widths, radii and text sizes become
// pixels. Uneven scales give their geometric mean, 2 and 8 giving 4. The absolute value is needed
// because the flipped y makes the determinant negative.
float Painter::transform_scale() const {
  return std::sqrt(std::fabs(xf_.a * xf_.d - xf_.b * xf_.c));
}

// A turned rectangle clips to the upright box around its mapped corners. Edges round to the
// nearest pixel line, halves upwards: 10.4 becomes 10 and 10.5 becomes 11.
void Painter::push_clip(const Rect& r) {
  const auto [x0, y0, x1, y1] = mapped_bounds(r, [this](Vec2 p) { return xf_.apply(p); });
  ClipBox b{static_cast<int>(std::floor(x0 + 0.5f)), static_cast<int>(std::floor(y0 + 0.5f)),
            static_cast<int>(std::floor(x1 + 0.5f)), static_cast<int>(std::floor(y1 + 0.5f))};
  // Kept before it is cut to the outer clip. A recording must obey just the clips its own drawing
  // pushed, and path_fill reads those from here.
  own_clips_.push_back(b);
  ClipBox outer = current_clip();
  b.x0 = std::max(b.x0, outer.x0);
  b.y0 = std::max(b.y0, outer.y0);
  b.x1 = std::min(b.x1, outer.x1);
  b.y1 = std::min(b.y1, outer.y1);
  // Boxes that do not meet would come out inside out. An outer [0, 10) and an own [20, 30) give x0
  // = 20 and x1 = 10, which becomes the empty [20, 20).
  if (b.x1 < b.x0) b.x1 = b.x0;
  if (b.y1 < b.y0) b.y1 = b.y0;
  send_batch();
  clip_stack_.push_back(b);
  apply_clip();
}

// own_clips_ and clip_stack_ are pushed and popped together, so their depths stay equal. The batch
// goes out first because its triangles belong to the clip being removed.
void Painter::pop_clip() {
  if (clip_stack_.empty()) return;
  send_batch();
  clip_stack_.pop_back();
  own_clips_.pop_back();
  apply_clip();
}

// Tells SDL about the top clip. This serves drawing that goes through the renderer; our own blends
// read clip_stack_ themselves.
void Painter::apply_clip() {
  if (!renderer_) return;
  if (clip_stack_.empty()) {
    SDL_RenderSetClipRect(renderer_, nullptr);
    return;
  }
  const ClipBox& b = clip_stack_.back();
  // SDL treats an empty clip rectangle as "no clip": keep one off-screen pixel instead.
  SDL_Rect r = (b.x1 > b.x0 && b.y1 > b.y0) ? SDL_Rect{b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0}
                                            : SDL_Rect{-10, -10, 1, 1};
  SDL_RenderSetClipRect(renderer_, &r);
}

// Back to y-up coordinates: at height 100, device rows 10 to 30 give y = 70 and a height of 20.
Rect Painter::clip_rect() const {
  if (clip_stack_.empty()) return {0, 0, static_cast<float>(width_), static_cast<float>(height_)};
  const ClipBox& b = clip_stack_.back();
  return {static_cast<float>(b.x0), static_cast<float>(height_ - b.y1),
          static_cast<float>(b.x1 - b.x0), static_cast<float>(b.y1 - b.y0)};
}

// Nested opacities multiply, 0.5 inside 0.5 giving 0.25. The old value is stacked, not divided
// back out, so even an opacity of 0 can be undone exactly.
void Painter::push_opacity(float alpha) {
  opacity_stack_.push_back(opacity_);
  opacity_ *= clampf(alpha, 0.0f, 1.0f);
}

void Painter::pop_opacity() {
  if (opacity_stack_.empty()) return;
  opacity_ = opacity_stack_.back();
  opacity_stack_.pop_back();
}

// ---------------------------------------------------------------------------------------
// Paths (device coordinates: top-left origin, y down)

int Painter::circle_segments(float radius_px) {
  if (radius_px <= 1.0f) return 8;
  // Chord error of at most a quarter pixel.
  float step = std::acos(std::max(-1.0f, 1.0f - 0.25f / radius_px));
  // For a radius of 10 the step is acos(0.975) ≈ 0.224 radians, and 2π / 0.224 ≈ 28.04 rounds up
  // to 29 segments. The count is held between 12 and 256; from a radius of about 830 pixels the
  // upper limit decides, not the chord error.
  int n = static_cast<int>(std::ceil(2.0f * kPi / std::max(step, 1e-3f)));
  return std::min(std::max(n, 12), 256);
}

// The shape methods add their outlines to the rasteriser through here, which keeps three things in
// step: the box touched while recording, the frame's signature and the contours themselves. A
// contour handed over any other way could be cut off by drawn_box. The points wait in raster_
// until path_fill.
void Painter::contour(const Vec2* dev, int n, bool solid) {
  if (recording_) {
    for (int i = 0; i < n; ++i) {  // comparisons pass over a NaN
      if (dev[i].x < drawn_x0_) drawn_x0_ = dev[i].x;
      if (dev[i].x > drawn_x1_) drawn_x1_ = dev[i].x;
      if (dev[i].y < drawn_y0_) drawn_y0_ = dev[i].y;
      if (dev[i].y > drawn_y1_) drawn_y1_ = dev[i].y;
    }
  }
  // The count goes in before the points, so that one contour of six points does not sign like two
  // of three.
  sig_.add(n);
  sig_.add(solid);
  for (int i = 0; i < n; ++i) {
    uint64_t bits;  // a point's two floats in one step
    std::memcpy(&bits, &dev[i], sizeof bits);
    sig_.add_u64(bits);
  }
  raster_->add_contour(dev, n, solid);
}

// Adds where drawing may land to the signature; the lone −1 stands for no clip.
void Painter::sign_clip() {
  if (clip_stack_.empty()) {
    sig_.add(-1);
    return;
  }
  const ClipBox& b = clip_stack_.back();
  sig_.add(b.x0);
  sig_.add(b.y0);
  sig_.add(b.x1);
  sig_.add(b.y1);
}

void Painter::path_polygon(const Vec2* dev, int n, bool solid) { contour(dev, n, solid); }

// Fills the strip between two lines of n points each, a[i] facing b[i]. The open form builds its
// outline in disc_, so neither line may point into that buffer; callers use dev_, dev2_ and the
// side buffers.
void Painter::path_band(const Vec2* a, const Vec2* b, int n, bool closed) {
  if (n < 2) return;
  if (closed) {
    // Two loops: the larger is the outside, the other the hole.
    auto area = [](const Vec2* p, int m) {
      float s = 0;
      for (int i = 0; i < m; ++i) s += cross(p[i], p[(i + 1) % m]);
      return std::fabs(s);
    };
    // Exactly one loop is marked solid, whichever way round the caller passed them; equal areas
    // make a the outside.
    bool a_outer = area(a, n) >= area(b, n);
    contour(a, n, a_outer);
    contour(b, n, !a_outer);
    return;
  }
  disc_.clear();
  disc_.insert(disc_.end(), a, a + n);
  // Along a and back along b, so three points a side give the single loop a0 a1 a2 b2 b1 b0.
  for (int i = n - 1; i >= 0; --i) disc_.push_back(b[i]);
  contour(disc_.data(), static_cast<int>(disc_.size()), true);
}

// Centre and radius are in device pixels. This adds a contour and paints nothing until path_fill,
// so a stroke's joins and caps are filled together with its bands. It overwrites disc_.
void Painter::path_disc(Vec2 c, float r) {
  int segs = circle_segments(r);
  disc_.resize(segs);
  for (int i = 0; i < segs; ++i) {
    float t = 2.0f * kPi * static_cast<float>(i) / segs;
    disc_[i] = c + Vec2{std::cos(t), std::sin(t)} * r;
  }
  contour(disc_.data(), segs, true);
}

// Builds a stroke from bands, plus discs or small triangles at sharp corners and discs at round
// ends. Points and width are in device pixels. The cleaned list goes into dev2_, so p must not
// point there; polyline and stroke_colored pass dev_.
void Painter::path_stroke(const Vec2* p, int n, float width_px, bool closed, LineCap cap) {
  if (n < 2 || width_px <= 0) return;
  const float hw = width_px * 0.5f;
  // Drop repeated points: they have no direction.
  dev2_.clear();
  for (int i = 0; i < n; ++i)
    if (dev2_.empty() || (p[i] - dev2_.back()).length() > 1e-4f) dev2_.push_back(p[i]);
  // A closed line whose last point repeats its first would have a closing segment without a
  // direction, so the repeat is dropped.
  if (closed && dev2_.size() > 2 && (dev2_.front() - dev2_.back()).length() <= 1e-4f)
    dev2_.pop_back();
  const Vec2* q = dev2_.data();
  n = static_cast<int>(dev2_.size());
  // Several points that all fell together leave one: a round cap shows it as a dot, a butt cap as
  // nothing.
  if (n < 2) {
    if (cap == LineCap::Round && n == 1) path_disc(q[0], hw);
    return;
  }
  // Two points enclose nothing, so they are stroked as an open line, ends included.
  if (closed && n < 3) closed = false;
  int segs = closed ? n : n - 1;
  dir_.resize(n);
  for (int i = 0; i < segs; ++i) dir_[i] = normalize(q[(i + 1) % n] - q[i]);
  // No segment leaves the last point of an open line; its entry repeats the one before so that the
  // array is filled.
  if (!closed) dir_[n - 1] = dir_[n - 2];
  auto turn = [&](int i) { return dir_[(i + n - 1) % n].dot(dir_[i]); };  // 1 straight, −1 reversal

  // Pieces end at sharp turns, where a mitre would poke out or fold; a disc fills the join.
  auto emit = [&](int first, int count, bool loop) {
    side_a_.resize(count);
    side_b_.resize(count);
    for (int k = 0; k < count; ++k) {
      int i = (first + k) % n;
      // At the ends of a run just one neighbouring segment counts, so the band is cut square
      // there. In a loop every point has both.
      bool has_prev = loop || k > 0, has_next = loop || k + 1 < count;
      Vec2 nrm;
      if (has_prev && has_next) {
        Vec2 d0 = dir_[(i + n - 1) % n], d1 = dir_[i];
        // dm is the mean of the two segments' normals, and its length is the cosine of half the
        // turn. Dividing by that length squared gives a mitre 1 / cos long, which keeps both edges
        // half a width from the line. For a 60° turn d2 = 0.75 and the normal is 0.866 / 0.75 ≈
        // 1.155 long.
        Vec2 dm = (Vec2{-d0.y, d0.x} + Vec2{-d1.y, d1.x}) * 0.5f;
        float d2 = dm.dot(dm);
        nrm = d2 > 1e-6f ? dm * std::min(1.0f / d2, 4.0f) : Vec2{-d1.y, d1.x};
      } else if (has_next) {
        nrm = {-dir_[i].y, dir_[i].x};
      } else {
        Vec2 d0 = dir_[(i + n - 1) % n];
        nrm = {-d0.y, d0.x};
      }
      side_a_[k] = q[i] + nrm * hw;
      side_b_[k] = q[i] - nrm * hw;
    }
    path_band(side_a_.data(), side_b_.data(), count, loop);
  };
  constexpr float kSharp = 0.5f;  // turns beyond 60° split the stroke
  // Looks for the first sharp turn. An open line's two ends are left out, as they have no turn.
  // With none found, the whole line is one band, mitred throughout.
  int start = -1;
  for (int i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i)
    if (turn(i) < kSharp) {
      start = i;
      break;
    }
  if (start < 0) {
    emit(0, n, closed);
  } else {
    // A closed line is cut at a sharp corner and walked n + 1 steps, so the last run ends where
    // the first began. A square has four sharp corners: starting at point 0 it gives four runs of
    // two points each.
    int begin = closed ? start : 0;
    int total = closed ? n + 1 : n;
    int run = 0;
    for (int k = 1; k < total; ++k) {
      int i = (begin + k) % n;
      bool last = k == total - 1;
      if (last || turn(i) < kSharp) {
        // Runs share their corner point: this one includes point k, and the next begins there.
        emit(begin + run, k - run + 1, false);
        // The end of an open line is no join, so nothing is filled there. Closed lines get discs
        // whatever the cap, which is why stroke_rect has rounded corners.
        if (!last || closed) {
          if (cap == LineCap::Round || closed) {
            path_disc(q[i], hw);
          } else {
            // Butt strokes still need their corners filled: a small wedge.
            Vec2 d0 = dir_[(i + n - 1) % n], d1 = dir_[i];
            // One triangle on each side of the corner, between the ends of the two bands' edges.
            // Filling both saves working out which side the gap is on.
            Vec2 w[4] = {q[i], q[i] + Vec2{-d0.y, d0.x} * hw, q[i] + Vec2{-d1.y, d1.x} * hw, q[i]};
            Vec2 v[4] = {q[i], q[i] - Vec2{-d0.y, d0.x} * hw, q[i] - Vec2{-d1.y, d1.x} * hw, q[i]};
            contour(w, 3, true);
            contour(v, 3, true);
          }
        }
        run = k;
      }
    }
  }
  if (!closed && cap == LineCap::Round) {
    path_disc(q[0], hw);
    path_disc(q[n - 1], hw);
  }
}

// Fills the contours gathered since the last fill and picks where they go: the recording canvas,
// the target or the renderer. A path that is not drawn still has to be dropped with
// raster_->begin(), or its contours would join the next shape.
void Painter::path_fill(const detail::ColorField& f) {
  if (!raster_->empty()) {
    // What the contours are filled with, and where the result may land.
    sig_.add_u64(0xF111);
    sig_.add(static_cast<int>(f.mode));
    for (Color c : {f.c, f.c0, f.cx, f.cy, f.a, f.b}) sig_.add(c);
    sig_.add(f.t0);
    sig_.add(f.tx);
    sig_.add(f.ty);
    sig_.add(opacity_);
    sig_.add(recording_);
    sign_clip();
  }
  if (recording_ && !raster_->empty()) {
    // Into the image's own canvas: the clips around it apply when the image is shown; those
    // its own drawing pushed are part of the look.
    int x0 = rx0_, y0 = ry0_, x1 = rx0_ + rw_, y1 = ry0_ + rh_;
    for (size_t i = record_clip_depth_; i < own_clips_.size(); ++i) {
      x0 = std::max(x0, own_clips_[i].x0);
      y0 = std::max(y0, own_clips_[i].y0);
      x1 = std::min(x1, own_clips_[i].x1);
      y1 = std::min(y1, own_clips_[i].y1);
    }
    if (x1 <= x0 || y1 <= y0) {
      raster_->begin();  // wholly clipped away
      return;
    }
    raster_->set_clip(x0, y0, x1, y1);
    // The canvas is rw_ pixels wide and its first pixel stands for device pixel (rx0_, ry0_), so
    // contours keep their device coordinates while recording.
    raster_->fill(detail::PixelTarget{record_px_.data(), rw_, rx0_, ry0_, rw_, rh_}, f, opacity_);
    return;
  }
  if (!renderer_ || raster_->empty()) {
    raster_->begin();
    return;
  }
  // set_texture sends the batch only on a change of texture, so send_batch follows for triangles
  // already queued without one. Both come before the fill, to keep drawing order.
  set_texture(nullptr);
  send_batch();
  if (clip_stack_.empty()) {
    raster_->set_clip(0, 0, width_, height_);
  } else {
    const ClipBox& b = clip_stack_.back();
    raster_->set_clip(b.x0, b.y0, b.x1, b.y1);
  }
  if (target_) {
    flush_sdl();
    if (stale_rows_) {
      // Given the marks and the clear colour, the rasteriser can deal with stale rows itself. It
      // reports how many marks it took off, and subtracting them keeps stale_rows_ true.
      raster_->marks_taken = 0;
      raster_->fill(target_, f, opacity_, stale_.data(), clear_px_);
      stale_rows_ -= raster_->marks_taken;
    } else {
      raster_->fill(target_, f, opacity_);
    }
  } else {
    raster_->fill(renderer_, f, opacity_);
  }
}

// Turns a paint given in painter coordinates into a colour field over device pixels, using the
// transform in force now. A gradient without length, or a transform that cannot be inverted,
// leaves just the colour a.
detail::ColorField Painter::paint_field(const Paint& p) const {
  detail::ColorField f;
  if (!p.gradient) {
    f.mode = detail::ColorField::Uniform;
    f.c = p.a;
    return f;
  }
  // t(painter point) = (point − from)·g with g = d / |d|²; moved into device pixels through
  // the inverse transform.
  Vec2 d = p.to - p.from;
  float l2 = d.dot(d);
  if (l2 <= 1e-12f) {
    f.c = p.a;
    return f;
  }
  Vec2 g = d / l2;
  const Affine& m = xf_;
  float det = m.a * m.d - m.b * m.c;
  if (std::fabs(det) < 1e-12f) {
    f.c = p.a;
    return f;
  }
  f.mode = detail::ColorField::Ramp;
  f.a = p.a;
  f.b = p.b;
  // The field is t = t0 + tx·x + ty·y. At height 100 with the starting transform, a gradient from
  // (0, 0) to (0, 100) has g = (0, 0.01) and det = −1. That gives tx = 0, ty = −0.01 and t0 = 1,
  // so t runs from 1 at the top row to 0 at the bottom.
  f.tx = (m.d * g.x - m.b * g.y) / det;
  f.ty = (-m.c * g.x + m.a * g.y) / det;
  Vec2 mt{(m.d * m.e - m.c * m.f) / det, (-m.b * m.e + m.a * m.f) / det};  // M⁻¹·translation
  f.t0 = -g.dot(mt + p.from);
  return f;
}

// ---------------------------------------------------------------------------------------
// Conversions from painter coordinates

void Painter::to_device(const Vec2* pts, int n, std::vector<Vec2>& out) const {
  out.resize(n);
  for (int i = 0; i < n; ++i) out[i] = xf_.apply(pts[i]);
}

void Painter::ellipse_points(Vec2 c, Vec2 radii, float rotation_deg, float start_deg,
                             float sweep_deg, int segs, std::vector<Vec2>& out) const {
  float cr = std::cos(rotation_deg * kDeg2Rad), sr = std::sin(rotation_deg * kDeg2Rad);
  // A full turn leaves out the last point, which would repeat the first. An arc includes both
  // ends: a 90° sweep in 2 segments gives points at 0°, 45° and 90°. segs must be at least 1, as
  // it divides the sweep.
  bool full = std::fabs(sweep_deg) >= 360.0f;
  int count = full ? segs : segs + 1;
  out.resize(count);
  for (int i = 0; i < count; ++i) {
    float t = (start_deg + sweep_deg * static_cast<float>(i) / segs) * kDeg2Rad;
    Vec2 l{std::cos(t) * radii.x, std::sin(t) * radii.y};
    out[i] = c + Vec2{l.x * cr - l.y * sr, l.x * sr + l.y * cr};
  }
}

void Painter::rounded_rect_points(const Rect& r, float radius, float rotation_deg,
                                  std::vector<Vec2>& out) const {
  // At half the shorter side the corner arcs meet; a larger radius would make the outline cross
  // itself. Sizes are taken absolute, so a rectangle with a negative width or height works too.
  float rad = clampf(radius, 0.0f, std::min(std::fabs(r.w), std::fabs(r.h)) * 0.5f);
  Vec2 c = r.center();
  float hx = std::fabs(r.w) * 0.5f, hy = std::fabs(r.h) * 0.5f;
  float cr = std::cos(rotation_deg * kDeg2Rad), sr = std::sin(rotation_deg * kDeg2Rad);
  float rad_px = rad * transform_scale();
  // Steps per corner follow the size on screen. A radius of 10 pixels gives 29 / 4 = 7 steps, so 8
  // points a corner; under half a pixel a corner is one point.
  int per = rad_px < 0.5f ? 0 : std::max(circle_segments(rad_px) / 4, 2);
  out.clear();
  const Vec2 corners[4] = {
      {hx - rad, -hy + rad}, {hx - rad, hy - rad}, {-hx + rad, hy - rad}, {-hx + rad, -hy + rad}};
  // Start angles that match the corner order: bottom right, top right, top left, bottom left. Each
  // arc ends facing the side that leads to the next, so the points form one counter-clockwise
  // outline.
  const float start[4] = {-90, 0, 90, 180};
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i <= per; ++i) {
      float t = (start[k] + 90.0f * (per ? static_cast<float>(i) / per : 0.0f)) * kDeg2Rad;
      Vec2 l = corners[k] + Vec2{std::cos(t), std::sin(t)} * rad;
      out.push_back(c + Vec2{l.x * cr - l.y * sr, l.x * sr + l.y * cr});
      if (per == 0) break;
    }
  }
}

// ---------------------------------------------------------------------------------------
// Filled shapes

void Painter::fill_fan(const Vec2* pts, const Color* colors, int n) {
  if (n < 3) return;
  to_device(pts, n, dev_);
  path_polygon(dev_.data(), n);
  // The colours of the points are fitted with one field over the device points, and that field
  // colours the whole shape.
  path_fill(detail::ColorField::fit(dev_.data(), colors, n));
}

void Painter::fill_band(const Vec2* a, const Vec2* b, const Color* ca, const Color* cb, int n,
                        bool closed) {
  if (n < 2) return;
  to_device(a, n, dev_);
  to_device(b, n, dev2_);
  path_band(dev_.data(), dev2_.data(), n, closed);
  // path_band writes to disc_ alone, so both lines still stand in dev_ and dev2_ for the colour
  // fit.
  path_fill(detail::ColorField::fit2(dev_.data(), ca, dev2_.data(), cb, n));
}

void Painter::stroke_colored(const Vec2* pts, const Color* colors, int n, float width, bool closed,
                             LineCap cap) {
  if (n < 1) return;
  to_device(pts, n, dev_);
  // Fitted to the points as given. path_stroke drops repeated points in its own copy, which would
  // no longer pair up with colors one to one.
  detail::ColorField f = detail::ColorField::fit(dev_.data(), colors, n);
  path_stroke(dev_.data(), n, width * transform_scale(), closed, cap);
  path_fill(f);
}

void Painter::fill_polygon(const Vec2* pts, int n, const Paint& p) {
  if (n < 3) return;
  to_device(pts, n, dev_);
  path_polygon(dev_.data(), n);
  path_fill(paint_field(p));
}

void Painter::fill_polygon(std::initializer_list<Vec2> pts, const Paint& p) {
  fill_polygon(pts.begin(), static_cast<int>(pts.size()), p);
}

void Painter::fill_rect(const Rect& r, const Paint& p) {
  const Vec2 q[4] = {{r.x, r.y}, {r.right(), r.y}, {r.right(), r.top()}, {r.x, r.top()}};
  fill_polygon(q, 4, p);
}

void Painter::fill_rounded_rect(const Rect& r, float radius, const Paint& p, float rotation_deg) {
  // pts_ holds painter coordinates and dev_ device ones. fill_polygon reads the first while
  // writing the second, so outlines must not be built in dev_.
  rounded_rect_points(r, radius, rotation_deg, pts_);
  fill_polygon(pts_.data(), static_cast<int>(pts_.size()), p);
}

void Painter::fill_ellipse(Vec2 c, Vec2 radii, const Paint& p, float rotation_deg) {
  // The larger radius, in pixels, sets the segment count, so the flatter part of a long ellipse is
  // smooth too.
  int segs = circle_segments(std::max(std::fabs(radii.x), std::fabs(radii.y)) * transform_scale());
  ellipse_points(c, radii, rotation_deg, 0, 360, segs, pts_);
  fill_polygon(pts_.data(), static_cast<int>(pts_.size()), p);
}

void Painter::fill_circle(Vec2 c, float radius, const Paint& p) {
  fill_ellipse(c, {radius, radius}, p);
}

// Small plain discs skip the contours and are blended straight into the target's rows. Anything
// that does not fit this path goes to fill_circle: no target, a recording in progress, a transform
// that makes circles oval, a large radius or a centre that is not finite.
void Painter::fill_dot(Vec2 c, float radius, Color color) {
  const Affine& m = xf_;
  // If circles stay round, both columns of the matrix have a squared length equal to |det|. A
  // scale of 2 gives 4 and 4; scales of 2 and 3 give |det| = 6 but a first column of 4, so the
  // test fails.
  const float s2 = std::fabs(m.a * m.d - m.b * m.c);
  // Circles stay round under the transform: its columns are as long as each other, at
  // right angles.
  const float tol = 1e-4f * s2;
  const bool round = std::fabs(m.a * m.a + m.b * m.b - s2) <= tol &&
                     std::fabs(m.c * m.c + m.d * m.d - s2) <= tol &&
                     std::fabs(m.a * m.c + m.b * m.d) <= tol;
  const Vec2 d = m.apply(c);
  const float r = std::fabs(radius) * std::sqrt(s2);
  // Written as a negated comparison so that a radius that is not a number also takes the general
  // path.
  if (!target_ || recording_ || !round || !(r <= kDotLargest) || !std::isfinite(d.x) ||
      !std::isfinite(d.y)) {
    fill_circle(c, radius, color);
    return;
  }
  sig_.add_u64(0xD07);
  sig_.add(d);
  sig_.add(r);
  sig_.add(color);
  sig_.add(opacity_);
  sign_clip();
  // The bytes the rasteriser blends with: the colour's, its alpha times coverage rounded.
  const uint32_t cr = to_byte(color.r), cg = to_byte(color.g), cb = to_byte(color.b);
  const float ua = static_cast<float>(to_byte(color.a)), alpha = opacity_;
  // A strongest alpha under half a byte step rounds to 0 everywhere, so no pixel would change.
  // This comes after signing, so the signature still tells of the dot.
  if (!renderer_ || ua * alpha < 0.5f) return;
  ClipBox clip = current_clip();
  clip.x0 = std::max(clip.x0, 0);
  clip.y0 = std::max(clip.y0, 0);
  clip.x1 = std::min(clip.x1, target_->w);
  clip.y1 = std::min(clip.y1, target_->h);
  if (!dot_.set(d.x, d.y, r, clip.x0, clip.y0, clip.x1, clip.y1)) return;
  set_texture(nullptr);
  send_batch();
  flush_sdl();
  // Settles just the rows the disc covers, once dot_ has worked them out; the rest stay stale for
  // later.
  settle(dot_.row_begin(), dot_.row_end());
  const uint32_t solid = 0xFF000000u | (cr << 16) | (cg << 8) | cb;
  // The alpha byte for pixels wholly inside. A row has three stretches: a soft edge [x0, full0),
  // the inside [full0, full1) done as one run, and a second edge [full1, x1).
  const uint32_t full = static_cast<uint32_t>(ua * alpha + 0.5f);
  for (int y = dot_.row_begin(); y < dot_.row_end(); ++y) {
    const detail::DiscRow row = dot_.row(y);
    if (row.x1 <= row.x0) continue;
    uint32_t* px = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target_->pixels) +
                                               static_cast<size_t>(y) * target_->pitch);
    auto edge = [&](int from, int to) {
      for (int x = from; x < to; ++x) {
        // For an opaque colour, half coverage at opacity 0.5 gives 63.75, rounded to 64. A result
        // of 0 leaves the pixel alone, and 255 writes the colour without reading what lies below.
        const uint32_t a = static_cast<uint32_t>(ua * (row.cov[x - row.x0] * alpha) + 0.5f);
        if (a) px[x] = a >= 255 ? solid : detail::blend_one(px[x], cr, cg, cb, a);
      }
    };
    edge(row.x0, row.full0);
    if (row.full1 > row.full0) {
      if (full >= 255)
        detail::fill_row(px + row.full0, row.full1 - row.full0, solid);
      else
        detail::blend_row(px + row.full0, row.full1 - row.full0, cr, cg, cb, full);
    }
    edge(row.full1, row.x1);
  }
}

void Painter::fill_pie(Vec2 c, float radius, float start_deg, float end_deg, const Paint& p) {
  float sweep = end_deg - start_deg;
  if (std::fabs(sweep) >= 360.0f) {
    fill_circle(c, radius, p);
    return;
  }
  if (std::fabs(sweep) < 1e-3f) return;
  int full = circle_segments(radius * transform_scale());
  // A share of the full circle's segments, rounded up: of 29 segments a 90° slice takes 7.25, so
  // 8.
  int segs = std::max(2, static_cast<int>(std::ceil(full * std::fabs(sweep) / 360.0f)));
  ellipse_points(c, {radius, radius}, 0, start_deg, sweep, segs, pts_);
  // With the centre put before the arc's points, closing the polygon draws the two straight sides.
  pts_.insert(pts_.begin(), c);
  fill_polygon(pts_.data(), static_cast<int>(pts_.size()), p);
}

// radius is the middle of the band, which reaches half the thickness to either side. Angles are in
// degrees, and a sweep of a full turn or more becomes a closed ring without caps.
void Painter::fill_arc(Vec2 c, float radius, float thickness, float start_deg, float end_deg,
                       const Paint& p, LineCap cap) {
  float sweep = end_deg - start_deg;
  if (std::fabs(sweep) < 1e-3f || thickness <= 0) return;
  bool full = std::fabs(sweep) >= 360.0f;
  if (full) sweep = 360.0f;
  float s = transform_scale();
  // Counted for the outer edge and used for both, so that points with the same index face each
  // other as path_band needs.
  int all = circle_segments((radius + thickness * 0.5f) * s);
  int segs = full ? all : std::max(2, static_cast<int>(std::ceil(all * std::fabs(sweep) / 360.0f)));
  // A thickness of more than twice the radius would turn the inner edge inside out; it stops at
  // the centre. A full turn is then a plain disc with no hole to cut.
  float ro = radius + thickness * 0.5f, ri = std::max(radius - thickness * 0.5f, 0.0f);
  ellipse_points(c, {ro, ro}, 0, start_deg, sweep, segs, pts_);
  ellipse_points(c, {ri, ri}, 0, start_deg, sweep, segs, pts2_);
  int n = static_cast<int>(pts_.size());
  to_device(pts_.data(), n, dev_);
  to_device(pts2_.data(), n, dev2_);
  if (ri <= 0 && full) {
    path_polygon(dev_.data(), n);
  } else {
    path_band(dev_.data(), dev2_.data(), n, full);
  }
  if (!full && cap == LineCap::Round) {
    // Round ends are discs centred on the middle radius at both angles. They join the band before
    // the single path_fill below, so the arc is painted in one go.
    for (float ang : {start_deg, end_deg}) {
      float t = ang * kDeg2Rad;
      path_disc(xf_.apply(c + Vec2{std::cos(t), std::sin(t)} * radius), thickness * 0.5f * s);
    }
  }
  path_fill(paint_field(p));
}

void Painter::fill_ring(Vec2 c, float radius, float thickness, const Paint& p) {
  fill_arc(c, radius, thickness, 0, 360, p);
}

// ---------------------------------------------------------------------------------------
// Lines and outlines

void Painter::polyline(const Vec2* pts, int n, float width, const Paint& p, bool closed,
                       LineCap cap) {
  if (n < 1) return;
  to_device(pts, n, dev_);
  path_stroke(dev_.data(), n, width * transform_scale(), closed, cap);
  path_fill(paint_field(p));
}

void Painter::polyline(std::initializer_list<Vec2> pts, float width, const Paint& p, bool closed,
                       LineCap cap) {
  polyline(pts.begin(), static_cast<int>(pts.size()), width, p, closed, cap);
}

void Painter::line(Vec2 a, Vec2 b, float width, const Paint& p, LineCap cap) {
  const Vec2 q[2] = {a, b};
  polyline(q, 2, width, p, false, cap);
}

// With three or more distinct points the cap plays no part: path_stroke fills a closed line's
// sharp corners with discs and gives it no ends.
void Painter::stroke_polygon(const Vec2* pts, int n, float width, const Paint& p) {
  polyline(pts, n, width, p, true, LineCap::Butt);
}

void Painter::stroke_rect(const Rect& r, float width, const Paint& p) {
  const Vec2 q[4] = {{r.x, r.y}, {r.right(), r.y}, {r.right(), r.top()}, {r.x, r.top()}};
  polyline(q, 4, width, p, true, LineCap::Butt);
}

void Painter::stroke_rounded_rect(const Rect& r, float radius, float width, const Paint& p,
                                  float rotation_deg) {
  rounded_rect_points(r, radius, rotation_deg, pts_);
  polyline(pts_.data(), static_cast<int>(pts_.size()), width, p, true, LineCap::Butt);
}

void Painter::stroke_ellipse(Vec2 c, Vec2 radii, float width, const Paint& p, float rotation_deg) {
  int segs = circle_segments(std::max(std::fabs(radii.x), std::fabs(radii.y)) * transform_scale());
  ellipse_points(c, radii, rotation_deg, 0, 360, segs, pts_);
  polyline(pts_.data(), static_cast<int>(pts_.size()), width, p, true, LineCap::Butt);
}

void Painter::stroke_circle(Vec2 c, float radius, float width, const Paint& p) {
  fill_arc(c, radius, width, 0, 360, p);
}

// ---------------------------------------------------------------------------------------
// Text, pictures, textures

void Painter::draw_texture(SDL_Texture* tex, const Rect& dst, Color tint) {
  if (!tex || !renderer_) return;
  // Textures go to the renderer and not into the recording canvas, so the canvas alone would not
  // show the whole picture. The flag makes end_prepared show what it holds once, without keeping
  // it.
  if (recording_) record_broken_ = true;
  Vec2 q[4] = {xf_.apply({dst.x, dst.y}), xf_.apply({dst.right(), dst.y}),
               xf_.apply({dst.right(), dst.top()}), xf_.apply({dst.x, dst.top()})};
  sig_.add_u64(reinterpret_cast<uintptr_t>(tex));
  for (Vec2 v : q) sig_.add(v);
  sig_.add(tint);
  sig_.add(opacity_);
  sign_clip();
  // The corners start at the bottom left in painter coordinates, while a texture's row 0 is its
  // top, so v is 1 for the lower two.
  const float uv[4][2] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  // draw_text_on_grid may leave its colour on a text texture. It also sets texture_ to null first,
  // so a later draw of that texture comes through here and has its tint reset.
  if (tex != texture_) {
    set_texture(tex);
    SDL_SetTextureColorMod(tex, 255, 255, 255);  // the tint rides on the vertices
    SDL_SetTextureAlphaMod(tex, 255);
  }
  // Indices count from the vertices already queued: the second quad of a batch starts at 4 and
  // gives the triangles 4 5 6 and 4 6 7.
  int base = static_cast<int>(verts_.size());
  for (int i = 0; i < 4; ++i) push_vertex(q[i], tint, uv[i][0], uv[i][1]);
  indices_.insert(indices_.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

// Blends a w × h coverage mask, one byte a pixel without row padding, with its top-left corner at
// device pixel (x, y). It needs target_, and the caller must already have sent the batch and
// flushed SDL.
void Painter::blend_mask(const uint8_t* mask, int w, int h, int x, int y, Color c,
                         const ClipBox& clip, const detail::MaskRun* runs,
                         const uint32_t* run_rows) {
  const int x0 = std::max({x, clip.x0, 0}), x1 = std::min({x + w, clip.x1, target_->w});
  const int y0 = std::max({y, clip.y0, 0}), y1 = std::min({y + h, clip.y1, target_->h});
  if (x1 <= x0 || y1 <= y0) return;
  const uint32_t r = to_byte(c.r), g = to_byte(c.g), bl = to_byte(c.b);
  const float alpha = clampf(c.a * opacity_, 0.0f, 1.0f);
  if (alpha <= 0) return;
  settle(y0, y1);
  // Blend weight (out of 256) for each coverage value, as the shape fills blend.
  uint32_t weight[256];
  // Adding a >> 7 stretches 0–255 to 0–256, so that full coverage weighs the whole 256: 255
  // becomes 256, 128 becomes 129, and 127 stays.
  for (int m = 0; m < 256; ++m) {
    uint32_t a = static_cast<uint32_t>(static_cast<float>(m) * alpha + 0.5f);
    weight[m] = a + (a >> 7);
  }
  if (runs && run_rows) {
    // Only the stretches of coverage; a full one is the colour itself when it covers (the
    // same bytes as blending it).
    const bool covers = weight[255] >= 256;
    const uint32_t solid = 0xFF000000u | (r << 16) | (g << 8) | bl;
    for (int yy = y0; yy < y1; ++yy) {
      const int j = yy - y;
      const uint8_t* src = mask + static_cast<size_t>(j) * w;
      uint32_t* px = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target_->pixels) +
                                                 static_cast<size_t>(yy) * target_->pitch);
      for (uint32_t k = run_rows[j]; k < run_rows[j + 1]; ++k) {
        // Runs count from the mask's left edge, so the window is moved there: with the mask at x =
        // 10 and a clip from 12, a run from 0 starts at 2. run_rows[j] to run_rows[j + 1] are the
        // runs of mask row j.
        const int a = std::max(runs[k].x, x0 - x), b = std::min(runs[k].x + runs[k].n, x1 - x);
        if (a >= b) continue;
        if (runs[k].full && covers)
          detail::fill_row(px + x + a, b - a, solid);
        else
          detail::blend_row_masked(px + x + a, src + a, weight, b - a, r, g, bl);
      }
    }
    return;
  }
  for (int yy = y0; yy < y1; ++yy) {
    const uint8_t* src = mask + static_cast<size_t>(yy - y) * w + (x0 - x);
    uint32_t* px = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target_->pixels) +
                                               static_cast<size_t>(yy) * target_->pitch) +
                   x0;
    detail::blend_row_masked(px, src, weight, x1 - x0, r, g, bl);
  }
}

namespace {

// Walks the target pixels a w × h picture covers when its pixel corner (i, j) lands on
// o + i·u + j·v: for each row, `row(y, x0, ka, kb, si0, sj0, di, dj)` gets the stretch
// [ka, kb) of pixels from x0 the picture can reach and the picture coordinates (of texel
// centres) at the row's first pixel, with their steps along the row. Each row's start is
// mapped afresh, so rounding never piles up down the picture.
template <class Row>
void turned_rows(int w, int h, Vec2 o, Vec2 u, Vec2 v, int cx0, int cy0, int cx1, int cy1,
                 Row row) {
  // A map that flattens the picture to a line covers no pixels and could not be inverted below.
  const float det = u.x * v.y - u.y * v.x;
  if (std::fabs(det) < 1e-12f || w <= 0 || h <= 0) return;
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  const Vec2 corners[4] = {o, o + u * fw, o + v * fh, o + u * fw + v * fh};
  float lo_x = corners[0].x, hi_x = lo_x, lo_y = corners[0].y, hi_y = lo_y;
  for (const Vec2& q : corners) {
    lo_x = std::min(lo_x, q.x);
    hi_x = std::max(hi_x, q.x);
    lo_y = std::min(lo_y, q.y);
    hi_y = std::max(hi_y, q.y);
  }
  const int x0 = std::max(static_cast<int>(std::floor(lo_x)), cx0);
  const int x1 = std::min(static_cast<int>(std::ceil(hi_x)), cx1);
  const int y0 = std::max(static_cast<int>(std::floor(lo_y)), cy0);
  const int y1 = std::min(static_cast<int>(std::ceil(hi_y)), cy1);
  if (x1 <= x0 || y1 <= y0) return;
  const int n = x1 - x0;
  // First column of the inverse of (u, v): how far the picture coordinates move for one pixel to
  // the right. It is the same for every row.
  const float di = v.y / det, dj = -u.y / det;
  // The pixels k of a row where f0 + k·df lies strictly inside (lo, hi), widened by one.
  auto span = [n](float f0, float df, float lo, float hi, int& ka, int& kb) {
    // The coordinate hardly changes along the row, so the row lies inside as a whole or not at
    // all. Dividing by df here would give a useless or infinite position.
    if (std::fabs(df) < 1e-9f) {
      if (f0 <= lo || f0 >= hi) kb = ka;
      return;
    }
    float k0 = (lo - f0) / df, k1 = (hi - f0) / df;
    if (k0 > k1) std::swap(k0, k1);
    // Clamped before the conversion, since a small df can push the quotient past what an int
    // holds. The stretch may be a pixel too wide, so the row callbacks test each pixel again.
    ka = std::max(ka, static_cast<int>(clampf(k0, -1.0f, static_cast<float>(n))));
    kb = std::min(kb, static_cast<int>(clampf(k1, -1.0f, static_cast<float>(n))) + 2);
  };
  for (int y = y0; y < y1; ++y) {
    const float px = static_cast<float>(x0) + 0.5f - o.x, py = static_cast<float>(y) + 0.5f - o.y;
    // Texel centres lie at half pixels (hence the − 0.5).
    const float si0 = (px * v.y - py * v.x) / det - 0.5f, sj0 = (u.x * py - u.y * px) / det - 0.5f;
    int ka = 0, kb = n;
    // The limits are −1 and the picture's size, not 0 and size − 1: a sample between −1 and 0
    // still mixes in the first texel, which gives the picture its soft edge.
    span(si0, di, -1, fw, ka, kb);
    span(sj0, dj, -1, fh, ka, kb);
    ka = std::max(ka, 0);
    kb = std::min(kb, n);
    if (ka < kb) row(y, x0, ka, kb, si0, sj0, di, dj);
  }
}

}  // namespace

// Each target pixel's centre is mapped back into the mask and sampled bilinearly
// (eight-bit fractions: a whole-pixel offset samples the texels themselves, as the still
// path blends them), then blended through the same row loop as a still text.
void Painter::blend_mask_turned(const uint8_t* mask, int w, int h, Vec2 o, Vec2 u, Vec2 v, Color c,
                                const ClipBox& clip) {
  const float alpha = clampf(c.a * opacity_, 0.0f, 1.0f);
  if (alpha <= 0) return;
  uint32_t weight[256];
  for (int m = 0; m < 256; ++m) {
    uint32_t a = static_cast<uint32_t>(static_cast<float>(m) * alpha + 0.5f);
    weight[m] = a + (a >> 7);
  }
  const uint32_t r = to_byte(c.r), g = to_byte(c.g), bl = to_byte(c.b);
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  // Outside the mask there is no coverage, so samples at the border fade out and read no memory
  // beyond it.
  auto tap = [&](int i, int j) -> uint32_t {
    return (i < 0 || j < 0 || i >= w || j >= h) ? 0u : mask[static_cast<size_t>(j) * w + i];
  };
  // Scratch coverage for one row. Its index k counts from the walk's first pixel x0 and stays
  // below the target's width.
  turned_row_.resize(static_cast<size_t>(target_->w) + 4);
  uint8_t* cov = turned_row_.data();
  turned_rows(
      w, h, o, u, v, std::max(clip.x0, 0), std::max(clip.y0, 0), std::min(clip.x1, target_->w),
      std::min(clip.y1, target_->h),
      [&](int y, int x0, int ka, int kb, float si0, float sj0, float di, float dj) {
        int first = kb, last = -1;
        for (int k = ka; k < kb; ++k) {
          const float si = si0 + static_cast<float>(k) * di, sj = sj0 + static_cast<float>(k) * dj;
          // The buffer is used again for each row, and the stretch blended later may span pixels
          // without coverage, so these have to be zeroed.
          cov[k] = 0;
          if (si <= -1 || sj <= -1 || si >= fw || sj >= fh) continue;
          // Both above −1, so truncating one up is the floor (std::floor is a call).
          const int i = static_cast<int>(si + 1) - 1, j = static_cast<int>(sj + 1) - 1;
          const uint32_t ax = static_cast<uint32_t>((si - static_cast<float>(i)) * 256 + 0.5f),
                         ay = static_cast<uint32_t>((sj - static_cast<float>(j)) * 256 + 0.5f);
          uint32_t top, bot;
          // When all four neighbours lie inside they are read directly; the border goes through
          // tap, which tests each one.
          if (i >= 0 && j >= 0 && i + 1 < w && j + 1 < h) {
            const uint8_t* m = mask + static_cast<size_t>(j) * w + i;
            top = m[0] * (256 - ax) + m[1] * ax;
            bot = m[w] * (256 - ax) + m[w + 1] * ax;
          } else {
            top = tap(i, j) * (256 - ax) + tap(i + 1, j) * ax;
            bot = tap(i, j + 1) * (256 - ax) + tap(i + 1, j + 1) * ax;
          }
          // Two fractions out of 256 multiply to 65536, so the shift by 16 brings back a byte, and
          // 32768 rounds it. Full coverage stays 255.
          const uint32_t m = (top * (256 - ay) + bot * ay + 32768) >> 16;
          if (!m) continue;
          cov[k] = static_cast<uint8_t>(m);
          first = std::min(first, k);
          last = k;
        }
        // A row the mask's shape does not reach is left unsettled.
        if (last < first) return;
        settle(y, y + 1);
        uint32_t* px = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target_->pixels) +
                                                   static_cast<size_t>(y) * target_->pitch) +
                       x0;
        detail::blend_row_masked(px + first, cov + first, weight, last - first + 1, r, g, bl);
      });
}

void Painter::blend_image_turned(const uint32_t* img, int w, int h, Vec2 o, Vec2 u, Vec2 v,
                                 const ClipBox& clip) {
  // Opacity out of 256, so 0.5 is 128 and 1 is 256; at 256 the scaling of each channel is skipped.
  const uint32_t op = static_cast<uint32_t>(clampf(opacity_, 0.0f, 1.0f) * 256 + 0.5f);
  if (!op) return;
  const float fw = static_cast<float>(w), fh = static_cast<float>(h);
  auto tap = [&](int i, int j) -> uint32_t {
    return (i < 0 || j < 0 || i >= w || j >= h) ? 0u : img[static_cast<size_t>(j) * w + i];
  };
  // One channel of four premultiplied taps, bilinearly, out of 2^16.
  auto mix = [](uint32_t a, uint32_t b, uint32_t c, uint32_t d, int sh, uint32_t ax, uint32_t ay) {
    const uint32_t top = ((a >> sh) & 0xFF) * (256 - ax) + ((b >> sh) & 0xFF) * ax;
    const uint32_t bot = ((c >> sh) & 0xFF) * (256 - ax) + ((d >> sh) & 0xFF) * ax;
    return top * (256 - ay) + bot * ay;
  };
  turned_rows(
      w, h, o, u, v, std::max(clip.x0, 0), std::max(clip.y0, 0), std::min(clip.x1, target_->w),
      std::min(clip.y1, target_->h),
      [&](int y, int x0, int ka, int kb, float si0, float sj0, float di, float dj) {
        settle(y, y + 1);
        uint32_t* px = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target_->pixels) +
                                                   static_cast<size_t>(y) * target_->pitch) +
                       x0;
        for (int k = ka; k < kb; ++k) {
          const float si = si0 + static_cast<float>(k) * di, sj = sj0 + static_cast<float>(k) * dj;
          if (si <= -1 || sj <= -1 || si >= fw || sj >= fh) continue;
          const int i = static_cast<int>(si + 1) - 1, j = static_cast<int>(sj + 1) - 1;
          uint32_t a, b, c, d;
          if (i >= 0 && j >= 0 && i + 1 < w && j + 1 < h) {
            const uint32_t* m = img + static_cast<size_t>(j) * w + i;
            a = m[0], b = m[1], c = m[w], d = m[w + 1];
          } else {
            a = tap(i, j), b = tap(i + 1, j), c = tap(i, j + 1), d = tap(i + 1, j + 1);
          }
          if (!(a | b | c | d)) continue;  // most of a turned text's box
          const uint32_t ax = static_cast<uint32_t>((si - static_cast<float>(i)) * 256 + 0.5f),
                         ay = static_cast<uint32_t>((sj - static_cast<float>(j)) * 256 + 0.5f);
          uint32_t s = 0;
          for (int sh = 0; sh < 32; sh += 8) {
            // Colour and alpha are premultiplied, so the four channels can be mixed and faded in
            // the same way. The empty border then brings in no dark colour of its own.
            uint32_t ch = (mix(a, b, c, d, sh, ax, ay) + 32768) >> 16;
            if (op < 256) ch = (ch * op + 128) >> 8;
            s |= std::min(ch, 255u) << sh;
          }
          if (s >> 24) px[k] = detail::over_one(s, px[k]);
        }
      });
}

// Draws a shadow, a ring of eight shifted copies and the fill, in that order. Turned text is
// composed from its mask into one image and then blended; upright text goes to
// draw_outlined_on_grid. If there is no mask to compose, each copy becomes a draw_text call.
void Painter::draw_text_outlined(std::string_view text, const Rect& box, const TextStyle& style,
                                 const TextOutline& ol) {
  const bool ring = ol.color.a > 0 && ol.width > 0;
  // 0.7071 is about 1/√2, so the diagonal copies lie as far out as the straight ones: a width of 2
  // puts them at (1.414, 1.414).
  const float w = ol.width, d = ol.width * 0.7071f;
  const Vec2 around[8] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
  const bool turned = !(std::fabs(xf_.b) < 1e-6f && std::fabs(xf_.c) < 1e-6f);
  const float s = transform_scale();
  const TextSystem::Image* img = nullptr;
  if (turned && target_ && text_ && text_->ready() && !text.empty() && renderer_ && s > 1e-6f) {
    const int px = std::max(1, static_cast<int>(std::lround(style.size * s)));
    const int wrap = style.wrap ? std::max(1, static_cast<int>(box.w * s)) : 0;
    img = text_->get(text, px, wrap, style.halign);
    if (img && (!img->texture || img->mask.empty())) img = nullptr;
  }
  if (!img) {
    // Returning false means that nothing was signed or blended yet, so the copies below do not
    // draw the text twice.
    if (!turned && draw_outlined_on_grid(text, box, style, ol)) return;
    // Nowhere to compose: each copy as draw_text draws it.
    TextStyle st = style;
    if (ol.shadow.a > 0) {
      st.color = ol.shadow;
      draw_text(text, {box.x + ol.shadow_offset.x, box.y + ol.shadow_offset.y, box.w, box.h}, st);
    }
    if (ring) {
      st.color = ol.color;
      for (const Vec2& o : around) draw_text(text, {box.x + o.x, box.y + o.y, box.w, box.h}, st);
    }
    if (style.color.a > 0.001f) draw_text(text, box, style);
    return;
  }
  // Turned: the layers at whole pixels of the text's own mask, composed once.
  struct Layer {
    Color c;
    int dx, dy;  // mask pixels, rows down
  };
  Layer layers[10];
  int n = 0;
  auto offset = [&](Vec2 o, Color c) {
    // Painter y grows upwards and mask rows count downwards, hence the minus on o.y.
    layers[n++] = {c, static_cast<int>(std::lround(o.x * s)),
                   static_cast<int>(std::lround(-o.y * s))};
  };
  if (ol.shadow.a > 0) offset(ol.shadow_offset, ol.shadow);
  if (ring)
    for (const Vec2& o : around) offset(o, ol.color);
  if (style.color.a > 0.001f) offset({0, 0}, style.color);
  // The largest shift of any layer, added on all four sides. Row y + pad + dy and column pad + dx
  // then stay inside the image for each layer.
  int pad = 0;
  for (int i = 0; i < n; ++i) pad = std::max({pad, std::abs(layers[i].dx), std::abs(layers[i].dy)});
  const int iw = img->width + 2 * pad, ih = img->height + 2 * pad;
  // The key holds what the composed image depends on: the text, its pixel size, the mask's size,
  // the alignment and each layer's colour and shift. The zero byte parts the text from the numbers
  // after it.
  outlined_probe_.assign(text);
  outlined_probe_.push_back('\0');
  const int px = std::max(1, static_cast<int>(std::lround(style.size * s)));
  for (int v : {px, img->width, img->height, static_cast<int>(style.halign)})
    outlined_probe_.append(reinterpret_cast<const char*>(&v), sizeof v);
  for (int i = 0; i < n; ++i) {
    const uint32_t c = (uint32_t{to_byte(layers[i].c.a)} << 24) |
                       (uint32_t{to_byte(layers[i].c.r)} << 16) |
                       (uint32_t{to_byte(layers[i].c.g)} << 8) | to_byte(layers[i].c.b);
    outlined_probe_.append(reinterpret_cast<const char*>(&c), sizeof c);
    outlined_probe_.append(reinterpret_cast<const char*>(&layers[i].dx), 2 * sizeof(int));
  }
  // One composed image is kept and rebuilt when the key or the size differs. Opacity is not in the
  // key: it is applied to the finished image, so a fading text is not composed again and its
  // overlapping copies do not show through each other.
  if (outlined_probe_ != outlined_key_ || outlined_px_.size() != static_cast<size_t>(iw) * ih) {
    outlined_key_.swap(outlined_probe_);
    outlined_px_.assign(static_cast<size_t>(iw) * ih, 0);
    // Back to front, each layer over the ones before, so the fill ends on top.
    for (int l = 0; l < n; ++l) {
      const Color c = layers[l].c;
      const float ca = clampf(c.a, 0.0f, 1.0f);
      const uint32_t r = to_byte(c.r), g = to_byte(c.g), b = to_byte(c.b);
      // The layer's premultiplied colour for each coverage value, once.
      uint32_t src[256];
      for (uint32_t m = 0; m < 256; ++m) {
        const uint32_t a = static_cast<uint32_t>(static_cast<float>(m) * ca + 0.5f);
        src[m] = (a << 24) | (((r * a + 127) / 255) << 16) | (((g * a + 127) / 255) << 8) |
                 ((b * a + 127) / 255);
      }
      for (int y = 0; y < img->height; ++y) {
        const uint8_t* m = img->mask.data() + static_cast<size_t>(y) * img->width;
        uint32_t* row = outlined_px_.data() + static_cast<size_t>(y + pad + layers[l].dy) * iw +
                        pad + layers[l].dx;
        for (uint32_t k = img->run_rows[y]; k < img->run_rows[y + 1]; ++k)
          for (int x = img->runs[k].x, e = x + img->runs[k].n; x < e; ++x)
            if (src[m[x]] >> 24) row[x] = detail::over_one(src[m[x]], row[x]);
      }
    }
  }
  // Placed as draw_text places the fill's mask, less the pad.
  const float tw = img->width / s, th = img->height / s;
  const Rect at = place_text(box, style, tw, th);
  const float x = at.x, y = at.y;
  const Vec2 u{xf_.a / s, xf_.b / s}, v{-xf_.c / s, -xf_.d / s};
  // Starts at the mask's top-left corner and steps back by the pad in both directions, so that the
  // fill lands where draw_text would put it.
  const Vec2 o = xf_.apply({x, y + th}) - u * static_cast<float>(pad) - v * static_cast<float>(pad);
  if (recording_) record_broken_ = true;
  sig_.add_u64(0x7E48);
  for (char ch : outlined_key_) sig_.add(static_cast<int>(static_cast<unsigned char>(ch)));
  sig_.add(o);
  sig_.add(u);
  sig_.add(v);
  sig_.add(opacity_);
  sign_clip();
  set_texture(nullptr);
  send_batch();
  flush_sdl();
  ClipBox cb = current_clip();
  blend_image_turned(outlined_px_.data(), iw, ih, o, u, v, cb);
  ++stat_batches_;
}

// Still: the shadow, the ring's eight copies and the fill, each where draw_text would put
// it, composed once into a look (detail::TextLook: the same bytes as blending the ten) that
// each frame then writes in one pass. False when there is no mask to compose.
bool Painter::draw_outlined_on_grid(std::string_view text, const Rect& box, const TextStyle& style,
                                    const TextOutline& ol) {
  // Each false return comes before the first change to the painter, which lets draw_text_outlined
  // fall back to separate copies.
  if (!target_ || !text_ || !text_->ready() || text.empty() || !renderer_) return false;
  const float s = transform_scale();
  if (s <= 1e-6f) return false;
  const int px = std::max(1, static_cast<int>(std::lround(style.size * s)));
  const int wrap = style.wrap ? std::max(1, static_cast<int>(box.w * s)) : 0;
  const TextSystem::Image* img = text_->get(text, px, wrap, style.halign);
  if (!img || !img->texture || img->mask.empty()) return false;
  if (recording_) record_broken_ = true;
  const float w = ol.width, d = ol.width * 0.7071f;
  const Vec2 around[8] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
  detail::TextLayer layers[10];
  int n = 0;
  Vec2 corner[10];
  Color colour[10];
  auto layer = [&](Vec2 o, Color c) {
    // The opacity is part of each layer's alpha here, and so of the key: a text that fades has a
    // new look each time its opacity changes.
    const float alpha = clampf(c.a * opacity_, 0.0f, 1.0f);
    if (alpha <= 0) return;  // as blend_mask leaves it
    // Each copy is placed and snapped to whole pixels by itself, so its distance from the fill may
    // round differently from one side to the other, as it would with separate draw_text calls.
    const Rect at = place_text({box.x + o.x, box.y + o.y, box.w, box.h}, style, img->width / s,
                               img->height / s);
    corner[n] = grid_corner(at);
    colour[n] = c;
    layers[n++] = {to_byte(c.r), to_byte(c.g), to_byte(c.b), alpha, 0, 0};
  };
  if (ol.shadow.a > 0) layer(ol.shadow_offset, ol.shadow);
  if (ol.color.a > 0 && ol.width > 0)
    for (const Vec2& o : around) layer(o, ol.color);
  if (style.color.a > 0.001f) layer({0, 0}, style.color);
  set_texture(nullptr);
  send_batch();
  // Nothing visible to draw still counts as handled, so the caller does not try again.
  if (!n) return true;
  // The least corner becomes the look's origin. Layers are stored relative to it, so the same text
  // moved by whole pixels finds the same look.
  float x0 = corner[0].x, y0 = corner[0].y;
  for (int i = 1; i < n; ++i) x0 = std::min(x0, corner[i].x), y0 = std::min(y0, corner[i].y);
  // The look's key: the mask and, per layer, its colour, weight and place within the look.
  look_key_.assign(text);
  look_key_.push_back('\0');
  for (int v : {px, wrap, static_cast<int>(style.halign), img->width, img->height})
    look_key_.append(reinterpret_cast<const char*>(&v), sizeof v);
  for (int i = 0; i < n; ++i) {
    detail::TextLayer& L = layers[i];
    L.dx = static_cast<int>(corner[i].x - x0);
    L.dy = static_cast<int>(corner[i].y - y0);
    look_key_.append(reinterpret_cast<const char*>(&L.r), 3);
    look_key_.append(reinterpret_cast<const char*>(&L.alpha), sizeof L.alpha);
    look_key_.append(reinterpret_cast<const char*>(&L.dx), 2 * sizeof(int));
  }
  detail::TextLooks::Slot& slot = looks_.use(look_key_, frame_);
  sig_.add_u64(0x7E49);
  sig_.add_u64(slot.sig);
  sig_.add(x0);
  sig_.add(y0);
  sign_clip();
  flush_sdl();
  const ClipBox cb = current_clip();
  ++stat_batches_;
  if (!slot.made && slot.first == frame_) {
    // Seen for the first time: it may change again next frame, so blend the layers as such.
    const uint8_t* mask = img->mask.data();
    for (int i = 0; i < n; ++i)
      blend_mask(mask, img->width, img->height, static_cast<int>(corner[i].x),
                 static_cast<int>(corner[i].y), colour[i], cb, img->runs.data(),
                 img->run_rows.data());
    return true;
  }
  if (!slot.made) {
    slot.look.compose(img->mask.data(), img->width, img->height, layers, n);
    looks_.made(slot);
  }
  const int lx = static_cast<int>(x0), ly = static_cast<int>(y0);
  // The look's box cut to the clip and the target. If nothing is left, the rows are not settled.
  const int cx0 = std::max({cb.x0, 0, lx}),
            cx1 = std::min({cb.x1, target_->w, lx + slot.look.width()});
  const int cy0 = std::max({cb.y0, 0, ly}),
            cy1 = std::min({cb.y1, target_->h, ly + slot.look.height()});
  if (cx1 <= cx0 || cy1 <= cy0) return true;
  settle(cy0, cy1);
  slot.look.draw(target_->pixels, static_cast<size_t>(target_->pitch), lx, ly, cx0, cy0, cx1, cy1);
  return true;
}

// Asks for the text at its pixel size and picks a route. Without a turn it is snapped to the pixel
// grid; turned, it is sampled from its mask into the target; failing that it goes out as a
// textured quad. Sizes in the image are pixels, so they are divided by s to place it in painter
// units.
void Painter::draw_text(std::string_view text, const Rect& box, const TextStyle& style) {
  if (!text_ || !text_->ready() || text.empty() || !renderer_) return;
  float s = transform_scale();
  if (s <= 1e-6f) return;
  // Whole pixel sizes, at least 1: a size of 12.4 at scale 1.5 is 18.6, so 19. A wrap of 0 means
  // no wrapping.
  int px = std::max(1, static_cast<int>(std::lround(style.size * s)));
  int wrap = style.wrap ? std::max(1, static_cast<int>(box.w * s)) : 0;
  const TextSystem::Image* img = text_->get(text, px, wrap, style.halign);
  if (!img || !img->texture) return;
  if (recording_) record_broken_ = true;
  sig_.add_u64(0x7E47);
  for (char ch : text) sig_.add(static_cast<int>(static_cast<unsigned char>(ch)));
  sig_.add(px);
  sig_.add(wrap);
  sig_.add(static_cast<int>(style.halign));
  const bool has_mask = !img->mask.empty();
  const TextPixels t{img->texture,
                     img->width,
                     img->height,
                     has_mask ? img->mask.data() : nullptr,
                     has_mask ? img->runs.data() : nullptr,
                     has_mask ? img->run_rows.data() : nullptr};
  const Rect placed = place_text(box, style, img->width / s, img->height / s);
  if (std::fabs(xf_.b) < 1e-6f && std::fabs(xf_.c) < 1e-6f)
    draw_text_on_grid(t, placed, style.color);
  else if (target_ && t.mask)
    draw_text_turned(t, placed, style.color, s);
  else
    draw_texture(img->texture, placed, style.color);
}

// y grows upwards, so Bottom rests on box.y and Top hangs from box.top(). Text larger than the box
// is not cut: centred, it sticks out equally on both sides.
Rect Painter::place_text(const Rect& box, const TextStyle& style, float w, float h) {
  const float x = style.halign == HAlign::Left    ? box.x
                  : style.halign == HAlign::Right ? box.right() - w
                                                  : box.x + (box.w - w) * 0.5f;
  const float y = style.valign == VAlign::Bottom ? box.y
                  : style.valign == VAlign::Top  ? box.top() - h
                                                 : box.y + (box.h - h) * 0.5f;
  return Rect{x, y, w, h};
}

// A text placed at `at` on the pixel grid: its device top-left corner, snapped to whole
// pixels so glyphs stay crisp.
Vec2 Painter::grid_corner(const Rect& at) const {
  // Starts from the text's top-left corner. Under a mirroring scale that corner is no longer the
  // least on the screen, so the opposite edge is tried too and the smaller taken.
  const Vec2 d = xf_.apply({at.x, at.y + at.h});
  return {std::round(std::min(d.x, d.x + xf_.a * at.w)),
          std::round(std::min(d.y, d.y - xf_.d * at.h))};
}

// Blends the mask into the target when both exist, else has SDL copy the texture. Either way the
// batch goes out first, so that earlier drawing stays below the text.
void Painter::draw_text_on_grid(const TextPixels& t, const Rect& at, Color c) {
  const Vec2 corner = grid_corner(at);
  const float dx = corner.x, dy = corner.y;
  set_texture(nullptr);
  send_batch();
  sig_.add(dx);
  sig_.add(dy);
  sig_.add(c);
  sig_.add(opacity_);
  sign_clip();
  if (target_ && t.mask) {
    flush_sdl();
    ClipBox b = current_clip();
    blend_mask(t.mask, t.width, t.height, static_cast<int>(dx), static_cast<int>(dy), c, b, t.runs,
               t.run_rows);
    ++stat_batches_;
    return;
  }
  // A plain copy is a fast blit in software.
  settle_all();
  // SDL keeps these on the texture after the copy; draw_texture sets them back when it takes the
  // texture up.
  SDL_SetTextureColorMod(t.texture, to_byte(c.r), to_byte(c.g), to_byte(c.b));
  SDL_SetTextureAlphaMod(t.texture, to_byte(c.a * opacity_));
  SDL_FRect dst{dx, dy, static_cast<float>(t.width), static_cast<float>(t.height)};
  SDL_RenderCopyF(renderer_, t.texture, nullptr, &dst);
  sdl_pending_ = true;
  ++stat_batches_;
}

// Turned (a praise swinging in): sampled from the mask here, not sent as SDL's software
// triangles, which cost about 200 instructions a pixel.
void Painter::draw_text_turned(const TextPixels& t, const Rect& at, Color c, float s) {
  const Vec2 o = xf_.apply({at.x, at.y + at.h});  // the mask's top-left corner
  // u and v are the device steps for one mask pixel to the right and one down; dividing by s takes
  // out the scale already in the mask. At scale 2 turned by 90°, a = d = 0 and b = c = −2, so u =
  // (0, −1) and v = (1, 0): the text runs up the screen.
  const Vec2 u{xf_.a / s, xf_.b / s}, v{-xf_.c / s, -xf_.d / s};
  sig_.add_u64(reinterpret_cast<uintptr_t>(t.texture));
  sig_.add(o);
  sig_.add(u);
  sig_.add(v);
  sig_.add(c);
  sig_.add(opacity_);
  sign_clip();
  set_texture(nullptr);
  send_batch();
  flush_sdl();
  ClipBox b = current_clip();
  blend_mask_turned(t.mask, t.width, t.height, o, u, v, c, b);
  ++stat_batches_;
}

// Rounds the size and the wrap just as draw_text does, so the answer fits what would be drawn
// under the same transform, then converts it back to painter units.
Vec2 Painter::measure_text(std::string_view text, float size, float wrap_width) const {
  if (!text_ || !text_->ready() || text.empty()) return {0, 0};
  float s = transform_scale();
  if (s <= 1e-6f) return {0, 0};
  int px = std::max(1, static_cast<int>(std::lround(size * s)));
  int wrap = wrap_width > 0 ? std::max(1, static_cast<int>(wrap_width * s)) : 0;
  return text_->measure(text, px, wrap) / s;
}

void Painter::draw_picture(const Picture& pic, const Rect& box) {
  if (pic) pic(*this, box);
}

// ---------------------------------------------------------------------------------------
// Prepared images

bool Painter::begin_prepared(uint64_t key, Vec2 anchor, const Rect& bounds, bool record) {
  // True means the image has been shown: the caller skips its drawing and must not call
  // end_prepared. False means that the caller draws as usual and then calls end_prepared.
  return start_prepared(key, anchor, bounds, record, nullptr);
}

bool Painter::begin_prepared(uint64_t key, Vec2 anchor, const Rect& bounds,
                             detail::PrepareState& state) {
  return start_prepared(key, anchor, bounds, false, &state);
}

// Looks for a kept image under the key, the current transform and the opacity. If there is none it
// may start a recording, which path_fill then draws into until end_prepared.
bool Painter::start_prepared(uint64_t key, Vec2 anchor, const Rect& bounds, bool record,
                             detail::PrepareState* state) {
  // The depth goes up before any test, so each call that returns false needs its end_prepared. A
  // nested call draws directly, which puts its shapes into the outer recording.
  if (prepare_depth_++ > 0 || !prepared_on_ || !renderer_) return false;  // nested: direct
  detail::Hasher h;
  h.add_u64(key);
  // The look depends on scale and turn but not on e and f, so an image that merely moves is found
  // again. Rounding keeps tiny float differences from making a new key.
  h.add_rounded(xf_.a);
  h.add_rounded(xf_.b);
  h.add_rounded(xf_.c);
  h.add_rounded(xf_.d);
  h.add(opacity_);
  uint64_t k = h.value();
  // Still is judged on the whole key: a picture that keeps its own look while it pulses,
  // turns or fades changes every frame.
  if (state) record = state->steady(k);
  // Images are stored relative to the anchor's device position, which is how a kept one follows
  // its subject.
  Vec2 a = xf_.apply(anchor);
  if (detail::PreparedImage* img = cache_.find(k, frame_)) {
    show_image(*img, k, a, true);
    ++stat_prepared_drawn_;
    --prepare_depth_;  // done: no end_prepared follows
    return true;
  }
  if (!record) {
    // A look that comes back (a looping flicker) is worth keeping the second time it shows.
    auto seen = seen_.find(k);
    bool again = seen != seen_.end() && frame_ - seen->second <= kSeenFrames;
    if (!again) {
      if (seen_.size() >= kSeenLooks) seen_.clear();  // a cheap bound: the set refills at once
      seen_[k] = frame_;
      return false;
    }
  }
  const auto [x0, y0, x1, y1] = mapped_bounds(bounds, [this](Vec2 p) { return xf_.apply(p); });
  // Any infinite or undefined value makes the sum non-finite, so one test guards the conversions
  // to int below.
  if (!std::isfinite(x0 + x1 + y0 + y1 + a.x + a.y)) return false;
  // Soft edges reach a pixel past the bounds.
  int ix0 = static_cast<int>(std::floor(x0)) - 2, iy0 = static_cast<int>(std::floor(y0)) - 2;
  int ix1 = static_cast<int>(std::ceil(x1)) + 2, iy1 = static_cast<int>(std::ceil(y1)) + 2;
  // Images larger than the target, or far outside it, are drawn directly each time; one the
  // size of the target with its soft margin (a dimmer over the screen) is kept.
  int64_t area = static_cast<int64_t>(ix1 - ix0) * (iy1 - iy0);
  if (ix1 <= ix0 || iy1 <= iy0 || area > static_cast<int64_t>(width_ + 8) * (height_ + 8) ||
      ix1 < -width_ / 2 || iy1 < -height_ / 2 || ix0 > width_ * 3 / 2 || iy0 > height_ * 3 / 2)
    return false;
  rx0_ = ix0;
  ry0_ = iy0;
  rw_ = ix1 - ix0;
  rh_ = iy1 - iy0;
  // The canvas only grows, and new room is zeroed. Old room is zero already because wipe_record
  // clears what each recording drew, so its rows may be laid out afresh with each rw_.
  if (record_px_.size() < static_cast<size_t>(area)) record_px_.resize(area, 0);
  // An inside-out box: the first point sets all four sides, and drawn_box sees that nothing was
  // drawn if it stays this way.
  drawn_x0_ = drawn_y0_ = std::numeric_limits<float>::infinity();
  drawn_x1_ = drawn_y1_ = -std::numeric_limits<float>::infinity();
  record_key_ = k;
  record_anchor_ = a;
  recording_ = true;
  record_broken_ = false;
  // Clips pushed from this depth on belong to the drawing and shape the image; those below apply
  // when it is shown.
  record_clip_depth_ = own_clips_.size();
  return false;
}

// Counts back one level and, at the outermost, turns the canvas into an image, wipes the canvas
// and shows the result. Nested ends and calls that started no recording stop early.
void Painter::end_prepared() {
  if (prepare_depth_ <= 0) return;
  if (--prepare_depth_ > 0 || !recording_) return;
  recording_ = false;
  detail::PreparedImage img;
  const PixelBox b = drawn_box();
  // Built from the drawn part alone and placed relative to the anchor: with rx0_ = 100, b.x0 = 5
  // and the anchor at 110.25, the offset is 105 − 110.25 = −5.25.
  img.build(record_px_.data() + static_cast<size_t>(b.y0) * rw_ + b.x0, b.x1 - b.x0, b.y1 - b.y0,
            rw_, static_cast<float>(rx0_ + b.x0) - record_anchor_.x,
            static_cast<float>(ry0_ + b.y0) - record_anchor_.y);
  // After build, which reads these pixels, and before the next recording, which expects zeros.
  wipe_record(b);
  if (img.w == 0) {
    // Nothing visible (an invisible touch area): kept as such, so it is not drawn again
    // into a canvas of its size every frame only to be found empty.
    if (!record_broken_) cache_.insert(record_key_, std::move(img), frame_);
    return;
  }
  if (record_broken_) {
    // The image lacks what went straight to the target or renderer, so it serves for this frame
    // and is not cached; its texture is freed with it.
    show_image(img, record_key_, record_anchor_, false);
    img.free_texture();
    return;
  }
  ++stat_prepared_made_;
  if (detail::PreparedImage* kept = cache_.insert(record_key_, std::move(img), frame_)) {
    show_image(*kept, record_key_, record_anchor_, true);
  }
}

Painter::PixelBox Painter::drawn_box() const {
  // A contour's soft edge touches the pixels its points lie in, and no further.
  auto at = [](float v, int origin, int size) {
    // Clamped before the conversion, since the sides are infinite when nothing was drawn.
    return static_cast<int>(clampf(v - static_cast<float>(origin), 0, static_cast<float>(size)));
  };
  PixelBox b{at(std::floor(drawn_x0_) - 1, rx0_, rw_), at(std::floor(drawn_y0_) - 1, ry0_, rh_),
             at(std::ceil(drawn_x1_) + 1, rx0_, rw_), at(std::ceil(drawn_y1_) + 1, ry0_, rh_)};
  // With nothing drawn, the left side clamps to the full width and the right to 0; such boxes
  // become one plain empty box.
  if (b.x1 <= b.x0 || b.y1 <= b.y0) b = {0, 0, 0, 0};
  return b;
}

// Clears just the drawn box, so a small drawing on a large canvas is cheap to clean up. It uses
// rw_ as the row length, so it must run before another recording changes it.
void Painter::wipe_record(const PixelBox& b) {
  for (int y = b.y0; y < b.y1; ++y) {
    uint32_t* row = record_px_.data() + static_cast<size_t>(y) * rw_;
    std::memset(row + b.x0, 0, static_cast<size_t>(b.x1 - b.x0) * 4);
  }
}

void Painter::show_image(detail::PreparedImage& img, uint64_t key, Vec2 a, bool cached) {
  if (img.w == 0) return;
  // Rounds to the nearest pixel. An offset of −5.25 with the anchor at 113.5 gives 108.25, so the
  // image starts at column 108.
  int x = static_cast<int>(std::floor(a.x + img.rel_x + 0.5f));
  int y = static_cast<int>(std::floor(a.y + img.rel_y + 0.5f));
  // An image's key says what it holds; it lands at whole pixels.
  sig_.add_u64(key);
  sig_.add(x);
  sig_.add(y);
  sign_clip();
  set_texture(nullptr);
  send_batch();
  if (target_) {
    flush_sdl();
    ClipBox b = current_clip();
    // composite is handed the stale marks along with the clear colour, and the count it returns is
    // subtracted to keep stale_rows_ in step. With no stale rows it gets null.
    stale_rows_ -= img.composite(static_cast<uint32_t*>(target_->pixels), target_->pitch / 4, 0, 0,
                                 target_->w, target_->h, x, y, b.x0, b.y0, b.x1, b.y1,
                                 stale_rows_ ? stale_.data() : nullptr, clear_px_);
    return;
  }
  // A texture belongs to the renderer that made it, so one from another renderer is replaced.
  if (!img.texture || img.texture_owner != renderer_) {
    img.free_texture();
    img.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                    img.w, img.h);
    if (!img.texture) return;
    img.texture_owner = renderer_;
    // SDL's BLEND mode multiplies the colour by alpha itself; premultiplied pixels would be
    // darkened twice.
    img.unpremultiplied(upload_);
    SDL_UpdateTexture(img.texture, nullptr, upload_.data(), img.w * 4);
    SDL_SetTextureBlendMode(img.texture, SDL_BLENDMODE_BLEND);
    // Only an image that lives in the cache is reported to it; the one end_prepared shows once is
    // freed right after.
    if (cached) cache_.texture_made(img);
  }
  SDL_Rect dst{x, y, img.w, img.h};
  SDL_RenderCopy(renderer_, img.texture, nullptr, &dst);
  sdl_pending_ = true;
  ++stat_batches_;
}

}  // namespace eng
