// A replay flies its run again exactly: over many seeds and ways of flying (still, steered,
// tapping, paused, kicked off, continued through a video, with the frame time changing), the
// replay of a recorded run, after a fresh start of the app, ends with the same score and
// bursts at the same frames.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/random.h"
#include "engine/core/screen.h"
#include "engine/platform/run_config.h"
#include "engine/render/camera.h"
#include "engine/ui/input.h"
#include "game/endless/LoseScript.h"
#include "game/endless/PropellerController.h"
#include "game/endless/Score.h"
#include "game/replay/replay_format.h"
#include "game/replay/replay_run.h"
#include "game/scenes/scenes.h"
#include "game/state/reset_app.h"
#include "game/state/saved_keys.h"

namespace {

using eng::Vec2;
namespace rp = game::replay;

enum class Style { Still, Follow, Taps, Pauses, Kick, Continue, FrameTimes, Anywhere };

struct Case {
  Style style;
  const char* name;
};

constexpr int kFrames = 2400;  // under a minute of play at 45 a second

// The pilot's own draws, apart from the game's.
struct Dice {
  uint64_t s;
  int next(int n) {
    s = s * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int>((s >> 33) % static_cast<uint64_t>(n));
  }
};

PropellerController* hub() { return eng::engine().find_object_of_type<PropellerController>(); }

// The balloon on screen (pixels, bottom-left origin); the screen's middle when it is gone.
Vec2 balloon_on_screen() {
  PropellerController* h = hub();
  eng::Object* b = h ? h->Ball.get() : nullptr;
  if (!h || !b || !b->active_in_hierarchy() || !h->TouchCoordinatesCam)
    return {eng::screen().width * 0.5f, eng::screen().height * 0.5f};
  const eng::Vec3 s = h->TouchCoordinatesCam->world_to_screen_point(b->position());
  return {s.x, s.y};
}

bool shown(const char* name) { return eng::engine().find(name) != nullptr; }

double frame_time(Style style, int f, Dice& d) {
  if (style != Style::FrameTimes) return 1.0 / 45;
  if (f < 400) return 1.0 / 45;
  if (f < 900) return 1.0 / 60;
  if (f < 1300) return 1.0 / 30;
  return (14 + d.next(5)) / 720.0;  // a loop's measured times, on their grid
}

// One frame of the pilot's input, before the frame runs.
void fly(Style style, int f, Dice& d, bool& down) {
  eng::Input& in = eng::input();
  const Vec2 b = balloon_on_screen();
  // Under the balloon, wandering from side to side: the wind pushes it about.
  const Vec2 under{b.x + 260 * std::sin(static_cast<float>(f) * 0.03f), b.y - 420};
  switch (style) {
    case Style::Still:
      return;
    case Style::Taps:
      if (f % 23 == 5) {
        const Vec2 at{static_cast<float>(100 + d.next(880)),
                      static_cast<float>(200 + d.next(1400))};
        in.push_press(0, at);
        in.push_release(0, at);
      }
      return;
    case Style::Kick:
      // The held balloon pulled down and let go, then steered.
      if (f == 20) in.push_press(0, b);
      if (f > 20 && f < 30) in.push_drag(0, {b.x + 5.0f * (f - 20), b.y - 30.0f * (f - 20)});
      if (f == 30) in.push_release(0, {b.x + 50, b.y - 300});
      if (f < 120) return;
      break;
    case Style::Pauses:
      if (f == 300 || f == 900) in.click_object("Pause");
      if (f == 340 || f == 960) in.click_object("Continue");
      break;
    case Style::Continue:
      if (shown("ContPanel") && d.next(10) == 0) in.click_object("ContPanel");
      break;
    default:
      break;
  }
  // Steering: the finger goes down, follows, and lifts now and then.
  if (!down && d.next(8) == 0) {
    in.push_press(0, under);
    down = true;
  } else if (down && d.next(90) == 0) {
    in.push_release(0, under);
    down = false;
  } else if (down) {
    in.push_drag(0, under);
  }
}

void open_endless(Style style, uint64_t seed) {
  eng::RunConfig cfg;
  cfg.ads_mode = style == Style::Continue ? "instant" : "ready";
  game::reset_app(cfg);
  eng::screen() = eng::Screen{1080, 1920};
  eng::rng().seed_with(seed);
  keys::save(keys::controlSetNum, style == Style::Anywhere ? 1 : 0);
  if (style == Style::Kick) keys::save(keys::BallKickBonusCount, 1);
  game::register_scenes();
  eng::engine().load_scene_now(eng::engine().scenes.index_of("Endless"));
}

rp::Replay record(Style style, uint64_t seed) {
  open_endless(style, seed);
  Dice d{seed * 977 + static_cast<uint64_t>(style)};
  bool down = false;
  // Until the frames are up or the pilot's taps leave the run (its restart or menu button).
  for (int f = 0; f < kFrames && rp::recording(); ++f) {
    fly(style, f, d, down);
    eng::engine().frame(frame_time(style, f, d));
  }
  if (rp::recording()) return rp::end_recording();
  return rp::recorded_so_far();
}

rp::Playback play(const rp::Replay& r) {
  // A different app from the one that flew: fresh, its random source elsewhere.
  game::reset_app();
  eng::screen() = eng::Screen{540, 960};
  eng::rng().seed_with(12345);
  game::register_scenes();
  rp::watch(r, rp::Source::Runner);
  eng::engine().load_scene_now(eng::engine().scenes.index_of("Endless"));
  for (int f = 0; f < kFrames + 10 && !rp::playback().finished; ++f) eng::engine().frame(1.0 / 45);
  return rp::playback();
}

class ReplayProof : public ::testing::TestWithParam<Case> {
 protected:
  void TearDown() override { game::reset_app(); }
};

TEST_P(ReplayProof, ReplaysEndAsTheirRunsDid) {
  const Case c = GetParam();
  int burst_runs = 0, continued = 0;
  for (uint64_t seed : {3u, 7u, 11u, 19u, 23u, 42u}) {
    const rp::Replay flown = record(c.style, seed);
    ASSERT_GE(flown.frame_times.size(), 2u) << c.name << " seed " << seed;
    burst_runs += flown.bursts.empty() ? 0 : 1;
    continued += flown.bursts.size() > 1 ? 1 : 0;
    // Through its bytes, as a file or a link carries it.
    rp::Replay carried;
    std::string why;
    ASSERT_TRUE(rp::decode(rp::encode(flown), carried, why)) << why;
    const rp::Playback p = play(carried);
    EXPECT_TRUE(p.finished) << c.name << " seed " << seed;
    EXPECT_EQ(p.score, flown.score) << c.name << " seed " << seed;
    EXPECT_EQ(p.bursts, flown.bursts) << c.name << " seed " << seed;
  }
  if (c.style != Style::Still) {
    EXPECT_GT(burst_runs, 0) << c.name << ": no run burst, nothing proven";
  }
  if (c.style == Style::Continue) {
    EXPECT_GT(continued, 0) << "no run was continued";
  }
}

INSTANTIATE_TEST_SUITE_P(Styles, ReplayProof,
                         ::testing::Values(Case{Style::Still, "still"},
                                           Case{Style::Follow, "steered"},
                                           Case{Style::Taps, "taps"}, Case{Style::Pauses, "paused"},
                                           Case{Style::Kick, "kick start"},
                                           Case{Style::Continue, "continued"},
                                           Case{Style::FrameTimes, "frame times"},
                                           Case{Style::Anywhere, "anywhere scheme"}),
                         [](const ::testing::TestParamInfo<Case>& i) {
                           std::string n = i.param.name;
                           for (char& ch : n)
                             if (ch == ' ') ch = '_';
                           return n;
                         });

}  // namespace
