// Every endless run is recorded as it is flown; a replay plays one back exactly, on a copy of
// the progress, so watching it changes nothing that is saved.
//
// Recording: the endless scene's builder calls begin_endless_run() first of all. It notes
// what the run starts from (the random source, the clocks, the settings that shape the
// flight, the videos) and takes over the frames (eng::FrameDriver): each frame's time and
// input are kept as they go by, in whole pixels. When the scene goes (or the app quits) the
// run is kept as the last run, and as the best when it scored more.
//
// Watching: watch() holds the store's writes and copies the shared values; the next endless
// scene then starts from the replay's state and its frames are fed the recorded times and
// input, one or more a tick (2x, 4x), while the viewer's own touches only reach the watching
// controls (replay_controls.h). When the scene goes everything is put back.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/ui/input.h"
#include "game/replay/replay_format.h"

namespace game::replay {

/// Called first of all by the endless scene's builder.
void begin_endless_run();

/// Where a replay being watched came from (where leaving it goes).
enum class Source { Best, Last, Shared, Runner };

/// Plays `r` in the next endless scene: load it after this call (watch_now() does both).
void watch(Replay r, Source from);
/// watch(), then opens the endless scene through the preloader, as the menu's buttons do.
void watch_now(Replay r, Source from);
/// Ends the run being recorded (it is kept) and watches it: the loss card's button.
void watch_this_run();
/// Plays the replay being watched again from its start.
void watch_again();
/// A replay is being watched (or waits for its scene).
bool watching();

/// What the replay being watched (or the last one) came to, against what it recorded.
struct Playback {
  bool active = false;
  bool finished = false;  ///< every recorded frame has run
  uint32_t frame = 0, frames = 0;
  int score = 0, recorded_score = 0;
  std::vector<uint32_t> bursts, recorded_bursts;
  int speed = 1;
  bool paused = false;
  bool same() const { return score == recorded_score && bursts == recorded_bursts; }
};
const Playback& playback();

/// The viewer's controls.
void set_speed(int speed);  ///< 1, 2 or 4 frames a tick
void set_paused(bool paused);
/// Leaves the replay for the menu, as a run's menu button does.
void leave();

/// The replay being watched (or the last one watched).
const Replay& watched();
/// Sharing a replay, where the platform can (the browser: a link); null where it cannot.
void set_share_handler(std::function<void(const Replay&)> share);
bool can_share();
void share_watched();

/// Where the viewer's own input goes while a replay plays (the watching controls), and what
/// follows the playback each tick, paused or not.
void set_viewer_input(std::function<void(const eng::QueuedInput&)> input,
                      std::function<void()> tick);

/// The recorded finger, when the replay's finger is down (for the finger trail).
bool replay_finger(float* x, float* y);

/// Ends the run being recorded as the app quitting would, and returns it.
Replay end_recording();

/// The run being recorded so far (for tests), and whether one is.
bool recording();
const Replay& recorded_so_far();

/// Forgets every recording and replay, putting back what a replay held (tests, reset).
void reset();

}  // namespace game::replay
