#include "engine/platform/main_loop.h"

#include <SDL.h>

#include "engine/core/engine.h"
#include "engine/platform/window.h"

namespace eng {

MainLoop::MainLoop()
    : frequency_(SDL_GetPerformanceFrequency()),
      last_(SDL_GetPerformanceCounter()),
      frame_start_(last_) {}

double MainLoop::seconds_since(uint64_t counter) const {
  return static_cast<double>(SDL_GetPerformanceCounter() - counter) /
         static_cast<double>(frequency_);
}

bool MainLoop::tick() {
  Engine& e = engine();
  if (!window().pump_events() || e.quit_requested()) return false;
  uint64_t now = SDL_GetPerformanceCounter();
  double dt = static_cast<double>(now - last_) / static_cast<double>(frequency_);
  last_ = now;
  frame_start_ = now;
  e.frame(dt);
  return true;
}

double MainLoop::time_to_next_frame() const {
  const int target = engine().time.target_frame_rate;
  const int fps = target > 0 ? target : 60;
  const double wait = 1.0 / fps - seconds_since(frame_start_);
  return wait > 0 ? wait : 0;
}

void MainLoop::wait_for_next_frame() const {
  const double wait = time_to_next_frame();
  // Sleeps under a millisecond are not worth the scheduler's slack.
  if (wait > 0.001) SDL_Delay(static_cast<uint32_t>(wait * 1000.0));
}

}  // namespace eng
