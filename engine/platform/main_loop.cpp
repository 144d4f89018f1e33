#include "engine/platform/main_loop.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <thread>

#include "engine/core/engine.h"
#include "engine/platform/window.h"

namespace eng {

void FramePacer::ticked(double now, double period) {
  due_ = started_ ? due_ + period : now + period;
  // Late by a whole period or more: the schedule starts again from this frame.
  if (due_ <= now) due_ = now + period;
  started_ = true;
}

double FramePacer::wait(double now) const {
  if (!started_) return 0;
  return std::max(0.0, due_ - now);
}

MainLoop::MainLoop()
    : frequency_(SDL_GetPerformanceFrequency()), origin_(SDL_GetPerformanceCounter()) {}

double MainLoop::now() const {
  return static_cast<double>(SDL_GetPerformanceCounter() - origin_) /
         static_cast<double>(frequency_);
}

double MainLoop::period() {
  const int target = engine().time.target_frame_rate;
  return 1.0 / (target > 0 ? target : 60);
}

bool MainLoop::tick() {
  Engine& e = engine();
  if (!window().pump_events() || e.quit_requested()) return false;
  const double t = now();
  // Frame times are whole steps of 1/720 s (the period of every usual frame rate is a whole
  // number of them), rounded from the real clock so they never drift from it: a recorded
  // run's times then take a few bytes, and play back exactly.
  const long long q = std::llround(t * kFrameTimeSteps);
  const double dt = static_cast<double>(q - last_steps_) / kFrameTimeSteps;
  last_steps_ = q;
  pacer_.ticked(t, period());
  ++ticks_;
  e.frame(dt);
  return true;
}

double MainLoop::time_to_next_frame() const { return pacer_.wait(now()); }

void MainLoop::wait_for_next_frame() const {
  const double wait = time_to_next_frame();
  if (wait <= 0) return;
  // A sleep in the system (nanosleep): no polling, and finer than whole milliseconds.
  std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

}  // namespace eng
