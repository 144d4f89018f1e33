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

const Color kBg = Color::rgba8(40, 60, 90);
const Color kRed = Color::rgba8(230, 30, 40);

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
    had_driver_ = old != nullptr;
    if (old) old_driver_ = old;
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    reset_engine();
    ASSERT_TRUE(window().open(270, 480));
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
  const auto pos = [](int id) {
    Vec2 p{-1, -1};
    return input().finger(id, &p) ? p : Vec2{-1, -1};
  };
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
  EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume"}));

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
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
      uint32_t pa = static_cast<uint32_t*>(wa->pixels)[y * wa->pitch / 4 + x];
      uint32_t pb = static_cast<uint32_t*>(hb->pixels)[y * hb->pitch / 4 + x];
      if ((pa & 0xFFFFFF) != (pb & 0xFFFFFF)) ++differing;
    }
  EXPECT_EQ(differing, 0);
  SDL_FreeSurface(wa);
  SDL_FreeSurface(a);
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
  EXPECT_LE(loop.time_to_next_frame(), 1.0 / 60);
  ASSERT_TRUE(loop.tick());
  EXPECT_EQ(engine().time.frame_count, frames + 2);

  // Closing the window ends the loop without another frame.
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  EXPECT_FALSE(loop.tick());
  EXPECT_EQ(engine().time.frame_count, frames + 2);
}

TEST_F(DesktopWindow, AQuitAskedByTheGameEndsTheLoopAtTheNextTick) {
  MainLoop loop;
  ASSERT_TRUE(loop.tick());
  engine().request_quit();
  const uint64_t frames = engine().time.frame_count;
  EXPECT_FALSE(loop.tick());
  EXPECT_EQ(engine().time.frame_count, frames);
}

}  // namespace
