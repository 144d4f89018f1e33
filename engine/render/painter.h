// Immediate 2D painter over SDL_RenderGeometry, with anti-aliased (soft) edges.
//
// Coordinates: pixels of the render target, origin at the BOTTOM-LEFT corner, y up — the
// same convention as eng::screen() points and pointer events, so interface code never
// flips. Angles are degrees, counter-clockwise from +x. A Rect is (x, y) = its bottom-left
// corner plus width and height.
//
// Everything drawn goes through the current transform (push_transform, translate, rotate,
// scale); clip rectangles are axis-aligned in target pixels (a transformed clip uses its
// bounding box). Edges are anti-aliased by the exact area each pixel has inside the shape,
// after the transform, so they stay one pixel soft at any scale; overlapping parts of one
// shape (a stroke's joins and caps) unite rather than blend twice.
//
// Shapes are turned into exact pixel coverage and sent as few filled rectangles and points
// per shape (grouped by colour); textured quads (texts) are batched per texture. Buffers
// keep their capacity, so a steady frame allocates nothing.
//
// What does not change from frame to frame can be drawn as a prepared image (begin_prepared
// / end_prepared, engine/render/image_cache.h): rasterised once per key, then blended in
// (software target) or drawn as a texture (any other renderer, a GPU's included).
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/disc.h"
#include "engine/render/image_cache.h"
#include "engine/render/text_look.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Surface;

namespace eng {

class TextSystem;
namespace detail {
struct ColorField;
class Raster;
}  // namespace detail

struct Rect {
  float x = 0, y = 0;  ///< bottom-left corner
  float w = 0, h = 0;
  constexpr Rect() = default;
  constexpr Rect(float x_, float y_, float w_, float h_) : x(x_), y(y_), w(w_), h(h_) {}
  /// Rectangle of size `size` centred on `c`.
  static constexpr Rect centered(Vec2 c, Vec2 size) {
    return {c.x - size.x * 0.5f, c.y - size.y * 0.5f, size.x, size.y};
  }
  constexpr float left() const { return x; }
  constexpr float right() const { return x + w; }
  constexpr float bottom() const { return y; }
  constexpr float top() const { return y + h; }
  constexpr Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
  constexpr Vec2 size() const { return {w, h}; }
  constexpr bool contains(Vec2 p) const {
    return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
  }
  constexpr bool operator==(const Rect&) const = default;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };
enum class LineCap { Butt, Round };

/// A fill: one colour, or a linear blend from colour `a` at point `from` to colour `b` at
/// point `to` (clamped beyond the ends). Points are in the same coordinates as the shape.
/// The blend is evaluated at the shape's vertices, so it is exact when the two points lie on
/// or outside the shape's extent along the gradient (the usual case: use vertical() or
/// horizontal() with the shape's own box).
struct Paint {
  Color a, b;
  Vec2 from, to;
  bool gradient = false;

  Paint() = default;
  Paint(Color c) : a(c), b(c) {}  // NOLINT: implicit on purpose, a colour is a paint
  static Paint linear(Vec2 from, Color a, Vec2 to, Color b);
  /// Bottom colour at the box's bottom edge, top colour at its top edge.
  static Paint vertical(const Rect& box, Color bottom, Color top);
  static Paint horizontal(const Rect& box, Color left, Color right);
  Color at(Vec2 p) const;
};

struct TextStyle {
  float size = 40;  ///< font pixel size (em height); scaled by the current transform
  Color color{1, 1, 1, 1};
  HAlign halign = HAlign::Center;
  VAlign valign = VAlign::Middle;
  /// Break lines at spaces to fit the box width ("\n" always breaks).
  bool wrap = false;
};

/// What surrounds an interface text: a shadow under it and a ring of its outline colour.
struct TextOutline {
  Color color{0, 0, 0, 0};   ///< the ring; none when transparent or `width` is 0
  float width = 0;           ///< painter units
  Color shadow{0, 0, 0, 0};  ///< none when transparent
  Vec2 shadow_offset;
};

class Painter;
/// A drawn picture: paints itself with `p` into `box` (painter coordinates). Interface
/// images show pictures where another engine would show a bitmap.
using Picture = std::function<void(Painter& p, const Rect& box)>;

class Painter {
 public:
  Painter();
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  /// Starts drawing onto `r`, whose output is width × height pixels. Resets transform,
  /// clip and opacity. `text` may be null (texts are then skipped). When `r` is a software
  /// renderer drawing into `target` (32-bit ARGB), shapes are blended straight into its
  /// pixels, which is much faster and gives the same pixels.
  void begin(SDL_Renderer* r, int width, int height, TextSystem* text = nullptr,
             SDL_Surface* target = nullptr);
  /// Clears the target to an opaque colour. On our own surface the clear is put off row by
  /// row until something is drawn there, and a row that an opaque shape covers from side to
  /// side first (the sky under a run) is never cleared at all: the same pixels, one write
  /// of the frame fewer.
  void clear(uint8_t r, uint8_t g, uint8_t b);
  /// Sends what is batched to the renderer and finishes a clear put off (also done by end()),
  /// so that the target's pixels are all there to read.
  void flush();
  void end();

  int width() const { return width_; }
  int height() const { return height_; }
  SDL_Renderer* renderer() const { return renderer_; }
  TextSystem* text_system() const { return text_; }

  // -- state ------------------------------------------------------------------------------
  void push_transform();
  void pop_transform();
  /// Sets the transform back to the one begin() set (painter units = target pixels, bottom-left
  /// origin), e.g. inside a pushed transform to draw in screen points from within a widget.
  void reset_transform();
  void translate(Vec2 d);
  /// Rotates later drawing by `degrees` counter-clockwise about the current origin.
  void rotate(float degrees);
  void scale(Vec2 s);
  void scale(float s) { scale(Vec2{s, s}); }
  /// Maps a painter point through the current transform (still bottom-left, y up).
  Vec2 transform_point(Vec2 p) const;
  /// Average length a unit of painter space covers in pixels under the current transform.
  float transform_scale() const;

  /// Restricts drawing to `r` intersected with the current clip, until pop_clip().
  void push_clip(const Rect& r);
  void pop_clip();
  /// The current clip in target pixels (bottom-left origin); the whole target if none.
  Rect clip_rect() const;

  /// Multiplies the alpha of everything drawn until pop_opacity() (nests multiplicatively).
  void push_opacity(float alpha);
  void pop_opacity();
  float opacity() const { return opacity_; }

  // -- filled shapes ----------------------------------------------------------------------
  void fill_rect(const Rect& r, const Paint& p);
  /// Rounded box; radius is clamped to half the shorter side. Rotation is about its centre.
  void fill_rounded_rect(const Rect& r, float radius, const Paint& p, float rotation_deg = 0);
  void fill_circle(Vec2 c, float radius, const Paint& p);
  /// A disc of one colour, its pixels' exact area coverage worked out directly: far cheaper
  /// than fill_circle for the many small discs of particles (edges may differ from it by a
  /// few steps of 255, fill_circle's disc being a polygon). Where it cannot be used (a
  /// radius over kDotLargest pixels, a transform that is not a similarity, a prepared image
  /// being recorded, a renderer other than our own surface) it is fill_circle.
  void fill_dot(Vec2 c, float radius, Color color);
  static constexpr float kDotLargest = 64;
  void fill_ellipse(Vec2 c, Vec2 radii, const Paint& p, float rotation_deg = 0);
  /// Convex polygon, either winding.
  void fill_polygon(const Vec2* pts, int n, const Paint& p);
  void fill_polygon(std::initializer_list<Vec2> pts, const Paint& p);
  /// Pie slice from start to end angle (counter-clockwise when end > start); a sweep of
  /// 360 or more is a full disc. Radial fill amounts use this.
  void fill_pie(Vec2 c, float radius, float start_deg, float end_deg, const Paint& p);
  /// Band of `thickness` centred on the circle of `radius`.
  void fill_ring(Vec2 c, float radius, float thickness, const Paint& p);
  /// Part of a ring from start to end angle.
  void fill_arc(Vec2 c, float radius, float thickness, float start_deg, float end_deg,
                const Paint& p, LineCap cap = LineCap::Butt);

  // -- lines and outlines (centred on the path) --------------------------------------------
  void line(Vec2 a, Vec2 b, float width, const Paint& p, LineCap cap = LineCap::Round);
  void polyline(const Vec2* pts, int n, float width, const Paint& p, bool closed = false,
                LineCap cap = LineCap::Round);
  void polyline(std::initializer_list<Vec2> pts, float width, const Paint& p, bool closed = false,
                LineCap cap = LineCap::Round);
  void stroke_rect(const Rect& r, float width, const Paint& p);
  void stroke_rounded_rect(const Rect& r, float radius, float width, const Paint& p,
                           float rotation_deg = 0);
  void stroke_circle(Vec2 c, float radius, float width, const Paint& p);
  void stroke_ellipse(Vec2 c, Vec2 radii, float width, const Paint& p, float rotation_deg = 0);
  void stroke_polygon(const Vec2* pts, int n, float width, const Paint& p);

  // -- low level (painter coordinates, per-vertex colours) --------------------------------
  /// Fills a simple polygon (convex or not; pie slices, radial fills). Colours are per point
  /// and blended linearly across the shape.
  void fill_fan(const Vec2* pts, const Color* colors, int n);
  /// Fills the band between two paths of n points each (`a` one side, `b` the other), soft
  /// on both sides; `closed` joins the last points back to the first.
  void fill_band(const Vec2* a, const Vec2* b, const Color* ca, const Color* cb, int n,
                 bool closed);
  /// Strokes a path with per-point colours; width in painter units.
  void stroke_colored(const Vec2* pts, const Color* colors, int n, float width, bool closed,
                      LineCap cap = LineCap::Round);
  /// Number of segments that approximate a circle of `radius_px` target pixels smoothly.
  static int circle_segments(float radius_px);

  // -- text, pictures and textures --------------------------------------------------------
  /// Draws UTF-8 text ("\n" breaks lines) aligned inside `box`. Text may overflow the box.
  void draw_text(std::string_view text, const Rect& box, const TextStyle& style);
  /// The text over its shadow and its ring (eight copies around it). Still, the copies are
  /// composed once into a look that gives the same bytes as blending each as draw_text
  /// would, kept while it stays the same; turned, the whole look is composed once as one
  /// picture and that is sampled, not ten turned masks.
  void draw_text_outlined(std::string_view text, const Rect& box, const TextStyle& style,
                          const TextOutline& outline);
  /// Still outlined texts composed once (tests and benchmarks look at it).
  detail::TextLooks& text_looks() { return looks_; }
  /// Size in painter units the text would take (before the current transform).
  Vec2 measure_text(std::string_view text, float size, float wrap_width = 0) const;
  /// Calls the picture with this painter and the box.
  void draw_picture(const Picture& pic, const Rect& box);
  /// Draws a texture stretched over `dst`, tinted (multiplied) by `tint`.
  void draw_texture(SDL_Texture* tex, const Rect& dst, Color tint = Color{1, 1, 1, 1});

  // -- prepared images ---------------------------------------------------------------------
  /// Draws something as a prepared image. `key` says what is drawn (the painter adds its own
  /// scale, rotation and opacity); `anchor` is the painter point the drawing moves with and
  /// `bounds` (painter coordinates) holds everything it draws. Returns true when the image
  /// was drawn from the cache: the caller then draws nothing more. Otherwise the caller draws
  /// as usual and then calls end_prepared(), which, when `record` is set, keeps the drawing
  /// as an image (if it could be recorded) and shows it. Shapes only: texts and textures are
  /// drawn directly.
  bool begin_prepared(uint64_t key, Vec2 anchor, const Rect& bounds, bool record = true);
  /// The same for a thing drawn every frame: `state` judges from the whole key whether it
  /// holds still (then the image is made) or changes (then it is drawn directly, unless its
  /// look came back lately).
  bool begin_prepared(uint64_t key, Vec2 anchor, const Rect& bounds, detail::PrepareState& state);
  void end_prepared();
  /// Off: begin_prepared always asks the caller to draw directly (comparisons, tools).
  void set_prepared_images(bool on) { prepared_on_ = on; }
  bool prepared_images() const { return prepared_on_; }
  detail::ImageCache& image_cache() { return cache_; }
  /// Drops every prepared image and what is known of recent looks (a new canvas, a test).
  void forget_prepared() {
    cache_.clear();
    seen_.clear();
  }
  /// Prepared images drawn from the cache, and made, since begin.
  int prepared_drawn() const { return stat_prepared_drawn_; }
  int prepared_made() const { return stat_prepared_made_; }

  // -- what was drawn ------------------------------------------------------------------------
  /// A hash of everything drawn since begin(): each shape's outline in target pixels with
  /// its colours, each prepared image's key and whole-pixel place, each text with its place
  /// and colour, and the clip and opacity each was drawn under. Two frames with the same
  /// signature left the same pixels on the same background.
  uint64_t frame_signature() const { return sig_.value(); }
  /// Carries on from a signature read earlier in a frame that drew the same so far: a frame
  /// started from pixels kept from that point signs as though it had drawn them.
  void resume_signature(uint64_t sig) { sig_ = detail::Hasher::resumed(sig); }

  // -- statistics (since begin) -----------------------------------------------------------
  /// Textured and interpolated triangles sent.
  int triangle_count() const { return stat_triangles_; }
  /// Renderer calls made for shapes and textures.
  int batch_count() const;

 private:
  struct Affine {  // device = [a c e; b d f] * painter
    float a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + e, b * p.x + d * p.y + f}; }
  };
  struct Vertex {  // same layout as SDL_Vertex
    float x, y;
    uint8_t r, g, b, a;
    float u, v;
  };
  struct ClipBox {
    int x0, y0, x1, y1;  // device pixels, top-left origin
  };

  void set_texture(SDL_Texture* t);
  void send_batch();
  // A clear put off: the rows of target_ not yet cleared, since clear().
  void settle(int y0, int y1);
  void settle_all() {
    if (stale_rows_) settle(0, height_);
  }
  void show_image(detail::PreparedImage& img, uint64_t key, Vec2 anchor_device, bool cached);
  bool start_prepared(uint64_t key, Vec2 anchor, const Rect& bounds, bool record,
                      detail::PrepareState* state);
  void contour(const Vec2* dev, int n, bool solid);
  void sign_clip();
  // A laid-out text's pixels, as the painter draws them.
  struct TextPixels {
    SDL_Texture* texture;
    int width, height;
    const uint8_t* mask;          // width × height coverage, or null
    const detail::MaskRun* runs;  // its stretches by row (see TextSystem::Image), or null
    const uint32_t* run_rows;
  };
  static Rect place_text(const Rect& box, const TextStyle& style, float w, float h);
  void flush_sdl();
  ClipBox current_clip() const;
  Vec2 grid_corner(const Rect& at) const;
  void draw_text_on_grid(const TextPixels& t, const Rect& at, Color c);
  bool draw_outlined_on_grid(std::string_view text, const Rect& box, const TextStyle& style,
                             const TextOutline& ol);
  void draw_text_turned(const TextPixels& t, const Rect& at, Color c, float s);
  void blend_mask(const uint8_t* mask, int w, int h, int x, int y, Color c, const ClipBox& clip,
                  const detail::MaskRun* runs = nullptr, const uint32_t* run_rows = nullptr);
  void blend_image_turned(const uint32_t* px, int w, int h, Vec2 o, Vec2 u, Vec2 v,
                          const ClipBox& clip);
  void blend_mask_turned(const uint8_t* mask, int w, int h, Vec2 o, Vec2 u, Vec2 v, Color c,
                         const ClipBox& clip);
  void apply_clip();
  void push_vertex(Vec2 device, Color c, float u, float v);
  // Paths in device pixels, filled by the coverage rasteriser.
  void path_polygon(const Vec2* dev, int n, bool solid = true);
  void path_band(const Vec2* a, const Vec2* b, int n, bool closed);
  void path_stroke(const Vec2* dev, int n, float width_px, bool closed, LineCap cap);
  void path_disc(Vec2 c, float r);
  void path_fill(const detail::ColorField& f);
  detail::ColorField paint_field(const Paint& p) const;
  void to_device(const Vec2* pts, int n, std::vector<Vec2>& out) const;
  void ellipse_points(Vec2 c, Vec2 radii, float rotation_deg, float start_deg, float sweep_deg,
                      int segs, std::vector<Vec2>& out) const;
  void rounded_rect_points(const Rect& r, float radius, float rotation_deg,
                           std::vector<Vec2>& out) const;

  SDL_Renderer* renderer_ = nullptr;
  SDL_Surface* target_ = nullptr;
  std::vector<uint8_t> stale_;  // per row of target_: still to be cleared to clear_px_
  int stale_rows_ = 0;
  uint32_t clear_px_ = 0;
  bool sdl_pending_ = false;  // renderer calls not yet carried out on target_
  TextSystem* text_ = nullptr;
  int width_ = 0, height_ = 0;
  Affine xf_;
  std::vector<Affine> xf_stack_;
  std::vector<ClipBox> clip_stack_;
  // The clips as pushed, before meeting the ones around them: an image being recorded keeps
  // the clips its own drawing pushes, never those it is shown within.
  std::vector<ClipBox> own_clips_;
  size_t record_clip_depth_ = 0;
  std::vector<float> opacity_stack_;
  float opacity_ = 1;
  SDL_Texture* texture_ = nullptr;

  std::unique_ptr<detail::Raster> raster_;
  detail::DiscCoverage dot_;   // fill_dot's coverage, its buffers reused
  std::vector<Vertex> verts_;  // textured quads, batched per texture
  std::vector<int> indices_;
  // Scratch, reused every call: shape points (painter), device points, stroke pieces.
  std::vector<Vec2> pts_, pts2_, dev_, dev2_;
  std::vector<Vec2> dir_, side_a_, side_b_, disc_;
  std::vector<Color> cols_;
  std::vector<uint8_t> turned_row_;  // a turned text's coverage, one row
  // The last turned outlined text, composed (premultiplied), and what it was made from.
  std::string outlined_key_, outlined_probe_;
  std::vector<uint32_t> outlined_px_;
  // Still outlined texts, composed (see draw_outlined_on_grid), and the key being looked up.
  detail::TextLooks looks_;
  std::string look_key_;

  int stat_triangles_ = 0;
  int stat_batches_ = 0;

  // Prepared images: the cache, and the one being recorded (device pixels of its canvas).
  detail::ImageCache cache_;
  bool prepared_on_ = true;
  uint64_t frame_ = 0;
  int prepare_depth_ = 0;
  bool recording_ = false;
  bool record_broken_ = false;  // something was drawn that an image cannot hold
  uint64_t record_key_ = 0;
  Vec2 record_anchor_;
  int rx0_ = 0, ry0_ = 0, rw_ = 0, rh_ = 0;
  // The canvas stays clear between recordings: only what a recording drew is scanned and
  // wiped afterwards, the box of the contours it filled (every fill passes contour()).
  std::vector<uint32_t> record_px_;
  float drawn_x0_ = 0, drawn_y0_ = 0, drawn_x1_ = 0, drawn_y1_ = 0;
  struct PixelBox {
    int x0, y0, x1, y1;  // canvas pixels
  };
  PixelBox drawn_box() const;
  void wipe_record(const PixelBox& b);
  std::vector<uint32_t> upload_;  // straight-alpha pixels for a texture
  // Looks drawn directly lately, by the frame they were last seen in.
  static constexpr uint64_t kSeenFrames = 90;
  static constexpr size_t kSeenLooks = 4096;
  std::unordered_map<uint64_t, uint64_t> seen_;
  int stat_prepared_drawn_ = 0;
  int stat_prepared_made_ = 0;
  detail::Hasher sig_;  // what this frame drew
};

}  // namespace eng
