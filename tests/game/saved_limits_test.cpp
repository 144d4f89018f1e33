// Saved values at and past their limits: every count and balance that grows stops at the
// int's maximum (never wraps negative), and a saved float the game multiplies by reads as
// its absent value when it is not one the settings could have made.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "game/endless/BallContact.h"
#include "game/endless/BonusesScripts.h"
#include "game/endless/CristalScript.h"
#include "game/endless/SpawnBonuses.h"
#include "game/endless/TasksInfinityMode.h"
#include "game/hazards/NeedleEjection.h"
#include "game/menu/MoneyScript.h"
#include "game/menu/SettingsScript.h"
#include "game/scenes/kit/ads_manager.h"
#include "game/shop/AddsManagerr.h"
#include "game/shop/BallonsManager.h"
#include "game/shop/InstrumentManager.h"
#include "game/shop/LocationsManager.h"
#include "game/shop/PresentTimeSystem.h"
#include "game/shop/PresentUI.h"
#include "game/state/menu_start.h"
#include "game/state/reset_app.h"
#include "game/state/saved_keys.h"
#include "tests/game/endless_rewards_fixture.h"

namespace {

using eng::Object;
using eng::Vec3;

// The value every growing count must stop at. Adding 1 to it in plain int arithmetic overflows.
constexpr int kMax = std::numeric_limits<int>::max();

// Adds placement by row to the shared endless-scene fixture, whose helpers the walks below call
// from plain lambdas.
class SavedCounters : public EndlessRewardsTest {
 public:
  /// Holds the balloon `up` units above row k.
  static void at_row(int k, float up = 0.5f) { hold_ball({0, row_y(k) + up, 0}); }
};

// One event that adds to a count, met in the running endless scene with that count at its
// maximum beforehand (saved, and so loaded into its shared mirror when the scene starts).
struct Walk {
  const char* name;
  std::vector<const char*> keys;  // saved keys put at the maximum before the scene opens
  // Called after the scene has opened and run one step, so that loading cannot overwrite what it
  // sets.
  std::function<void()> before;   // after the scene opened (counts that are not saved)
  // The play that would add to the full counts. It runs straight after before, with the balloon
  // held at a clear spot unless the event moves it.
  std::function<void()> event;
  // Each entry pairs a label for the failure message with a getter, because the value has to be
  // read after the event and not when the table is built.
  std::vector<std::pair<const char*, std::function<int()>>> counts;  // shared values
  std::vector<const char*> saved;                                    // keys saved by it
};

TEST_F(SavedCounters, EveryCountAndBalanceStopsAtItsMaximum) {
  using S = SavedCounters;
  // Each row lists its name, preset keys, before, event, shared counts and saved keys, in that
  // order. The minute row runs 60.5 seconds, so the full minute is passed and not just touched.
  const Walk walks[] = {
      {"burst in a fireball",
       {"KilledByFireballTotal"},
       [] { TasksInfinityMode::KilledByFireballTotal = kMax; },
       [] {
         // The fireball is placed right on the balloon, so the meeting does not depend on the
         // spawner's timing or aim.
         Object* f = copy(spawner()->FireBallTemplate, ball()->position());
         f->find_child("Fire")->set_active(false);
         // Stops at the burst, with 60 tries as a bound so that a missed contact cannot hang the
         // test.
         for (int i = 0; i < 60 && !burst(); ++i) run(1);
       },
       {{"TasksInfinityMode.KilledByFireballTotal",
         [] { return TasksInfinityMode::KilledByFireballTotal; }}},
       {"KilledByFireballTotal"}},
      {"burst on a needle",
       {"KilledByNeedleTotal"},
       [] { TasksInfinityMode::KilledByNeedleTotal = kMax; },
       [] {
         // The needle is copied from the gun's own template and put just above the balloon, so no
         // gun has to aim or fire.
         auto* gun = spawner()->NeedleGunTemplate->get<NeedleEjection>();
         copy(gun->needleTemplate, ball()->position() + Vec3{0, 0.62f, 0})->set_active(true);
         for (int i = 0; i < 60 && !burst(); ++i) run(1);
       },
       {{"TasksInfinityMode.KilledByNeedleTotal",
         [] { return TasksInfinityMode::KilledByNeedleTotal; }}},
       {"KilledByNeedleTotal"}},
      {"burst on a bird",
       {"KilledByBirdTotal"},
       [] { TasksInfinityMode::KilledByBirdTotal = kMax; },
       [] {
         copy(spawner()->BirdTemplate, ball()->position());
         for (int i = 0; i < 60 && !burst(); ++i) run(1);
       },
       {{"TasksInfinityMode.KilledByBirdTotal",
         [] { return TasksInfinityMode::KilledByBirdTotal; }}},
       {"KilledByBirdTotal"}},
      {"a bird smashed with the tool",
       {"KilledBirdCountTotal"},
       [] {
         // One kill feeds two counts: the running total, which is saved, and the count for this
         // game, which is checked only in memory.
         TasksInfinityMode::KilledBirdCountTotal = kMax;
         TasksInfinityMode::KilledBirdMaxCountInOneGame = kMax;
       },
       [] {
         // The bird appears five units to the left and three above, clear of the balloon, so that
         // the tool is what meets it.
         const Vec3 at = ball()->position() + Vec3{-5, 3, 0};
         Object* b = copy(spawner()->BirdTemplate, at);
         // With its velocity at zero the bird is still there when the tool is moved onto it.
         b->get<eng::Rigidbody>()->set_velocity({0, 0, 0});
         hub()->instrum->set_position(b->position());
         run(2);
       },
       {{"TasksInfinityMode.KilledBirdCountTotal",
         [] { return TasksInfinityMode::KilledBirdCountTotal; }},
        {"TasksInfinityMode.KilledBirdMaxCountInOneGame",
         [] { return TasksInfinityMode::KilledBirdMaxCountInOneGame; }}},
       {"KilledBirdCountTotal"}},
      {"a kick bonus picked up",
       {"BallKickBonusCount"},
       [] {},
       [] {
         copy(main_camera()->get<SpawnBonuses>()->BallKickBonTemplate, ball()->position());
         run(2);
       },
       {{"BonusesScripts.BallKickBonusCount", [] { return BonusesScripts::BallKickBonusCount; }}},
       {"BallKickBonusCount"}},
      {"a coin picked up",
       {"intCristals"},
       [] { BallContact::CoinsInOneGame = kMax; },
       [] {
         // The coin starts a little to the right of the balloon, and without gravity it does not
         // fall away before it is collected.
         Object* coin = copy(spawner()->CoinTemplate, ball()->position() + Vec3{1.2f, 0, 0});
         coin->get<eng::Rigidbody>()->set_use_gravity(false);
         run(3);
       },
       {{"MoneyScript.intCristals", [] { return MoneyScript::intCristals; }},
        {"BallContact.CoinsInOneGame", [] { return BallContact::CoinsInOneGame; }}},
       {"intCristals"}},
      {"a fireball destroyed under protection drops a coin that flies in",
       {"intCristals"},
       [] {},
       [] {
         // Protection keeps the balloon whole while fireballs are dropped on it. The flag is
         // static and outlives this walk, so the loop below clears it before each one.
         GameContinue::armor = true;
         // One fireball need not leave a coin, so a new one is added at each step until a coin
         // exists, for at most 400 steps.
         for (int i = 0; i < 400 && named("Cristal(Clone)").empty(); ++i) {
           copy(spawner()->FireBall2Template, ball()->position() + Vec3{0.2f, 0.1f, 0});
           run(1);
         }
         // Inside a lambda this assertion leaves only the lambda; the checks after the event still
         // run.
         ASSERT_FALSE(named("Cristal(Clone)").empty());
         // The coin pays on arrival, not when it drops, so it is given time to fly in.
         run(60);
       },
       {{"MoneyScript.intCristals", [] { return MoneyScript::intCristals; }}},
       {"intCristals"}},
      {"a point scored, with its mission counts full",
       {},
       [] {
         Score::score = kMax;
         TasksInfinityMode::scoreWithKick = kMax;
         // Starting the tally at 0 keeps this point well away from the twenty that earn a coin,
         // which has its own walk below.
         TasksInfinityMode::cristForScore = 0;
       },
       [] {
         // Holding the balloon half a unit above row 1 is what scores the point.
         S::at_row(1);
         run(1);
       },
       {{"Score.score", [] { return Score::score; }},
        {"TasksInfinityMode.scoreWithKick", [] { return TasksInfinityMode::scoreWithKick; }}},
       {}},
      {"the coin of twenty points",
       {"intCristals"},
       [] {
         BallContact::CoinsInOneGame = kMax;
         // The tally already stands at twenty, so a single step pays the coin without twenty rows
         // being climbed.
         TasksInfinityMode::cristForScore = 20;
       },
       [] { run(1); },
       {{"MoneyScript.intCristals", [] { return MoneyScript::intCristals; }},
        {"BallContact.CoinsInOneGame", [] { return BallContact::CoinsInOneGame; }}},
       {"intCristals"}},
      {"a minute played",
       {"playedCount"},
       [] {},
       [] { run_seconds(60.5); },
       {{"TasksInfinityMode.playedCount", [] { return TasksInfinityMode::playedCount; }}},
       {"playedCount"}},
      {"a fast window",
       {"YSFCountTotal"},
       [] {
         TasksInfinityMode::YSFCountInOneGame = kMax;
         // The spawner's FireBallSpawn routine is started by hand and is running before the
         // balloon is moved up the rows.
         spawner()->start_routine(spawner()->FireBallSpawn());
       },
       [] {
         // Row 1, three seconds of play and then a jump to row 7: six rows gained at once, which
         // makes the climb count as fast.
         S::at_row(1);
         run_seconds(3);
         S::at_row(7);
         run(2);
         // The balloon must still be whole here, because the burst that saves the totals has to be
         // the one on the next line.
         ASSERT_FALSE(S::burst());
         burst_on_saw();  // the totals reach the store at the burst
       },
       {{"TasksInfinityMode.YSFCountTotal", [] { return TasksInfinityMode::YSFCountTotal; }},
        {"TasksInfinityMode.YSFCountInOneGame",
         [] { return TasksInfinityMode::YSFCountInOneGame; }}},
       {"YSFCountTotal", "YSFCountInOneGame"}},
  };
  for (const Walk& w : walks) {
    SCOPED_TRACE(w.name);
    // The callback fills the store before the scene starts, so the scene loads the full counts the
    // way it would load a player's own.
    open([&] {
      for (const char* k : w.keys) eng::store().set_int(k, kMax);
      game::load_menu_start_values();  // the balance, as the menu would have loaded it
    });
    quiet();
    // Set back for each walk, since an earlier one may have left protection on and the burst walks
    // need a balloon that can burst.
    GameContinue::armor = false;
    hold_ball(clear_spot());
    // One step lets the scene settle with the balloon held, before the walk puts its own values in
    // place.
    run(1);
    w.before();
    w.event();
    // A count that wrapped would read as a large negative number here, so equality with the
    // maximum catches both a wrap and a reset.
    for (const auto& [name, value] : w.counts) EXPECT_EQ(value(), kMax) << name;
    // YSFCountInOneGame is not among the keys preset for its walk, so there the saved value has to
    // come from the run itself.
    for (const char* k : w.saved) {
      EXPECT_TRUE(eng::store().has_key(k)) << k << " was saved";
      EXPECT_EQ(eng::store().get_int(k), kMax) << k;
    }
  }
}

// The rewards of finished videos and of the gift, with every count they raise at its maximum.
TEST(SavedCountersRewards, VideosAndTheGiftStopAtTheMaximum) {
  struct Case {
    const char* reward;
    const char* key;  // the saved count it raises
    // Reads the shared value after the reward has been paid, so it has to be a function and not a
    // copy.
    std::function<int()> shared;
  };
  // Several rewards raise the same coin balance, so intCristals appears more than once. The digit
  // at the end of a tool key is that tool's index in toolsAdsWatchCount.
  const Case cases[] = {
      {"GetClockBalloon", "clockBallAdsWatchCount",
       [] { return BallonsManager::clockBallAdsWatchCount; }},
      {"GetCloudBalloon", "cloudBallAdsWatchCount",
       [] { return BallonsManager::cloudBallAdsWatchCount; }},
      {"GetPlanetBalloon", "planetBallAdsWatchCount",
       [] { return BallonsManager::planetBallAdsWatchCount; }},
      {"GetPlanetGreenBalloon", "planetGreenBallAdsWatchCount",
       [] { return BallonsManager::planetGreenBallAdsWatchCount; }},
      {"GetHairDryer", "toolsAdsWatchCount0",
       [] { return InstrumentManager::toolsAdsWatchCount[0]; }},
      {"GetVacCleaner", "toolsAdsWatchCount1",
       [] { return InstrumentManager::toolsAdsWatchCount[1]; }},
      {"GetHeadGun", "toolsAdsWatchCount2",
       [] { return InstrumentManager::toolsAdsWatchCount[2]; }},
      {"ForestLocation", "forestLocAdsWatchCount",
       [] { return LocationsManager::forestLocAdsWatchCount; }},
      {"GetCoinsInBalloons", "intCristals", [] { return MoneyScript::intCristals; }},
      {"CollectX2Coins", "intCristals", [] { return MoneyScript::intCristals; }},
      {"CollectX2Gift", "intCristals", [] { return MoneyScript::intCristals; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.reward);
    // Every reward starts from a fresh app, so a count left full by the previous one cannot pass
    // for this one's result.
    game::reset_app();
    // Chosen after the reset, so that the reset cannot undo it. In this mode the video finishes
    // and pays within the single frame run after show.
    eng::run_config().ads_mode = "instant";
    // Every count full, in the store and in its mirror, as the shops would have loaded them.
    MoneyScript::intCristals = kMax - 3;  // more than the last coin's worth below the maximum
    BallContact::CoinsInOneGame = kMax;
    BallonsManager::clockBallAdsWatchCount = BallonsManager::cloudBallAdsWatchCount =
        BallonsManager::planetBallAdsWatchCount = BallonsManager::planetGreenBallAdsWatchCount =
            LocationsManager::forestLocAdsWatchCount = kMax;
    // The three slots belong to the hair dryer, the vacuum cleaner and the head gun, in the order
    // of their keys.
    InstrumentManager::toolsAdsWatchCount = {kMax, kMax, kMax};
    game::kit::ensure_ads_manager();
    // No scene is loaded here. A bare camera tagged as the main one carries PresentUI, which the
    // gift reward needs.
    Object* cam = eng::engine().create_object("Main Camera");
    cam->tag = "MainCamera";
    cam->add<eng::Camera>();
    cam->add<PresentUI>();
    PresentTimeSystem::giftReady = 1;  // a gift there to be doubled
    // One frame lets the new objects start before a reward reaches them.
    eng::engine().frame(1.0 / 45);
    // Names the reward that the finished video pays, so it has to be set before show.
    AddsManagerr::RewardName = c.reward;
    ASSERT_TRUE(eng::ads().show(eng::AdType::RewardedVideo));
    eng::engine().frame(1.0 / 45);
    EXPECT_EQ(c.shared(), kMax);
    // The lines above assign only the shared values, so the maximum in the store comes from the
    // reward's own save.
    EXPECT_EQ(eng::store().get_int(c.key), kMax);
  }
  // The counts are static and would stay full for whichever test runs next.
  game::reset_app();
}

TEST(SavedCountersAdd, SaturatesAtBothEnds) {
  struct Case {
    int v, n, expected;
  };
  const int lo = std::numeric_limits<int>::min();
  // Besides both limits, the table covers sums that must not be clamped: the maximum plus the
  // minimum is exactly -1, in either order. A step that only partly fits, such as 20 added to five
  // below the maximum, ends at the maximum.
  const Case cases[] = {
      {0, 1, 1},    {kMax - 1, 1, kMax}, {kMax, 1, kMax}, {kMax, 20, kMax}, {kMax - 5, 20, kMax},
      {lo, -1, lo}, {lo + 1, -5, lo},    {-3, 5, 2},      {kMax, lo, -1},   {lo, kMax, -1}};
  for (const Case& c : cases)
    EXPECT_EQ(keys::saturating_add(c.v, c.n), c.expected) << c.v << " + " << c.n;
}

// ---------------------------------------------------------------------------------------
// Saved floats

TEST(SavedFloats, ValuesTheSettingsCannotMakeReadAsAbsent) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  // Each case gives the float put in the store and the one load must return: the same number if it
  // is in range, otherwise the key's absent value.
  struct Case {
    const keys::FloatKey& key;
    float stored, read;
  };
  // The ranges differ by key. Volume accepts both its ends, 0 and 1, while a sensitivity of 0 is
  // refused and reads as 1.85. A timer of 600 is kept, but 1e9 reads as 0. NaN needs its own cases
  // because it compares false with every bound.
  const Case cases[] = {
      {keys::sensitivityRatio, 2.5f, 2.5f},
      {keys::sensitivityRatio, nan, 1.85f},
      {keys::sensitivityRatio, inf, 1.85f},
      {keys::sensitivityRatio, -inf, 1.85f},
      {keys::sensitivityRatio, 1e30f, 1.85f},
      {keys::sensitivityRatio, 0, 1.85f},
      {keys::sensitivityRatio, -2, 1.85f},
      {keys::soundsVolume, 0, 0},
      {keys::soundsVolume, 1, 1},
      {keys::soundsVolume, 7, 0.5f},
      {keys::soundsVolume, nan, 0.5f},
      {keys::musicVolume, -0.5f, 0.5f},
      {keys::timer, 600, 600},
      {keys::timer, -1, 0},
      {keys::timer, 1e9f, 0},
      {keys::hours, nan, 0},
  };
  for (const Case& c : cases) {
    // Written straight to the store by name, so no check on the way in can correct the value
    // before load sees it.
    eng::store().set_float(c.key.name, c.stored);
    EXPECT_EQ(keys::load(c.key), c.read) << c.key.name << " stored as " << c.stored;
  }
  // The store is shared across tests, so the odd values are cleared out.
  eng::store().delete_all();
}

// Every saved int: a value no play can make (negative, past the last index, 0 unlocked
// levels, a flag other than 0 or 1, a text or a fraction where a whole number belongs, as
// a hand-edited or damaged file holds them) reads as the key's absent value; the values
// play makes read as they are.
TEST(SavedInts, EveryKeyReadsAValueOutOfItsRangeAsAbsent) {
  // A key's name with its allowed range. The range also carries the value to return when what is
  // stored falls outside it.
  struct Row {
    std::string key;
    keys::IntRange range;
  };
  std::vector<Row> rows;
  // Keys with a fixed name are listed by pointer. Numbered keys have names made by functions and
  // are added by the loops below. A new saved int has to be added here by hand to be covered.
  for (const keys::IntKey* k : {&keys::langNum,
                                &keys::controlSetNum,
                                &keys::tutorWasShown,
                                &keys::ctrlSelectTime,
                                &keys::result_gdpr,
                                &keys::intCristals,
                                &keys::ballNum,
                                &keys::clockBallAdsWatchCount,
                                &keys::cloudBallAdsWatchCount,
                                &keys::planetBallAdsWatchCount,
                                &keys::planetGreenBallAdsWatchCount,
                                &keys::instrumentNum,
                                &keys::locNum,
                                &keys::forestLocAdsWatchCount,
                                &keys::maxScore,
                                &keys::playedCount,
                                &keys::KilledByNeedleTotal,
                                &keys::KilledByFireballTotal,
                                &keys::KilledByBirdTotal,
                                &keys::KilledBirdCountTotal,
                                &keys::KilledBirdMaxCountInOneGame,
                                &keys::YSFCountTotal,
                                &keys::YSFCountInOneGame,
                                &keys::BallKickBonusCount,
                                &keys::UnlockedLevels,
                                &keys::LMTutorShow,
                                &keys::LMReturnTutorShow,
                                &keys::giftReady,
                                &keys::giftTimeAway})
    rows.push_back({k->name, k->range()});
  // First and last are both valid numbers, so the bound is inclusive. Loops over a count, such as
  // the video tools, stop one short of it.
  for (int i = keys::kFirstBoughtBalloon; i <= keys::kLastBoughtBalloon; ++i)
    rows.push_back({keys::boughtBalloon(i), keys::kFlag});
  for (int i = keys::kFirstBoughtTool; i <= keys::kLastBoughtTool; ++i)
    rows.push_back({keys::boughtTool(i), keys::kFlag});
  for (int i = 0; i < keys::kVideoToolCount; ++i)
    rows.push_back({keys::toolsAdsWatchCount(i), keys::kCount});
  for (int i = keys::kFirstBoughtLoc; i <= keys::kLastBoughtLoc; ++i)
    rows.push_back({keys::BoughtLoc(i), keys::kFlag});
  // Each level has two keys with different ranges: a flag for being new and its stars.
  for (int n = 0; n < keys::kLevelCount; ++n) {
    rows.push_back({keys::NewLevel(n), keys::kFlag});
    rows.push_back({keys::LevStars(n), keys::kStars});
  }
  for (int i = keys::kFirstNotice; i <= keys::kLastNotice; ++i)
    rows.push_back({keys::isNewInformation(i), keys::kFlag});
  // These checks tie the ranges to the sizes of the game's tables: the last allowed index is
  // always one less than the count. If a table grows without its range, the new item's saved
  // choice would read as absent.
  EXPECT_EQ(keys::UnlockedLevels.lo, 1) << "one level is always open";
  EXPECT_EQ(keys::ballNum.hi, keys::kBalloonCount - 1);
  EXPECT_EQ(keys::instrumentNum.hi, keys::kToolCount - 1);
  EXPECT_EQ(keys::locNum.hi, keys::kLocationCount - 1);

  // The file as a hostile tester leaves it: a value in each row, raw.
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("updraft-limits-" + std::to_string(::getpid()));
  // The process id in the folder's name keeps test runs going on at the same time out of each
  // other's files.
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "prefs.db").string();
  const std::string kMin = std::to_string(std::numeric_limits<int>::min());
  // These are pieces of SQL, so the inner quotes make 'nan' and '3' texts, 2.5 is a real number
  // and X'01' a blob. INT_MIN and HI+1 are markers that are replaced for each row further down.
  for (const char* raw : {"-1", "INT_MIN", "HI+1", "'nan'", "'3'", "2.5", "X'01'"}) {
    for (const bool in_range : {false, true}) {
      // The in-range pass does not use raw, so it runs with the first entry only and is not
      // repeated for the others.
      if (in_range && std::string(raw) != "-1") continue;  // once, the values play makes
      SCOPED_TRACE(in_range ? "in range" : raw);
      // Each round starts with no file, since a plain INSERT would fail on a key left by the round
      // before.
      std::filesystem::remove_all(dir);
      std::filesystem::create_directories(dir);
      // Opening the store creates the file and its prefs table. It is closed again before SQLite
      // writes to the file directly.
      ASSERT_TRUE(eng::store().open(file));
      eng::store().close();
      sqlite3* db = nullptr;
      ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
      for (const Row& r : rows) {
        std::string v = raw;
        // Uses the highest allowed value, or 41 for a count with no limit of its own.
        if (in_range) v = std::to_string(r.range.hi == keys::kIntMax ? 41 : r.range.hi);
        if (v == "INT_MIN") v = kMin;
        // A range that already ends at the int maximum has no int above it, so the minimum stands
        // in. Otherwise the sum is done in long long; a flag, whose top is 1, gets 2.
        if (v == "HI+1")
          v = r.range.hi == keys::kIntMax ? kMin
                                          : std::to_string(static_cast<long long>(r.range.hi) + 1);
        // Kind 0 marks an int row. The value goes in without added quotes, so SQLite stores it
        // with the type its literal has.
        const std::string sql =
            "INSERT INTO prefs(key, kind, value) VALUES('" + r.key + "', 0, " + v + ")";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sql;
      }
      sqlite3_close(db);
      // The store reports rows it ignores on stderr. The text is captured and dropped here to keep
      // the test's output readable.
      testing::internal::CaptureStderr();
      ASSERT_TRUE(eng::store().open(file));
      testing::internal::GetCapturedStderr();
      for (const Row& r : rows) {
        // In range, the expected value is the same one written above; for every bad value it is
        // the row's absent value.
        const int want =
            in_range ? (r.range.hi == keys::kIntMax ? 41 : r.range.hi) : r.range.absent;
        EXPECT_EQ(keys::load(r.key, r.range), want) << r.key;
      }
      // Closed before the next round deletes the folder that holds its file.
      eng::store().close();
    }
  }
  std::filesystem::remove_all(dir);
}

// A number saved as a text in a float row ('nan', as a hand edit leaves it) is no number:
// the gift's timer reads as unreadable (a new wait), not as 0 (a gift at once).
TEST(SavedFloats, ATextInAFloatRowReadsAsAbsent) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("updraft-nan-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string file = (dir / "prefs.db").string();
  // Opened once only to create the prefs table, then closed so that the rows can be written behind
  // the store's back.
  ASSERT_TRUE(eng::store().open(file));
  eng::store().close();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
  // Kind 1 marks a float row. Two values are texts, one of which looks like a valid volume, and
  // the third is a real number.
  ASSERT_EQ(sqlite3_exec(db,
                         "INSERT INTO prefs VALUES('timer', 1, 'nan'), ('soundsVolume', 1, '0.2'),"
                         "('musicVolume', 1, 0.25)",
                         nullptr, nullptr, nullptr),
            SQLITE_OK);
  sqlite3_close(db);
  testing::internal::CaptureStderr();
  ASSERT_TRUE(eng::store().open(file));
  const std::string said = testing::internal::GetCapturedStderr();
  // Both texts count as unreadable, 'nan' and '0.2' alike: it is the stored type that decides, not
  // whether the text could be parsed.
  EXPECT_NE(said.find("ignored 2 unreadable saved setting(s)"), std::string::npos) << said;
  // The key has to be missing altogether, because load returns 0 for an absent timer and could not
  // be told from a saved 0.
  EXPECT_FALSE(eng::store().has_key("timer"));
  // 0.5 is the absent value, which shows that the text '0.2' was not converted. The proper number
  // beside it still loads.
  EXPECT_EQ(keys::load(keys::soundsVolume), 0.5f);
  EXPECT_EQ(keys::load(keys::musicVolume), 0.25f);
  eng::store().close();
  std::filesystem::remove_all(dir);
}

TEST_F(SavedCounters, AnAbsurdSavedSensitivityLeavesTheToolInTheWorld) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // NaN and infinity are not finite, while 1e30 is finite but absurd, so a test for finiteness
  // alone would let it through.
  for (float saved : {nan, std::numeric_limits<float>::infinity(), 1e30f}) {
    SCOPED_TRACE(saved);
    // The bad value is stored first and then loaded by the menu's own start code, the way it
    // reaches the shared setting in play.
    open([&] {
      eng::store().set_float("sensitivityRatio", saved);
      game::load_menu_start_values();
    });
    EXPECT_EQ(SettingsScript::sensitivityRatio, keys::sensitivityRatio.absent);
    quiet();
    // Protection keeps a burst from ending the run in the middle of the drag.
    GameContinue::armor = true;
    const eng::Vec2 at{540, 400};
    eng::input().push_press(0, at);
    // A step between press and drag makes them separate input, so the drag has a starting point to
    // be measured from.
    run(1);
    eng::input().push_drag(0, at + eng::Vec2{100, 0});
    run(2);
    eng::input().push_release(0, at + eng::Vec2{100, 0});
    run(1);
    const Vec3 p = hub()->instrum->position();
    // Either NaN or infinity in the tool's position would show here, before the distance check
    // below.
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y)) << p.x << ", " << p.y;
    EXPECT_LE(std::fabs(p.x), 10.f) << "inside the play column";
  }
}

}  // namespace
