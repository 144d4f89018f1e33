// Prepared images: shapes rasterised once and drawn again and again.
//
// A prepared image is what a drawing left on a transparent canvas: premultiplied ARGB,
// kept as runs per row (a run of one colour is one word, so big plain areas cost little
// memory and are drawn as fills; opaque stretches of many colours, a shaded fill, are
// copied, not blended). It is placed at whole target pixels: drawn where it was
// made it gives the same pixels as drawing the shapes (to rounding); moved, it moves by
// the nearest whole pixel. Images are found by a key that says what was drawn and at
// which scale and rotation (never where), so one image serves every copy of a shape.
//
// The cache keeps images under a memory budget: those unused for a while go first, then
// the least recently used.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace eng::detail {

/// Adds values into a 64-bit key (a fast multiply-and-rotate mix).
class Hasher {
 public:
  void add_u64(uint64_t v) {
    h_ ^= v + 0x9E3779B97F4A7C15ull + (h_ << 6) + (h_ >> 2);
    h_ *= 0xFF51AFD7ED558CCDull;
    h_ ^= h_ >> 33;
  }
  void add(int v) { add_u64(static_cast<uint64_t>(static_cast<int64_t>(v))); }
  void add(bool v) { add_u64(v ? 1 : 2); }
  void add(float v) {
    uint32_t u;
    std::memcpy(&u, &v, sizeof u);
    add_u64(v == 0.0f ? 0 : u);  // −0 and 0 draw alike
  }
  void add(Vec2 v) {
    add(v.x);
    add(v.y);
  }
  void add(Color c) {
    add(c.r);
    add(c.g);
    add(c.b);
    add(c.a);
  }
  /// A value rounded to 1/1024: linear parts of transforms that differ by float noise only
  /// share their images.
  void add_rounded(float v) { add(static_cast<int>(std::lround(v * 1024.0f))); }
  uint64_t value() const { return h_ ? h_ : 1; }
  /// Carries on from an earlier value().
  static Hasher resumed(uint64_t v) {
    Hasher h;
    h.h_ = v;
    return h;
  }

 private:
  uint64_t h_ = 0x243F6A8885A308D3ull;
};

struct PreparedImage {
  /// How a run's pixels are put down.
  enum Kind : int8_t {
    kFill,   ///< one opaque colour: set
    kPlain,  ///< one translucent colour: blended
    kCopy,   ///< opaque pixels of `colors`: copied
    kOver,   ///< pixels of `colors`, some translucent: blended
  };
  struct Run {
    int x;           ///< first pixel, relative to the image's left edge
    int n;           ///< pixels
    uint32_t color;  ///< premultiplied ARGB of a one-colour run
    int pixels;      ///< the first of its n colours in `colors` (kCopy, kOver)
    Kind kind;
  };
  float rel_x = 0, rel_y = 0;  ///< top-left corner minus the anchor, target pixels
  int w = 0, h = 0;
  std::vector<Run> runs;  ///< row by row, left to right
  std::vector<int> rows;  ///< h + 1 entries: the first run of each row, then the end
  std::vector<uint32_t> colors;
  SDL_Texture* texture = nullptr;  ///< for renderer targets, made when first needed
  SDL_Renderer* texture_owner = nullptr;
  uint64_t last_used = 0;

  /// Memory of the runs and colours (a texture adds w × h × 4 more).
  size_t bytes() const {
    return sizeof(*this) + runs.capacity() * sizeof(Run) + rows.capacity() * sizeof(int) +
           colors.capacity() * 4;
  }
  size_t texture_bytes() const { return texture ? static_cast<size_t>(w) * h * 4 : 0; }
  /// From a premultiplied ARGB canvas of w × h pixels (row pitch in pixels), cropped to what
  /// is not transparent. Empty when nothing was drawn.
  void build(const uint32_t* px, int w, int h, int pitch, float rel_x, float rel_y);
  /// Blends the image over an ARGB surface whose pixel (0, 0) is target pixel (ox, oy),
  /// with its top-left corner at target pixel (x, y), inside the clip [cx0, cx1) × [cy0, cy1).
  /// `stale` (one mark per target row, as Raster::fill takes them): a marked row is cleared
  /// to `clear` first, unless the image covers it from side to side with opaque pixels.
  /// Returns the marks taken off.
  int composite(uint32_t* dst, int pitch, int ox, int oy, int dw, int dh, int x, int y, int cx0,
                int cy0, int cx1, int cy1, uint8_t* stale = nullptr, uint32_t clear = 0) const;
  /// Whether row `row` of the image, its left edge at target x, sets every pixel of
  /// [cx0, cx1) with an opaque one.
  bool covers_row(int row, int x, int cx0, int cx1) const;
  /// Straight-alpha ARGB pixels (for a texture).
  void unpremultiplied(std::vector<uint32_t>& out) const;
  void free_texture();
};

class ImageCache {
 public:
  ImageCache() = default;
  ~ImageCache() { clear(); }
  ImageCache(const ImageCache&) = delete;
  ImageCache& operator=(const ImageCache&) = delete;

  /// The image of `key`, marked used in `frame`, or null.
  PreparedImage* find(uint64_t key, uint64_t frame);
  /// Stores an image (replacing one of the same key) and keeps the cache in its budget.
  PreparedImage* insert(uint64_t key, PreparedImage&& img, uint64_t frame);
  /// Drops images unused for `idle_frames` frames, then the least recently used ones while
  /// over the budget.
  void trim(uint64_t frame, uint64_t idle_frames = 120);
  void clear();
  /// Counts the texture just made for `img` (a cached image) in the cache's memory.
  void texture_made(const PreparedImage& img) { bytes_ += img.texture_bytes(); }

  /// Bytes the cache may keep (images, their runs and textures).
  size_t budget = 24u << 20;
  size_t bytes() const { return bytes_; }
  size_t size() const { return images_.size(); }
  uint64_t hits = 0, misses = 0, made = 0;

 private:
  void drop(std::unordered_map<uint64_t, PreparedImage>::iterator it);
  std::unordered_map<uint64_t, PreparedImage> images_;
  size_t bytes_ = 0;
};

/// Per drawn thing: whether what it draws holds still, judged on the key the painter keeps
/// its image by (what is drawn, with the scale, rotation and opacity it is drawn at: a
/// picture that keeps its own look while it pulses or turns changes every frame). Things
/// that change every frame (a spinning saw, a flickering flame) are drawn directly and never
/// fill the cache; things that held still for a few frames are kept as prepared images.
struct PrepareState {
  static constexpr int kSteadyFrames = 3;
  uint64_t last_key = 0;
  int still_frames = 0;
  /// Takes this frame's key; true when it is the key of the last kSteadyFrames calls too.
  bool steady(uint64_t key) {
    still_frames = key == last_key ? still_frames + 1 : 0;
    last_key = key;
    return still_frames >= kSteadyFrames;
  }
};

}  // namespace eng::detail
