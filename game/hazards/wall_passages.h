// The ways past a black wall of the endless column: between each of its ends and the side
// wall's face, less whatever fireball hangs in that way just under the end. The spawner
// places a wall where both ways stay wide enough for the balloon.
#pragma once

#include <functional>
#include <vector>

namespace game::hazards {

/// A fireball's burning disc, world units.
struct Disc {
  float x, y, r;
};

struct WallPlace {
  float x, y;        ///< the bar's centre
  float roll = 0;    ///< degrees about the depth axis
  float length = 7;  ///< along its own x; 0.8 thick
};

/// The side walls' faces, x = ±9.1.
inline constexpr float kColumnFace = 9.1f;
/// How far under (and over) a wall's end a fireball still narrows the way past it.
inline constexpr float kBelowEnd = 3.0f, kAboveEnd = 1.5f;

/// The narrower of the two ways past the wall: at each end, the widest free stretch across
/// between the bar's outermost point on that side and the side wall's face, fireballs near
/// that end taken out.
float narrowest_passage(const WallPlace& w, const std::vector<Disc>& fireballs,
                        float face = kColumnFace);

/// One and a half balloon widths: the way past a wall the balloon needs.
inline constexpr float kWallPassage = 1.5f * 2 * 0.85f;

/// Where a wall drawn at `at` stands: there while both ways past it are wide enough, else
/// at a place drawn anew a few times within what its rules allow (across within [min_x,
/// max_x], up within [min_y, max_y] and its tilt within [min_roll, max_roll], both in whole
/// units; `draw` gives a fraction of a range), the widest found kept.
struct WallRanges {
  float min_x, max_x, min_y, max_y, min_roll, max_roll;
};
WallPlace clear_place(const WallPlace& at, const WallRanges& may,
                      const std::vector<Disc>& fireballs, const std::function<float()>& draw);

}  // namespace game::hazards
