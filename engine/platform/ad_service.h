// Our local ad service: rewarded videos behind the few operations the game uses
// (initialise with the application key, a listener, a loaded test, show).
//
// A video "loads" a short while after initialisation and again a few seconds after the
// last one closed. Shown, it is a full-screen overlay with a countdown and a close button,
// and the game behind it is paused as when the application goes to the background: the
// application-pause callbacks fire, the game speed factor is 0 and presses reach nothing
// but the overlay. Closing it early pays nothing; watched to the end it closes itself and
// the listener hears that it finished. Every callback arrives on the main thread, at the
// input step of a frame.
//
// The runner's --ads flag (run_config().ads_mode, read at every call) changes what the
// service does: "ready" as above; "none" never loads a video; "instant" always has one and
// finishes it on the next frame without showing anything.
//
// Sections: AdType | RewardedVideoListener | AdService
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/ad_video_screen.h"

namespace eng {

// ---------------------------------------------------------------------------------------
/// Kinds of ads, combined as bits at initialisation. The game uses rewarded video only.
enum class AdType : unsigned { RewardedVideo = 1u << 0 };
constexpr unsigned operator|(AdType a, AdType b) {
  return static_cast<unsigned>(a) | static_cast<unsigned>(b);
}

// ---------------------------------------------------------------------------------------
/// Rewarded-video callbacks. A listener that is a component is held weakly: once its object
/// is gone it hears nothing.
class RewardedVideoListener {
 public:
  virtual ~RewardedVideoListener() = default;
  virtual void on_rewarded_video_loaded() {}
  virtual void on_rewarded_video_failed_to_load() {}
  virtual void on_rewarded_video_shown() {}
  /// Watched to the end; `amount` and `name` are the service's own reward description.
  virtual void on_rewarded_video_finished(double /*amount*/, const std::string& /*name*/) {}
  virtual void on_rewarded_video_closed(bool /*finished*/) {}
  /// A loaded video was left unused too long and is gone; another loads.
  virtual void on_rewarded_video_expired() {}
  virtual void on_rewarded_video_clicked() {}
};

// ---------------------------------------------------------------------------------------
class AdService : public Subsystem {
 public:
  /// Seconds of real time.
  struct Timing {
    float first_load = 2;    ///< initialisation to the first loaded video
    float reload = 3;        ///< a video closed to the next one loaded
    float retry = 10;        ///< a failed load to the next try
    float video_length = 5;  ///< a shown video
    float expiry = 30 * 60;  ///< a loaded video unused this long expires
  };
  Timing timing;

  /// Texts of the overlay, in the game's current language (the game sets them).
  struct Texts {
    std::string badge = "Ad";
    std::string hint = "Watch to the end to get your reward";
  };
  Texts texts;

  /// What the video shows: the game hands it its art at start-up; a reset keeps it.
  AdVideoArt video_art;

  AdService() = default;
  ~AdService() override;
  AdService(const AdService&) = delete;
  AdService& operator=(const AdService&) = delete;

  /// Asks the service not to check location permissions (it never does; kept for callers).
  void disable_location_check() { location_check_ = false; }
  bool location_check() const { return location_check_; }

  /// Starts the service with the application key for the given ad types. A key that is not
  /// 48 hexadecimal characters is refused with one message on stderr (the key masked) and
  /// no video ever loads. Calling again re-checks the key and keeps a video already loaded.
  bool initialise(std::string_view app_key, unsigned ad_types);
  bool initialise(std::string_view app_key, AdType t) {
    return initialise(app_key, static_cast<unsigned>(t));
  }
  bool initialised() const { return initialised_; }
  /// The last refusal, as printed (empty when the key was accepted).
  const std::string& key_message() const { return key_message_; }

  /// Replaces the rewarded-video listener (null: none).
  void set_rewarded_video_listener(RewardedVideoListener* listener);

  /// A video can be shown now.
  bool is_loaded(AdType t) const;
  /// Shows a loaded video; false (and nothing happens) when none is loaded.
  bool show(AdType t);
  /// A video is on screen (or, instantly, about to finish).
  bool showing() const { return showing_; }
  /// Closes the video on screen early: no reward (the close button, the Back key).
  void close_video();
  /// Seconds of the video on screen so far, and its length.
  float video_time() const { return static_cast<float>(video_time_); }
  float video_length() const { return timing.video_length; }

  /// What decides the videos to come (no video on screen): a replay starts from the state
  /// its run started from, and a watcher's own is put back afterwards.
  struct State {
    bool initialised = false;
    bool loaded = false;
    double since_loaded = 0;  ///< seconds a loaded video has waited
    double next_load_in = 0;  ///< seconds to the next load, when none is loaded
  };
  State state() const;
  void set_state(const State& s);

  /// Forgets initialisation, listener, loaded and shown videos (tests). A video on screen
  /// is taken down first and the game resumed, with no callbacks.
  void reset();

  void on_input() override;

 private:
  enum class Event { Loaded, FailedToLoad, Shown, Finished, Closed, ClosedEarly, Expired, Clicked };
  friend void ad_video_clicked();
  void queue(Event e) { events_.push_back(e); }
  void deliver();
  RewardedVideoListener* listener() const;
  void tick_loading();
  void pause_game();
  void resume_game();
  void end_video(bool finished);

  bool location_check_ = true;
  bool initialised_ = false;
  std::string key_message_;
  Ref<Component> listener_component_;
  RewardedVideoListener* listener_raw_ = nullptr;  // a listener that is not a component
  bool has_listener_ = false;

  double clock_ = 0;  // real seconds, counted by this service
  bool loaded_ = false;
  double loaded_at_ = 0;
  double next_load_at_ = 0;

  bool showing_ = false;
  bool instant_ = false;  // the video on "screen" finishes at the next input step
  double video_time_ = 0;
  ObjectRef overlay_;
  float saved_time_scale_ = 1;
  std::function<Object*(Vec2)> saved_picker_;

  std::vector<Event> events_;
  std::vector<Event> delivering_;
};

/// The process's ad service; joins the engine's frame in its slot (after the input) on first use.
AdService& ads();

/// The video area was tapped (the overlay's hook).
void ad_video_clicked();

}  // namespace eng
