// The score and the run screen in the running endless scene: rows counted and their
// spacing, the saws' entry, the camera shake, the pause panel, restart, the way back to
// the menu, and each location's walls, background and labels.
#include <cmath>
#include <set>
#include <string>

#include "engine/anim/animation.h"
#include "engine/render/shape.h"
#include "engine/ui/text.h"
#include "game/endless/GameContinue.h"
#include "game/endless/TasksInfinityMode.h"
#include "game/hazards/WallsSpawn.h"
#include "game/lang/MyLangSystem.h"
#include "game/menu/SceneLoader.h"
#include "game/shop/LocationsManager.h"
#include "game/state/saved_keys.h"
#include "tests/game/endless_play_fixture.h"

using eng::Object;
using eng::Vec3;

namespace {

// ---------------------------------------------------------------------------------------
// Score

class EndlessScore : public EndlessPlayTest {};

/// Puts the held balloon on the next row to pass and runs a frame.
void climb_one_row() {
  // A row's index is also the score it gives, so the next row to pass is the score plus one. That
  // row must already be in the spawner's list, since row_y indexes it without a bounds check.
  const int next = Score::score + 1;
  // The row counts once the balloon is at its height or above, so a hair over it is enough.
  // Holding also shuts the balloon's own motion, which would otherwise carry it off the spot.
  EndlessPlayTest::hold_ball({0, EndlessPlayTest::row_y(next) + 0.01f, 0});
  EndlessPlayTest::run(1);
}

// Approaches row 1 from three heights: half a unit over row 0, just under row 1, then exactly on
// it. The last must score, so the height comparison includes equality.
TEST_F(EndlessScore, TheFirstPointIsEntryOneAndEntryZeroNeverCounts) {
  open();
  GameContinue::armor = true;
  hold_ball({0, row_y(0) + 0.5f, 0});
  run(3);
  EXPECT_EQ(Score::score, 0);
  hold_ball({0, row_y(1) - 0.02f, 0});
  run(1);
  EXPECT_EQ(Score::score, 0);
  hold_ball({0, row_y(1), 0});
  run(1);
  EXPECT_EQ(Score::score, 1);
  EXPECT_EQ(score()->scoreText->text, "1");
}

// Puts four unpassed rows below the balloon at once. The score catches up by one each frame, 1, 2,
// 3, 4, and then stays, because row 5 is still well above.
TEST_F(EndlessScore, AtMostOnePointAFrameAndNeverLowered) {
  open();
  GameContinue::armor = true;
  hold_ball({0, row_y(4) + 1, 0});
  for (int f = 1; f <= 4; ++f) {
    run(1);
    EXPECT_EQ(Score::score, f);
  }
  run(3);
  EXPECT_EQ(Score::score, 4);
  // The clear spot lies between rows 2 and 3, below rows already counted, so a score worked out
  // afresh from the height would drop here.
  hold_ball(clear_spot());  // back down, as a continue does
  run(5);
  EXPECT_EQ(Score::score, 4);
}

// The spacing is 13 less 0.5 for each full seven points, with a floor of 6. At 91 points that is
// 13 - 13 * 0.5 = 6.5, at 98 it is 6, and at 112 the sum would give 5 but the floor holds it at 6.
TEST_F(EndlessScore, SpacingTightensEverySevenPointsDownToSixAt98) {
  struct Step {
    int score;
    float spacing;
  };
  // Mostly pairs from either side of a change, such as 13 and 14. Scores must rise strictly from
  // entry to entry: the loop moves on only at an exact match, and the score never comes back down.
  const Step steps[] = {{6, 13},    {7, 12.5f}, {13, 12.5f}, {14, 12},
                        {91, 6.5f}, {97, 6.5f}, {98, 6},     {112, 6}};
  open();
  GameContinue::armor = true;
  size_t k = 0;
  while (k < std::size(steps)) {
    climb_one_row();
    if (Score::score != steps[k].score) continue;
    EXPECT_FLOAT_EQ(spawner()->delatbtwfireballs, steps[k].spacing) << "score " << Score::score;
    EXPECT_FLOAT_EQ(TasksInfinityMode::timeLimit, steps[k].spacing) << "score " << Score::score;
    // No kick happens in this climb, so no point is ever taken out of this count and it stays
    // equal to the whole score.
    EXPECT_EQ(TasksInfinityMode::scoreWithKick, Score::score);
    EXPECT_EQ(TasksInfinityMode::cristForScore,
              Score::score % 20);  // the missions pay a coin at 20
    ++k;
  }
  // Rows made since then stand 6 apart.
  const size_t n = spawner()->FireBalls.size();
  EXPECT_NEAR(row_y(static_cast<int>(n) - 1) - row_y(static_cast<int>(n) - 2), 6, 1e-3f);
}

TEST_F(EndlessScore, SawsJoinAtTheScoreDrawnForTheRun) {
  std::set<int> drawn;
  // One seed could not show that the number varies, so eight fixed seeds are tried and their draws
  // gathered in a set. Each lies from 10 to 14, and at least two must differ.
  for (uint64_t seed = 1; seed <= 8; ++seed) {
    open_seeded(seed);
    GameContinue::armor = true;
    const int at = score()->saw_score();
    EXPECT_GE(at, 10);
    EXPECT_LE(at, 14);
    drawn.insert(at);
    // The check comes before each climb, so it covers every score from 0 to one below the drawn
    // number. The last climb reaches that number and runs a single frame, in which exactly one saw
    // must appear.
    while (Score::score < at) {
      EXPECT_TRUE(named("Saw(Clone)").empty()) << "seed " << seed << " score " << Score::score;
      climb_one_row();
    }
    EXPECT_EQ(named("Saw(Clone)").size(), 1u) << "the first saw comes at once, seed " << seed;
  }
  EXPECT_GE(drawn.size(), 2u) << "drawn afresh for each run";
}

TEST_F(EndlessScore, ARestartDrawsTheSawScoreAgainAndKeepsTheBest) {
  // The stored best of 9 is above the 2 points made in each pass, so a restart must neither lower
  // it nor replace it with the run's score.
  open([] { keys::save(keys::maxScore, 9); });
  std::set<int> drawn;
  for (int i = 0; i < 8; ++i) {
    GameContinue::armor = true;
    climb_one_row();
    climb_one_row();
    // Makes sure there are points to lose, or the zero expected after the restart would prove
    // nothing.
    ASSERT_EQ(Score::score, 2);
    drawn.insert(score()->saw_score());
    game_ui()->Restart();
    run(2);
    EXPECT_EQ(Score::score, 0);
    EXPECT_EQ(Score::maxScore, 9);
    EXPECT_FALSE(LoseScript::lose);
  }
  EXPECT_GE(drawn.size(), 2u);
}

// ---------------------------------------------------------------------------------------
// Camera shake on wall knocks

class EndlessShake : public EndlessPlayTest {};

TEST_F(EndlessShake, AKnockRollsTheCameraUpToADegreeFor015SecondsThenRestoresIt) {
  // Three knocks come 4 frames apart, about 0.09 s, which is shorter than one shake. The later
  // ones therefore land while the camera may still be rolled, and it must return to its true rest,
  // not to the tilt it had at the knock.
  for (int knocks : {1, 3}) {
    open();
    quiet();
    const eng::Quat rest = main_camera()->rotation();
    float max_roll = 0;
    int rolled_frames = 0;
    for (int k = 0; k < knocks; ++k) {
      // Thrown at the right wall.
      ball()->set_position({8.0f, ball()->position().y, 0});
      body()->set_velocity({6, 0, 0});
      for (int f = 0; f < 4; ++f) {
        run(1);
        float roll = main_camera()->euler_angles().z;
        // Brings the angle into the range -180 to 180, so a small roll the other way, read as 359,
        // counts as -1 and not as a huge one.
        if (roll > 180) roll -= 360;
        max_roll = std::max(max_roll, std::fabs(roll));
        if (std::fabs(roll) > 1e-4f) ++rolled_frames;
      }
    }
    // Without this, a camera that never moved would pass the limit below.
    EXPECT_GT(rolled_frames, 0) << knocks;
    EXPECT_LE(max_roll, 1.0001f) << knocks;
    // Ten frames are about 0.22 s, longer than the 0.15 s shake, so the last knock's roll has
    // ended.
    run(10);
    EXPECT_LT(eng::angle_between(main_camera()->rotation(), rest), 1e-3f)
        << knocks << " knocks in a row: the camera is upright again";
  }
}

// ---------------------------------------------------------------------------------------
// Run screen

class EndlessRunScreen : public EndlessPlayTest {};

// The order must match the refs array in anim_speed, because one index picks both the animation
// component and its clip name.
const char* kPauseAnims[5][2] = {{"Continue", "ContinueAnim"},
                                 {"Restart", "RestartAnim"},
                                 {"Menu", "HomeAnim"},
                                 {"Card", "losePan"},
                                 {"GamePaused", "loaderTextAnim"}};

float anim_speed(int i) {
  GameUI* g = EndlessPlayTest::game_ui();
  const eng::Ref<eng::Animation>* refs[5] = {&g->cont, &g->rest, &g->home, &g->pausePan,
                                             &g->gamePaused};
  return refs[i]->get()->speed(kPauseAnims[i][1]);
}

// A failed assertion here ends only this helper. The calling test records the failure and carries
// on. The extra frame lets the click take effect before the caller looks.
void click(const char* name) {
  ASSERT_TRUE(eng::input().click_object(name)) << name;
  EndlessPlayTest::run(1);
}

TEST_F(EndlessRunScreen, PauseSlowsTheWorldAMillionfoldAndTheSameButtonResumes) {
  for (int lang : {1, 0}) {
    open([&] { MyLangSystem::langNum = lang; });
    GameContinue::armor = true;
    climb_one_row();
    climb_one_row();
    // The climbs left the balloon's motion gate shut. It is opened again so that the balloon is
    // really moving before the pause, otherwise its standing still would say nothing about the
    // slowed time.
    BallController::CanMove = 1;
    run(10);
    click("Pause");
    EXPECT_FLOAT_EQ(eng::engine().time.time_scale, 1e-6f);
    EXPECT_TRUE(game_ui()->pausePanel->active_self());
    EXPECT_EQ(game_ui()->pauseScoreText->text, lang == 1 ? "Score:2" : "Счет:2");
    // The clip speed cancels the time scale: 1e6 * 1e-6 = 1, so the panel animates at its usual
    // pace while the world is all but stopped.
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(anim_speed(i), 1e6f) << kPauseAnims[i][1];
    const float y = ball()->position().y;
    // These are 45 full frames for the engine, but only about a millionth of a second of game time
    // for the balloon.
    run_seconds(1);
    EXPECT_NEAR(ball()->position().y, y, 1e-3f) << "the world nearly stops";
    // The panel's own animations run at their normal pace.
    Object* card = eng::engine().find("Card");
    EXPECT_FALSE(game_ui()->pausePan->is_playing()) << "the 0.35 s pop-in is over";
    EXPECT_NEAR(card->local_scale().x, 1, 1e-3f);
    EXPECT_TRUE(game_ui()->cont->is_playing());

    click("Pause");  // again: resumes
    EXPECT_FLOAT_EQ(eng::engine().time.time_scale, 1);
    EXPECT_FALSE(game_ui()->pausePanel->active_self());
    for (int i = 0; i < 5; ++i) EXPECT_NEAR(anim_speed(i), 1, 1e-4f) << kPauseAnims[i][1];

    click("Pause");
    click("Continue");
    EXPECT_FLOAT_EQ(eng::engine().time.time_scale, 1);
    EXPECT_FALSE(game_ui()->pausePanel->active_self());
  }
}

TEST_F(EndlessRunScreen, BackKeyGoesToTheMenuThroughThePreloaderAtNormalSpeed) {
  struct Case {
    bool paused;
    int tutor_was_shown;
    bool asks_control_choice;
  };
  // The last two cases differ only in the tutorial flag, and the first and last only in the pause.
  // Together they show that the flag alone decides whether the control choice is asked for.
  for (const Case& c : {Case{true, 0, true}, Case{false, 1, false}, Case{false, 0, true}}) {
    open([&] {
      if (c.tutor_was_shown) keys::save(keys::tutorWasShown, 1);
      // The menu's music came along.
      Object* music = eng::engine().create_object("bgMusic");
      // Marked to outlive scene changes, so its absence later means that it was removed on purpose
      // and not merely dropped with the old scene.
      eng::engine().dont_destroy_on_load(music);
    });
    // Any value but 0 will do: it proves that the back key writes the 0 expected below.
    SceneLoader::sceneID = 5;
    if (c.paused) click("Pause");
    eng::input().push_back();
    run(1);
    EXPECT_EQ(eng::engine().scenes.active_name(), "Preloader");
    EXPECT_FLOAT_EQ(eng::engine().time.time_scale, 1);
    EXPECT_EQ(SceneLoader::sceneID, 0);
    // Looks for the key itself, since loading a key that was never stored also gives 0.
    EXPECT_EQ(eng::store().has_key("ctrlSelectTime"), c.asks_control_choice);
    EXPECT_EQ(keys::load(keys::ctrlSelectTime), c.asks_control_choice ? 1 : 0);
    EXPECT_EQ(eng::engine().find("bgMusic"), nullptr) << "the menu music is left behind";
    // The preloader loads scene 0 after its second, the start-up scene, which leads on to the
    // menu once the consent question has been answered.
    keys::save(keys::result_gdpr, 1);
    // The start-up scene may be active only briefly, so the active name is noted after each frame.
    // Seventy frames are about 1.56 s, enough for the preloader's second and the step to the menu.
    std::set<std::string> passed;
    for (int f = 0; f < 70; ++f) {
      run(1);
      passed.insert(eng::engine().scenes.active_name());
    }
    EXPECT_TRUE(passed.count("Startup"));
    EXPECT_EQ(eng::engine().scenes.active_name(), "Menu");
  }
}

TEST_F(EndlessRunScreen, RestartReloadsTheRunAndModeSwitchOpensTheNeighbour) {
  open([] { keys::save(keys::maxScore, 3); });
  GameContinue::armor = true;
  climb_one_row();
  // The scene has the same name before and after a restart, so only the changed serial shows that
  // it was loaded anew.
  const int serial = eng::engine().scenes.active_serial();
  click("Pause");
  click("Restart");
  run(1);
  EXPECT_NE(eng::engine().scenes.active_serial(), serial);
  EXPECT_EQ(eng::engine().scenes.active_name(), "Endless");
  EXPECT_FLOAT_EQ(eng::engine().time.time_scale, 1) << "the new scene's opening resets the speed";
  for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(anim_speed(i), 1);
  EXPECT_EQ(Score::score, 0);
  EXPECT_EQ(Score::maxScore, 3);

  // The pause panel's mode button opens the neighbouring scene, levels mode.
  click("Pause");
  ASSERT_NE(eng::engine().find("Mode"), nullptr);
  click("Mode");
  run(1);
  EXPECT_EQ(eng::engine().scenes.active_index(), 1) << "endless (2) to levels (1)";
}

TEST_F(EndlessRunScreen, EachLocationHasItsWallColourAndBackground) {
  const int colours[6][3] = {{255, 255, 255}, {214, 62, 79}, {53, 46, 42},
                             {9, 96, 71},     {94, 62, 39},  {214, 33, 214}};
  struct Screen {
    int w, h;
  };
  for (const Screen s : {Screen{1080, 1920}, Screen{1080, 2340}})
    for (int loc = 0; loc < 6; ++loc) {
      // The location is chosen before the scene opens, because the walls and background are set up
      // from it during opening.
      open([&] { LocationsManager::locNum = loc; }, 7, s.w, s.h);
      // The colour the run's walls show: their one shared material, as the run screen set it.
      const WallsSpawn* walls = main_camera()->get<WallsSpawn>();
      ASSERT_NE(walls, nullptr);
      ASSERT_FALSE(walls->LeftWallsList.empty());
      const eng::Color c =
          walls->LeftWallsList.front().get()->get<eng::ShapeRenderer>()->material->color;
      EXPECT_NEAR(c.r * 255, colours[loc][0], 0.5f) << loc;
      EXPECT_NEAR(c.g * 255, colours[loc][1], 0.5f) << loc;
      EXPECT_NEAR(c.b * 255, colours[loc][2], 0.5f) << loc;
      EXPECT_FLOAT_EQ(c.a, 1);
      int backgrounds = 0;
      // Counts the backgrounds of all six locations, so a second one left from another location
      // would be caught too.
      for (int k = 0; k < 6; ++k)
        backgrounds += static_cast<int>(named("Background" + std::to_string(k) + "(Clone)").size());
      EXPECT_EQ(backgrounds, 1) << loc;
      Object* bg = game_ui()->background();
      ASSERT_NE(bg, nullptr);
      EXPECT_EQ(bg->name, "Background" + std::to_string(loc) + "(Clone)");
      // Height over width, so a taller screen puts the background lower: 1080 by 1920 gives 1.778
      // and y of about -5.99, 1080 by 2340 gives 2.167 and about -6.96.
      const float a = static_cast<float>(s.h) / static_cast<float>(s.w);
      EXPECT_NEAR(bg->position().x, 0, 1e-4f);
      EXPECT_NEAR(bg->position().y, -100 * a / 40.01751f - 1.55f, 1e-3f);
      EXPECT_NEAR(bg->position().z, 5, 1e-4f);
      // The fish of the underwater location swim in its seventh child.
      if (loc == 3) {
        EXPECT_EQ(bg->child(6)->name, "FishLayer");
      }
    }
}

TEST_F(EndlessRunScreen, FixedLabelsComeInTheCurrentLanguage) {
  struct Case {
    int lang;
    const char* danger;
    const char* armor;
    const char* paused;
    const char* cont;
    const char* restart;
    const char* menu;
  };
  const Case cases[] = {
      {0, "опасно!", "броня", "игра приостановлена...", "Продолжить", "Заново", "Меню"},
      {1, "danger!", "Armor", "GAME PAUSED...", "Continue", "Restart", "Menu"}};
  for (const Case& c : cases) {
    open([&] { MyLangSystem::langNum = c.lang; });
    // Takes the first object with the name. A missing object or one without a text gives "?",
    // which fails the comparison instead of reading through a null pointer.
    auto text_of = [](const char* path) {
      Object* o = nullptr;
      eng::engine().for_each_object([&](Object* x) {
        if (!o && x->name == path) o = x;
      });
      return o && o->get<eng::ui::Text>() ? o->get<eng::ui::Text>()->text : std::string("?");
    };
    EXPECT_EQ(text_of("Danger"), c.danger);
    EXPECT_EQ(text_of("ArmorText"), c.armor);
    EXPECT_EQ(text_of("GamePaused"), c.paused);
    // The three buttons each call their label "Text", so a search by name alone would find just
    // one of them. The full path from the run screen tells them apart.
    EXPECT_EQ(eng::engine()
                  .find("RunScreen")
                  ->find_child("PausePanel/Card/Continue/Text")
                  ->get<eng::ui::Text>()
                  ->text,
              c.cont);
    EXPECT_EQ(eng::engine()
                  .find("RunScreen")
                  ->find_child("PausePanel/Card/Restart/Text")
                  ->get<eng::ui::Text>()
                  ->text,
              c.restart);
    EXPECT_EQ(eng::engine()
                  .find("RunScreen")
                  ->find_child("PausePanel/Card/Menu/Text")
                  ->get<eng::ui::Text>()
                  ->text,
              c.menu);
  }
}

}  // namespace
