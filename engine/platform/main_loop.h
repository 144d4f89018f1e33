// The windowed game's frame loop, one frame per call, driven from outside.
//
// The desktop loop calls tick() and then sleeps until the next frame is due; a browser's
// main loop (emscripten_set_main_loop) calls tick() once per animation frame and never
// sleeps. Either way the engine never blocks.
//
//   eng::MainLoop loop;
//   while (loop.tick()) loop.wait_for_next_frame();
#pragma once

#include <cstdint>

namespace eng {

/// When frames are due at a steady rate: each frame is due one period after the one before,
/// so the rate holds however long each sleep overshoots. A frame that comes late starts a
/// new schedule from when it ran: a stall is never caught up with a burst of frames.
class FramePacer {
 public:
  /// A frame ran at `now` (seconds on any steady clock); the next one is due a period on.
  void ticked(double now, double period);
  /// Seconds from `now` until the next frame is due; 0 when it is due already.
  double wait(double now) const;
  bool started() const { return started_; }

 private:
  bool started_ = false;
  double due_ = 0;  // when the next frame is due
};

class MainLoop {
 public:
  /// Starts the real-time clock: the first tick's frame time is measured from here.
  MainLoop();

  /// One frame: pumps the window's events, then runs an engine frame with the real time
  /// since the previous tick (the presentation draws it, and shows it when it changed).
  /// Returns false, without running a frame, once the window was closed or the game asked
  /// to quit; the caller then stops calling and shuts down.
  bool tick();
  /// Seconds left until the next frame is due at the engine's target frame rate (60 when
  /// unset); 0 when the frame took longer than its period.
  double time_to_next_frame() const;
  /// Sleeps for time_to_next_frame() (desktop only: a browser paces frames itself). Never
  /// spins: the thread sleeps in the system until the frame is due.
  void wait_for_next_frame() const;
  /// Frames run by tick().
  uint64_t ticks() const { return ticks_; }

 private:
  double now() const;
  static double period();

  uint64_t frequency_;
  static constexpr double kFrameTimeSteps = 720;
  uint64_t origin_;           // counter at construction: times are seconds from here
  long long last_steps_ = 0;  // start of the previous tick, in 1/720 s
  FramePacer pacer_;
  uint64_t ticks_ = 0;
};

}  // namespace eng
