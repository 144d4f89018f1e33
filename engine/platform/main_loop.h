// The windowed game's frame loop, one frame per call, driven from outside.
//
// The desktop loop calls tick() and then sleeps for what is left of the frame; a browser's
// main loop (emscripten_set_main_loop) calls tick() once per animation frame and never
// sleeps. Either way the engine never blocks.
//
//   eng::MainLoop loop;
//   while (loop.tick()) loop.wait_for_next_frame();
#pragma once

#include <cstdint>

namespace eng {

class MainLoop {
 public:
  /// Starts the real-time clock: the first tick's frame time is measured from here.
  MainLoop();

  /// One frame: pumps the window's events, then runs an engine frame with the real time
  /// since the previous tick (the presentation draws and shows it). Returns false, without
  /// running a frame, once the window was closed or the game asked to quit; the caller
  /// then stops calling and shuts down.
  bool tick();
  /// Seconds left until the next frame is due at the engine's target frame rate (60 when
  /// unset), counted from the start of the last tick; 0 when the frame took longer.
  double time_to_next_frame() const;
  /// Sleeps for time_to_next_frame() (desktop only: a browser paces frames itself).
  void wait_for_next_frame() const;

 private:
  double seconds_since(uint64_t counter) const;

  uint64_t frequency_;
  uint64_t last_;         // start of the previous tick
  uint64_t frame_start_;  // start of the last tick
};

}  // namespace eng
