// Frame and physics clocks.
#pragma once

#include <cstdint>

namespace eng {

struct Time {
  double time = 0;                 ///< game time in seconds (scaled)
  double unscaled_time = 0;        ///< real seconds since start (capped frames)
  float delta_time = 0;            ///< this frame's game time, seconds
  float unscaled_delta_time = 0;   ///< this frame's real time, capped at max_delta_time
  float time_scale = 1;            ///< game speed factor
  float fixed_delta_time = 0.02f;  ///< physics step, seconds of game time
  float max_delta_time = 1.0f / 3.0f;
  int target_frame_rate = 60;  ///< frames per second the window loop aims for
  uint64_t frame_count = 0;    ///< frames started so far
  double fixed_accumulator = 0;
};

}  // namespace eng
