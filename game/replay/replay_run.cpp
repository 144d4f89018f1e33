// Sections: the run's start | recording | watching | the scene's end
#include "game/replay/replay_run.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/platform/ad_service.h"
#include "engine/platform/run_config.h"
#include "engine/render/presentation.h"
#include "engine/store/store.h"
#include "engine/ui/input.h"
#include "game/endless/LoseScript.h"
#include "game/endless/Score.h"
#include "game/menu/SceneLoader.h"
#include "game/menu/SettingsScript.h"
#include "game/replay/replay_files.h"
#include "game/shop/BallonsManager.h"
#include "game/shop/InstrumentManager.h"
#include "game/shop/LocationsManager.h"
#include "game/shop/PresentTimeSystem.h"
#include "game/state/saved_keys.h"
#include "game/state/shared_values.h"

namespace game::replay {

namespace {

constexpr int kEndlessScene = 2;
const char* const kAdsModes[] = {"ready", "none", "instant"};

int to_grid(float px) {
  const float lim = static_cast<float>(kMaxTouch) / kTouchGrid;
  return static_cast<int>(std::lround(std::clamp(px, -lim, lim) * kTouchGrid));
}
float from_grid(int v) { return static_cast<float>(v) / kTouchGrid; }

int ads_mode_index(const std::string& m) {
  for (int i = 0; i < 3; ++i)
    if (m == kAdsModes[i]) return i;
  return 0;
}

// The run's end: the scene going (its last frame asked for that and is not kept) or the app
// quitting (every frame is kept).
class RunEnd : public eng::Behaviour<RunEnd> {
 public:
  void (*on_end)(bool quitting) = nullptr;
  void on_destroy() override {
    if (on_end) on_end(false);
  }
  void on_application_quit() override {
    if (on_end) on_end(true);
  }
};

void add_run_end(void (*on_end)(bool)) {
  eng::Object* o = eng::engine().create_object("ReplayRunEnd");
  o->add<RunEnd>()->on_end = on_end;
}

// ---------------------------------------------------------------------------------------
// Recording

class Recorder : public eng::FrameDriver {
 public:
  bool active = false;
  bool in_frame = false;
  Replay run;
  uint32_t frame = 0;
  int screen_w = 0, screen_h = 0;
  bool was_lost = false;
  int score = 0;   // after the last whole frame
  int serial = 0;  // one a run: a restart begins the next run inside this one's frame

  void begin() {
    run = run_start();
    screen_w = run.screen_w;
    screen_h = run.screen_h;
    frame = 0;
    was_lost = false;
    score = 0;
    ++serial;
    active = true;
    eng::engine().set_frame_driver(this);
    add_run_end(&Recorder::ended);
  }

  // What the run starts from: the random source, the clocks, the screen, the settings that
  // shape the flight, the videos.
  static Replay run_start() {
    Replay r;
    eng::rng().get_state(r.rng_state, r.rng_inc);
    const eng::Time& t = eng::engine().time;
    r.time = t.time;
    r.unscaled_time = t.unscaled_time;
    r.accumulator = t.fixed_accumulator;
    r.time_scale = t.time_scale;
    const eng::Screen& s = eng::screen();
    r.screen_w = s.width;
    r.screen_h = s.height;
    r.tool = InstrumentManager::instrumentNum;
    r.balloon = BallonsManager::ballNum;
    r.location = LocationsManager::locNum;
    r.scheme = keys::load(keys::controlSetNum) == 0 ? 0 : 1;
    r.sensitivity = SettingsScript::sensitivityRatio;
    r.kicks = std::max(0, keys::load(keys::BallKickBonusCount));
    r.best = std::max(0, keys::load(keys::maxScore));
    r.ads_mode = ads_mode_index(eng::run_config().ads_mode);
    const eng::AdService::State a = eng::ads().state();
    r.ads_initialised = a.initialised;
    r.ads_loaded = a.loaded;
    r.ads_since_loaded = static_cast<float>(a.since_loaded);
    r.ads_next_load_in = static_cast<float>(a.next_load_in);
    return r;
  }

  void drive(double real_dt) override {
    if (run.frame_times.size() >= kMaxFrames || run.events.size() + 64 >= kMaxEvents) {
      // Longer than a replay may be: the run goes on unrecorded, and nothing is kept of it.
      active = false;
      eng::engine().set_frame_driver(nullptr);
      run = Replay{};
      eng::engine().frame(real_dt);
      return;
    }
    const float dt = std::min(static_cast<float>(std::max(0.0, real_dt)), 1.0f);
    note_screen();
    record_input();
    run.frame_times.push_back(dt);
    in_frame = true;
    const int this_run = serial;
    eng::engine().frame(dt);
    in_frame = false;
    if (!active || serial != this_run) return;  // the run ended in this frame
    if (LoseScript::lose && !was_lost) run.bursts.push_back(frame);
    was_lost = LoseScript::lose;
    score = Score::score;
    ++frame;
  }

  // A change of the screen's size, as an event of this frame.
  void note_screen() {
    const eng::Screen& s = eng::screen();
    if (s.width == screen_w && s.height == screen_h) return;
    screen_w = s.width;
    screen_h = s.height;
    Event e;
    e.frame = frame;
    e.kind = Event::Screen;
    e.x = screen_w;
    e.y = screen_h;
    run.events.push_back(e);
  }

  // This frame's input, kept and handed back to the frame as a replay will see it.
  void record_input() {
    eng::Input& in = eng::input();
    std::vector<eng::QueuedInput> queued = in.take_queued();
    // A finger's moves within one frame come down to its last one (a mouse reports several
    // a frame): the run and its replay both see only that, and it is kept once.
    for (size_t i = 0; i + 1 < queued.size();) {
      const eng::QueuedInput &a = queued[i], &b = queued[i + 1];
      if (a.kind == eng::QueuedInput::Drag && b.kind == eng::QueuedInput::Drag && a.id == b.id)
        queued.erase(queued.begin() + static_cast<std::ptrdiff_t>(i));
      else
        ++i;
    }
    for (eng::QueuedInput q : queued) {
      Event e;
      if (!to_event(q, e)) continue;
      run.events.push_back(e);
      in.queue(std::move(q));
    }
  }

  // `q` as an event of this frame, and `q` put on the replay's grid; false for a click that
  // names nothing.
  bool to_event(eng::QueuedInput& q, Event& e) const {
    e.frame = frame;
    e.finger = std::clamp(q.id, 0, 31);
    switch (q.kind) {
      case eng::QueuedInput::Press:
      case eng::QueuedInput::Drag:
      case eng::QueuedInput::Release:
        // On the replay's grid: what the run saw is what a replay will see.
        e.kind = q.kind == eng::QueuedInput::Press  ? Event::Press
                 : q.kind == eng::QueuedInput::Drag ? Event::Drag
                                                    : Event::Release;
        e.x = to_grid(q.pos.x);
        e.y = to_grid(q.pos.y);
        q.id = e.finger;
        q.pos = {from_grid(e.x), from_grid(e.y)};
        return true;
      case eng::QueuedInput::Back:
        e.kind = Event::Back;
        return true;
      case eng::QueuedInput::Click:
        e.kind = Event::Click;
        if (q.name.empty() || q.name.size() > kMaxName) return false;  // names nothing
        e.name = q.name;
        return true;
    }
    return true;
  }

  static void ended(bool quitting);
  void finish(bool quitting) {
    if (!active) return;
    active = false;
    if (eng::engine().frame_driver() == this) eng::engine().set_frame_driver(nullptr);
    if (in_frame && !quitting) {
      // This frame asked to leave the scene: a replay stops before it.
      run.frame_times.resize(frame);
      while (!run.events.empty() && run.events.back().frame >= frame) run.events.pop_back();
    } else if (in_frame) {
      score = Score::score;
    }
    run.score = quitting && !in_frame ? Score::score : score;
    if (run.frame_times.size() < 2) return;  // left at once: nothing to see
    keep_finished_run(run);
  }
};

// ---------------------------------------------------------------------------------------
// Watching

class Player : public eng::FrameDriver {
 public:
  bool pending = false, active = false, leaving = false;
  Replay r;
  Source from = Source::Best;
  size_t next = 0;
  bool was_lost = false;
  int screen_w = 0, screen_h = 0;  // the run's screen now (a window resized meanwhile
                                   // changes the canvas, never the run)
  bool finger_down = false;
  float fx = 0, fy = 0;
  Playback pb;
  // What watching puts back.
  std::shared_ptr<const SharedValuesCopy> shared;
  eng::AdService::State ads;
  std::string ads_mode;
  double time_before = 0;
  eng::Screen screen_before;
  bool held_store = false;
  eng::Ref<PresentTimeSystem> gift;
  double watched_for = 0;  // real seconds

  void begin() {
    pending = false;
    keep_watchers_game();
    start_the_run();
    next = 0;
    leaving = false;
    was_lost = false;
    finger_down = false;
    pb = Playback{};
    pb.active = true;
    pb.frames = static_cast<uint32_t>(r.frame_times.size());
    pb.recorded_score = r.score;
    pb.recorded_bursts = r.bursts;
    active = true;
    eng::engine().set_frame_driver(this);
    add_run_end(&Player::ended);
  }

  // What the watcher's own game is, to put back; the store holds its writes meanwhile.
  void keep_watchers_game() {
    shared = copy_shared_values();
    ads = eng::ads().state();
    ads_mode = eng::run_config().ads_mode;
    time_before = eng::engine().time.time;
    screen_before = eng::screen();
    eng::Store& st = eng::store();
    held_store = !st.holding_writes();
    st.hold_writes();
    // The gift timer counts the watcher's time, not the replay's frames (four a tick at 4x,
    // stopped while its video plays): it rests meanwhile and is given the real time after.
    gift = eng::engine().find_object_of_type<PresentTimeSystem>();
    if (PresentTimeSystem* g = gift.get()) g->set_enabled(false);
    watched_for = 0;
  }

  // The run's own start, as it was recorded.
  void start_the_run() {
    eng::rng().set_state(r.rng_state, r.rng_inc);
    // Real time goes on as it is: only clocks of the game's own time decide a run (the
    // device's clock and the gift timer go by the real one).
    eng::Time& t = eng::engine().time;
    t.time = r.time;
    t.fixed_accumulator = r.accumulator;
    t.time_scale = r.time_scale;
    screen_w = r.screen_w;
    screen_h = r.screen_h;
    eng::screen() = eng::Screen{screen_w, screen_h, true};
    InstrumentManager::instrumentNum = r.tool;
    BallonsManager::ballNum = r.balloon;
    LocationsManager::locNum = r.location;
    SettingsScript::sensitivityRatio = r.sensitivity;
    keys::save(keys::controlSetNum, r.scheme);
    keys::save(keys::BallKickBonusCount, r.kicks);
    keys::save(keys::maxScore, r.best);
    eng::run_config().ads_mode = kAdsModes[std::clamp(r.ads_mode, 0, 2)];
    eng::AdService::State a;
    a.initialised = r.ads_initialised;
    a.loaded = r.ads_loaded;
    a.since_loaded = r.ads_since_loaded;
    a.next_load_in = r.ads_next_load_in;
    eng::ads().set_state(a);
  }

  static void redraw() {
    if (eng::Subsystem* view = eng::engine().subsystem(eng::SubsystemSlot::Presentation))
      view->on_draw();
  }

  void play_frame(bool draw) {
    feed_recorded_input();
    eng::screen() = eng::Screen{screen_w, screen_h, true};
    eng::Engine& eng_ = eng::engine();
    eng::Subsystem* view = eng_.subsystem(eng::SubsystemSlot::Presentation);
    if (!draw && view) eng_.remove_subsystem(view);
    eng_.frame(r.frame_times[pb.frame]);
    if (!draw && view) eng_.add_subsystem(view, eng::SubsystemSlot::Presentation);
    if (!active) return;
    if (LoseScript::lose && !was_lost) pb.bursts.push_back(pb.frame);
    was_lost = LoseScript::lose;
    pb.score = Score::score;
    ++pb.frame;
    if (pb.frame >= pb.frames) pb.finished = true;
  }

  // The recorded events of this frame, queued as the run saw them.
  void feed_recorded_input() {
    eng::Input& in = eng::input();
    while (next < r.events.size() && r.events[next].frame == pb.frame) {
      const Event& e = r.events[next++];
      eng::QueuedInput q;
      q.id = e.finger;
      q.pos = {from_grid(e.x), from_grid(e.y)};
      switch (e.kind) {
        case Event::Press:
          q.kind = eng::QueuedInput::Press;
          finger_down = true;
          break;
        case Event::Drag:
          q.kind = eng::QueuedInput::Drag;
          break;
        case Event::Release:
          q.kind = eng::QueuedInput::Release;
          finger_down = false;
          break;
        case Event::Back:
          q.kind = eng::QueuedInput::Back;
          break;
        case Event::Click:
          q.kind = eng::QueuedInput::Click;
          q.name = e.name;
          break;
        case Event::Screen:
          screen_w = e.x;
          screen_h = e.y;
          continue;
      }
      if (e.kind == Event::Press || e.kind == Event::Drag) {
        fx = q.pos.x;
        fy = q.pos.y;
      }
      in.queue(std::move(q));
    }
  }

  void drive(double real_dt) override {
    // Real time is the watcher's: a tick at 2x or 4x, or paused, is one tick of it.
    eng::Time& t = eng::engine().time;
    const double real = std::min(std::max(0.0, real_dt), static_cast<double>(t.max_delta_time));
    const double real_before = t.unscaled_time;
    watched_for += real;
    tick(real_dt);
    if (active) t.unscaled_time = real_before + real;
  }

  void tick(double) {
    // The viewer's own touches never reach the run: the watching controls take them.
    std::vector<eng::QueuedInput> own = eng::input().take_queued();
    for (const eng::QueuedInput& q : own)
      if (q.kind == eng::QueuedInput::Back) {
        leave();
        break;
      }
    if (viewer_input)
      for (const eng::QueuedInput& q : own) viewer_input(q);
    if (!active) return;
    if (viewer_tick) viewer_tick();
    if (leaving) {
      eng::engine().frame(1.0 / 45);  // the scene changes at its end
      return;
    }
    if (pb.paused || pb.finished) {
      redraw();
      return;
    }
    for (int i = 0; i < pb.speed && active && !pb.finished; ++i)
      play_frame(i + 1 == pb.speed || pb.frame + 1 >= pb.frames);
    if (active && viewer_tick) viewer_tick();
  }

  static void ended(bool quitting);
  void finish() {
    if (!active) return;
    active = false;
    pb.active = false;
    viewer_input = nullptr;
    viewer_tick = nullptr;
    if (eng::engine().frame_driver() == this) eng::engine().set_frame_driver(nullptr);
    if (held_store) eng::store().drop_held_writes();
    held_store = false;
    // Where the way out of the replay goes stays chosen.
    const int going_to = SceneLoader::sceneID;
    if (shared) restore_shared_values(*shared);
    shared.reset();
    SceneLoader::sceneID = going_to;
    eng::run_config().ads_mode = ads_mode;
    eng::ads().set_state(ads);
    if (PresentTimeSystem* g = gift.get()) {
      g->set_enabled(true);
      g->update(static_cast<float>(watched_for));
    }
    gift.reset();
    eng::Time& t = eng::engine().time;
    t.time = time_before + std::max(0.0, t.time - r.time);
    eng::screen() = screen_before;
    // The canvas may have changed size meanwhile: the screen is the canvas again.
    if (const SDL_Surface* c = eng::presentation().surface(); c && !eng::presentation().headless())
      eng::screen() = eng::Screen{c->w, c->h};
  }

  std::function<void(const eng::QueuedInput&)> viewer_input;
  std::function<void()> viewer_tick;
};
// What recording and watching hold between frames: one per game, made on first use as the
// engine's services are (eng::ads(), eng::store()), and put back by reset().
struct ReplaySession {
  Recorder recorder;
  Player player;
  std::function<void(const Replay&)> share;  // the platform's, where it can share
};

ReplaySession& session() {
  static ReplaySession s;
  return s;
}

void Recorder::ended(bool quitting) { session().recorder.finish(quitting); }
void Player::ended(bool) { session().player.finish(); }

}  // namespace

// ---------------------------------------------------------------------------------------
// The run's start

void begin_endless_run() {
  ReplaySession& rs = session();
  rs.recorder.finish(false);
  rs.player.finish();
  if (rs.player.pending) {
    rs.player.begin();
    return;
  }
  rs.recorder.begin();
}

void watch(Replay r, Source from) {
  Player& p = session().player;
  p.r = std::move(r);
  p.from = from;
  p.pending = true;
}

void watch_now(Replay r, Source from) {
  watch(std::move(r), from);
  eng::engine().time.time_scale = 1;
  SceneLoader::sceneID = kEndlessScene;
  eng::engine().scenes.load("Preloader");
}

void watch_this_run() {
  Recorder& rec = session().recorder;
  if (!rec.active) return;
  rec.finish(false);  // the frame of the click is not part of it
  if (rec.run.frame_times.size() < 2) return;
  watch_now(rec.run, Source::Last);
}

void watch_again() {
  const Player& p = session().player;
  if (p.active) watch_now(p.r, p.from);
}

bool watching() { return session().player.pending || session().player.active; }

const Playback& playback() { return session().player.pb; }

void set_speed(int speed) { session().player.pb.speed = speed == 2 || speed == 4 ? speed : 1; }
void set_paused(bool paused) { session().player.pb.paused = paused; }

void leave() {
  Player& p = session().player;
  if (!p.active) return;
  if (p.from == Source::Runner) {
    eng::engine().request_quit();
    return;
  }
  p.leaving = true;
  eng::engine().time.time_scale = 1;
  if (eng::Object* music = eng::engine().find("bgMusic")) eng::engine().destroy(music);
  SceneLoader::sceneID = 0;
  eng::engine().scenes.load("Preloader");
}

bool replay_finger(float* x, float* y) {
  const Player& p = session().player;
  if (!p.active || !p.finger_down) return false;
  *x = p.fx;
  *y = p.fy;
  return true;
}

void set_viewer_input(std::function<void(const eng::QueuedInput&)> input,
                      std::function<void()> tick) {
  Player& p = session().player;
  p.viewer_input = std::move(input);
  p.viewer_tick = std::move(tick);
}

Replay end_recording() {
  Recorder& rec = session().recorder;
  rec.finish(true);
  return rec.run;
}

const Replay& watched() { return session().player.r; }
void set_share_handler(std::function<void(const Replay&)> share) {
  session().share = std::move(share);
}
bool can_share() { return static_cast<bool>(session().share); }
void share_watched() {
  const ReplaySession& rs = session();
  if (rs.share && rs.player.active) rs.share(rs.player.r);
}

bool recording() { return session().recorder.active; }
const Replay& recorded_so_far() { return session().recorder.run; }

void reset() {
  ReplaySession& rs = session();
  rs.player.finish();
  rs.player.pending = false;
  rs.player.pb = Playback{};
  rs.player.viewer_input = nullptr;
  rs.player.viewer_tick = nullptr;
  rs.recorder.active = false;
  rs.recorder.run = Replay{};
}

}  // namespace game::replay
