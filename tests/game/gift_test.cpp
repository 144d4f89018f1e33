// The timed gift: one timer for the whole run of the app, counting during play and
// subtracting the time the clock moved on while the app was closed; the countdown and
// "READY!" on the gift button; 10 coins, or 20 after a finished video; and a clock that lies.
//
// A "launch" is a new process on the same saved store: the engine and the shared values
// start afresh, the clock reads the date given, and the menu's gift is built.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>

#include "engine/anim/animation.h"
#include "engine/core/engine.h"
#include "engine/platform/ad_service.h"
#include "engine/platform/local_time.h"
#include "engine/platform/startup.h"
#include "engine/render/camera.h"
#include "engine/store/store.h"
#include "engine/ui/image.h"
#include "engine/ui/input.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"
#include "game/menu/MoneyScript.h"
#include "game/scenes/scenes.h"
#include "game/shop/AddsManagerr.h"
#include "game/shop/PresentTimeSystem.h"
#include "game/shop/PresentUI.h"
#include "game/state/reset_app.h"
#include "game/state/saved_keys.h"
#include "game/state/shared_values.h"

namespace {

constexpr double kDt = 1.0 / 45;
constexpr double kHour = 3600;

class Gift : public ::testing::Test {
 public:
  void SetUp() override { game::reset_app(); }
  void TearDown() override { game::reset_app(); }

  /// A new run of the app at local time `now` on the saved store as it stands, opening on
  /// the menu.
  static void launch(const char* now, const char* ads = "none") {
    eng::RunConfig c;
    c.ads_mode = ads;
    c.now = eng::parse_date_time(now);
    ASSERT_TRUE(c.now) << now;
    eng::reset_engine(c);
    reset_shared_values();
    keys::save(keys::result_gdpr, 1);  // the consent question was answered long ago
    game::register_scenes();
    eng::engine().scenes.add_scene(eng::engine().scenes.scene_count(), "Elsewhere", [] {});
    eng::engine().load_scene_now(eng::engine().scenes.index_of("Menu"));
    run(1);
  }
  /// The app closes: what saves itself on quit does.
  static void close() { eng::engine().send_application_quit(); }

  static void run(int frames) {
    for (int i = 0; i < frames; ++i) eng::engine().frame(kDt);
  }
  /// Runs the scene on for `s` seconds in long frames (the engine takes at most 1/3 s a
  /// frame).
  static void stay(double s) {
    const int frames = static_cast<int>(s * 3 + 0.5);
    for (int i = 0; i < frames; ++i) eng::engine().frame(1.0 / 3);
  }
  /// The game runs on for `s` seconds: a long stretch away from the menu (in a scene with
  /// next to nothing in it, as the timer counts in every scene alike), then back in it.
  static void play(double s) {
    if (s < 60) return stay(s);
    eng::engine().scenes.load("Elsewhere");
    run(1);
    stay(s - 3.0 / 45);
    eng::engine().scenes.load("Menu");
    run(2);  // built at the end of the first frame, started in the second
  }

  static PresentUI* present() { return eng::Camera::main()->object()->get<PresentUI>(); }
  static PresentTimeSystem* timer() { return present()->timer(); }
  static double left() { return timer()->time_left(); }
  static std::string shown() { return present()->timeText.get()->text; }
  static bool ready() { return PresentTimeSystem::giftReady == 1; }
  static eng::Object* panel() { return present()->giftPanel.get(); }
  static eng::Animation* pulse() {
    return present()->timeText.get()->object()->parent()->get<eng::Animation>();
  }
  static void click(const char* name) {
    ASSERT_TRUE(eng::input().click_object(name)) << name;
    run(1);
  }
  static std::string saved_session() { return keys::load(keys::LastSession); }
};

TEST_F(Gift, TheFirstRunStartsAnEightHourWaitJustUnderEightHours) {
  launch("2026-12-24 10:00:00");
  EXPECT_EQ(shown(), "07:59:59");
  EXPECT_FALSE(ready());
  EXPECT_NEAR(left(), 8 * kHour, 0.1);
  EXPECT_EQ(keys::load(keys::giftReady), 0);
  EXPECT_FLOAT_EQ(keys::load(keys::timer), 28800);
  EXPECT_FLOAT_EQ(keys::load(keys::hours), 8);
  EXPECT_EQ(saved_session(), "2026-12-24 10:00:00");
  EXPECT_FALSE(pulse()->is_playing());
}

// Play and time away add up to the wait, across any number of runs.
TEST_F(Gift, ReadyAfterEightHoursOfPlayAndAbsenceTogetherNotBefore) {
  struct Case {
    const char* name;
    double play1;          // hours played in the first run, from the first launch
    const char* relaunch;  // when the app is started again
    double ready_after;    // seconds of play in the second run until it is ready (0: at once)
  };
  const Case cases[] = {
      {"away the whole wait", 0, "2026-12-24 18:00:00", 0},
      {"an hour played, seven away", 1, "2026-12-24 18:00:00", 0},
      {"one second short: ready a second into the run", 1, "2026-12-24 17:59:59", 1},
      {"quit with 3 h left, back an hour later: 2 h left", 5, "2026-12-24 16:00:00", 2 * kHour},
      {"quit with 1 h left, back 2 h later: ready at once", 7, "2026-12-24 19:00:00", 0},
      {"days away", 2, "2026-12-29 09:30:00", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::reset_app();
    launch("2026-12-24 10:00:00");
    play(c.play1 * kHour);
    EXPECT_FALSE(ready());
    close();
    launch(c.relaunch);
    if (c.ready_after == 0) {
      EXPECT_TRUE(ready());
      EXPECT_EQ(shown(), "READY!");
      EXPECT_TRUE(pulse()->is_playing());
      continue;
    }
    EXPECT_FALSE(ready());
    EXPECT_NEAR(left(), c.ready_after, 1.0);
    // The countdown tells the time really left.
    const int whole = static_cast<int>(left());
    char expected[16];
    std::snprintf(expected, sizeof expected, "%02d:%02d:%02d", whole / 3600, whole / 60 % 60,
                  whole % 60);
    EXPECT_EQ(shown(), expected);
    play(c.ready_after - 1.5);
    EXPECT_FALSE(ready());
    play(2);
    EXPECT_TRUE(ready());
    EXPECT_EQ(shown(), "READY!");
    EXPECT_EQ(keys::load(keys::giftReady), 1);
  }
}

TEST_F(Gift, TheCountdownRunsOnDuringRunsOfTheModesAndTheTimerIsMadeOnce) {
  launch("2026-12-24 10:00:00");
  eng::Object* first = eng::engine().find("PresTimeSystem(Clone)");
  ASSERT_NE(first, nullptr);
  const double at_start = left();
  // Off to an endless run, then the levels mode for a quarter of an hour, and back, three
  // times.
  for (int i = 0; i < 3; ++i) {
    eng::engine().scenes.load("Endless");
    run(45);
    ASSERT_EQ(eng::engine().find("GiftButton"), nullptr);
    ASSERT_NE(eng::engine().find("Score"), nullptr);
    eng::engine().scenes.load("Levels");
    run(1);
    stay(15 * 60 - 1);
    eng::engine().scenes.load("Menu");
    run(2);
  }
  EXPECT_EQ(eng::engine().find("PresTimeSystem(Clone)"), first);
  int timers = 0;
  eng::engine().for_each_object(
      [&](eng::Object* o) { timers += o->name == "PresTimeSystem(Clone)"; });
  EXPECT_EQ(timers, 1);
  EXPECT_NEAR(at_start - left(), 3 * 15 * 60, 1.0);
  EXPECT_EQ(shown().substr(0, 5), "07:14");
}

TEST_F(Gift, PausedTheStateIsSavedAndTheTimeInTheBackgroundIsNotSubtracted) {
  launch("2026-12-24 10:00:00");
  play(kHour);
  eng::engine().send_application_pause(true);
  EXPECT_NEAR(keys::load(keys::timer), 7 * kHour, 1.0);
  EXPECT_EQ(saved_session(), "2026-12-24 11:00:00");
  // Back from the background (no frames ran there): the same time is left.
  eng::engine().send_application_pause(false);
  EXPECT_NEAR(left(), 7 * kHour, 1.0);
  // A game killed in the background counts the time from the pause at its next launch.
  launch("2026-12-24 13:00:00");
  EXPECT_NEAR(left(), 5 * kHour, 1.0);
}

TEST_F(Gift, TheButtonDoesNothingWhileTheCountdownRuns) {
  launch("2026-12-24 10:00:00");
  click("GiftButton");
  EXPECT_FALSE(panel()->active_self());
  EXPECT_EQ(MoneyScript::intCristals, 0);
}

TEST_F(Gift, TakingTenCoinsPaysOnceAndTheNextWaitStartsAtTheTake) {
  launch("2026-12-24 10:00:00");
  close();
  launch("2026-12-24 18:30:00");
  ASSERT_TRUE(ready());
  play(20 * 60);  // the gift waits, and the clock goes on, until it is taken
  click("GiftButton");
  ASSERT_TRUE(panel()->active_self());
  click("CollectGift");
  EXPECT_EQ(MoneyScript::intCristals, 10);
  EXPECT_EQ(keys::load(keys::intCristals), 10);
  EXPECT_FALSE(panel()->active_self());
  EXPECT_FALSE(ready());
  EXPECT_EQ(keys::load(keys::giftReady), 0);
  EXPECT_FALSE(pulse()->is_playing());
  EXPECT_NEAR(left(), 8 * kHour, 0.1);
  EXPECT_EQ(saved_session(), "2026-12-24 18:50:00");
  EXPECT_NE(eng::engine().find("CoinsParticle(Clone)"), nullptr) << "the coin burst";
  run(1);
  EXPECT_EQ(shown(), "07:59:59");
  // Killed right after the take (no quit): the time before the take is not counted again.
  launch("2026-12-24 19:50:00");
  EXPECT_NEAR(left(), 7 * kHour, 1.0);
  // And again 7 hours later: ready.
  launch("2026-12-25 02:50:00");
  EXPECT_TRUE(ready());
}

TEST_F(Gift, TheDoubleIsTwentyCoinsAfterAFinishedVideoOnly) {
  launch("2026-12-24 10:00:00");
  close();
  launch("2026-12-24 18:00:00", "ready");
  ASSERT_TRUE(ready());
  click("GiftButton");
  auto* x2 = present()->CollectX2Img.get();
  const eng::Color waiting = x2->color;
  // No video yet: the double does nothing.
  click("CollectGiftX2");
  EXPECT_FALSE(eng::ads().showing());
  EXPECT_EQ(x2->color, waiting);
  run(static_cast<int>(2.5 * 45));  // a video loads
  EXPECT_EQ(x2->color, eng::Color::rgba8(255, 197, 81, 255));
  EXPECT_TRUE(x2->object()->get<eng::Animation>()->is_playing());
  // Closed before its end: nothing, the gift stays ready.
  click("CollectGiftX2");
  ASSERT_TRUE(eng::ads().showing());
  EXPECT_EQ(AddsManagerr::RewardName, "CollectX2Gift");
  run(45);
  click("CloseVideo");
  run(10);
  EXPECT_EQ(MoneyScript::intCristals, 0);
  EXPECT_TRUE(ready());
  EXPECT_TRUE(panel()->active_self());
  // Watched to the end: 20 coins and the next wait.
  run(static_cast<int>(3.5 * 45));
  click("CollectGiftX2");
  ASSERT_TRUE(eng::ads().showing());
  run(static_cast<int>(6 * 45));
  EXPECT_EQ(MoneyScript::intCristals, 20);
  EXPECT_EQ(keys::load(keys::intCristals), 20);
  EXPECT_FALSE(ready());
  EXPECT_FALSE(panel()->active_self());
  EXPECT_NEAR(left(), 8 * kHour, 10);
  // The name stays; a later video for it pays no gift that is not there.
  present()->CollecX2();
  EXPECT_EQ(MoneyScript::intCristals, 20);
}

TEST_F(Gift, ThePanelSpeaksTheMenusLanguageAndSwitchesWithIt) {
  keys::save(keys::langNum, 1);
  launch("2026-12-24 10:00:00");
  auto text = [](const char* name) {
    eng::Object* o = eng::engine().find(name);
    if (o && !o->get<eng::ui::Text>()) o = o->find_child("Text");
    return o ? o->get<eng::ui::Text>()->text : std::string("<none>");
  };
  panel()->set_active(true);
  run(1);
  EXPECT_EQ(text("GiftTitle"), "You Get 10");
  EXPECT_EQ(text("CollectGift"), "Collect");
  EXPECT_EQ(text("CollectGiftX2"), "CollectX2");
  panel()->set_active(false);
  click("Settings");
  click("LanguageTab");
  click("LangRus");
  panel()->set_active(true);
  run(1);
  EXPECT_EQ(text("GiftTitle"), "Вы получили 10");
  EXPECT_EQ(text("CollectGift"), "Забрать");
  EXPECT_EQ(text("CollectGiftX2"), "УдвоитьХ2");
}

// The clock lies. Whatever it does, no stretch of it is counted twice (no gift paid early
// twice) and the gift is never blocked for ever (play counts, and a wait is never longer
// than 8 hours).
TEST_F(Gift, AClockSetBackOrAheadNeverPaysEarlyTwiceNorBlocksTheGift) {
  // Set back a day after a take, launched, then put right a minute later: no time away.
  launch("2026-12-24 10:00:00");
  close();
  launch("2026-12-23 10:00:00");
  EXPECT_NEAR(left(), 8 * kHour, 1.0) << "the wait does not grow past 8 hours";
  EXPECT_EQ(saved_session(), "2026-12-24 10:00:00") << "the later time stays";
  close();
  launch("2026-12-24 10:01:00");
  EXPECT_FALSE(ready());
  EXPECT_NEAR(left(), 8 * kHour - 60, 1.0);
  close();

  // Set ahead 8 hours: an early gift, once. Put right, then ahead again by the same 8
  // hours: the same stretch is not counted again.
  launch("2026-12-24 18:01:00");
  ASSERT_TRUE(ready());
  click("GiftButton");
  click("CollectGift");
  EXPECT_EQ(MoneyScript::intCristals, 10);
  close();
  launch("2026-12-24 10:05:00");
  EXPECT_NEAR(left(), 8 * kHour, 1.0);
  close();
  launch("2026-12-24 18:04:00");
  EXPECT_FALSE(ready()) << "paid early twice";
  close();

  // A date saved far in the future (a clock that was wrong): time away does not count, but
  // play does, and the take starts the next wait at the clock's own time.
  game::reset_app();
  keys::save(keys::LastSession, "2099-01-01 00:00:00");
  keys::save(keys::timer, 2 * 3600.0f);
  launch("2026-12-24 10:00:00");
  EXPECT_NEAR(left(), 2 * kHour, 1.0);
  close();
  launch("2026-12-24 20:00:00");
  EXPECT_NEAR(left(), 2 * kHour, 1.0);
  play(2 * kHour + 2);
  ASSERT_TRUE(ready()) << "blocked by a date in the future";
  click("GiftButton");
  click("CollectGift");
  EXPECT_EQ(saved_session(), "2026-12-24 22:00:02");
  close();
  launch("2026-12-25 06:00:03");
  EXPECT_TRUE(ready()) << "time away counts again after the take";
}

TEST_F(Gift, UnreadableSavedStateCountsNothingAndIsReplaced) {
  struct Case {
    const char* name;
    void (*damage)();
    double left;  // seconds left after the launch
  };
  const Case cases[] = {
      {"a date in another form",
       [] {
         keys::save(keys::LastSession, "24.12.2026 08:00:00");
         keys::save(keys::timer, 3600.0f);
       },
       3600},
      {"a day that does not exist",
       [] {
         keys::save(keys::LastSession, "2026-02-30 08:00:00");
         keys::save(keys::timer, 3600.0f);
       },
       3600},
      {"the date as an int",
       [] {
         eng::store().set_int("LastSession", 5);
         keys::save(keys::timer, 3600.0f);
       },
       3600},
      {"an empty date",
       [] {
         keys::save(keys::LastSession, "");
         keys::save(keys::timer, 3600.0f);
       },
       3600},
      {"a timer of another kind: a new wait",
       [] {
         keys::save(keys::LastSession, "2026-12-24 09:00:00");
         eng::store().set_string("timer", "soon");
       },
       8 * kHour},
      {"a timer that is not a number: a new wait",
       [] {
         keys::save(keys::LastSession, "2026-12-24 09:00:00");
         keys::save(keys::timer, NAN);
       },
       8 * kHour},
      {"a timer longer than a wait: one wait, less the time away",
       [] {
         keys::save(keys::LastSession, "2026-12-24 09:00:00");
         keys::save(keys::timer, 1e9f);
       },
       7 * kHour},
      {"a ready flag other than 1 waits on the timer",
       [] {
         eng::store().set_int("giftReady", 7);
         keys::save(keys::LastSession, "2026-12-24 09:00:00");
         keys::save(keys::timer, 7200.0f);
       },
       3600},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    game::reset_app();
    c.damage();
    launch("2026-12-24 10:00:00");
    EXPECT_FALSE(ready());
    EXPECT_NEAR(left(), c.left, 1.0);
    EXPECT_EQ(saved_session(), "2026-12-24 10:00:00");
    // And it counts down to the gift as any wait does.
    play(c.left + 1);
    EXPECT_TRUE(ready());
  }
}

// The farming round of a tester: the gift taken, the clock put 8 hours on (the gift ready),
// then back for the take, and so on. Only the first round's 8 hours are new time.
TEST_F(Gift, TakesWithTheClockSetBackNeverCountTheSameStretchAgain) {
  launch("2026-12-24 10:00:00");
  close();
  launch("2026-12-24 18:00:10");
  ASSERT_TRUE(ready());
  click("GiftButton");
  click("CollectGift");
  close();
  int takes = 1;
  for (int k = 0; k < 5; ++k) {
    const std::string away = "2026-12-25 02:0" + std::to_string(k) + ":40";
    const std::string back = "2026-12-24 18:0" + std::to_string(k + 1) + ":00";
    launch(away.c_str());
    close();
    launch(back.c_str());
    if (ready()) {
      click("GiftButton");
      click("CollectGift");
      ++takes;
    }
    close();
  }
  EXPECT_EQ(takes, 2) << "one gift for the one new stretch of 8 hours";
  EXPECT_EQ(keys::load(keys::intCristals), 20);
  // The clock put right, the next gift comes 8 hours after the furthest time counted.
  launch("2026-12-25 10:00:00");
  EXPECT_FALSE(ready());
  launch("2026-12-25 10:05:00");
  EXPECT_TRUE(ready());
}

// The clock wanders over many launches (set back, put forward, days ahead, killed or closed,
// the gift taken when ready or left), and between two payments there are always 8 hours of
// new time: time played plus the clock's advance past the furthest time it showed before.
TEST_F(Gift, AClockWanderingOverManyLaunchesNeverPaysBeforeEightHoursOfNewTime) {
  std::mt19937 rng(25);
  auto pick = [&](int64_t lo, int64_t hi) {
    return std::uniform_int_distribution<int64_t>(lo, hi)(rng);
  };
  int64_t clock = eng::to_seconds(*eng::parse_date_time("2026-12-24 10:00:00"));
  int64_t furthest = clock;
  double counted = 0;  // since the last payment (the first wait: since the first launch)
  int payments = 0;
  for (int n = 0; n < 200; ++n) {
    SCOPED_TRACE("launch " + std::to_string(n) + " at " +
                 eng::format_date_time(eng::from_seconds(clock)));
    launch(eng::format_date_time(eng::from_seconds(clock)).c_str());
    counted += static_cast<double>(std::max<int64_t>(0, clock - furthest));
    furthest = std::max(furthest, clock);
    const int frames = static_cast<int>(pick(1, 60));
    run(frames);
    counted += frames * kDt;
    if (ready() && pick(0, 9) < 5) {
      EXPECT_GE(counted, 8 * kHour - 2) << "paid after " << counted / kHour << " hours";
      click("GiftButton");
      click("CollectGift");
      ++payments;
      counted = 0;
    }
    const double ran = (frames + (payments > 0 ? 2 : 0)) * kDt;
    if (pick(0, 9) < 7) close();  // else killed: nothing saved at the end
    furthest = std::max(furthest, clock + static_cast<int64_t>(ran));
    switch (pick(0, 19)) {
      case 0:
      case 1:
      case 2:
      case 3:
      case 4:
      case 5:
        clock += pick(0, 1800);  // a while later
        break;
      case 6:
      case 7:
      case 8:
      case 9:
      case 10:
        clock += pick(3600, 9 * 3600);
        break;
      case 11:
      case 12:
      case 13:
      case 14:
      case 15:
      case 16:
        clock -= pick(600, 2 * 86400);  // set back
        break;
      default:
        clock += pick(86400, 4 * 86400);  // days ahead
    }
  }
  EXPECT_GE(payments, 5) << "the walk should meet the gift now and then";
}

}  // namespace
