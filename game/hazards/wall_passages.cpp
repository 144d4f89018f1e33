/*
 * Measures how much room a tilted wall leaves past its two ends and, when that is too little,
 * searches at random for a better place. narrowest_passage reduces a place to one width, asking
 * widest_free about each side, and clear_place compares those widths from draw to draw. Nothing is
 * kept between calls and the randomness comes from the caller, so the same draws give the same
 * place.
 */
#include "game/hazards/wall_passages.h"

#include <algorithm>
#include <cmath>

namespace game::hazards {

namespace {

// The widest free stretch of [from, to] once the discs near height y are taken out.
float widest_free(float from, float to, float y, const std::vector<Disc>& fireballs) {
  struct Span {
    float a, b;
  };
  std::vector<Span> blocked;
  for (const Disc& d : fireballs) {
    if (d.y < y - kBelowEnd - d.r || d.y > y + kAboveEnd + d.r) continue;
    const float a = std::max(from, d.x - d.r), b = std::min(to, d.x + d.r);
    if (a < b) blocked.push_back({a, b});
  }
  // The sweep needs the spans by left edge: `at` is the furthest blocked point so far, so
  // overlapping discs count once. From 4 to 9.1 with a disc at x = 6 and r = 0.9, the gaps are 1.1
  // and 2.2, and 2.2 is returned.
  std::sort(blocked.begin(), blocked.end(), [](const Span& p, const Span& q) { return p.a < q.a; });
  float widest = 0, at = from;
  for (const Span& s : blocked) {
    widest = std::max(widest, s.a - at);
    at = std::max(at, s.b);
  }
  // When the bar reaches beyond the face, to - at is negative; widest starts at 0, so the answer
  // is 0.
  return std::max(widest, to - at);
}

}  // namespace

float narrowest_passage(const WallPlace& w, const std::vector<Disc>& fireballs, float face) {
  const float rad = w.roll * 3.14159265f / 180;
  const float c = std::fabs(std::cos(rad)), s = std::fabs(std::sin(rad));
  const float half = w.length * 0.5f;
  const float across = half * c + 0.4f * s;  // the bar's reach sideways from its centre
  // The end on each side: the one whose height the way past it runs by.
  const float rise = half * std::sin(rad);
  // Past a quarter turn the bar's other end is on the right, hence the test of the cosine. At 30
  // degrees a 7 long bar has its right end 1.75 above the centre and its left end 1.75 below.
  const float right_y = w.y + (std::cos(rad) >= 0 ? rise : -rise);
  const float left_y = 2 * w.y - right_y;
  const float right = widest_free(w.x + across, face, right_y, fireballs);
  const float left = widest_free(-face, w.x - across, left_y, fireballs);
  return std::min(left, right);
}

WallPlace clear_place(const WallPlace& at, const WallRanges& may,
                      const std::vector<Disc>& fireballs, const std::function<float()>& draw) {
  const auto whole = [&](float lo, float hi) {
    // Both ends count: -40 to 39 is 80 values, and a draw of 0.5 gives 0. The cap keeps a draw of
    // exactly 1 from landing on hi + 1.
    const float n = hi - lo + 1;
    return lo + std::min(n - 1, std::floor(draw() * n));
  };
  WallPlace best_at = at, w = at;
  float best = narrowest_passage(w, fireballs);
  // A try takes three draws, in the order x, y, roll, and the search ends at the first place at
  // least 2.55 wide. As best starts from the given place, the result is never narrower than that
  // one.
  for (int k = 0; k < 96 && best < kWallPassage; ++k) {
    w.x = may.min_x + (may.max_x - may.min_x) * draw();
    w.y = whole(may.min_y, may.max_y);
    w.roll = whole(may.min_roll, may.max_roll);
    const float width = narrowest_passage(w, fireballs);
    if (width > best) {
      best = width;
      best_at = w;
    }
  }
  return best_at;
}

}  // namespace game::hazards
