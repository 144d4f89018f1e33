// The level screen around a run: the captions, pause, restart, menu and the Back key; the
// win with its unlock and star records; the lose panel's continue from the last checkpoint
// through a finished video, at most three times, and its eleven-second offer; the two-way
// switch to endless mode; and a level that cannot be played.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>

#include "engine/anim/animation.h"
#include "game/endless/GameUI.h"
#include "game/lang/LevelsLangSystem.h"
#include "game/lang/MyLangSystem.h"
#include "game/menu/SceneLoader.h"
#include "game/shop/AddsManagerr.h"
#include "tests/game/levels_fixture.h"

namespace fs = std::filesystem;

namespace {

// Plays the level scene inside the test process: open() brings up a level with chosen saved keys,
// clicks and direct calls act on it, and run() or run_seconds() advances the frames in which the
// game reacts. Checks read the live scene, the scripts' static state and the saved store. The
// helpers here stage a win, a star, a burst or a checkpoint by starting the flight, holding the
// balloon with CanMove at 0 and moving it onto the object, whose contact still counts. They leave
// the balloon held, so the next helper calls go() again, and their order decides what a continue
// or a win finds.
class LevelScreen : public LevelsTest {
 public:
  /// Flies the balloon straight into the finish (held between moves, so it goes nowhere
  /// else) and waits for the win panel and its stars.
  static void win_now() {
    // A flight has to be started before it is held: go() does more than set CanMove, which the
    // next line puts back to 0.
    if (LMBallController::CanMove == 0) go();
    LMBallController::CanMove = 0;
    put_ball(bounds()->finish->position());
    run(2);
    // 5.4 seconds in all: 2.6 for the panel to come up, then four steps of 0.7, one more than its
    // three stars need.
    run_seconds(2.6 + 0.7 * 4);
  }
  /// Takes `n` of the level's stars.
  static void take_stars(int n) {
    if (LMBallController::CanMove == 0) go();
    LMBallController::CanMove = 0;
    // Relies on a taken star no longer being found by its tag, so each pass reaches a new one.
    // With `n` at 0 the flight still starts, but nothing is taken.
    for (int i = 0; i < n; ++i) {
      put_ball(first_tagged("Star")->position());
      run(2);
    }
  }
  /// A burst by the level's fireball, and the lose panel 2.4 s later.
  static void burst() {
    // The assertions below return from this helper only; the calling test carries on after a
    // failure.
    if (LMBallController::CanMove == 0) go();
    LMBallController::CanMove = 0;
    put_ball(first_tagged("FireBall")->position());
    run(2);
    ASSERT_FALSE(ball()->active_in_hierarchy());
    run_seconds(2.5);
    ASSERT_TRUE(shown(lose_panel()));
  }
  /// Passes level 3's checkpoint.
  static void pass_checkpoint() {
    if (LMBallController::CanMove == 0) go();
    LMBallController::CanMove = 0;
    put_ball(bounds()->Checkpoints[0]->position());
    run(2);
  }
  // `i` runs from 0 to 2. An earned star is recognised by its picture, the second of the two
  // states.
  static bool star_earned(int i) {
    return win_script()->Stars[static_cast<size_t>(i)]->sprite == win_script()->StarState[1];
  }
  static std::string offer_text() { return offer()->child(1)->get<eng::ui::Text>()->text; }
};

TEST_F(LevelScreen, TheCaptionsShowTheLevelFromOneInTheCurrentLanguage) {
  struct Case {
    int lang, level;
    const char* caption;
    const char* go;
  };
  // Levels count from zero in code and from one on screen: level 2 reads "LEVEL:3". Language 0 is
  // Russian and 1 is English.
  for (const Case c : {Case{1, 0, "LEVEL:1", "GO!"}, Case{1, 2, "LEVEL:3", "GO!"},
                       Case{0, 1, "УРОВЕНЬ:2", "СТАРТ!"}}) {
    open(c.level, [&] {
      keys::save(keys::langNum, c.lang);
      keys::save(keys::UnlockedLevels, 3);
    });
    EXPECT_EQ(named("LevelNumText")->get<eng::ui::Text>()->text, c.caption);
    EXPECT_EQ(named("Go")->find_child("Text")->get<eng::ui::Text>()->text, c.go);
    click("Pause");
    EXPECT_EQ(named("PauseLevelNum")->get<eng::ui::Text>()->text, c.caption);
  }
  // Both tables hold every text of the table, and the line of the last level.
  for (int lang : {0, 1}) EXPECT_EQ(LevelsLangSystem::texts[static_cast<size_t>(lang)].size(), 28u);
  // The runs of spaces and the line break are part of the text and are compared exactly.
  EXPECT_EQ(LevelsLangSystem::texts[1][19], "Level      \n      Failed!");
  EXPECT_EQ(LevelsLangSystem::texts[0][23], "УРОВЕНЬ     \n     ПРОЙДЕН!");
  EXPECT_EQ(LevelsLangSystem::texts[1][22], "Continue from last checkpoint ");
}

TEST_F(LevelScreen, PauseHoldsTheWorldTheSameButtonResumesAndRestartRunsAtNormalSpeed) {
  open(0);
  go();
  click("Pause");
  // Paused time crawls instead of stopping: two seconds of frames move the world on by about two
  // millionths of a second, hence the small tolerance on the balloon's height below.
  EXPECT_FLOAT_EQ(eng::engine().time.time_scale, 1e-6f);
  EXPECT_TRUE(shown("PausePanel"));
  EXPECT_FALSE(shown("LevelNumText"));
  const eng::Vec3 p = ball()->position();
  run_seconds(2);
  EXPECT_NEAR(ball()->position().y, p.y, 1e-3f);
  click("Pause");
  EXPECT_FLOAT_EQ(eng::engine().time.time_scale, 1);
  EXPECT_FALSE(shown("PausePanel"));
  EXPECT_TRUE(shown("LevelNumText"));
  EXPECT_FLOAT_EQ(game_ui()->cont->speed("ContinueAnim"), 1);

  click("Pause");
  click("Continue");
  EXPECT_FLOAT_EQ(eng::engine().time.time_scale, 1);
  click("Pause");
  // The scene has the same name before and after a restart, so only the serial shows that it was
  // loaded anew.
  const int serial = eng::engine().scenes.active_serial();
  click("Restart");
  run(1);
  EXPECT_NE(eng::engine().scenes.active_serial(), serial);
  EXPECT_EQ(eng::engine().scenes.active_name(), "Levels");
  EXPECT_FLOAT_EQ(eng::engine().time.time_scale, 1);
  EXPECT_EQ(LMBallController::CanMove, 0);
  EXPECT_EQ(LMBallContact::lastCheckPointNum, -1);
}

TEST_F(LevelScreen, TheMenuButtonAndTheBackKeyLeaveThroughThePreloaderForgettingTheLevel) {
  for (bool back : {false, true}) {
    open(0);
    // Put there by the test so that its removal can be seen; without it the last check would pass
    // on nothing.
    eng::engine().create_object("bgMusic");
    click("Pause");
    if (back) {
      // The key is queued as input and needs a frame to be handled before the checks below.
      eng::input().push_back();
      run(1);
    } else {
      click("Menu");
    }
    // These are read before the frame that brings the preloader in, so they must be set by the
    // leaving itself.
    EXPECT_FLOAT_EQ(eng::engine().time.time_scale, 1);
    EXPECT_FALSE(AddPropeller::firstStart);
    EXPECT_EQ(SceneLoader::sceneID, 0);
    EXPECT_EQ(eng::store().get_int("ctrlSelectTime"), 1) << "the control hint waits in the menu";
    run(1);
    EXPECT_EQ(eng::engine().scenes.active_name(), "Preloader");
    EXPECT_EQ(eng::engine().find("bgMusic"), nullptr);
  }
}

TEST_F(LevelScreen, OpeningMarksTheLevelAndALossChangesNoSavedKey) {
  open(1, [] { keys::save(keys::UnlockedLevels, 2); });
  EXPECT_EQ(eng::store().get_int("NewLevel1"), 1);
  EXPECT_EQ(LevelsManager::NewLevel[1], 1);
  EXPECT_FALSE(has_key("NewLevel0"));
  // Counted after the opening, which writes keys of its own such as NewLevel1; from here on the
  // number must not change.
  const auto before = eng::store().entries().size();
  take_stars(2);
  burst();
  EXPECT_EQ(eng::store().entries().size(), before);
  EXPECT_FALSE(has_key("LevStars1"));
  EXPECT_EQ(eng::store().get_int("UnlockedLevels"), 2);
}

TEST_F(LevelScreen, AWinUnlocksTheNextLevelOnlyFromTheHighestUnlockedOne) {
  // Zero-based, so with every level unlocked the saved count is last + 1.
  const int last = game::levels::level_count() - 1;
  struct Case {
    const char* what;
    int unlocked, level, next_mark;
    int expect;
  };
  // A win opens the next level when level + 1 equals the unlocked count and the next has no mark
  // yet. Level 0 with 1 unlocked gives 2; with 3 unlocked it stays 3. Level 1 with 2 unlocked also
  // stays at 2, because level 2 is already marked as opened.
  const Case cases[] = {
      {"the highest unlocked level", 1, 0, 0, 2},
      {"a lower level", 3, 0, 0, 3},
      {"the highest, its next already opened once", 2, 1, 1, 2},
      {"the last level", last + 1, last, 0, last + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    open(c.level, [&] {
      keys::save(keys::UnlockedLevels, c.unlocked);
      if (c.next_mark) eng::store().set_int(keys::NewLevel(c.level + 1), 1);
    });
    win_now();
    ASSERT_TRUE(shown(win_panel()));
    EXPECT_EQ(LevelsManager::UnlockedLevels, c.expect);
    EXPECT_EQ(eng::store().get_int("UnlockedLevels"), c.expect);
  }
  // A second win of the first level unlocks nothing more.
  open(0, [] { keys::save(keys::UnlockedLevels, 2); });
  win_now();
  EXPECT_EQ(eng::store().get_int("UnlockedLevels"), 2);
}

TEST_F(LevelScreen, StarsAreKeptAtTheirBestAndShownOneByOne) {
  struct Case {
    int stars, saved;
  };
  // One app's worth of wins of level 1, in order.
  open(0);
  // The saved record only rises: 2 stars save 2, a later 1 leaves 2, then 3 saves 3, and 0 leaves
  // 3.
  for (const Case c : {Case{2, 2}, Case{1, 2}, Case{3, 3}, Case{0, 3}}) {
    SCOPED_TRACE(c.stars);
    // A restart, not a new open(), carries the saved record from one win to the next.
    game_ui()->Restart();
    run(2);
    take_stars(c.stars);
    EXPECT_EQ(stars_now(), c.stars);
    put_ball(bounds()->finish->position());
    run(2);
    // With the two frames above this is about 2.6 seconds after the finish: the panel is up, but
    // the first star is still 0.7 away.
    run_seconds(2.55);
    ASSERT_TRUE(shown(win_panel()));
    EXPECT_EQ(eng::store().get_int("LevStars0"), c.saved);
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(star_earned(i)) << "none shown yet";
    for (int i = 0; i < 3; ++i) {
      run_seconds(0.7);
      // For a win with 2 stars, the first step shows star 0, the second adds star 1, and the third
      // adds none, since k = 2 is not below 2.
      for (int k = 0; k < 3; ++k) EXPECT_EQ(star_earned(k), k <= i && k < c.stars) << i << " " << k;
    }
  }
}

TEST_F(LevelScreen, AWinWithNoStarsSavesNoStars) {
  open(0);
  win_now();
  ASSERT_TRUE(shown(win_panel()));
  // No key is written at all, which differs from a saved zero.
  EXPECT_FALSE(has_key("LevStars0"));
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(star_earned(i));
  EXPECT_EQ(eng::store().get_int("UnlockedLevels"), 2) << "it is still a win";
}

TEST_F(LevelScreen, NextLevelOpensTheNextThroughThePreloaderAndTheLastLevelHasNone) {
  open(0);
  win_now();
  EXPECT_TRUE(shown("NextLevel"));
  EXPECT_FALSE(shown("AllLevelsDone"));
  click("NextLevel");
  EXPECT_EQ(LevelSystem::LevelNum, 1);
  EXPECT_EQ(SceneLoader::sceneID, 1);
  run(1);
  EXPECT_EQ(eng::engine().scenes.active_name(), "Preloader");

  const int last = game::levels::level_count() - 1;
  open(last, [&] { keys::save(keys::UnlockedLevels, last + 1); });
  win_now();
  EXPECT_FALSE(shown("NextLevel")) << "nothing past the last level";
  ASSERT_TRUE(shown("AllLevelsDone"));
  EXPECT_EQ(named("AllLevelsDone")->get<eng::ui::Text>()->text, "All levels passed!");
  // Called directly because the button is hidden here: the method itself must also refuse to go
  // past the last level.
  game_ui()->NextLevel();
  run(1);
  EXPECT_EQ(LevelSystem::LevelNum, last);
  EXPECT_EQ(eng::engine().scenes.active_name(), "Levels");
  click("WinMenu");
  run(1);
  EXPECT_EQ(eng::engine().scenes.active_name(), "Preloader");
}

TEST_F(LevelScreen, ALossBeforeACheckpointOffersNoContinue) {
  // Videos pay at once in this mode, so a missing offer is due to the missing checkpoint and not
  // to a missing video.
  open(
      1, [] { keys::save(keys::UnlockedLevels, 2); }, "instant");
  burst();
  // Gives an offer that came up late the time to show before its absence is checked.
  run_seconds(1);
  EXPECT_FALSE(shown(offer()));
  EXPECT_TRUE(shown("LoseRestart"));
  EXPECT_TRUE(shown("LoseMenu"));
}

TEST_F(LevelScreen, AContinueThroughAFinishedVideoPutsTheBalloonBackAtTheCheckpointToArrangeAgain) {
  open(
      2,
      [] {
        keys::save(keys::UnlockedLevels, 3);
        keys::save(keys::LMTutorShow, 1);
      },
      "instant");
  add_tool({-7.5f, 2.5f});
  click("Set");
  take_stars(1);
  pass_checkpoint();
  EXPECT_EQ(LMBallContact::lastCheckPointNum, 0);
  burst();
  ASSERT_TRUE(shown(offer()));
  EXPECT_EQ(offer_text(), "Continue from last checkpoint 0/3");
  click("ContPanel");
  run(2);  // the video finishes on the next frame and pays
  EXPECT_EQ(AddsManagerr::RewardName, "ContinueGameInLevels");
  EXPECT_FALSE(shown(lose_panel()));
  EXPECT_TRUE(ball()->active_in_hierarchy());
  // Compared exactly: the balloon is placed on the checkpoint, not flown near it, and being held
  // it has not drifted since.
  EXPECT_EQ(ball()->position(), bounds()->Checkpoints[0]->position());
  EXPECT_EQ(LMBallController::CanMove, 0);
  EXPECT_FLOAT_EQ(motion()->UpMoveSpeed, motion()->moveSpeedtmp);
  EXPECT_TRUE(AddPropeller::showLevel);
  EXPECT_TRUE(LMCameraMove::gameStarted);
  EXPECT_FALSE(shown("CheckpointText"));
  EXPECT_EQ(continue_game()->continues_used(), 1);
  EXPECT_EQ(stars_now(), 1) << "stars taken before the burst still count";
  EXPECT_EQ(tools().size(), 1u) << "the tools stay where they are";
  const eng::Color add = editor()->addPropImg->color;
  EXPECT_NEAR(add.r * 255, 156, 0.5f);
  // The editor is open again: tools can be added before the next start.
  add_tool({7.5f, 11.5f});
  EXPECT_EQ(tools().size(), 2u);
  // Had the balloon been released, a second of flight would show in the exact comparison that
  // follows.
  run_seconds(1);
  EXPECT_EQ(ball()->position(), bounds()->Checkpoints[0]->position()) << "held";
}

TEST_F(LevelScreen, AtMostThreeContinuesPerOpeningAndARestartOffersThemAgain) {
  open(
      2, [] { keys::save(keys::UnlockedLevels, 3); }, "instant");
  pass_checkpoint();
  // The text shows the continues already used, so it reads 0/3, 1/3 and 2/3 before the fourth
  // burst finds none left. The checkpoint is passed once, outside the loop, because a continue
  // keeps it.
  for (int k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    burst();
    ASSERT_TRUE(shown(offer()));
    EXPECT_EQ(offer_text(), "Continue from last checkpoint " + std::to_string(k) + "/3");
    click("ContPanel");
    run(2);
    ASSERT_FALSE(shown(lose_panel()));
  }
  burst();
  run_seconds(1);
  EXPECT_FALSE(shown(offer())) << "a fourth loss offers nothing";
  // Restarting resets the count of continues and also the checkpoint, which is why it has to be
  // passed again before the next burst.
  click("LoseRestart");
  run(2);
  pass_checkpoint();
  burst();
  EXPECT_TRUE(shown(offer()));
  EXPECT_EQ(offer_text(), "Continue from last checkpoint 0/3");
}

TEST_F(LevelScreen, TheOfferCountsDownWhileAVideoIsReadyAndIsGoneAfterElevenSeconds) {
  // In this mode a video has to load and play, unlike "instant", so the wait for it can be seen.
  open(
      2, [] { keys::save(keys::UnlockedLevels, 3); }, "ready");
  pass_checkpoint();
  burst();
  ASSERT_TRUE(shown(offer()));
  // Counts the segments of the countdown that have switched to the filled picture.
  auto filled = [] {
    int n = 0;
    for (const auto& seg : continue_game()->loadImgs)
      n += seg->sprite == continue_game()->loadSprites[1];
    return n;
  };
  // A video loads 2 s after the ad service starts; until then nothing counts.
  for (int i = 0; i < 45 * 5 && !eng::ads().is_loaded(eng::AdType::RewardedVideo); ++i) run(1);
  ASSERT_TRUE(eng::ads().is_loaded(eng::AdType::RewardedVideo));
  const eng::Color c = offer()->get<eng::ui::Image>()->color;
  EXPECT_NEAR(c.b * 255, 255, 0.5f) << "lit up in blue";
  EXPECT_EQ(filled(), 0);
  // Time since the video was ready adds up to 1.05, 6.05, 10.85 and 11.15 seconds. One segment
  // fills each second, so 1, 6 and 10 are filled at the first three checks, and the offer is gone
  // at the fourth. The odd fractions keep each check clear of a second's edge.
  run_seconds(1.05);
  EXPECT_EQ(filled(), 1);
  run_seconds(5);
  EXPECT_EQ(filled(), 6);
  run_seconds(4.8);
  EXPECT_TRUE(shown(offer()));
  EXPECT_EQ(filled(), 10);
  run_seconds(0.3);
  EXPECT_FALSE(shown(offer())) << "gone at 11 s";
  run_seconds(5);
  EXPECT_FALSE(shown(offer())) << "and it does not come back in this opening";
  click("LoseRestart");
  run(2);
  pass_checkpoint();
  burst();
  EXPECT_TRUE(shown(offer())) << "a restart is a new opening";
}

TEST_F(LevelScreen, AVideoClosedEarlyContinuesNothing) {
  open(
      2, [] { keys::save(keys::UnlockedLevels, 3); }, "ready");
  pass_checkpoint();
  burst();
  for (int i = 0; i < 45 * 5 && !eng::ads().is_loaded(eng::AdType::RewardedVideo); ++i) run(1);
  click("ContPanel");
  run(5);
  ASSERT_NE(eng::engine().find("RewardedVideo"), nullptr) << "the video is on";
  // Closed before it finishes, so no reward is paid: the loss stands and none of the three
  // continues is spent.
  eng::ads().close_video();
  run(5);
  EXPECT_TRUE(shown(lose_panel()));
  EXPECT_FALSE(ball()->active_in_hierarchy());
  EXPECT_EQ(continue_game()->continues_used(), 0);
}

TEST_F(LevelScreen, TheModesSwitchBothWaysFromTheirPausePanels) {
  open(1, [] { keys::save(keys::UnlockedLevels, 2); });
  click("Pause");
  click("Mode");
  run(2);
  EXPECT_EQ(eng::engine().scenes.active_name(), "Endless");
  EXPECT_FLOAT_EQ(eng::engine().time.time_scale, 1);
  click("Pause");
  click("Mode");
  run(2);
  EXPECT_EQ(eng::engine().scenes.active_name(), "Levels");
  EXPECT_EQ(LevelSystem::LevelNum, 1) << "back to the level it left";
  EXPECT_EQ(named("LevelNumText")->get<eng::ui::Text>()->text, "LEVEL:2");

  // A locked level chosen in the menu is not the one the switch opens.
  click("Pause");
  click("Mode");
  run(2);
  // Two levels are unlocked, indexes 0 and 1, so index 2 is locked and the switch falls back to 1.
  LevelSystem::LevelNum = 2;
  click("Pause");
  click("Mode");
  run(2);
  EXPECT_EQ(eng::engine().scenes.active_name(), "Levels");
  EXPECT_EQ(LevelSystem::LevelNum, 1) << "the highest unlocked";
}

TEST_F(LevelScreen, TheWallsTakeAColourOfTheTableAndTheBackgroundIsPointThreeBrighter) {
  // A level that chooses no colour of its own: the first one, its choice taken out.
  const fs::path dir =
      fs::temp_directory_path() / ("updraft-drawn-colour-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::copy(game::levels::levels_dir(), dir, fs::copy_options::recursive);
  {
    // The level is read fully into memory before the same path is opened for writing, which
    // empties the file.
    std::ifstream in(dir / "level01.json");
    nlohmann::json level = nlohmann::json::parse(in);
    level.erase("wallColor");
    std::ofstream(dir / "level01.json") << level.dump(2);
  }
  // Must come before open(), so that the scene is built from the edited copy.
  game::levels::set_levels_dir_override(dir.string());
  bool black_seen = false;
  // Each seed gives one draw out of 16 colours. The range is wide enough for index 0 to turn up,
  // which the check after the loop demands, and fixed seeds make the result repeatable.
  for (uint64_t seed = 1; seed < 60; ++seed) {
    open(0);
    // Seeded after the opening and before the restart, so the colour checked is the one the
    // reloaded level draws from this seed.
    eng::rng().seed_with(seed);
    game_ui()->Restart();
    run(2);
    const int k = level_system()->wall_color_index();
    ASSERT_GE(k, 0);
    ASSERT_LE(k, 15);
    const eng::Color w = level_system()->LevelWallMat->color;
    EXPECT_EQ(w, level_system()->wall_color(k));
    EXPECT_FLOAT_EQ(w.a, 1);
    const eng::Color bg = eng::Camera::main()->background_color;
    EXPECT_FLOAT_EQ(bg.r, w.r + 0.3f);
    EXPECT_FLOAT_EQ(bg.g, w.g + 0.3f);
    EXPECT_FLOAT_EQ(bg.b, w.b + 0.3f);
    EXPECT_FLOAT_EQ(bg.a, 1);
    // Index 0 is black, so the background must be exactly the added 0.3.
    if (k == 0) {
      black_seen = true;
      EXPECT_FLOAT_EQ(bg.r, 0.3f);
      EXPECT_FLOAT_EQ(bg.b, 0.3f);
    }
  }
  EXPECT_TRUE(black_seen);
  open(0);
  // Two entries are pinned to their exact values; the loop above only compares the table with
  // itself.
  EXPECT_EQ(level_system()->wall_color(9), eng::Color::rgba8(19, 33, 43));
  EXPECT_EQ(level_system()->wall_color(13), eng::Color::rgba8(29, 4, 0));
  game::levels::set_levels_dir_override("");
  fs::remove_all(dir);
}

TEST_F(LevelScreen, ALevelThatChoosesItsWallColourAlwaysShowsItAndTheLevelsLookApart) {
  const game::levels::LevelSet& set = game::levels::level_set();
  // A set drops duplicates, so its size equals the number of levels only when no two chose the
  // same colour.
  std::set<int> chosen;
  for (size_t n = 0; n < set.levels.size(); ++n) {
    SCOPED_TRACE(set.levels[n].file);
    ASSERT_TRUE(set.levels[n].ok) << set.levels[n].error;
    ASSERT_TRUE(set.levels[n].data.contains("wallColor")) << "every shipped level chooses";
    const int k = set.levels[n].data["wallColor"].get<int>();
    chosen.insert(k);
    // Two different seeds must give the same colour: the level's own choice takes the place of the
    // draw.
    for (uint64_t seed : {3u, 11u}) {
      open(static_cast<int>(n), [&] { keys::save(keys::UnlockedLevels, 15); });
      eng::rng().seed_with(seed);
      game_ui()->Restart();
      run(2);
      EXPECT_EQ(level_system()->wall_color_index(), k);
      const eng::Color w = level_system()->LevelWallMat->color;
      EXPECT_EQ(w, level_system()->wall_color(k));
      EXPECT_FLOAT_EQ(eng::Camera::main()->background_color.g, w.g + 0.3f);
    }
  }
  EXPECT_EQ(chosen.size(), set.levels.size()) << "no two levels share a wall colour";
}

TEST_F(LevelScreen, ALevelThatCannotBeReadSendsThePlayerBackToTheMenuAndTheOthersPlay) {
  const fs::path dir = fs::temp_directory_path() / ("updraft-broken-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::copy(game::levels::levels_dir(), dir, fs::copy_options::recursive);
  // Only the second level's file is spoiled. The rest of the copy stays playable, which the second
  // half of the test depends on.
  std::ofstream(dir / "level02.json") << "{ \"version\": 1, oops }";
  game::levels::set_levels_dir_override(dir.string());
  open(1, [] { keys::save(keys::UnlockedLevels, 3); });
  // The level hands over to the preloader in a following frame, not within open().
  run(1);
  EXPECT_EQ(eng::engine().scenes.active_name(), "Preloader");
  EXPECT_EQ(SceneLoader::sceneID, 0);
  // The same folder is still in use, so this shows that one unreadable file does not stop its
  // neighbours from loading.
  open(0);
  EXPECT_EQ(eng::engine().scenes.active_name(), "Levels");
  win_now();
  EXPECT_TRUE(shown(win_panel()));
  EXPECT_FALSE(shown("NextLevel")) << "the next level cannot be played";
  EXPECT_EQ(eng::store().get_int("UnlockedLevels"), 2) << "yet it is unlocked, for when it can";
  fs::remove_all(dir);
}

}  // namespace
