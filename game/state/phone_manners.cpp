#include "game/state/phone_manners.h"

#include "engine/core/engine.h"
#include "engine/platform/device.h"
#include "game/state/saved_keys.h"

namespace game {

void keep_screen_on_while_playing() {
  const eng::Engine& e = eng::engine();
  const std::string& scene = e.scenes.active_name();
  // The pause panels slow the game's clock to almost nothing rather than stopping it.
  eng::keep_screen_on((scene == "Endless" || scene == "Levels") && e.time.time_scale == 1);
}

void buzz(int ms) {
  if (keys::load(keys::soundsVolume) > 0) eng::vibrate(ms);
}

}  // namespace game
