// The menu's frames, drawn as the window draws them: every frame drawn whole (the way
// before anything was kept or skipped), or the still sky kept as pixels under the turning
// rays and, once nobody has touched the menu for a few seconds, one frame in three drawn.
// Whatever the path, a frame drawn has the same pixels at the same moment; a touch or a
// panel brings every frame back at once.
#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/platform/ad_service.h"
#include "engine/render/presentation.h"
#include "tests/game/menu_fixture.h"

namespace {

uint64_t pixels_hash(const SDL_Surface& s) {
  uint64_t h = 1469598103934665603ull;
  for (int y = 0; y < s.h; ++y) {
    const auto* row = static_cast<const uint8_t*>(s.pixels) + static_cast<size_t>(y) * s.pitch;
    for (int x = 0; x < s.w * 4; ++x) h = (h ^ row[x]) * 1099511628211ull;
  }
  return h;
}

class MenuFrames : public MenuTest {
 public:
  static void open_drawn(int w, int h) {
    launch([] { keys::save(keys::result_gdpr, 1); }, "Menu", "en_US", w, h);
    ASSERT_TRUE(eng::presentation().init_headless(w, h));
  }
  /// Input of frame f: a finger on the sky over the name for a moment, well after the menu
  /// has calmed down.
  static void touch_at(int f, int w, int h) {
    if (f == kPress) eng::input().push_press(0, {w * 0.5f, h - 4.0f});
    if (f == kRelease) eng::input().push_release(0, {w * 0.5f, h - 4.0f});
  }
  static constexpr int kCalm = 135;  // 3 s untouched
  static constexpr int kPress = 250, kRelease = 262;
};

TEST_F(MenuFrames, EveryFrameDrawnHasThePixelsOfTheWholeDrawingAtThatMoment) {
  struct Size {
    int w, h, frames;
  };
  for (const Size s : {Size{540, 960, 420}, Size{1080, 1920, 300}}) {
    SCOPED_TRACE(std::to_string(s.w) + "x" + std::to_string(s.h));
    eng::Presentation& view = eng::presentation();
    // As the window draws them: the frames drawn, a few of them kept whole.
    open_drawn(s.w, s.h);
    std::vector<int> drawn_frames;
    std::vector<uint64_t> hashes;
    std::vector<std::pair<int, std::vector<uint8_t>>> samples;
    int kept = 0;
    for (int f = 0; f < s.frames; ++f) {
      touch_at(f, s.w, s.h);
      const int before = view.frames_drawn();
      run(1);
      if (view.frames_drawn() == before) continue;
      drawn_frames.push_back(f);
      hashes.push_back(pixels_hash(*view.surface()));
      kept += view.backdrop_items() > 0 ? 1 : 0;
      if (f >= kCalm && drawn_frames.size() % 7 == 0) {
        const SDL_Surface& c = *view.surface();
        const auto* px = static_cast<const uint8_t*>(c.pixels);
        samples.emplace_back(f, std::vector<uint8_t>(px, px + static_cast<size_t>(c.pitch) * c.h));
      }
    }
    EXPECT_GT(kept, static_cast<int>(drawn_frames.size()) / 2) << "the sky is kept";
    game::reset_app();

    // Every frame drawn whole.
    open_drawn(s.w, s.h);
    view.set_keep_backdrop(false);
    eng::engine().remove_subsystem(&view);
    size_t next = 0, sample = 0;
    for (int f = 0; f < s.frames; ++f) {
      touch_at(f, s.w, s.h);
      run(1);
      view.set_draw_stride(1);
      view.on_draw();
      if (next < drawn_frames.size() && drawn_frames[next] == f) {
        // Until the menu calms down, the same bytes. One frame in three sees fewer frames
        // of the balloon's slow sway: it may come from its prepared image, at a whole pixel,
        // where every frame drew it in place, or the other way round (and so for a while
        // after the touch too).
        if (f < kCalm) {
          EXPECT_EQ(pixels_hash(*view.surface()), hashes[next]) << "frame " << f;
        }
        ++next;
      }
      if (sample < samples.size() && samples[sample].first == f) {
        const SDL_Surface& c = *view.surface();
        const auto* px = static_cast<const uint8_t*>(c.pixels);
        const std::vector<uint8_t>& kept_px = samples[sample].second;
        int off = 0, far_off = 0;
        for (size_t i = 0; i < kept_px.size(); i += 4) {
          int d = 0;
          for (size_t k = 0; k < 4; ++k)
            d = std::max(d,
                         std::abs(static_cast<int>(px[i + k]) - static_cast<int>(kept_px[i + k])));
          off += d ? 1 : 0;
          far_off += d > 2 ? 1 : 0;
        }
        EXPECT_LT(off, c.w * c.h / 100) << "frame " << f << ": the balloon's edge at most";
        EXPECT_LT(far_off, c.w * c.h / 300) << "frame " << f;
        ++sample;
      }
    }
    EXPECT_EQ(next, drawn_frames.size());
    EXPECT_GT(sample, 3u);
    view.set_keep_backdrop(true);

    // Every frame until the menu calms down, one in three after, every one again from the
    // touch until 3 s after the finger left.
    auto drawn = [&](int from, int to) {
      int n = 0;
      for (int f : drawn_frames) n += f >= from && f < to ? 1 : 0;
      return n;
    };
    const int busy_end = std::min(s.frames, kRelease + kCalm - 2);
    EXPECT_EQ(drawn(0, kCalm - 2), kCalm - 2);
    EXPECT_NEAR(drawn(kCalm + 3, kPress), (kPress - kCalm - 3) / 3.0, 1.0);
    EXPECT_EQ(drawn(kPress, busy_end), busy_end - kPress) << "a touch draws every frame at once";
    if (s.frames > kRelease + kCalm + 60) {
      EXPECT_NEAR(drawn(kRelease + kCalm + 3, s.frames), (s.frames - kRelease - kCalm - 3) / 3.0,
                  1.0);
    }
    game::reset_app();
  }
}

TEST_F(MenuFrames, APanelOrAVideoKeepsEveryFrame) {
  struct Case {
    const char* what;
    std::function<void()> open;
  };
  const Case cases[] = {
      {"settings", [] { click("Settings"); }},
      {"shop", [] { click("Shop"); }},
      {"levels", [] { click("Levels"); }},
      {"a video",
       [] {
         run_seconds(3);  // loaded by then
         click("GetCoins");
         ASSERT_TRUE(eng::ads().showing());
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open_drawn(540, 960);
    run(60);
    c.open();
    const int before = eng::presentation().frames_drawn();
    run_seconds(5);
    EXPECT_EQ(eng::presentation().frames_drawn() - before, 225) << "every frame drawn";
    back();
    run_seconds(4);
    EXPECT_EQ(eng::presentation().draw_stride(), 3) << "the bare menu calms down again";
    game::reset_app();
  }
}

}  // namespace
