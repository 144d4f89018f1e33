#include "game/shop/PresentTimeSystem.h"

#include <cmath>
#include <optional>

#include "engine/platform/local_time.h"
#include "engine/store/store.h"
#include "game/state/saved_keys.h"

namespace {

std::optional<int64_t> saved_session() {
  if (!eng::store().has_key(keys::LastSession)) return std::nullopt;
  const auto t = eng::parse_date_time(keys::load(keys::LastSession));
  if (!t) return std::nullopt;
  return eng::to_seconds(*t);
}

// Two digits of a countdown field, as the gift button shows them.
std::string two_digits(int v) { return (v < 10 ? "0" : "") + std::to_string(v); }

}  // namespace

void PresentTimeSystem::awake() {
  // The time away and the stamp that marks it counted are saved together: a kill between
  // them would count it again, or lose it.
  const eng::StoreTransaction change;
  // 1. The state as saved (only 1 means ready: anything else waits on the timer).
  giftReady = eng::store().has_key(keys::giftReady) && keys::load(keys::giftReady) == 1 ? 1 : 0;
  // 2. The time away.
  checkTime();
  // 3. First run, or a saved timer that cannot be read: a new wait.
  const float saved = eng::store().get_float(keys::timer.name, NAN);
  if (!std::isfinite(saved)) {
    resetTimer();
    return;
  }
  // 4, 5. What is left: never more than a whole wait, less the time away.
  timer = std::min(static_cast<double>(saved), kWait) - static_cast<double>(ts);
  show_time();
  // Saved with the new "LastSession": an app killed before it can save again must not
  // count the same time away twice, nor lose it.
  saveTime();
  // 6.
  if (timer < 0 && giftReady != 1) {
    giftReady = 1;
    keys::save(keys::giftReady, 1);
  }
}

void PresentTimeSystem::checkTime() {
  ts = 0;
  const int64_t now = eng::to_seconds(eng::local_now());
  if (const auto last = saved_session()) {
    // A clock now behind the saved time counts nothing, and the saved time stays: the
    // stretch between them is counted once, when the clock passes it again.
    if (now > *last) ts = now - *last;
  }
  if (ts > 0 && keys::load(keys::giftTimeAway) != 1) keys::save(keys::giftTimeAway, 1);
  stamp();
}

void PresentTimeSystem::stamp(bool restart) {
  int64_t at = eng::to_seconds(eng::local_now());
  if (!restart)
    if (const auto last = saved_session()) at = std::max(at, *last);
  keys::save(keys::LastSession, eng::format_date_time(eng::from_seconds(at)));
}

void PresentTimeSystem::resetTimer() {
  const eng::StoreTransaction change;  // the new wait and its start, saved as one
  // A wait the clock counted in leaves "LastSession" where it is (a take with the clock set
  // back would otherwise count the same stretch again); one earned by play alone, with the
  // clock behind a date saved in the future, starts the next at the clock as it reads now.
  const bool by_play_alone = keys::load(keys::giftTimeAway) != 1;
  seconds = 0;
  hours = 8;
  minutes = 0;
  timer = kWait;
  giftReady = 0;
  keys::save(keys::giftReady, 0);
  saveTime();
  keys::save(keys::giftTimeAway, 0);
  stamp(by_play_alone);
  show_time();
}

void PresentTimeSystem::saveTime() {
  keys::save(keys::hours, hours);
  keys::save(keys::minutes, minutes);
  keys::save(keys::seconds, seconds);
  keys::save(keys::timer, static_cast<float>(timer));
}

void PresentTimeSystem::update(float dt) {
  if (giftReady == 1) return;
  timer -= dt;
  if (timer < 0) {
    giftReady = 1;
    keys::save(keys::giftReady, 1);
  }
  show_time();
}

void PresentTimeSystem::show_time() {
  // Whole seconds left, cut toward zero like the countdown always was: a fresh wait shows
  // 07:59:59 from its first frame.
  const double left = std::max(0.0, std::min(timer, kWait));
  const int whole = static_cast<int>(left);
  hours = static_cast<float>(whole / 3600);
  minutes = static_cast<float>(whole / 60 % 60);
  seconds = static_cast<float>(left - whole / 60 * 60);
  hour = two_digits(whole / 3600);
  minute = two_digits(whole / 60 % 60);
  second = two_digits(whole % 60);
}

void PresentTimeSystem::on_application_pause(bool paused) {
  if (!paused) return;  // the time spent in the background is not subtracted
  const eng::StoreTransaction change;
  stamp();
  saveTime();
}

void PresentTimeSystem::on_application_quit() {
  const eng::StoreTransaction change;
  stamp();
  saveTime();
}
