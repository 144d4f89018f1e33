// The timed gift's timer, every 8 hours. It lives on one object made the first time the
// menu starts and kept across scene changes, so it counts on during runs of both modes; it
// saves itself when the app is paused or closed, and at its next start-up subtracts the time
// the device's clock has moved on since.
//
// The clock can lie (set back, set forward and back, a saved date in the future, a damaged
// saved text). Time away is the clock's advance beyond the furthest moment already counted
// ("LastSession", which a take does not move back either): a clock set back gains nothing,
// and setting it forward again counts only what lies beyond. Time played always counts and
// a wait never exceeds 8 hours, so no gift is blocked for ever. A date saved in the future
// holds the time away back for one wait at most: a wait the clock never counted in (earned
// by play alone) starts the next one at the clock's own time.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/object.h"

class PresentTimeSystem : public eng::Behaviour<PresentTimeSystem> {
 public:
  /// One whole wait, seconds.
  static constexpr double kWait = 8 * 3600;

  /// The countdown as two-digit texts, for the gift button. Filled at start-up.
  std::string hour, minute, second;
  /// 1 when the gift can be collected, else 0. Set back at each new wait.
  static inline int giftReady = 0;

  /// Start-up, once per run of the app: loads the saved state and subtracts the time away.
  /// Done when the object is made, so the menu shows the countdown on its first frame.
  void awake() override;
  /// Counts the frame time down while the gift is not ready.
  void update(float dt) override;
  /// Sent to the background (paused): the time and the state are saved; returning changes
  /// nothing.
  void on_application_pause(bool paused) override;
  void on_application_quit() override;

  /// A new 8-hour wait from now, saved.
  void resetTimer();
  /// Saves the countdown ("hours", "minutes", "seconds") and "timer".
  void saveTime();
  /// Time away since the saved "LastSession" into `ts` (0 when none can be counted), then
  /// stamps "LastSession".
  void checkTime();

  /// Seconds left until the gift is ready (readiness follows this alone).
  double time_left() const { return timer; }
  /// Seconds away subtracted at start-up.
  int64_t time_away() const { return ts; }
  /// "HH:MM:SS" of the countdown.
  std::string countdown() const { return hour + ":" + minute + ":" + second; }

 private:
  /// The countdown shown, derived from `timer`, so it always tells the time really left.
  void show_time();
  /// Writes "LastSession" as the later of the saved time and now (or now, with `restart`).
  void stamp(bool restart = false);

  float hours = 0, minutes = 0, seconds = 0;
  /// Counted in double: 1/45 s steps lost in a float's rounding near 28 800 would make an
  /// 8-hour wait run minutes long.
  double timer = 0;
  int64_t ts = 0;
};
