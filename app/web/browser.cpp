// The browser's face of the game: the page's animation frames drive one engine frame each;
// the saved settings live in a folder the page keeps in IndexedDB (app/web/pre.js mounts and
// reads it before main() runs, and copies it back after each write and when the page hides).
#include "app/web/browser.h"

#include <SDL.h>
#include <emscripten.h>

#include <cstdio>

#include "app/runner.h"
#include "engine/core/engine.h"
#include "engine/render/presentation.h"
#include "engine/store/store.h"
#include "engine/ui/input.h"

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
EM_JS(void, page_ended, (), { Module.updraftEnded(); });
// The folder pre.js mounts on IndexedDB before main() (its PERSIST_DIR).
constexpr const char* kPersistDir = "/persist";

struct Loop {
  uint64_t frequency = 1;
  uint64_t last = 0;
  long frames = 0;
  double last_frame_ms = 0;
};
Loop loop;

void end_game() {
  emscripten_cancel_main_loop();
  eng::engine().reset();
  eng::presentation().shutdown();
  page_persist();
  page_ended();
}

// The canvas follows the page's layout (a turned phone, a browser bar that comes and goes).
void follow_page_size() {
  SDL_Window* win = eng::presentation().window();
  if (!win) return;
  int w = 0, h = 0, cw = 0, ch = 0;
  page_canvas_size(&w, &h);
  SDL_GetWindowSize(win, &cw, &ch);
  if (w > 0 && h > 0 && (w != cw || h != ch)) SDL_SetWindowSize(win, w, h);
}

void frame() {
  eng::Engine& e = eng::engine();
  follow_page_size();
  if (!eng::presentation().pump_events() || e.quit_requested()) {
    end_game();
    return;
  }
  uint64_t now = SDL_GetPerformanceCounter();
  double dt = static_cast<double>(now - loop.last) / static_cast<double>(loop.frequency);
  loop.last = now;
  e.frame(dt);
  loop.last_frame_ms = static_cast<double>(SDL_GetPerformanceCounter() - now) * 1000.0 /
                       static_cast<double>(loop.frequency);
  if (++loop.frames == 1) page_first_frame();
}

}  // namespace

int run_browser(const Options& o) {
  Options opts = o;
  opts.data_dir = kPersistDir;
  // Each write reaches the in-memory file at once; the page then copies it to IndexedDB.
  eng::store().set_write_listener([] { page_file_written(eng::store().path().c_str()); });
  eng::Presentation& view = eng::presentation();
  int w = 0, h = 0;
  page_canvas_size(&w, &h);
  if (!view.init_window(w, h)) {
    std::fprintf(stderr, "updraft: cannot draw on the page: %s\n", SDL_GetError());
    return 1;
  }
  std::string err;
  if (!start_game(opts, err)) {
    std::fprintf(stderr, "updraft: %s\n", err.c_str());
    view.shutdown();
    return 2;
  }
  eng::engine().load_scene_now(0);
  loop.frequency = SDL_GetPerformanceFrequency();
  loop.last = SDL_GetPerformanceCounter();
  // 0: the browser's animation frames pace the game; main() returns and the page runs on.
  emscripten_set_main_loop(frame, 0, 0);
  return 0;
}

}  // namespace app

// Called by the page (pre.js).
extern "C" {

/// The browser's Back (history) gesture: the game's Back key.
EMSCRIPTEN_KEEPALIVE void updraft_back() { eng::input().push_back(); }

/// The page was hidden (1) or shown again (0): the game's pause callbacks.
EMSCRIPTEN_KEEPALIVE void updraft_page_hidden(int hidden) {
  eng::presentation().set_paused(hidden != 0);
}

/// Frames run so far and the time the last one took (the page's test reads them).
EMSCRIPTEN_KEEPALIVE long updraft_frames() { return app::loop.frames; }
EMSCRIPTEN_KEEPALIVE double updraft_last_frame_ms() { return app::loop.last_frame_ms; }
}
