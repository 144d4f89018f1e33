// Exact area coverage of a disc over the pixel grid, row by row.
//
// Particles are small discs drawn by the hundred every frame, and the general rasteriser
// spends more on their set-up and edge cells than on their pixels. Here a pixel's coverage
// is the disc's area over it, taken from the integral of the disc's chord: only the pixels
// the rim crosses take arithmetic, the rest of each row is one wholly covered span.
#pragma once

#include <vector>

namespace eng::detail {

/// One row of a disc, within the limits it was set up with.
struct DiscRow {
  int x0 = 0, x1 = 0;          ///< pixels [x0, x1) the disc reaches (none when equal)
  int full0 = 0, full1 = 0;    ///< inside them, [full0, full1) lie wholly within the disc
  const float* cov = nullptr;  ///< coverage of pixel x at cov[x - x0], outside [full0, full1)
};

class DiscCoverage {
 public:
  /// The disc of radius `r` about (cx, cy), in target pixels with a top-left origin, limited
  /// to the pixels [x0, x1) × [y0, y1). False when it reaches none of them.
  bool set(float cx, float cy, float r, int x0, int y0, int x1, int y1);
  int row_begin() const { return y0_; }
  int row_end() const { return y1_; }
  /// Row y, for row_begin() <= y < row_end(); valid until the next call.
  DiscRow row(int y);

 private:
  // A row edge at offset y from the centre, as the area left of and above a point takes it.
  struct Edge {
    double w, twice, y, middle, right;
    double corner(double X, double fx) const;
  };
  Edge edge(double y) const;
  double chord_integral(double t) const;

  double cx_ = 0, cy_ = 0, r_ = 0, r2_ = 0, half_ = 0;  // half_: half the disc's area
  int x0_ = 0, x1_ = 0, y0_ = 0, y1_ = 0;
  std::vector<double> xs_, fx_;  // at column edges x0_ … x1_: offset, chord integral
  std::vector<Edge> edges_;      // at row edges y0_ … y1_
  std::vector<float> cov_;
};

}  // namespace eng::detail
