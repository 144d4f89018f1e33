// Coverage rasteriser behind the painter.
//
// A path (closed contours in target pixels, top-left origin, y down) is turned into exact
// per-pixel area coverage as runs of equal cover, which are then blended straight into a
// surface, or sent to any renderer as filled rectangles (interiors) and points (soft
// edges). SDL's own triangle filler is slow in software, above all when blending.
// Overlapping contours of the same winding unite; contours of opposite winding cut holes.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/core/math.h"

namespace eng::detail {

/// Colour as a function of the target pixel position.
struct ColorField {
  enum Mode { Uniform, Affine, Ramp } mode = Uniform;
  Color c;           ///< Uniform
  Color c0, cx, cy;  ///< Affine: c0 + cx·x + cy·y
  Color a, b;        ///< Ramp: lerp(a, b, clamp(t0 + tx·x + ty·y, 0, 1))
  float t0 = 0, tx = 0, ty = 0;

  Color at(float x, float y) const;
  /// Largest change of a channel per pixel along x, in 0..255 steps.
  float x_rate() const;
  /// Least-squares affine fit of per-point colours (uniform when they are all equal).
  static ColorField fit(const Vec2* pts, const Color* cols, int n);
  static ColorField fit2(const Vec2* a, const Color* ca, const Vec2* b, const Color* cb, int n);
};

/// 32-bit ARGB pixels whose first pixel is target pixel (x0, y0); pitch in pixels.
struct PixelTarget {
  uint32_t* px = nullptr;
  int pitch = 0;
  int x0 = 0, y0 = 0, w = 0, h = 0;
};

class Raster {
 public:
  /// Pixels outside [x0, x1) × [y0, y1) are never produced.
  void set_clip(int x0, int y0, int x1, int y1);
  void begin() {
    pts_.clear();
    starts_.clear();
    counts_.clear();
  }
  /// Adds a closed contour. `solid` contours are turned counter-clockwise (in y-down
  /// terms: positive area), holes the other way, so that solids unite and holes cut.
  void add_contour(const Vec2* pts, int n, bool solid = true);
  bool empty() const { return starts_.empty(); }
  /// Fills the path with the field's colours, alpha multiplied by `alpha`, through renderer
  /// calls. Returns the number of pixels touched.
  int fill(SDL_Renderer* r, const ColorField& f, float alpha);
  /// The same pixels blended straight into a 32-bit ARGB surface (the fast path when the
  /// target is our own surface).
  int fill(SDL_Surface* s, const ColorField& f, float alpha, uint8_t* stale = nullptr,
           uint32_t clear = 0);
  /// The same into any block of ARGB pixels (a prepared image being made). `stale`, when
  /// given, marks the target's rows that still wait for a clear to `clear`: such a row is
  /// cleared before its first pixel is drawn, unless this path covers it from side to side
  /// with opaque pixels (then the clear would be overwritten anyway). Marks are taken off.
  int fill(const PixelTarget& t, const ColorField& f, float alpha, uint8_t* stale = nullptr,
           uint32_t clear = 0);

  int stat_commands = 0;  ///< renderer calls made, since the counter was last reset
  int marks_taken = 0;    ///< `stale` marks taken off, since the counter was last reset

 private:
  struct Cell {  // 16 bytes: moved in one step when bucketed and sorted
    int row, x;
    float cover, area;
  };
  struct Run {
    int x0, x1, y;
    float cov;
  };
  struct Span {
    uint32_t color;  // 0xRRGGBBAA
    int x0, x1, y;
  };
  struct Maker;
  bool build_cells();
  template <class Row, class Draw>
  void sweep(int y0, int y1, Row&& row, Draw&& draw);

  std::vector<Vec2> pts_;
  std::vector<int> starts_;  // first point of each contour in pts_
  std::vector<int> counts_;  // its number of points
  std::vector<Cell> made_;   // cells in the order the edges made them
  size_t made_n_ = 0;
  std::vector<Cell> cells_;     // by row
  std::vector<int> row_start_;  // first cell of each row in cells_, one past the last at the end
  int row0_ = 0, rows_ = 0;     // rows the path can touch
  std::vector<Run> runs_;
  std::vector<Span> spans_;
  std::vector<SDL_FRect> rects_;
  std::vector<SDL_FPoint> points_;
  std::vector<SDL_Vertex> quad_verts_[2];  // opaque, translucent
  std::vector<int> quad_idx_[2];
  uint32_t ramp_[256] = {};  // colours of a ramp field, by parameter
  int cx0_ = 0, cy0_ = 0, cx1_ = 0, cy1_ = 0;
};

}  // namespace eng::detail
