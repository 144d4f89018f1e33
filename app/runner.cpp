// Start-up shared by both faces, and the headless runner: scripted input, screenshots, dump.
#include "app/runner.h"

#include <SDL.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/files.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/core/utf8.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/platform/device.h"
#include "engine/platform/main_loop.h"
#include "engine/platform/run_config.h"
#include "engine/platform/startup.h"
#include "engine/platform/window.h"
#include "engine/render/camera.h"
#include "engine/render/gif_writer.h"
#include "engine/render/painter.h"
#include "engine/render/presentation.h"
#include "engine/render/screenshot.h"
#include "engine/store/store.h"
#include "engine/ui/input.h"
#include "engine/ui/rect.h"
#include "engine/ui/text.h"
#include "game/levels/LevelSystem.h"
#include "game/replay/replay_files.h"
#include "game/replay/replay_run.h"
#include "game/scenes/kit/app_icon.h"
#include "game/scenes/levels/level_files.h"
#include "game/scenes/levels/level_overview.h"
#include "game/scenes/scenes.h"
#include "game/state/menu_start.h"
#include "game/state/shared_values.h"

namespace app {

namespace {

int resolve_scene(const std::string& s) {
  if (s.empty()) return 0;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  if (!*end) return v >= 0 && v < eng::engine().scenes.scene_count() ? static_cast<int>(v) : -1;
  return eng::engine().scenes.index_of(s);
}

[[maybe_unused]] eng::Vec2 to_screen(float x, float y) {
  // Scripts use pixels from the top-left; the engine's screen points grow upward.
  return {x, static_cast<float>(eng::screen().height) - y};
}

enum class WorldTap { None, OffScreen, Found };

// Where a tap reaches the switched-on world object `name` that has a collider: the centre of
// its collider seen through the main camera.
WorldTap world_tap_point(const std::string& name, eng::Vec2* at) {
  eng::Object* o = eng::engine().find(name);
  auto* col = o ? o->get<eng::Collider>() : nullptr;
  eng::Camera* cam = eng::Camera::main();
  if (!col || !cam) return WorldTap::None;
  eng::Vec3 s = cam->world_to_screen_point(col->bounds().center());
  const float w = static_cast<float>(eng::screen().width);
  const float h = static_cast<float>(eng::screen().height);
  if (s.z <= 0 || s.x < 0 || s.y < 0 || s.x > w || s.y > h) return WorldTap::OffScreen;
  *at = {s.x, s.y};
  return WorldTap::Found;
}

}  // namespace

void feed(const InputEvent& e) {
  eng::Input& in = eng::input();
  static eng::Vec2 last;
  switch (e.kind) {
    case InputEvent::Press:
      last = to_screen(e.x, e.y);
      in.push_press(0, last);
      break;
    case InputEvent::Drag:
      last = to_screen(e.x, e.y);
      in.push_drag(0, last);
      break;
    case InputEvent::Release:
      in.push_release(0, last);
      break;
    case InputEvent::Tap:
      last = to_screen(e.x, e.y);
      in.push_press(0, last);
      in.push_release(0, last);
      break;
    case InputEvent::Click: {
      if (in.click_object(e.name)) break;
      // A world object with a collider (a shop balloon): a tap at its projected centre.
      eng::Vec2 at;
      switch (world_tap_point(e.name, &at)) {
        case WorldTap::Found:
          in.push_press(0, at);
          in.push_release(0, at);
          last = at;
          break;
        case WorldTap::OffScreen:
          std::fprintf(stderr, "updraft: frame %ld: '%s' is off the screen; nothing tapped\n",
                       e.frame, eng::excerpt(e.name).c_str());
          break;
        case WorldTap::None:
          std::fprintf(stderr,
                       "updraft: frame %ld: no switched-on interface element or world object "
                       "with a collider named '%s'\n",
                       e.frame, eng::excerpt(e.name).c_str());
          break;
      }
      break;
    }
    case InputEvent::Back:
      in.push_back();
      break;
  }
}

namespace {

nlohmann::json prefs_json() {
  nlohmann::json prefs = nlohmann::json::object();
  for (const auto& e : eng::store().entries()) {
    if (e.kind == eng::Store::Entry::Int)
      prefs[e.key] = e.i;
    else if (e.kind == eng::Store::Entry::Float)
      prefs[e.key] = e.f;
    else
      prefs[e.key] = e.s;
  }
  return prefs;
}

// Where the dump's screen points land: pixels of the canvas, which a replay's screen (kept
// at its recorded size) may not be.
struct CanvasPixels {
  const eng::Camera* cam = nullptr;
  eng::ScreenFit fit;
  float height = 0;
};

CanvasPixels canvas_pixels() {
  CanvasPixels c;
  c.cam = eng::Camera::main();
  c.height = static_cast<float>(eng::screen().height);
  if (const SDL_Surface* s = eng::presentation().surface()) {
    c.fit = eng::screen_fit(s->w, s->h);
    c.height = static_cast<float>(s->h);
  }
  return c;
}

// Pixels from the top-left, as a finger would touch it: an interface element's centre (and
// its size), anything else through the main camera.
void add_screen_point(nlohmann::json& e, const eng::Object* o, const CanvasPixels& c) {
  const eng::ScreenFit& fit = c.fit;
  if (auto* r = o->get<eng::ui::UIRect>()) {
    const eng::Rect b = r->screen_rect();
    e["sx"] = (b.x + b.w * 0.5f) * fit.sx + fit.ox;
    e["sy"] = c.height - ((b.y + b.h * 0.5f) * fit.sy + fit.oy);
    e["sw"] = b.w * fit.sx;
    e["sh"] = b.h * fit.sy;
  } else if (c.cam) {
    const eng::Vec3 s = c.cam->world_to_screen_point(o->position());
    e["sx"] = s.x * fit.sx + fit.ox;
    e["sy"] = c.height - (s.y * fit.sy + fit.oy);
  }
}

nlohmann::json object_json(const eng::Object* o) {
  const eng::Vec3 p = o->position();
  nlohmann::json e = {{"name", o->name}, {"tag", o->tag}, {"active", true},
                      {"x", p.x},        {"y", p.y},      {"z", p.z}};
  // What an interface text shows, so a script can read the screen (the coin display).
  if (auto* t = o->get<eng::ui::Text>()) e["text"] = t->text;
  return e;
}

}  // namespace

nlohmann::json state_json(long frames, bool screen_points) {
  nlohmann::json j;
  j["frame"] = frames;
  j["scene"] = {{"index", eng::engine().scenes.active_index()},
                {"name", eng::engine().scenes.active_name()}};
  j["prefs"] = prefs_json();
  j["shared"] = dump_shared_values();
  // Places as drawn (bodies between their last two steps), as consecutive frames show them.
  eng::DrawnPoses drawn;
  const CanvasPixels canvas = screen_points ? canvas_pixels() : CanvasPixels{};
  nlohmann::json objs = nlohmann::json::array();
  eng::engine().for_each_object([&](eng::Object* o) {
    if (!o->active_in_hierarchy()) return;
    nlohmann::json e = object_json(o);
    if (screen_points) add_screen_point(e, o, canvas);
    objs.push_back(std::move(e));
  });
  j["objects"] = objs;
  return j;
}

bool start_game(const Options& o, std::string& err) {
  eng::start_engine();
  if (!o.data_dir.empty()) eng::set_data_dir_override(o.data_dir);
  eng::store().open(eng::store_path());
  for (const PrefSetting& p : o.prefs) {
    if (p.kind == "int")
      eng::store().set_int(p.key, p.i);
    else if (p.kind == "float")
      eng::store().set_float(p.key, p.f);
    else
      eng::store().set_string(p.key, p.value);
  }
  if (o.seed_set) eng::rng().seed_with(o.seed);
  eng::run_config().headless = o.headless;
  eng::run_config().ads_mode = o.ads;
  if (!o.device_lang.empty()) eng::set_device_language(o.device_lang);
  if (!o.levels_dir.empty()) game::levels::set_levels_dir_override(o.levels_dir);
  if (o.level >= 0) LevelSystem::LevelNum = static_cast<int>(o.level);
  eng::run_config().now = o.now;
  game::register_scenes();
  const int scene = resolve_scene(o.scene);
  if (scene < 0) {
    err = "unknown scene '" + eng::excerpt(o.scene) + "'";
    return false;
  }
  // A mode scene opened directly still sees the saved choices and balance, as after the
  // menu; the start-up chain and the menu load them themselves.
  const eng::SceneManager& sm = eng::engine().scenes;
  if (scene != 0 && scene != sm.index_of("Consent") && scene != sm.index_of("Menu") &&
      scene != sm.index_of("Preloader"))
    game::load_menu_start_values();
  return true;
}

namespace {

// The --input script, empty without one. False, with a message, when it cannot be read.
bool load_script(const Options& o, std::vector<InputEvent>& script) {
  std::string err;
  if (!o.input_file.empty() && !read_input_script(o.input_file, script, err)) {
    std::fprintf(stderr, "updraft: %s\n", err.c_str());
    return false;
  }
  return true;
}

// --replay: the recorded run, played at its own screen size and, without --frames, for its
// own length. False, with a message, when it cannot be read or is refused.
bool load_replay(Options& o, game::replay::Replay& r) {
  std::string why;
  if (!game::replay::read_replay(o.replay_file, r, why)) {
    std::fprintf(stderr, "updraft: %s\n", why.c_str());
    return false;
  }
  o.scene = "Endless";
  // The run keeps its own screen; --screen only sizes the pictures.
  if (!o.screen_set) {
    o.screen_w = r.screen_w;
    o.screen_h = r.screen_h;
  }
  if (!o.frames_set) o.frames = static_cast<long>(r.frame_times.size());
  for (const Screenshot& s : o.screenshots)
    if (s.frame >= o.frames) {
      std::fprintf(stderr, "updraft: --screenshot frame %ld is past the replay's last frame %ld\n",
                   s.frame, o.frames - 1);
      return false;
    }
  return true;
}

// The last frame of the animated picture: a second after the first burst, else the end.
long replay_gif_end(const game::replay::Replay& r, long frames) {
  const long end = std::max(0L, frames - 1);
  return r.bursts.empty() ? end : std::min(end, static_cast<long>(r.bursts.front()) + 45);
}

std::string frame_list(const std::vector<uint32_t>& v) {
  if (v.empty()) return "none";
  std::string s;
  for (uint32_t f : v) s += (s.empty() ? "" : ", ") + std::to_string(f);
  return s;
}

// What the replay came to against what it recorded; false when they differ.
bool report_replay() {
  const game::replay::Playback& p = game::replay::playback();
  std::printf(
      "replay: %u of %u frames, score %d (recorded %d), bursts at frame %s (recorded %s)%s\n",
      p.frame, p.frames, p.score, p.recorded_score, frame_list(p.bursts).c_str(),
      frame_list(p.recorded_bursts).c_str(),
      !p.finished ? ""
      : p.same()  ? ": the same"
                  : ": DIFFERENT");
  std::fflush(stdout);
  return !p.finished || p.same();
}

}  // namespace

namespace {

// What a headless run draws: the screenshots and, with --gif, four seconds of the replay up
// to a second after its first burst (or its end), every third frame, at a quarter of the size.
struct HeadlessPictures {
  std::optional<eng::GifWriter> gif;
  long gif_start = 0, gif_end = -1;

  // False, with a message, when drawing cannot start.
  bool start(const Options& o, const game::replay::Replay& replay) {
    gif_end = replay_gif_end(replay, o.frames);
    gif_start = std::max(0L, gif_end - 4 * 45);
    if (!o.gif_file.empty())
      gif.emplace(std::max(16, o.screen_w / 4), std::max(16, o.screen_h / 4), 7);
    if (o.screenshots.empty() && !gif) return true;
    eng::Presentation& view = eng::presentation();
    if (!view.init_headless(o.screen_w, o.screen_h)) {
      std::fprintf(stderr, "updraft: cannot start headless drawing: %s\n", SDL_GetError());
      return false;
    }
    // Frames are drawn only where a screenshot is asked for; runs stay fast.
    eng::engine().remove_subsystem(&view);
    return true;
  }

  // After frame f has run: its gif frame and its screenshots. False when one is not written.
  bool take(const Options& o, long f) {
    eng::Presentation& view = eng::presentation();
    if (gif && f >= gif_start && f <= gif_end && (f - gif_start) % 3 == 0) {
      view.draw_frame();
      if (const SDL_Surface* c = view.surface()) gif->add_frame(*c);
    }
    bool ok = true;
    for (const Screenshot& s : o.screenshots) {
      if (s.frame != f) continue;
      // A picture of the whole level, for its author: drawn zoomed out, the run unchanged.
      std::optional<game::levels::WholeLevelView> whole;
      if (o.whole_level) whole.emplace();
      view.draw_frame();
      if (!view.save_screenshot(s.path)) ok = false;  // the reason is on stderr
    }
    return ok;
  }

  // After the run, which ended after frame `last`. False when a screenshot is missing.
  static bool all_taken(const Options& o, long last) {
    bool ok = true;
    for (const Screenshot& s : o.screenshots)
      if (s.frame > last) {
        std::fprintf(stderr, "updraft: no screenshot '%s': the game quit after frame %ld\n",
                     eng::excerpt(s.path, 120).c_str(), last);
        ok = false;
      }
    return ok;
  }

  // False, with a message, when the animated picture cannot be written.
  bool write_gif(const Options& o) {
    bool ok = true;
    std::string why;
    if (gif && !gif->write(o.gif_file, why)) {
      std::fprintf(stderr, "updraft: cannot write '%s': %s\n",
                   eng::excerpt(o.gif_file, 120).c_str(), why.c_str());
      ok = false;
    }
    return ok;
  }
};

// Saved strings and names are not always UTF-8: such bytes become U+FFFD, never an abort.
bool write_dump(const Options& o) {
  const std::string text = state_json(o.frames, /*screen_points=*/true)
                               .dump(2, ' ', false, nlohmann::json::error_handler_t::replace) +
                           "\n";
  std::string why;
  if (eng::write_whole_file(o.dump_file, text.data(), text.size(), why)) return true;
  std::fprintf(stderr, "updraft: cannot write dump file '%s': %s\n",
               eng::excerpt(o.dump_file, 120).c_str(), why.c_str());
  return false;
}

}  // namespace

int run_headless(const Options& given) {
  std::vector<InputEvent> script;
  if (!load_script(given, script)) return 2;
  Options o = given;
  game::replay::Replay replay;
  if (!o.replay_file.empty() && !load_replay(o, replay)) return 2;
  eng::screen().width = o.screen_w;
  eng::screen().height = o.screen_h;
  std::string err;
  if (!start_game(o, err)) {
    std::fprintf(stderr, "updraft: %s\n", err.c_str());
    return 2;
  }
  eng::audio().disable();  // headless runs are silent and never touch a sound device
  HeadlessPictures pictures;
  if (!pictures.start(o, replay)) return 1;
  eng::Engine& e = eng::engine();
  if (!o.replay_file.empty()) game::replay::watch(replay, game::replay::Source::Runner);
  e.load_scene_now(resolve_scene(o.scene));
  int rc = 0;
  long last = -1;
  size_t next = 0;
  for (long f = 0; f < o.frames; ++f) {
    while (next < script.size() && script[next].frame <= f) feed(script[next++]);
    e.frame(o.dt);
    last = f;
    if (!pictures.take(o, f)) rc = 1;
    if (e.quit_requested()) break;
  }
  if (!HeadlessPictures::all_taken(o, last)) rc = 1;
  if (!o.replay_file.empty() && !report_replay()) rc = 1;
  if (!pictures.write_gif(o)) rc = 1;
  // The run ends as the app closing: what saves itself on quit is in the dump.
  e.send_application_quit();
  if (!o.dump_file.empty() && !write_dump(o)) rc = 1;
  e.reset();
  eng::presentation().shutdown();
  return rc;
}

namespace {

// False, with a message, when no window a player can see opens.
bool open_window(const Options& o) {
  eng::Window& win = eng::window();
  const eng::WindowShow how = o.present == "gpu"       ? eng::WindowShow::Gpu
                              : o.present == "texture" ? eng::WindowShow::Texture
                                                       : eng::WindowShow::Surface;
  if (!win.open(o.window_w, o.window_h, "Updraft", how)) {
    std::fprintf(stderr, "updraft: cannot open a window: %s\n", SDL_GetError());
    return false;
  }
  // Without a display SDL falls back to a window nobody can see, and the game would run
  // there forever. Only a driver asked for by name is taken at its word.
  const char* driver = SDL_GetCurrentVideoDriver();
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
      !(asked && *asked)) {
    std::fprintf(stderr,
                 "updraft: cannot open a window: no display (neither DISPLAY nor "
                 "WAYLAND_DISPLAY is set); use --headless to run without one\n");
    win.close();
    return false;
  }
  return true;
}

// --stats: the frames run per second since `t0`, the frames shown and the rows sent.
void print_window_stats(const eng::MainLoop& loop, uint64_t t0) {
  const eng::Window& win = eng::window();
  const double s = static_cast<double>(SDL_GetPerformanceCounter() - t0) /
                   static_cast<double>(SDL_GetPerformanceFrequency());
  const uint64_t ticks = loop.ticks();
  std::printf(
      "frames: %llu in %.2f s (%.1f per second), %d shown, %.1f rows sent per frame, shown "
      "%s\n",
      static_cast<unsigned long long>(ticks), s, s > 0 ? static_cast<double>(ticks) / s : 0.0,
      win.frames_shown(),
      ticks ? static_cast<double>(win.rows_shown()) / static_cast<double>(ticks) : 0.0,
      win.showing() == eng::WindowShow::Gpu       ? "on the GPU"
      : win.showing() == eng::WindowShow::Texture ? "as a texture"
                                                  : "on the window's surface");
  std::fflush(stdout);
}

}  // namespace

int run_window(const Options& o) {
  std::vector<InputEvent> script;
  if (!load_script(o, script)) return 2;
  eng::start_engine();
  if (!open_window(o)) return 1;
  std::string err;
  if (!start_game(o, err)) {
    std::fprintf(stderr, "updraft: %s\n", err.c_str());
    eng::window().close();
    return 2;
  }
  eng::Engine& e = eng::engine();
  e.time.target_frame_rate = 45;  // the game's rate on every screen
  e.load_scene_now(resolve_scene(o.scene));
  // One frame per tick; the browser build calls the same tick from its own main loop.
  eng::MainLoop loop;
  const uint64_t t0 = SDL_GetPerformanceCounter();
  size_t next = 0;
  for (;;) {
    // A script's frame F is the loop's tick F, its events delivered before it runs.
    const long f = static_cast<long>(loop.ticks());
    while (next < script.size() && script[next].frame <= f) feed(script[next++]);
    if (!loop.tick()) break;
    loop.wait_for_next_frame();
  }
  if (o.stats) print_window_stats(loop, t0);
  e.send_application_quit();  // also when the game itself asked to quit (its exit button)
  e.reset();
  eng::window().close();
  return 0;
}

int write_app_icons(const Options& o) {
  int rc = 0;
  for (const AppIcon& icon : o.app_icons) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, icon.size, icon.size, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!r) {
      std::fprintf(stderr, "updraft: cannot draw the icon: %s\n", SDL_GetError());
      if (surface) SDL_FreeSurface(surface);
      return 1;
    }
    {
      eng::Painter p;
      p.begin(r, icon.size, icon.size, nullptr, surface);
      const float side = static_cast<float>(icon.size);
      game::kit::draw_app_icon(p, eng::Rect{0, 0, side, side}, icon.maskable);
      p.end();
    }
    if (!eng::write_png(*surface, icon.path)) rc = 1;  // the reason is on stderr
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(surface);
  }
  return rc;
}

int check_levels(const Options& o) {
  if (!o.levels_dir.empty()) game::levels::set_levels_dir_override(o.levels_dir);
  return game::levels::check_levels(game::levels::levels_dir(), stdout, stderr);
}

}  // namespace app
