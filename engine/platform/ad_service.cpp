// Sections: instance | initialisation | loading | showing | the frame
#include "engine/platform/ad_service.h"

#include <cstdio>

#include "engine/platform/ad_key.h"
#include "engine/platform/ad_video_screen.h"
#include "engine/platform/run_config.h"
#include "engine/ui/input.h"

namespace eng {

namespace {
// How the service behaves for the current call; functions ask mode() afresh instead of storing it,
// so a change in the middle of a run takes effect.
enum class Mode { Ready, None, Instant };

Mode mode() {
  const std::string& m = run_config().ads_mode;
  if (m == "none") return Mode::None;
  if (m == "instant") return Mode::Instant;
  // Any other text, a misspelt mode included, counts as ready.
  return Mode::Ready;
}

// What the service says it pays; the game decides by its own reward name.
constexpr double kRewardAmount = 1;
const std::string kRewardName = "reward";
}  // namespace

// ---------------------------------------------------------------------------------------
// Instance

AdService& ads() {
  // The lambda runs once, on the first call, so the service joins the engine a single time.
  static AdService* service = [] {
    Engine& e = engine();  // made first, so that it outlives the service
    static AdService s;
    e.add_subsystem(&s, SubsystemSlot::Ads);
    return &s;
  }();
  return *service;
}

// Needs the engine still alive, which the construction order in ads() ensures.
AdService::~AdService() { engine().remove_subsystem(this); }

void ad_video_clicked() {
  // A tap with no video showing is dropped; otherwise the listener hears of it at the next
  // deliver().
  if (ads().showing_) ads().queue(AdService::Event::Clicked);
}

// ---------------------------------------------------------------------------------------
// Initialisation

bool AdService::initialise(std::string_view app_key, unsigned ad_types) {
  const std::string problem = ad_key_problem(app_key);
  if (!problem.empty()) {
    initialised_ = false;
    // A refused key also gives up a video that was already loaded; tick_loading() then idles until
    // a valid key arrives.
    loaded_ = false;
    key_message_ = "rewarded videos are off: the application key must be " +
                   std::to_string(kAdKeyLength) + " hexadecimal characters, but " + problem + " " +
                   masked_ad_key(app_key);
    std::fprintf(stderr, "updraft: %s\n", key_message_.c_str());
    return false;
  }
  key_message_.clear();
  // A good key without the rewarded-video bit changes nothing but the message, so a first call
  // like this returns false with key_message() empty.
  if ((ad_types & static_cast<unsigned>(AdType::RewardedVideo)) == 0) return initialised_;
  // Only the first accepted call starts the load timer: at clock 10 with first_load 2, the video
  // loads at 12. Later calls leave the timer alone.
  if (!initialised_) {
    initialised_ = true;
    loaded_ = false;
    next_load_at_ = clock_ + timing.first_load;
  }
  return true;
}

void AdService::set_rewarded_video_listener(RewardedVideoListener* l) {
  listener_component_.reset();
  listener_raw_ = nullptr;
  has_listener_ = l != nullptr;
  // A component goes into the weak reference. Anything else is kept as a bare pointer, so it must
  // stay alive until it is replaced or cleared.
  if (auto* c = dynamic_cast<Component*>(l))
    listener_component_ = c;
  else
    listener_raw_ = l;
}

RewardedVideoListener* AdService::listener() const {
  if (!has_listener_) return nullptr;
  if (listener_raw_) return listener_raw_;
  // Null once the component is gone, since a dynamic_cast of null gives null.
  return dynamic_cast<RewardedVideoListener*>(listener_component_.get());
}

void AdService::reset() {
  // Must come before the saved speed and picker are overwritten below. An instant video never
  // paused the game, so there is nothing to resume.
  if (showing_ && !instant_) resume_game();
  if (Object* o = overlay_.get()) {
    o->set_active(false);
    engine().destroy(o);
  }
  timing = Timing{};
  texts = Texts{};
  location_check_ = true;
  initialised_ = false;
  key_message_.clear();
  set_rewarded_video_listener(nullptr);
  clock_ = 0;
  loaded_ = false;
  loaded_at_ = next_load_at_ = 0;
  showing_ = instant_ = false;
  video_time_ = 0;
  overlay_.reset();
  saved_time_scale_ = 1;
  saved_picker_ = nullptr;
  events_.clear();
}

// Times are stored relative to clock_, so a state can be restored at another clock reading. Loaded
// at 40 and read at 100 gives since_loaded 60; restored at clock 10, loaded_at_ becomes -50 and
// the video's age is still 60.
AdService::State AdService::state() const {
  State s;
  s.initialised = initialised_;
  s.loaded = loaded_;
  s.since_loaded = loaded_ ? clock_ - loaded_at_ : 0;
  s.next_load_in = loaded_ ? 0 : next_load_at_ - clock_;
  return s;
}

void AdService::set_state(const State& s) {
  initialised_ = s.initialised;
  loaded_ = s.loaded;
  loaded_at_ = clock_ - s.since_loaded;
  next_load_at_ = clock_ + s.next_load_in;
}

// ---------------------------------------------------------------------------------------
// Loading

bool AdService::is_loaded(AdType t) const {
  if (t != AdType::RewardedVideo || !initialised_ || showing_) return false;
  switch (mode()) {
    case Mode::None:
      return false;
    case Mode::Instant:
      return true;
    case Mode::Ready:
      break;
  }
  return loaded_;
}

void AdService::tick_loading() {
  if (!initialised_ || showing_) return;
  const Mode m = mode();
  // Instant mode needs no loading, so loaded_ and the load times stay as they were until the mode
  // changes.
  if (m == Mode::Instant) return;
  if (loaded_) {
    if (m == Mode::None) {
      // Nothing is reported here; the listener hears of a failed load only when the retry time has
      // passed.
      loaded_ = false;  // told mid-run to have none
      next_load_at_ = clock_ + timing.retry;
    } else if (clock_ - loaded_at_ >= timing.expiry) {
      loaded_ = false;
      next_load_at_ = clock_ + timing.first_load;
      queue(Event::Expired);
    }
    return;
  }
  if (clock_ < next_load_at_) return;
  if (m == Mode::None) {
    next_load_at_ = clock_ + timing.retry;
    queue(Event::FailedToLoad);
    return;
  }
  loaded_ = true;
  loaded_at_ = clock_;
  queue(Event::Loaded);
}

// ---------------------------------------------------------------------------------------
// Showing

bool AdService::show(AdType t) {
  if (!is_loaded(t)) return false;
  showing_ = true;
  loaded_ = false;
  video_time_ = 0;
  // Fixed for this video, so a later mode change cannot end it by the wrong path or resume a game
  // that was never paused.
  instant_ = mode() == Mode::Instant;
  queue(Event::Shown);
  // No overlay and no pause: the next on_input() ends it, and Shown, Finished and Closed go out
  // together in that order.
  if (instant_) return true;

  AdVideoScreenParts parts;
  parts.badge = texts.badge;
  parts.hint = texts.hint;
  parts.on_close = [] { ads().close_video(); };
  parts.on_click = [] { ad_video_clicked(); };
  parts.clock = [] { return ads().video_time(); };
  parts.art = video_art;
  overlay_ = make_ad_video_screen(parts);
  update_ad_video_screen(overlay_.get(), 0, timing.video_length);
  pause_game();
  return true;
}

// Pairs with exactly one resume_game(); a second pause in between would save the speed 0 and the
// blocking picker as the values to restore.
void AdService::pause_game() {
  Time& t = engine().time;
  saved_time_scale_ = t.time_scale;
  t.time_scale = 0;
  // Presses on world colliders (coins, the balloon) bypass the interface; the video stops them.
  saved_picker_ = input().world_picker;
  input().world_picker = [](Vec2) -> Object* { return nullptr; };
  // Sent last, so the callbacks already see the game stopped. A speed they set is overwritten on
  // resume.
  engine().send_application_pause(true);
}

void AdService::resume_game() {
  engine().time.time_scale = saved_time_scale_;
  input().world_picker = std::move(saved_picker_);
  saved_picker_ = nullptr;
  // Speed and picker are back before the callbacks run. When called from end_video(), showing_ is
  // still true, so a show() from a callback is refused.
  engine().send_application_pause(false);
}

void AdService::close_video() {
  if (showing_ && !instant_) end_video(false);
}

void AdService::end_video(bool finished) {
  if (Object* o = overlay_.get()) {
    o->set_active(false);
    engine().destroy(o);
  }
  overlay_.reset();
  if (!instant_) resume_game();
  showing_ = false;
  instant_ = false;
  // The wait counts from the closing, not from the showing: closed at clock 50 with reload 3, the
  // next video loads at 53.
  next_load_at_ = clock_ + timing.reload;
  // The reward event precedes Closed, so the listener knows of the reward before it hears that the
  // video is gone.
  if (finished) queue(Event::Finished);
  queue(finished ? Event::Closed : Event::ClosedEarly);
}

// ---------------------------------------------------------------------------------------
// The frame

void AdService::on_input() {
  // Unscaled time, because the speed factor is 0 during a video and scaled time would never reach
  // its end.
  clock_ += engine().time.unscaled_delta_time;
  if (showing_) {
    if (instant_) {
      end_video(true);
    } else if (!overlay_) {
      // Taken down from outside (an engine reset): the game goes on, nobody is paid.
      resume_game();
      showing_ = false;
      next_load_at_ = clock_ + timing.reload;
    } else if (input().back_pressed()) {
      end_video(false);
      input().clear();  // the Back key closed the video; the game must not see it too
    } else {
      video_time_ += engine().time.unscaled_delta_time;
      if (video_time_ >= timing.video_length) {
        // A long frame can overshoot; the clamp keeps video_time() from exceeding the length.
        video_time_ = timing.video_length;
        end_video(true);
      } else {
        update_ad_video_screen(overlay_.get(), video_time_, timing.video_length);
      }
    }
  }
  // Runs after the video step and before deliver(), so whatever either step queues reaches the
  // listener in this same frame.
  tick_loading();
  deliver();
}

void AdService::deliver() {
  // A callback may show another video and queue more; those wait for the next frame.
  delivering_.swap(events_);
  for (Event e : delivering_) {
    // Looked up again for each event, as a callback may replace or destroy the listener. Events
    // that find none are dropped, not kept for a later one.
    RewardedVideoListener* l = listener();
    if (!l) continue;
    switch (e) {
      case Event::Loaded:
        l->on_rewarded_video_loaded();
        break;
      case Event::FailedToLoad:
        l->on_rewarded_video_failed_to_load();
        break;
      case Event::Shown:
        l->on_rewarded_video_shown();
        break;
      case Event::Finished:
        l->on_rewarded_video_finished(kRewardAmount, kRewardName);
        break;
      case Event::Closed:
        l->on_rewarded_video_closed(true);
        break;
      case Event::ClosedEarly:
        l->on_rewarded_video_closed(false);
        break;
      case Event::Expired:
        l->on_rewarded_video_expired();
        break;
      case Event::Clicked:
        l->on_rewarded_video_clicked();
        break;
    }
  }
  // Left uncleared, these events would be swapped back into the queue and delivered again next
  // frame.
  delivering_.clear();
}

}  // namespace eng
