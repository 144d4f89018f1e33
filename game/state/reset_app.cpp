#include "game/state/reset_app.h"

#include <utility>

#include "engine/platform/startup.h"
#include "engine/store/store.h"
#include "game/replay/replay_run.h"
#include "game/scenes/kit/ad_video_art.h"
#include "game/sound/sounds.h"
#include "game/state/shared_values.h"

namespace game {

void reset_app(eng::RunConfig config) {
  replay::reset();  // a replay being watched puts back what it held
  eng::reset_engine(std::move(config));
  sound::install();
  install_ad_video_art();
  eng::store().delete_all();
  reset_shared_values();
}

}  // namespace game
