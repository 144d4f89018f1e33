// A still text's layers (its shadow, the eight copies of its ring, its fill) composed once on
// the pixel grid, so that a frame writes one look instead of blending the glyph mask ten
// times.
//
// Exact, not an approximation: a pixel that some layer covers fully no longer depends on
// what lay under it, so it is kept as its final colour ("settled"); every other pixel keeps
// the blends that reach it, in order, and replays them on the target. The bytes are those
// of blending each layer's mask in turn (blend_row_masked), whatever the background.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng::detail {

/// A stretch of one row of a text's coverage mask: every pixel fully covered (255), or
/// partly (a few uncovered ones may lie inside); what lies between stretches is uncovered.
struct MaskRun {
  int x, n;
  bool full;
};
/// The stretches of a w × h mask, row by row: row j's are runs[rows[j]] to runs[rows[j + 1]].
void mask_runs(const uint8_t* mask, int w, int h, std::vector<MaskRun>& runs,
               std::vector<uint32_t>& rows);

struct TextLayer {
  uint8_t r = 0, g = 0, b = 0;
  float alpha = 0;     ///< the colour's alpha times the opacity, 0..1
  int dx = 0, dy = 0;  ///< whole pixels from the look's top-left corner, rows down
};

class TextLook {
 public:
  static constexpr int kMaxLayers = 16;
  /// The layers of one coverage mask (mw × mh), bottom first; at most kMaxLayers.
  void compose(const uint8_t* mask, int mw, int mh, const TextLayer* layers, int n);
  /// Writes the look with its top-left corner at (x, y) onto 32-bit ARGB rows (`pitch`
  /// bytes apart), within [cx0, cx1) × [cy0, cy1), which must lie inside the rows.
  void draw(void* pixels, size_t pitch, int x, int y, int cx0, int cy0, int cx1, int cy1) const;
  int width() const { return w_; }
  int height() const { return h_; }
  size_t bytes() const;

 private:
  // A stretch of one row whose pixels are all settled (their colours from values_[at]) or
  // all kept as blends (their counts from counts_[at], the blends from steps_[step]).
  struct Run {
    int x, n;
    bool settled;
    uint32_t at, step;
  };
  int w_ = 0, h_ = 0;
  uint8_t colour_[kMaxLayers][3] = {};
  std::vector<Run> runs_;
  std::vector<uint32_t> row_runs_;  // per row, its first run; then the end
  std::vector<uint32_t> values_;
  std::vector<uint8_t> counts_;
  std::vector<uint16_t> steps_;  // layer << 9 | weight, in pixel order
};

/// Looks kept by what decides their pixels (the caller's key). A look is composed the
/// second time it is asked for: a text that changes every frame (a fade, a growing pop)
/// is cheaper blended layer by layer than composed for one frame. Looks unused for a while
/// go, and the whole stays within a budget.
class TextLooks {
 public:
  struct Slot {
    TextLook look;
    bool made = false;
    uint64_t first = 0, last = 0;  // frames it was first and last asked for
    uint64_t sig = 0;              // the key, hashed
  };
  /// The slot of `key`, marked as used in `frame`: new slots are not made.
  Slot& use(const std::string& key, uint64_t frame);
  /// Call after composing a slot's look: counts its bytes against the budget.
  void made(Slot& s);
  size_t bytes() const { return bytes_; }
  size_t size() const { return slots_.size(); }

  static constexpr uint64_t kIdleFrames = 90;
  static constexpr size_t kMaxSlots = 96;
  size_t budget = size_t{8} << 20;

 private:
  void trim(uint64_t frame);
  std::unordered_map<std::string, Slot> slots_;
  size_t bytes_ = 0;
  uint64_t trimmed_ = 0;
};

}  // namespace eng::detail
