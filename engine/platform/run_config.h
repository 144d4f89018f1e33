// How this process was started, for services that behave differently under the runner.
#pragma once

#include <optional>
#include <string>

#include "engine/platform/local_time.h"

namespace eng {

struct RunConfig {
  bool headless = false;
  /// Rewarded videos: "ready" (load after a short delay), "none" (never ready) or "instant"
  /// (always ready and finishing at once).
  std::string ads_mode = "ready";
  /// The device language the runner or a test pretends ("ru", "en_US"); empty asks the
  /// platform (engine/platform/device.h).
  std::string device_language;
  /// The local date and time at the start of the run (the runner's --now); the device's
  /// clock when unset. It advances with the run's frames (eng::local_now()).
  std::optional<LocalDateTime> now;
};

inline RunConfig& run_config() {
  static RunConfig c;
  return c;
}

}  // namespace eng
