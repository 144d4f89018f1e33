// The window and its loop: mouse, touches, keys and window events become input and application
// callbacks, and the frame it shows is the headless frame. The dummy video driver needs no
// display.
#include "engine/platform/window.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/platform/main_loop.h"
#include "engine/platform/startup.h"
#include "engine/render/camera.h"
#include "engine/render/presentation.h"
#include "engine/render/shape.h"
#include "engine/ui/input.h"

using namespace eng;

namespace {

// Feeds made-up SDL events to the engine's window, pumps them, runs frames by hand and checks the
// resulting input, application callbacks and pixels. The fixture opens a 270 × 480 window on SDL's
// dummy driver; its push helpers queue events, pump_events() turns them into engine state, and the
// input tests read that state after the next frame. The drawing tests compare the window's picture
// with the canvas or a headless frame of the same scene, or count the frames and rows sent. The
// last tests cover timing: FramePacer by given times, MainLoop by whole ticks.
const Color kBg = Color::rgba8(40, 60, 90);
const Color kRed = Color::rgba8(230, 30, 40);

// Writes the callbacks into a vector owned by the test, in order of arrival. log has to be set
// before a pause or quit can arrive, because both callbacks use it without a check.
class PauseProbe : public Behaviour<PauseProbe> {
 public:
  std::vector<std::string>* log = nullptr;
  void on_application_pause(bool p) override { log->push_back(p ? "pause" : "resume"); }
  void on_application_quit() override { log->push_back("quit"); }
};

class DesktopWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("SDL_VIDEODRIVER");
    // Unset and set to an empty string are different states, so a flag records which it was;
    // TearDown() picks setenv or unsetenv by it.
    had_driver_ = old != nullptr;
    // Copied, because the pointer from getenv may stop being valid once setenv changes the
    // variable.
    if (old) old_driver_ = old;
    // SDL chooses its video driver when video starts, so the variable has to be in place before
    // open().
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    reset_engine();
    ASSERT_TRUE(window().open(270, 480));
    // Pumping first brings waiting events into the queue, where the flush can drop them; otherwise
    // a start-up focus or expose event could turn up in a test's first pump_events().
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);  // the window's own start-up events
  }
  void TearDown() override {
    reset_engine();
    if (had_driver_)
      setenv("SDL_VIDEODRIVER", old_driver_.c_str(), 1);
    else
      unsetenv("SDL_VIDEODRIVER");
  }
  // Any type other than motion is filled in as a left-button event. Motion carries the held-button
  // mask even after a release, so a window that trusted the mask would take the last move of the
  // mouse test for a drag.
  static void push_mouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x;
      e.motion.y = y;
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.x = x;
      e.button.y = y;
      e.button.button = SDL_BUTTON_LEFT;
    }
    SDL_PushEvent(&e);
  }
  // finger is SDL's own id for the touch, unrelated to the engine's slot number. x and y run from
  // 0 to 1, with y counted from the top.
  static void push_finger(Uint32 type, long long finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    SDL_PushEvent(&e);
  }
  static void push_window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    SDL_PushEvent(&e);
  }
  bool had_driver_ = false;
  std::string old_driver_;
};

TEST_F(DesktopWindow, MouseBecomesAFingerWithBottomLeftPixels) {
  EXPECT_EQ(screen().width, 270);
  EXPECT_EQ(screen().height, 480);
  // SDL counts y from the top and the engine from the bottom: y 30 becomes 480 - 30 = 450, and the
  // later 200 becomes 280.
  push_mouse(SDL_MOUSEBUTTONDOWN, 20, 30);
  ASSERT_TRUE(window().pump_events());
  engine().frame(1.0 / 45);
  EXPECT_TRUE(input().pointer_down());
  EXPECT_TRUE(input().pressed_this_frame());
  EXPECT_FLOAT_EQ(input().pointer_position().x, 20);
  EXPECT_FLOAT_EQ(input().pointer_position().y, 480 - 30);
  push_mouse(SDL_MOUSEMOTION, 100, 200);
  window().pump_events();
  engine().frame(1.0 / 45);
  EXPECT_FLOAT_EQ(input().pointer_position().x, 100);
  EXPECT_FLOAT_EQ(input().pointer_position().y, 280);
  push_mouse(SDL_MOUSEBUTTONUP, 100, 200);
  window().pump_events();
  engine().frame(1.0 / 45);
  EXPECT_FALSE(input().pointer_down());
  EXPECT_TRUE(input().released_this_frame());
  // Moving with no button down is not a drag.
  push_mouse(SDL_MOUSEMOTION, 5, 5);
  window().pump_events();
  engine().frame(1.0 / 45);
  EXPECT_FALSE(input().pointer_down());
  EXPECT_FLOAT_EQ(input().pointer_position().x, 100);
}

TEST_F(DesktopWindow, TouchesTakeTheLowestFreeFingerSlot) {
  // Touch points are fractions of the window: (0.25, 0.5) is pixel (67.5, 240) from the
  // bottom-left of 270 × 480.
  const auto at = [](float fx, float fy) { return Vec2{fx * 270, (1 - fy) * 480}; };
  // An empty slot reads as (-1, -1), a point no touch inside the window can have, so one
  // comparison checks both the position and whether the finger is down.
  const auto pos = [](int id) {
    Vec2 p{-1, -1};
    return input().finger(id, &p) ? p : Vec2{-1, -1};
  };
  // Ids 100 and 200 take slots 0 and 1 in order of arrival. The fractions are exact in binary, so
  // products such as 0.75 × 270 = 202.5 can be compared for equality.
  push_finger(SDL_FINGERDOWN, 100, 0.25f, 0.5f);
  push_finger(SDL_FINGERDOWN, 200, 0.75f, 0.25f);
  push_finger(SDL_FINGERMOTION, 999, 0.5f, 0.5f);  // a finger never seen going down: ignored
  window().pump_events();
  engine().frame(1.0 / 45);
  EXPECT_EQ(input().touch_count(), 2);
  EXPECT_EQ(pos(0), at(0.25f, 0.5f));
  EXPECT_EQ(pos(1), at(0.75f, 0.25f));

  push_finger(SDL_FINGERMOTION, 200, 0.5f, 0.125f);
  push_finger(SDL_FINGERUP, 100, 0.25f, 0.5f);
  window().pump_events();
  engine().frame(1.0 / 45);
  EXPECT_EQ(input().touch_count(), 1);
  EXPECT_EQ(pos(0), (Vec2{-1, -1}));
  // The remaining finger keeps slot 1 when slot 0 empties, and its move in the same pump counts:
  // (135, 420).
  EXPECT_EQ(pos(1), at(0.5f, 0.125f));

  // The lifted finger's slot goes to the next touch.
  push_finger(SDL_FINGERDOWN, 300, 0.5f, 0.75f);
  window().pump_events();
  engine().frame(1.0 / 45);
  EXPECT_EQ(pos(0), at(0.5f, 0.75f));
  push_finger(SDL_FINGERUP, 300, 0.5f, 0.75f);
  push_finger(SDL_FINGERUP, 200, 0.5f, 0.125f);
  window().pump_events();
  engine().frame(1.0 / 45);
  EXPECT_EQ(input().touch_count(), 0);

  // While the mouse holds slot 0 a touch takes 1.
  push_mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
  push_finger(SDL_FINGERDOWN, 400, 0.5f, 0.5f);
  window().pump_events();
  engine().frame(1.0 / 45);
  EXPECT_EQ(input().touch_count(), 2);
  EXPECT_EQ(pos(0), (Vec2{10, 470}));
  EXPECT_EQ(pos(1), at(0.5f, 0.5f));
}

TEST_F(DesktopWindow, EscapeIsBackFocusLossPausesClosingQuits) {
  std::vector<std::string> log;
  engine().create_object("Probe")->add<PauseProbe>()->log = &log;
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_ESCAPE;
  SDL_PushEvent(&key);
  window().pump_events();
  engine().frame(1.0 / 45);
  EXPECT_TRUE(input().back_pressed());

  push_window(SDL_WINDOWEVENT_FOCUS_LOST);
  push_window(SDL_WINDOWEVENT_MINIMIZED);  // already paused: sent once
  push_window(SDL_WINDOWEVENT_RESTORED);
  window().pump_events();
  // No frame has run since the events were pushed, so the callbacks come straight from
  // pump_events(). Focus loss pauses, minimising adds nothing, and restoring resumes.
  EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume"}));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // The pump returns false, which is how a loop learns to stop, and the probe has had its quit
  // callback by then.
  EXPECT_FALSE(window().pump_events());
  EXPECT_EQ(log.back(), "quit");
}

TEST_F(DesktopWindow, WindowFrameMatchesTheHeadlessFrame) {
  Object* co = engine().create_object("Main Camera");
  co->tag = "MainCamera";
  co->set_position({0, 0, -10});
  auto* cam = co->add<Camera>();
  cam->orthographic = true;
  cam->orthographic_size = 8;
  cam->background_color = kBg;
  Object* o = engine().create_object("Dot");
  o->add<ShapeRenderer>()->circle(6, kRed);
  engine().frame(1.0 / 45);
  std::string win_png = ::testing::TempDir() + "render_window.png";
  ASSERT_TRUE(presentation().save_screenshot(win_png));
  // Objects stay alive across the switch from window to headless, so the second frame draws the
  // same scene.
  window().close();
  ASSERT_TRUE(presentation().init_headless(270, 480));
  presentation().painter().forget_prepared();  // both frames drawn as a fresh process draws
  engine().frame(1.0 / 45);
  SDL_Surface* a = IMG_Load(win_png.c_str());
  ASSERT_NE(a, nullptr);
  SDL_Surface* wa = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_Surface* hb = presentation().surface();
  ASSERT_EQ(wa->w, hb->w);
  ASSERT_EQ(wa->h, hb->h);
  int differing = 0;
  for (int y = 0; y < wa->h; ++y)
    for (int x = 0; x < wa->w; ++x) {
      // pitch is the row length in bytes and may exceed the visible width, so a row starts at y *
      // pitch / 4 in 4-byte pixels.
      uint32_t pa = static_cast<uint32_t*>(wa->pixels)[y * wa->pitch / 4 + x];
      uint32_t pb = static_cast<uint32_t*>(hb->pixels)[y * hb->pitch / 4 + x];
      if ((pa & 0xFFFFFF) != (pb & 0xFFFFFF)) ++differing;
    }
  EXPECT_EQ(differing, 0);
  SDL_FreeSurface(wa);
  SDL_FreeSurface(a);
}

// Pixels of the window's own surface (what the window shows) against the canvas.
bool window_shows_canvas() {
  SDL_Surface* ws = SDL_GetWindowSurface(window().sdl_window());
  SDL_Surface* c = presentation().surface();
  // Equal sizes are checked first, since the loop walks the canvas's size and would read outside a
  // smaller window surface.
  if (!ws || ws->w != c->w || ws->h != c->h) return false;
  for (int y = 0; y < c->h; ++y)
    for (int x = 0; x < c->w; ++x) {
      uint32_t a = static_cast<const uint32_t*>(ws->pixels)[y * ws->pitch / 4 + x];
      uint32_t b = static_cast<const uint32_t*>(c->pixels)[y * c->pitch / 4 + x];
      if ((a & 0xFFFFFF) != (b & 0xFFFFFF)) return false;
    }
  return true;
}

TEST_F(DesktopWindow, OnlyChangedFramesAndRowsAreShown) {
  ASSERT_EQ(window().showing(), WindowShow::Surface);
  Object* co = engine().create_object("Main Camera");
  co->tag = "MainCamera";
  co->set_position({0, 0, -10});
  auto* cam = co->add<Camera>();
  cam->orthographic = true;
  cam->orthographic_size = 8;  // 30 pixels per unit
  cam->background_color = kBg;
  Object* dot = engine().create_object("Dot");
  dot->add<ShapeRenderer>()->circle(1, kRed);
  for (int i = 0; i < 6; ++i) engine().frame(1.0 / 45);  // the dot settles into an image
  EXPECT_TRUE(window_shows_canvas());
  const int shown = window().frames_shown();
  const int presented = presentation().frames_shown();
  for (int i = 0; i < 10; ++i) engine().frame(1.0 / 45);
  EXPECT_EQ(window().frames_shown(), shown) << "a still frame is not shown again";
  EXPECT_EQ(presentation().frames_shown(), presented);

  // A move shows the next frame, and sends only the rows the dot covers then and before.
  const long long rows = window().rows_shown();
  // Two units at 30 pixels each move the dot 60 pixels up. The rows it left must be sent too, or
  // the old dot would stay in the window; the limit of 132 rows is well under the full 480.
  dot->set_position({0, 2, 0});
  engine().frame(1.0 / 45);
  EXPECT_EQ(window().frames_shown(), shown + 1);
  const long long sent = window().rows_shown() - rows;
  EXPECT_GT(sent, 0);
  EXPECT_LE(sent, 2 * (60 + 6));  // two dots of 60 pixels and their soft edges
  EXPECT_TRUE(window_shows_canvas());

  // An uncovered window shows the frame again, whole, though nothing moved.
  push_window(SDL_WINDOWEVENT_EXPOSED);
  window().pump_events();
  engine().frame(1.0 / 45);
  EXPECT_EQ(window().frames_shown(), shown + 2);
  EXPECT_EQ(window().rows_shown() - rows - sent, 480);
  EXPECT_TRUE(window_shows_canvas());
}

TEST_F(DesktopWindow, FramesDrawnOnTheWindowsRendererMatchTheHeadlessFrame) {
  // The GPU path, on the renderer SDL gives a window without a GPU: the same drawing,
  // blended by the renderer, so pixels may differ by rounding.
  window().close();
  ASSERT_TRUE(window().open(270, 480, "Updraft", WindowShow::Gpu));
  // Without this check a fall-back to the surface would let the test pass without touching the
  // renderer.
  ASSERT_TRUE(presentation().on_gpu());
  Object* co = engine().create_object("Main Camera");
  co->tag = "MainCamera";
  co->set_position({0, 0, -10});
  auto* cam = co->add<Camera>();
  cam->orthographic = true;
  cam->orthographic_size = 8;
  cam->background_color = kBg;
  Object* o = engine().create_object("Dot");
  o->add<ShapeRenderer>()->circle(3, kRed);
  Object* p = engine().create_object("Pill");
  p->set_position({1, -3, 0});
  p->add<ShapeRenderer>()->box({4, 1.5f}, 0.7f, Color{0.2f, 0.9f, 0.4f, 0.6f});
  std::vector<std::string> pngs;
  const int shown = presentation().frames_shown();
  for (int i = 0; i < 6; ++i) {  // drawn directly, then made into images, then from them
    engine().frame(1.0 / 45);
    pngs.push_back(::testing::TempDir() + "render_gpu_" + std::to_string(i) + ".png");
    ASSERT_TRUE(presentation().save_screenshot(pngs.back()));
  }
  EXPECT_GT(presentation().painter().prepared_drawn(), 0);
  // The window's count is used without a baseline because it starts again at open(), while the
  // presentation's runs on.
  EXPECT_EQ(window().frames_shown(), presentation().frames_shown() - shown);
  window().close();
  ASSERT_TRUE(presentation().init_headless(270, 480));
  engine().frame(1.0 / 45);
  SDL_Surface* hb = presentation().surface();
  for (const std::string& png : pngs) {
    SDL_Surface* a = IMG_Load(png.c_str());
    ASSERT_NE(a, nullptr);
    SDL_Surface* wa = SDL_ConvertSurfaceFormat(a, SDL_PIXELFORMAT_ARGB8888, 0);
    ASSERT_EQ(wa->w, hb->w);
    ASSERT_EQ(wa->h, hb->h);
    int worst = 0;
    for (int y = 0; y < wa->h; ++y)
      for (int x = 0; x < wa->w; ++x) {
        uint32_t pa = static_cast<uint32_t*>(wa->pixels)[y * wa->pitch / 4 + x];
        uint32_t pb = static_cast<uint32_t*>(hb->pixels)[y * hb->pitch / 4 + x];
        // Shifts 0, 8 and 16 pick blue, green and red. The casts to int matter: unsigned 16 - 18
        // would wrap round instead of giving a difference of 2.
        for (int sh : {0, 8, 16})
          worst = std::max(worst, std::abs(static_cast<int>((pa >> sh) & 0xFF) -
                                           static_cast<int>((pb >> sh) & 0xFF)));
      }
    EXPECT_LE(worst, 12) << png;  // the renderer rounds soft pixels to fewer colours
    SDL_FreeSurface(wa);
    SDL_FreeSurface(a);
  }
}

TEST(FramePacer, FramesAreDueOnePeriodApartAndStallsAreNotCaughtUp) {
  const double p = 1.0 / 45;
  struct Case {
    const char* what;
    std::vector<double> ticks;  // when each frame ran
    double now;                 // when the wait is asked for, after the last tick
    double wait;
  };
  // The next frame is due one period after the previous due time, not after the tick itself. With
  // p about 22.2 ms, a tick at 25.2 leaves the next due at 44.4, so at 26.2 the wait is 18.2. A
  // frame already overdue gives 0, not a negative wait. A tick at 500 ms is too late for the old
  // schedule, so the next is due one period from it.
  const Case cases[] = {
      {"first frame", {0.0}, 0.005, p - 0.005},
      {"on time", {0.0, p, 2 * p}, 2 * p + 0.004, p - 0.004},
      {"a sleep that overshot keeps the rate", {0.0, p + 0.003}, p + 0.004, p - 0.004},
      {"a sleep that woke early keeps the rate", {0.0, p - 0.001}, p - 0.001, p + 0.001},
      {"a frame that took too long", {0.0, p}, 2 * p + 0.002, 0.0},
      {"a stall starts a new schedule", {0.0, 0.5}, 0.5, p},
      {"after a stall, frames are a period apart", {0.0, 0.5, 0.5 + p}, 0.5 + p, p},
  };
  for (const Case& c : cases) {
    FramePacer pacer;
    // Before the first tick nothing is scheduled, so the first frame may run at once.
    EXPECT_EQ(pacer.wait(0), 0) << c.what;
    for (double t : c.ticks) pacer.ticked(t, p);
    EXPECT_NEAR(pacer.wait(c.now), c.wait, 1e-9) << c.what;
  }
}

TEST_F(DesktopWindow, EachTickRunsAndShowsOneFrameUntilTheWindowCloses) {
  MainLoop loop;
  const uint64_t frames = engine().time.frame_count;
  const int drawn = presentation().frames_drawn();
  push_mouse(SDL_MOUSEBUTTONDOWN, 20, 30);
  ASSERT_TRUE(loop.tick());
  EXPECT_EQ(engine().time.frame_count, frames + 1);
  EXPECT_EQ(presentation().frames_drawn(), drawn + 1);
  EXPECT_TRUE(input().pressed_this_frame()) << "the tick's own events reach its frame";
  EXPECT_GE(loop.time_to_next_frame(), 0);
  // Right after a tick the wait is at most one period, so this bound needs a loop running at 60
  // frames a second or more; at 45 the wait could reach about 0.022 s.
  EXPECT_LE(loop.time_to_next_frame(), 1.0 / 60);
  ASSERT_TRUE(loop.tick());
  EXPECT_EQ(engine().time.frame_count, frames + 2);

  // Closing the window ends the loop without another frame.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  // The tick pumps events before it runs a frame, so a quit in the queue stops it in time.
  EXPECT_FALSE(loop.tick());
  EXPECT_EQ(engine().time.frame_count, frames + 2);
}

TEST_F(DesktopWindow, AQuitAskedByTheGameEndsTheLoopAtTheNextTick) {
  MainLoop loop;
  ASSERT_TRUE(loop.tick());
  engine().request_quit();
  // The count is read after the request; the next tick notices the request and stops before
  // running a frame.
  const uint64_t frames = engine().time.frame_count;
  EXPECT_FALSE(loop.tick());
  EXPECT_EQ(engine().time.frame_count, frames);
}

}  // namespace
