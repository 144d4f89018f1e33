// The browser's face of the game: the page's animation frames drive one engine frame each;
// the saved settings live in a folder the page keeps in IndexedDB (app/web/pre.js mounts and
// reads it before main() runs, and copies it back after each write and when the page hides).
#include "app/web/browser.h"

#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <nlohmann/json.hpp>
#include <string>

#include "app/runner.h"
#include "app/web/measure_run.h"
#include "app/web/replay_share.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/platform/device.h"
#include "engine/platform/main_loop.h"
#include "engine/platform/startup.h"
#include "engine/platform/window.h"
#include "engine/render/presentation.h"
#include "engine/store/store.h"
#include "engine/ui/input.h"
#include "game/state/phone_manners.h"

namespace app {
namespace {

// The page's side of the seams, in pre.js.
EM_JS(void, page_persist, (), { Module.updraftPersist(); });
EM_JS(void, page_file_written, (const char* path),
      { Module.updraftFileWritten(UTF8ToString(path)); });
EM_JS(void, page_canvas_size, (int* w, int* h), {
  var s = Module.updraftCanvasSize();
  HEAP32[w >> 2] = s[0];
  HEAP32[h >> 2] = s[1];
});
EM_JS(void, page_first_frame, (), { Module.updraftFirstFrame(); });
EM_JS(void, page_scene_shown, (const char* name),
      { Module.updraftSceneShown(UTF8ToString(name)); });
EM_JS(void, page_ended, (), { Module.updraftEnded(); });
EM_JS(void, page_failed, (const char* why), { Module.updraftFailed(UTF8ToString(why)); });
EM_JS(void, page_keep_screen_on, (int on), { Module.updraftKeepScreenOn(!!on); });
EM_JS(void, page_vibrate, (int ms), { Module.updraftVibrate(ms); });
// The benchmark's visit (?measure=heavy): its store lives in memory only (pre.js).
EM_JS(int, page_measuring, (), { return Module.updraftMeasure ? 1 : 0; });
// Frames the measured run is flown ahead undrawn: every hazard live by then.
constexpr long kMeasureAheadFrames = 20000;
// The folder pre.js mounts on IndexedDB before main() (its PERSIST_DIR).
constexpr const char* kPersistDir = "/persist";

struct Frames {
  long count = 0;
  double last_ms = 0;  // the last tick's work, drawing included
  // Since the page last asked (updraft_frame_work): ticks, their work in all and the longest.
  long window_count = 0;
  double window_ms = 0, window_max_ms = 0;
  int scene = -1;  // the scene the last frame showed
};
Frames frames;
eng::MainLoop* main_loop = nullptr;
bool measuring = false;

void end_game() {
  emscripten_cancel_main_loop();
  eng::keep_screen_on(false);
  eng::engine().reset();
  eng::window().close();
  page_persist();
  page_ended();
}

// One animation frame: the canvas follows the page's layout (a turned phone, a browser bar
// that comes and goes), then the same tick the desktop loop runs.
void frame() {
  int w = 0, h = 0;
  page_canvas_size(&w, &h);
  eng::window().resize(w, h);
  const uint64_t t0 = SDL_GetPerformanceCounter();
  if (measuring) steer_measure_run();
  if (!main_loop->tick()) {
    end_game();
    return;
  }
  frames.last_ms = static_cast<double>(SDL_GetPerformanceCounter() - t0) * 1000.0 /
                   static_cast<double>(SDL_GetPerformanceFrequency());
  ++frames.window_count;
  frames.window_ms += frames.last_ms;
  frames.window_max_ms = std::max(frames.window_max_ms, frames.last_ms);
  if (++frames.count == 1) page_first_frame();
  game::keep_screen_on_while_playing();
  // The page times each scene's first frame (the first menu frame among them).
  if (const int shown = eng::engine().scenes.active_index(); shown != frames.scene) {
    frames.scene = shown;
    page_scene_shown(eng::engine().scenes.active_name().c_str());
    replay_link_scene_shown(eng::engine().scenes.active_name());
  }
}

}  // namespace

int run_browser(const Options& o) {
  Options opts = o;
  opts.data_dir = kPersistDir;
  eng::start_engine();
  eng::set_device_services(
      {[](bool on) { page_keep_screen_on(on ? 1 : 0); }, [](int ms) { page_vibrate(ms); }});
  measuring = page_measuring() != 0;
  // Each write reaches the in-memory file at once; the page then copies it to IndexedDB.
  if (!measuring)
    eng::store().set_write_listener([] { page_file_written(eng::store().path().c_str()); });
  int w = 0, h = 0;
  page_canvas_size(&w, &h);
  const eng::WindowShow how = opts.present == "gpu"       ? eng::WindowShow::Gpu
                              : opts.present == "surface" ? eng::WindowShow::Surface
                                                          : eng::WindowShow::Texture;
  if (!eng::window().open(w, h, "Updraft", how)) {
    const std::string why = std::string("cannot draw on the page: ") + SDL_GetError();
    std::fprintf(stderr, "updraft: %s\n", why.c_str());
    page_failed(why.c_str());
    return 1;
  }
  std::string err;
  if (!start_game(opts, err)) {
    std::fprintf(stderr, "updraft: %s\n", err.c_str());
    eng::window().close();
    page_failed(err.c_str());
    return 2;
  }
  start_replay_links();
  if (measuring)
    start_measure_run(kMeasureAheadFrames);
  else
    eng::engine().load_scene_now(0);
  static eng::MainLoop loop;  // its clock starts here
  main_loop = &loop;
  // 0: the browser's animation frames pace the game; main() returns and the page runs on.
  emscripten_set_main_loop(frame, 0, 0);
  return 0;
}

}  // namespace app

// Called by the page (pre.js).
extern "C" {

/// The browser's Back (history) gesture: the game's Back key.
EMSCRIPTEN_KEEPALIVE void updraft_back() { eng::input().push_back(); }

/// A gesture that lets the page play sound (pre.js): the sound device opens inside it, so the
/// browser starts it at once rather than holding it until some later touch.
EMSCRIPTEN_KEEPALIVE void updraft_sound_on() { eng::audio().open(); }

/// Another tab takes the game over (index.html): the quit callbacks, then the same end as a
/// quit from the game, between frames.
EMSCRIPTEN_KEEPALIVE void updraft_end() {
  if (!app::main_loop || !eng::window().is_open()) return;
  eng::engine().send_application_quit();
  app::end_game();
}

/// The page was hidden (1) or shown again (0): the game's pause callbacks.
EMSCRIPTEN_KEEPALIVE void updraft_page_hidden(int hidden) { eng::window().set_paused(hidden != 0); }

/// The runner's dump with screen points and the device's language, as JSON text (valid until the
/// next call): what the page's test reads instead of guessing from pixels.
EMSCRIPTEN_KEEPALIVE const char* updraft_state() {
  static std::string text;
  nlohmann::json j = app::state_json(app::frames.count, true);
  j["device"] = {{"language", eng::device_language()}};
  // The game's clock, so a test can tell motion per second from frame to frame.
  j["time"] = eng::engine().time.time;
  // Saved strings are not always UTF-8: such bytes become U+FFFD, never an abort.
  text = j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  return text.c_str();
}

/// The game's last frame at canvas pixel (x, y) from the top-left, as 0xRRGGBB; 0xFFFFFFFF
/// outside it (the page's test compares it with what the page's canvas shows).
EMSCRIPTEN_KEEPALIVE unsigned updraft_frame_pixel(int x, int y) {
  const SDL_Surface* s = eng::presentation().surface();
  if (!s || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0xffffffffu;
  uint32_t p = 0;
  std::memcpy(&p,
              static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch +
                  static_cast<size_t>(x) * 4,
              4);
  return p & 0xffffffu;
}

/// Frames run so far and the time the last one took (the page's test reads them).
EMSCRIPTEN_KEEPALIVE long updraft_frames() { return app::frames.count; }
EMSCRIPTEN_KEEPALIVE double updraft_last_frame_ms() { return app::frames.last_ms; }

/// Work per tick since the last call, as JSON text {"ticks", "mean_ms", "max_ms"}; starts the
/// next window (the benchmark reads it).
EMSCRIPTEN_KEEPALIVE const char* updraft_frame_work() {
  static std::string text;
  app::Frames& f = app::frames;
  nlohmann::json j = {{"ticks", f.window_count},
                      {"mean_ms", f.window_count ? f.window_ms / f.window_count : 0.0},
                      {"max_ms", f.window_max_ms}};
  text = j.dump();
  f.window_count = 0;
  f.window_ms = f.window_max_ms = 0;
  return text.c_str();
}
}
