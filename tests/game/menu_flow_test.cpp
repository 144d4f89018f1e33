// The scene flow: start-up, consent, menu, preloader and back; the menu's panels, its Back
// key, the one-time hint, the title, the mode buttons, the music and the one ad manager.
#include <cmath>
#include <set>

#include "engine/anim/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/render/shape.h"
#include "engine/ui/slider.h"
#include "game/endless/GameUI.h"
#include "game/levels/LevelSystem.h"
#include "game/levels/LevelsManager.h"
#include "game/menu/ModesButSwipe.h"
#include "game/menu/MoneyScript.h"
#include "game/menu/SceneLoader.h"
#include "game/shop/BallonsManager.h"
#include "game/shop/InstrumentManager.h"
#include "game/shop/LocationsManager.h"
#include "tests/game/menu_fixture.h"

namespace {

using eng::Object;

// Leaves the menu for an endless run and comes back through its menu button; returns the
// scenes passed on the way back.
std::set<std::string> run_and_return(MenuTest& t) {
  t.run_seconds(1.2);  // the mode buttons have come in
  t.click("Arcade");
  EXPECT_TRUE(t.run_until_scene("Endless"));
  t.run(3);
  t.click("Pause");
  t.click("Menu");
  std::set<std::string> passed;
  // The scene name is read before each frame, starting from the one left by the click's own frame,
  // so even a scene that lasts a single frame is recorded. The walk gives up after 135 frames,
  // three seconds, without failing, so callers check for themselves that the menu was reached.
  for (int f = 0; f < 45 * 3 && t.scene() != "Menu"; ++f) {
    passed.insert(t.scene());
    t.run(1);
  }
  // One more frame in the menu, so that callers look at its panels after it has had a frame to
  // run.
  t.run(1);
  return passed;
}

// ---------------------------------------------------------------------------------------
// Start-up and consent

TEST_F(MenuTest, AFirstLaunchAsksTheConsentQuestionOnceAndLaterLaunchesGoStraightToTheMenu) {
  struct Case {
    bool answered;
    const char* first_scene;
  };
  for (const Case c : {Case{false, "Consent"}, Case{true, "Menu"}}) {
    SCOPED_TRACE(c.first_scene);
    // Each launch resets the app before this lambda runs, so the answer saved in one case cannot
    // leak into the next.
    launch([&] {
      if (c.answered) keys::save(keys::result_gdpr, 1);
    });
    run(1);
    EXPECT_EQ(scene(), c.first_scene);
  }
  // The answer is saved and opens the menu; the next launch keeps it.
  launch([] {});
  run(1);
  ASSERT_EQ(scene(), "Consent");
  // The key must be absent, not merely zero: showing the question writes nothing, only the answer
  // does.
  EXPECT_FALSE(eng::store().has_key("result_gdpr"));
  click("ConsentAnswer");
  run(1);
  EXPECT_EQ(scene(), "Menu");
  EXPECT_EQ(eng::store().get_int("result_gdpr"), 1);
  // Loading the first scene again without launch() skips the reset, so the saved answer survives
  // as it would between two real launches. The three frames match the two inside launch() plus the
  // one run after it above.
  eng::engine().scenes.load(0);
  run(3);
  EXPECT_EQ(scene(), "Menu");
}

TEST_F(MenuTest, EveryReturnFromARunPassesThePreloaderAndTheStartUpSceneToTheMenu) {
  open_menu();
  const std::set<std::string> passed = run_and_return(*this);
  EXPECT_TRUE(passed.count("Preloader"));
  EXPECT_TRUE(passed.count("Startup"));
  // open_menu saved the consent answer, so the start-up scene goes on to the menu without asking.
  EXPECT_FALSE(passed.count("Consent"));
  EXPECT_EQ(scene(), "Menu");
  EXPECT_EQ(SceneLoader::sceneID, 0);
}

// ---------------------------------------------------------------------------------------
// The preloader

TEST_F(MenuTest, ThePreloaderWaitsASecondThenShowsTheLoadAndTheFullBarOnAFrameBeforeTheScene) {
  // The target is set in the callback because that runs after the reset and before the preloader
  // scene is loaded. Index 2 leads to the endless scene.
  launch([] { SceneLoader::sceneID = 2; }, "Preloader");
  eng::Object* ball = find("Ball");
  ASSERT_NE(ball, nullptr);
  const float turn0 = ball->local_euler_angles().z;
  run_seconds(0.9);
  EXPECT_EQ(text_of("LoadText"), "0%");
  // The ball turns 45 degrees a second, so 0.9 s gives 40.5 degrees; whole frames put the real
  // turn within about half a degree of that. The remainder folds the difference into -180 to 180,
  // so passing 360 does not matter.
  EXPECT_NEAR(std::remainder(ball->local_euler_angles().z - turn0 - 45 * 0.9f, 360.0f), 0, 1.5);
  std::vector<std::string> shown_texts;
  float last_fill = -1;
  // Text and fill are read before the frame that may switch scenes, while the preloader's objects
  // still exist. The last values kept are therefore those of the final preloader frame.
  for (int f = 0; f < 45 && scene() == "Preloader"; ++f) {
    shown_texts.push_back(text_of("LoadText"));
    last_fill = find("LoadFill")->get<eng::ui::Image>()->fill_amount;
    run(1);
  }
  EXPECT_EQ(scene(), "Endless");
  // Also guards the index below: with fewer than three samples the unsigned size() - 3 would wrap
  // around.
  ASSERT_GE(shown_texts.size(), 3u);
  // The text of the last drawn frame before the run: the full bar.
  EXPECT_EQ(shown_texts.back(), "100%");
  EXPECT_FLOAT_EQ(last_fill, 1);
  // And before it the load climbed through smaller values.
  EXPECT_NE(shown_texts[shown_texts.size() - 3], "100%");
}

// ---------------------------------------------------------------------------------------
// Levels and modes

TEST_F(MenuTest, ALockedLevelRefusesEveryLoadWhateverTheSceneUntilAnOpenOneIsChosen) {
  open_menu([] { keys::save(keys::UnlockedLevels, 2); });
  EXPECT_EQ(LevelsManager::UnlockedLevels, 2) << "read at the menu start";
  run_seconds(1.2);
  click("Levels");
  ASSERT_TRUE(shown("LevelScroll"));
  // Level 3 is locked: nothing opens, whichever index a button passes.
  click("LevelBut2");
  // A locked button still records its choice; the refusal comes when a load is asked for. Buttons
  // count from zero, so with two levels unlocked, numbers 0 and 1 are open and 2 is not.
  EXPECT_EQ(LevelSystem::LevelNum, 2);
  for (int index : {1, 2}) {
    // Called directly, past the buttons, to show that the lock depends on the chosen level and not
    // on the scene index passed in.
    menu()->LoadLevel(index);
    run(1);
    EXPECT_EQ(scene(), "Menu") << index;
  }
  click("LevelBut1");
  EXPECT_EQ(LevelSystem::LevelNum, 1);
  EXPECT_EQ(SceneLoader::sceneID, 1);
  EXPECT_EQ(scene(), "Preloader");
}

TEST_F(MenuTest, TheLevelListShowsLevelOneOpenAndTheOthersLockedOnAFreshInstall) {
  open_menu();
  click("Levels");
  for (int n = 0; n < keys::kLevelCount; ++n) {
    SCOPED_TRACE(n);
    Object* b = find("LevelBut" + std::to_string(n));
    ASSERT_NE(b, nullptr);
    ASSERT_EQ(b->child_count(), 6);
    // Pins the order of the children, because the checks below reach the number, the lock and the
    // badge by index 3, 4 and 5.
    EXPECT_EQ(b->child(3)->name, "Num");
    EXPECT_EQ(b->child(3)->get<eng::ui::Text>()->text, std::to_string(n + 1));
    EXPECT_EQ(b->child(3)->active_self(), n == 0);
    EXPECT_EQ(b->child(4)->active_self(), n != 0) << "the lock";
    EXPECT_FALSE(b->child(5)->active_self()) << "no three-star badge yet";
  }
  // LevelBut1 is the second level, locked on a fresh install, so the press must leave the menu
  // open.
  click("LevelBut1");
  EXPECT_EQ(scene(), "Menu");
}

TEST_F(MenuTest, TheArcadeButtonOpensTheEndlessSceneThroughThePreloader) {
  open_menu();
  run_seconds(1.2);
  click("Arcade");
  EXPECT_EQ(scene(), "Preloader");
  EXPECT_EQ(SceneLoader::sceneID, 2);
  EXPECT_TRUE(run_until_scene("Endless"));
}

// ---------------------------------------------------------------------------------------
// Panels and the Back key

TEST_F(MenuTest, PanelsToggleShopAndSettingsExcludeEachOtherAndBackClosesTheThreeButNotTheHint) {
  // With this key saved the hint is up as soon as the menu starts, with no run played first.
  open_menu([] { keys::save(keys::ctrlSelectTime, 1); });
  ASSERT_TRUE(shown("CtrlChooseTutorPan"));
  click("TutorOk");
  EXPECT_FALSE(shown("CtrlChooseTutorPan"));

  menu()->OpenPanel();
  run(1);
  EXPECT_TRUE(shown("ShopPanel"));
  menu()->SettingsPanel();
  run(1);
  EXPECT_TRUE(shown("SettingsPanel"));
  EXPECT_FALSE(shown("ShopPanel")) << "settings hide the shop";
  menu()->OpenPanel();
  run(1);
  EXPECT_FALSE(shown("SettingsPanel")) << "the shop hides the settings";
  menu()->OpenPanel();
  run(1);
  EXPECT_FALSE(shown("ShopPanel")) << "a second press closes it";

  // Back closes the shop, the settings and the level list together; the hint and the
  // notice stay.
  menu()->SettingsPanel();
  menu()->LevelScrollActive();
  // The hint and the notice are switched on through the menu's own references, since a search by
  // name finds only switched-on objects.
  menu()->CtrlChooseTutorPan->set_active(true);
  menu()->unlockPan->set_active(true);
  run(1);
  back();
  for (const char* closed : {"ShopPanel", "SettingsPanel", "LevelScroll"})
    EXPECT_FALSE(shown(closed)) << closed;
  EXPECT_TRUE(shown("CtrlChooseTutorPan"));
  EXPECT_TRUE(shown("UnlockPanel"));
}

TEST_F(MenuTest, TheTitleShowsOnlyWithoutPanelsAndTurnsBackwardAboutTheDepthAxis) {
  open_menu();
  Object* title = find("GameNameBalloon");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->parent(), nullptr) << "detached into world space";
  const float a0 = title->local_euler_angles().z;
  run_seconds(0.5);
  // The title turns at -80 degrees a second, so half a second gives -40, and adding 40 brings the
  // difference to about zero. Half a second rounds to 23 frames, or 40.9 degrees, which the
  // tolerance of 1.5 covers.
  EXPECT_NEAR(std::remainder(title->local_euler_angles().z - a0 + 40, 360.0f), 0, 1.5);
  for (const char* panel :
       {"ShopPanel", "SettingsPanel", "LevelScroll", "CtrlChooseTutorPan", "UnlockPanel"}) {
    SCOPED_TRACE(panel);
    // Searched for under the canvas because the panels are off at this point and find() would
    // return null for them.
    Object* p = menu()->canvas->find_child(panel);
    ASSERT_NE(p, nullptr);
    p->set_active(true);
    // The title follows the panels frame by frame, so a change shows only after a frame has run.
    run(1);
    EXPECT_FALSE(title->active_self());
    for (const eng::ObjectRef& part : menu()->titleParts) EXPECT_FALSE(part->active_self());
    p->set_active(false);
    run(1);
    EXPECT_TRUE(title->active_self());
    // A non-null result from find() already means the object is switched on, so this checks that
    // both are back.
    EXPECT_TRUE(find("ChosenBalloon") && find("GameName"));
  }
}

TEST_F(MenuTest, TheGameNameBobsOverItsDistanceAndTurnsBackAtEachEnd) {
  open_menu();
  Object* name = find("GameName");
  ASSERT_NE(name, nullptr);
  // Starting values far outside the range, so the first sample replaces both.
  float lo = 1e9f, hi = -1e9f;
  for (int f = 0; f < 45 * 6; ++f) {
    run(1);
    lo = std::min(lo, name->local_position().y);
    hi = std::max(hi, name->local_position().y);
  }
  // The height is sampled once a frame, so the extremes can differ a little from the exact turning
  // points; the tolerance of 1 allows for that.
  EXPECT_NEAR(hi - lo, 22, 1) << "it travels its distance and comes back";
}

TEST_F(MenuTest, TheModeButtonsComeInOneSecondAfterTheStart) {
  open_menu();
  Object* arcade = find("Arcade");
  ASSERT_NE(arcade, nullptr);
  auto* anim = arcade->get<eng::Animation>();
  // 41 frames at most, just short of the one-second mark; the 0.2 s further down crosses it. The
  // scale is checked as well as the clip, since the buttons must stay invisibly small until they
  // come in.
  run_seconds(0.9);
  EXPECT_FALSE(anim->is_playing("arcadeBut"));
  EXPECT_LT(arcade->local_scale().x, 0.01f);
  run_seconds(0.2);
  EXPECT_TRUE(anim->is_playing("arcadeBut"));
  run_seconds(1.5);
  EXPECT_NEAR(arcade->local_scale().x, 1, 1e-3);
}

TEST_F(MenuTest, ADoubleTapOnTheModeAreaRaisesTheButtonsAndTheNextLowersThem) {
  open_menu();
  run_seconds(2);
  auto* swipe = find("ModesArea")->get<ModesButSwipe>();
  auto* levels = find("Levels")->get<eng::Animation>();
  auto* shop = find("Shop")->get<eng::Animation>();
  struct Step {
    double gap;  // seconds between the two taps
    bool raised_after;
    const char* levels_clip;
  };
  // Too slow a second tap only counts as a new first one.
  for (const Step s : {Step{0.5, true, "NextButUp"}, Step{0.3, false, "NextButDown"},
                       Step{1.6, false, "NextButDown"}}) {
    SCOPED_TRACE(s.gap);
    click("ModesArea");
    run_seconds(s.gap);
    click("ModesArea");
    EXPECT_EQ(swipe->raised(), s.raised_after);
    // Also passes when nothing is playing, because the clip may have ended, or in the slow step
    // may not have been started at all.
    EXPECT_EQ(levels->playing_clip() == s.levels_clip || !levels->is_playing(), true);
    // After the slow step the second tap is itself a waiting first tap. Without this pause the
    // next click would pair with it and upset the count.
    run_seconds(2);  // lets a lone first tap run out
  }
  // Two taps a frame apart, from the lowered state the last step left, so this pair raises the
  // buttons again.
  click("ModesArea");
  click("ModesArea");
  EXPECT_TRUE(shop->is_playing("LeftButUp")) << "the side buttons move too, outside scene 2";
}

// ---------------------------------------------------------------------------------------
// Menu start values, the hint, the music and the ad manager

TEST_F(MenuTest, TheMenuStartLoadsTheBalanceAndChoicesWithZeroForAnAbsentScheme) {
  open_menu([] {
    keys::save(keys::intCristals, 37);
    keys::save(keys::ballNum, 9);
    keys::save(keys::instrumentNum, 2);
    keys::save(keys::locNum, 3);
  });
  // The values saved above are compared with the static fields the rest of the game reads. No
  // control scheme is saved, which is why that one must come out as zero.
  EXPECT_EQ(MoneyScript::intCristals, 37);
  EXPECT_EQ(text_of("CoinsText"), "37");
  EXPECT_EQ(BallonsManager::ballNum, 9);
  EXPECT_EQ(InstrumentManager::instrumentNum, 2);
  EXPECT_EQ(LocationsManager::locNum, 3);
  EXPECT_EQ(SettingsScript::controlSetNum, 0) << "the menu start reads the scheme plainly";
  // The chosen balloon stands under the title, and follows a new choice in the shop.
  auto* look = find("ChosenBalloon")->get<eng::ShapeRenderer>();
  const size_t bee_parts = look->parts.size();
  // Setting the field stands in for a choice in the shop. Comparing the number of parts works
  // because these two balloons are built from different numbers of them.
  BallonsManager::ballNum = 0;
  run(1);
  EXPECT_NE(look->parts.size(), bee_parts);
  EXPECT_FLOAT_EQ(eng::engine().time.time_scale, 1);
  // The coin turns about the vertical axis.
  Object* coin = find("Cristal");
  const eng::Quat q0 = coin->local_rotation();
  run(1);
  EXPECT_NE(coin->local_rotation(), q0);
  // The rotation has changed while the tilt about x stays at zero, which is what a turn about the
  // vertical axis leaves.
  EXPECT_NEAR(coin->local_euler_angles().x, 0, 1e-3);
}

TEST_F(MenuTest, TheHintComesOnceAfterARunAndAgainOnlyAfterAReset) {
  open_menu();
  EXPECT_FALSE(shown("CtrlChooseTutorPan")) << "no run has ended yet";
  run_and_return(*this);
  EXPECT_TRUE(shown("CtrlChooseTutorPan"));
  // Saved when the hint is shown, before it is dismissed, and this is what the second return
  // relies on.
  EXPECT_EQ(eng::store().get_int("tutorWasShown"), 1);
  click("TutorOk");
  run_and_return(*this);
  EXPECT_FALSE(shown("CtrlChooseTutorPan")) << "once per installation";

  // The reset asks first; cancelling keeps everything.
  click("Settings");
  click("ResetProgress");
  ASSERT_TRUE(shown("ResetPanel"));
  click("ResetCancel");
  EXPECT_FALSE(shown("ResetPanel"));
  EXPECT_EQ(eng::store().get_int("tutorWasShown"), 1);
  click("ResetProgress");
  click("ResetErase");
  // The language may be the one key present after the erase; any other key left over fails the
  // test.
  EXPECT_TRUE(eng::store().entries().empty() ||
              (eng::store().entries().size() == 1 && eng::store().has_key("langNum")));
  // A fresh start: the consent question again, then the hint after the next run.
  ASSERT_TRUE(run_until_scene("Consent"));
  click("ConsentAnswer");
  ASSERT_TRUE(run_until_scene("Menu"));
  run(1);
  EXPECT_EQ(MoneyScript::intCristals, 0);
  run_and_return(*this);
  EXPECT_TRUE(shown("CtrlChooseTutorPan"));
}

TEST_F(MenuTest, TheMusicOutlivesTheMenuIntoARunAndTheMenuMakesAFreshOneOnReturn) {
  open_menu();
  Object* music = find("bgMusic");
  ASSERT_NE(music, nullptr);
  EXPECT_TRUE(music->is_persistent());
  auto* tune = music->get<eng::AudioSource>();
  EXPECT_TRUE(tune->loop);
  EXPECT_TRUE(tune->is_playing());
  ASSERT_TRUE(tune->clip);
  EXPECT_TRUE(tune->clip->name == "menu_tune_a" || tune->clip->name == "menu_tune_b");
  // Kept as an engine reference for the last check, by which time the object is gone. The raw tune
  // pointer is used only while the run still plays it.
  const eng::ObjectRef first = music;
  run_seconds(1.2);
  click("Arcade");
  ASSERT_TRUE(run_until_scene("Endless"));
  EXPECT_EQ(first.get(), find("bgMusic")) << "the tune plays on in the run";
  EXPECT_TRUE(tune->is_playing());
  click("Pause");
  click("Menu");
  ASSERT_TRUE(run_until_scene("Menu"));
  run(1);
  // The tune persists across scene loads, so a return that left the old one in place would show up
  // here as two.
  EXPECT_EQ(count_named("bgMusic"), 1);
  EXPECT_NE(first.get(), find("bgMusic")) << "the run's menu button removed it";
}

TEST_F(MenuTest, BothTunesComeUpAcrossVisits) {
  std::set<std::string> heard;
  for (uint64_t seed = 1; seed <= 12 && heard.size() < 2; ++seed) {
    open_menu();
    // open_menu seeds the generator with 5 every time, so the new seed has to be set after it and
    // the menu loaded again for the choice of tune to depend on it. The loop stops once both tunes
    // are heard, or fails after 12 seeds.
    eng::rng().seed_with(seed);
    eng::engine().scenes.load("Menu");
    run(2);
    heard.insert(find("bgMusic")->get<eng::AudioSource>()->clip->name);
  }
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(MenuTest, ManyMenuVisitsKeepOneAdManager) {
  open_menu();
  ASSERT_EQ(count_named("AdsManager(Clone)"), 1);
  const eng::ObjectRef manager = find("AdsManager(Clone)");
  for (int visit = 0; visit < 3; ++visit) run_and_return(*this);
  EXPECT_EQ(count_named("AdsManager(Clone)"), 1);
  // The count alone would also pass if each visit replaced the manager; comparing the object shows
  // that the first one was kept.
  EXPECT_EQ(manager.get(), find("AdsManager(Clone)"));
}

TEST_F(MenuTest, ExitQuitsTheGame) {
  open_menu();
  run_seconds(1.2);
  click("Exit");
  // Only the request is checked: the frame loop belongs to the test, so nothing actually closes
  // here.
  EXPECT_TRUE(eng::engine().quit_requested());
}

}  // namespace
