/*
 * Checks the game's state in two halves, the values saved under keys in the store and the shared
 * static values, and then the resets that bring both back to a fresh start. The key tests build
 * names and read absent or stored values through `keys::load`. The shared-value tests change
 * static members directly and look at them through the JSON of `dump_shared_values`. The store,
 * the static members, the engine and the run configuration outlive a single test, so the tests
 * that disturb them wipe or reset them before they end.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/engine.h"
#include "engine/platform/run_config.h"
#include "engine/store/store.h"
#include "game/endless/GameContinue.h"
#include "game/endless/LoseScript.h"
#include "game/endless/Score.h"
#include "game/endless/TasksInfinityMode.h"
#include "game/levels/AddPropeller.h"
#include "game/levels/LevelsManager.h"
#include "game/levels/StarsManager.h"
#include "game/menu/MoneyScript.h"
#include "game/menu/SettingsScript.h"
#include "game/shop/AddsManagerr.h"
#include "game/shop/InstrumentManager.h"
#include "game/state/reset_app.h"
#include "game/state/saved_keys.h"
#include "game/state/shared_values.h"

// These strings are the names progress is saved under, so a changed spelling would make existing
// saves read as absent. The index goes in as given, with no offset and no padding: `NewLevel(0)`
// gives "NewLevel0" and `LevStars(10)` gives "LevStars10".
TEST(StateKeys, IndexedKeysAppendPlainDecimalDigits) {
  struct Case {
    // Owns its text, so a key built while the table is filled is still valid when the loop reads
    // it.
    std::string built;
    const char* expected;
  };
  const Case cases[] = {
      {keys::boughtBalloon(1), "bought[1]"},
      {keys::boughtBalloon(21), "bought[21]"},
      {keys::boughtTool(1), "bought1"},  // the tool key beside the balloon key
      {keys::boughtTool(4), "bought4"},
      {keys::toolsAdsWatchCount(0), "toolsAdsWatchCount0"},
      {keys::toolsAdsWatchCount(2), "toolsAdsWatchCount2"},
      {keys::BoughtLoc(3), "BoughtLoc3"},
      {keys::NewLevel(0), "NewLevel0"},
      {keys::NewLevel(14), "NewLevel14"},
      {keys::LevStars(3), "LevStars3"},
      {keys::LevStars(10), "LevStars10"},
      {keys::isNewInformation(1), "isNewInformation[1]"},
      {keys::isNewInformation(13), "isNewInformation[13]"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.built, c.expected);
}

// Absent does not always mean zero: on an empty store `UnlockedLevels` and `controlSetNum` read 1,
// and the sensitivity and the two volumes have defaults of their own. The store is wiped first
// because it is shared by the whole process and may hold another test's keys.
TEST(StateKeys, FreshInstallReadsTheAbsentValues) {
  eng::Store& s = eng::store();
  s.delete_all();
  struct IntCase {
    keys::IntKey key;
    int expected;
  };
  const IntCase ints[] = {{keys::intCristals, 0},    {keys::ballNum, 0},
                          {keys::instrumentNum, 0},  {keys::locNum, 0},
                          {keys::UnlockedLevels, 1}, {keys::controlSetNum, 1},
                          {keys::result_gdpr, 0}};
  for (const auto& c : ints) EXPECT_EQ(keys::load(c.key), c.expected) << c.key.name;
  // 1.85 has no exact binary form, so the `f` suffix matters here: the double 1.85 is a different
  // number from the float. 0.5 is exact in both.
  EXPECT_EQ(keys::load(keys::sensitivityRatio), 1.85f);
  EXPECT_EQ(keys::load(keys::musicVolume), 0.5f);
  EXPECT_EQ(keys::load(keys::soundsVolume), 0.5f);
  EXPECT_EQ(keys::load(keys::LastSession), "");

  // A stored value equal to the kind's zero is not "absent".
  keys::save(keys::controlSetNum, 0);
  // This key reads 1 when absent, so getting 0 back shows that `load` goes by whether the key is
  // present. If it took a zero for "missing", this would read 1.
  EXPECT_EQ(keys::load(keys::controlSetNum), 0);
  s.delete_all();
}

// A code counts as Russian (0) when its language part is exactly ru, uk or be, with or without a
// region after "_" or "-". Matching the first two letters is not enough, since "rus" gives 1, and
// codes too short to match, "r" and the empty one, also give 1.
TEST(StateKeys, DeviceLanguageChoosesRussianForRuUkBe) {
  struct Case {
    const char* code;
    int lang;
  };
  const Case cases[] = {{"ru", 0},    {"RU", 0},    {"ru_RU.UTF-8", 0}, {"uk", 0},
                        {"uk-UA", 0}, {"be_BY", 0}, {"en", 1},          {"en_US", 1},
                        {"de", 1},    {"", 1},      {"r", 1},           {"rus", 1}};
  for (const Case& c : cases) EXPECT_EQ(keys::langNum_for_device(c.code), c.lang) << c.code;
}

// The sets must be equal, so the test fails both when a listed value is missing from the dump and
// when the dump gains a name that is not listed here. Only names are compared; the values are left
// to the tests below.
TEST(StateShared, DumpNamesEveryValueOfTheCatalogue) {
  const std::set<std::string> expected = {"MoneyScript.intCristals",
                                          "BallonsManager.ballNum",
                                          "InstrumentManager.instrumentNum",
                                          "LocationsManager.locNum",
                                          "SettingsScript.controlSetNum",
                                          "SettingsScript.sensitivityRatio",
                                          "MyLangSystem.langNum",
                                          "PresentTimeSystem.giftReady",
                                          "UnlockedInfromation.newThings",
                                          "UnlockedInfromation.newBalloons",
                                          "BallonsManager.clockBallAdsWatchCount",
                                          "BallonsManager.cloudBallAdsWatchCount",
                                          "BallonsManager.planetBallAdsWatchCount",
                                          "BallonsManager.planetGreenBallAdsWatchCount",
                                          "InstrumentManager.toolsAdsWatchCount",
                                          "LocationsManager.forestLocAdsWatchCount",
                                          "AddsManagerr.RewardName",
                                          "SceneLoader.sceneID",
                                          "Score.score",
                                          "Score.maxScore",
                                          "LoseScript.lose",
                                          "BallContact.CoinsInOneGame",
                                          "BallContact.fireballsKill",
                                          "GameContinue.armor",
                                          "GameContinue.showButton",
                                          "BallDragScript.canKick",
                                          "BallDragScript.wasKicked",
                                          "BonusesScripts.BallKickBonusCount",
                                          "TasksInfinityMode.playedCount",
                                          "TasksInfinityMode.KilledByFireballTotal",
                                          "TasksInfinityMode.KilledByBirdTotal",
                                          "TasksInfinityMode.KilledByNeedleTotal",
                                          "TasksInfinityMode.KilledBirdCountTotal",
                                          "TasksInfinityMode.YSFCountTotal",
                                          "TasksInfinityMode.KilledBirdMaxCountInOneGame",
                                          "TasksInfinityMode.YSFCountInOneGame",
                                          "TasksInfinityMode.timeLimit",
                                          "TasksInfinityMode.scoreWithKick",
                                          "TasksInfinityMode.cristForScore",
                                          "LevelSystem.LevelNum",
                                          "LevelsManager.UnlockedLevels",
                                          "LevelsManager.NewLevel",
                                          "StarsManager.LevelsStarsCount",
                                          "LMBallController.CanMove",
                                          "LMBallContact.lastCheckPointNum",
                                          "LMCameraMove.gameStarted",
                                          "AddPropeller.firstStart",
                                          "AddPropeller.showLevel",
                                          "AddPropeller.toolsPos",
                                          "AddPropeller.toolsQuats",
                                          "AddPropeller.toolsForce"};
  const nlohmann::json d = dump_shared_values();
  std::set<std::string> dumped;
  for (const auto& [name, value] : d.items()) dumped.insert(name);
  EXPECT_EQ(dumped, expected);
}

TEST(StateShared, DumpWritesListsAsArrays) {
  // The floats in this test are exact in binary, so they equal the doubles parsed from the JSON
  // text without any tolerance.
  AddPropeller::toolsPos = {{1.5f, -2.f, 0.f}};
  // Only the third argument is negative, so the dump must show the minus in third place.
  AddPropeller::toolsQuats = {eng::Quat(0.5f, 0.5f, -0.5f, 0.5f)};
  AddPropeller::toolsForce = {3.f};
  InstrumentManager::toolsAdsWatchCount = {1, 0, 7};
  const nlohmann::json d = dump_shared_values();
  EXPECT_EQ(d["AddPropeller.toolsPos"], nlohmann::json::parse("[[1.5, -2.0, 0.0]]"));
  EXPECT_EQ(d["AddPropeller.toolsQuats"], nlohmann::json::parse("[[0.5, 0.5, -0.5, 0.5]]"));
  EXPECT_EQ(d["AddPropeller.toolsForce"], nlohmann::json::parse("[3.0]"));
  EXPECT_EQ(d["InstrumentManager.toolsAdsWatchCount"], nlohmann::json::parse("[1, 0, 7]"));
  // The lists are static and would otherwise still hold these entries when the next test runs.
  reset_shared_values();
}

TEST(StateShared, ResetBringsBackAppStart) {
  // A run's worth of changes, one of each kind of value.
  MoneyScript::intCristals = 120;
  SettingsScript::sensitivityRatio = 3.f;
  AddsManagerr::RewardName = "ContinueGame";
  LoseScript::lose = true;
  GameContinue::showButton = true;
  Score::score = 14;
  TasksInfinityMode::timeLimit = 13.f;
  // Indexing does not grow a vector, so this relies on three entries being there already, the size
  // checked again after the reset.
  InstrumentManager::toolsAdsWatchCount[2] = 4;
  LevelsManager::NewLevel[14] = 1;
  // Three entries of 2, so the reset has to restore the length of the list as well as its
  // contents.
  StarsManager::LevelsStarsCount.assign(3, 2);
  AddPropeller::toolsPos.push_back({1, 2, 0});
  AddPropeller::toolsQuats.push_back({});
  AddPropeller::toolsForce.push_back(5.f);

  reset_shared_values();

  // App start: every value at its kind's zero, with two deliberate exceptions.
  const nlohmann::json d = dump_shared_values();
  for (const auto& [name, v] : d.items()) {
    SCOPED_TRACE(name);
    // Tested before the kinds, because this number starts at its key's absent value and would fail
    // the comparison with 0 in the last branch.
    if (name == "SettingsScript.sensitivityRatio") {
      EXPECT_EQ(v, keys::sensitivityRatio.absent);
    } else if (v.is_array()) {
      // An empty array passes this loop with nothing compared, which is why the list sizes are
      // checked separately after it.
      for (const auto& e : v) EXPECT_EQ(e, 0);
    } else if (v.is_string()) {
      EXPECT_EQ(v, "");
    } else if (v.is_boolean()) {
      EXPECT_EQ(v, false);
    } else {
      // Takes integers and floats alike, since JSON numbers compare by value and 0.0 equals 0.
      EXPECT_EQ(v, 0);
    }
  }
  EXPECT_EQ(StarsManager::LevelsStarsCount.size(), static_cast<size_t>(keys::kLevelCount));
  EXPECT_EQ(InstrumentManager::toolsAdsWatchCount.size(), 3u);
  EXPECT_TRUE(AddPropeller::toolsPos.empty());
  EXPECT_TRUE(AddPropeller::toolsQuats.empty());
  EXPECT_TRUE(AddPropeller::toolsForce.empty());
}

TEST(StateShared, ResetAppIsAFreshInstall) {
  // What a run leaves behind in the game's half: saved keys, shared values, its objects.
  eng::store().set_int("maxScore", 41);
  eng::store().set_string("lang", "en");
  MoneyScript::intCristals = 75;
  LoseScript::lose = true;
  eng::engine().create_object("Leftover");
  eng::run_config().ads_mode = "none";

  game::reset_app();

  // Stricter than reading the defaults back: the reset itself may not leave any key written, not
  // even one holding its default value.
  EXPECT_TRUE(eng::store().entries().empty());
  EXPECT_EQ(MoneyScript::intCristals, 0);
  EXPECT_FALSE(LoseScript::lose);
  // Looked up straight after the reset with no frame run in between, so the object must be gone by
  // the time `reset_app` returns.
  EXPECT_EQ(eng::engine().find("Leftover"), nullptr);
  // The run configuration is reset too: "none", set above, has to give way to "ready".
  EXPECT_EQ(eng::run_config().ads_mode, "ready");
}
