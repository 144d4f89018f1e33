// The placement tutorial, as a first-time player meets it: the finger that shows the swipe,
// the panel explaining the buttons after the first tool, the goal preview when it closes,
// the return hint on the first restart; each once per installation, in both languages, and
// all of them back when the saved keys are erased.
#include "engine/anim/animation.h"
#include "game/levels/LMTutorScript.h"
#include "tests/game/levels_fixture.h"

namespace {

class LevelTutor : public LevelsTest {
 public:
  static void restart() {
    game_ui()->Restart();
    run(2);
  }
  static std::string line() { return named("TutorText")->get<eng::ui::Text>()->text; }
  static eng::Object* finger() { return any_named("Tutor"); }
  static LMTutorScript* tutor() { return finger()->get<LMTutorScript>(); }
  static eng::Vec2 finger_at() { return finger()->get<eng::ui::UIRect>()->anchored_position(); }
  static int taps() {
    int n = 0;
    eng::engine().for_each_object(
        [&](eng::Object* o) { n += o->name == "TutorTap(Clone)" && o->active_in_hierarchy(); });
    return n;
  }
  static std::string text_of(const char* name) {
    return any_named(name)->get<eng::ui::Text>()->text;
  }
};

// ---------------------------------------------------------------------------------------
// The finger

TEST_F(LevelTutor, TheFingerPressesSwipesLiftsAndComesBackForAsLongAsItIsShown) {
  open(0);
  ASSERT_TRUE(shown("Tutor"));
  EXPECT_EQ(line(), "Swipe to add the tool!");
  EXPECT_FALSE(shown("ReturnTools")) << "no return button while the finger shows";
  const LMTutorScript* t = tutor();
  const eng::Vec2 rest = finger_at();

  // Presses at 0.6 s, then every 2.45 s (0.9 down, 0.5 lifted, 0.05 back, 1 waiting), each
  // with its tap effect for 0.6 s.
  std::vector<std::pair<float, float>> downs;
  int most_taps = 0;
  eng::Vec2 top{};
  bool was = false;
  for (int i = 0; i < 45 * 8; ++i) {
    run(1);
    const float s = static_cast<float>(i + 1) / 45;
    const bool down = t->state() == 1;
    if (down && !was) downs.push_back({s, -1});
    if (!down && was) {
      downs.back().second = s;
      if (downs.size() == 1) top = finger_at();
    }
    was = down;
    most_taps = std::max(most_taps, taps());
    if (std::fabs(s - 2.2f) < 0.01f) {
      EXPECT_LT((finger_at() - rest).length(), 25) << "back where the swipe begins";
      EXPECT_EQ(taps(), 0) << "each tap effect gone after 0.6 s";
    }
  }
  ASSERT_GE(downs.size(), 3u);
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    // Each of a cycle's four waits ends on the first frame past it: up to a frame later.
    const float k_ = static_cast<float>(k);
    EXPECT_NEAR(downs[k].first, 0.6f + 2.45f * k_ + 2 * k_ / 45, 0.03f + 2 * k_ / 45);
    EXPECT_NEAR(downs[k].second - downs[k].first, 0.9f, 0.05f);
  }
  EXPECT_EQ(most_taps, 1);
  EXPECT_GT(top.y - rest.y, 500) << "the swipe goes up into the level";
  EXPECT_GT(top.x - rest.x, 200);
}

TEST_F(LevelTutor, TheFirstToolEndsTheFingerForGoodAndOpensThePanel) {
  open(0);
  EXPECT_FALSE(shown("TutorPanel"));
  add_tool({-6, 3});
  EXPECT_FALSE(shown("Tutor"));
  EXPECT_FALSE(shown("TutorText"));
  EXPECT_TRUE(shown("TutorPanel"));
  EXPECT_EQ(AddPropeller::tutorShow, 1);
  EXPECT_EQ(eng::store().get_int("LMTutorShow"), 1);

  // The panel takes every press: the slider under it does not move.
  const float force = force_of(selection());
  tap(at(800, 1615));
  EXPECT_FLOAT_EQ(force_of(selection()), force);
  click("CloseTutorPan");
  EXPECT_FALSE(shown("TutorPanel"));
  tap(at(800, 1615));
  EXPECT_GT(force_of(selection()), force) << "once it is closed, the slider works";

  // A second tool opens nothing more.
  click("Set");
  add_tool({-6, 6});
  EXPECT_FALSE(shown("TutorPanel"));
  EXPECT_FALSE(shown("Tutor"));
}

// ---------------------------------------------------------------------------------------
// The panel and the goal preview

TEST_F(LevelTutor, ThePanelNamesEveryButtonInTheCurrentLanguage) {
  struct Case {
    int lang;
    const char *rotate, *destroy, *set, *start, *how, *goal;
  };
  const Case cases[] = {
      {1, "rotate the selected tool", "destroy the tool", "set the tool", "start game",
       "You can select and edit any tool by clicking on it.", "Make the ball fly to the girl! :)"},
      {0, "ВРАЩЕНИЕ ВЫБРАННОГО ИНСТРУМЕНТА", "УДАЛИТЬ ИНСТРУМЕНТ", "УСТАНОВИТЬ ИНСТРУМЕНТ",
       "НАЧАТЬ ИГРУ", "ВЫ МОЖЕТЕ ВЫБРАТЬ И НАСТРОИТЬ ЛЮБОЙ ИНСТРУМЕНТ,НАЖАВ НА НЕГО.",
       "Сделайте так,чтобы шар долетел до девочки! :)"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.lang);
    open(0, [&] { keys::save(keys::langNum, c.lang); });
    EXPECT_EQ(text_of("TutorRotateText"), c.rotate);
    EXPECT_EQ(text_of("TutorDeleteText"), c.destroy);
    EXPECT_EQ(text_of("TutorSetText"), c.set);
    EXPECT_EQ(text_of("TutorGoText"), c.start);
    EXPECT_EQ(text_of("TutorHow"), c.how);
    add_tool({-6, 3});
    click("CloseTutorPan");
    EXPECT_EQ(line(), c.goal);
  }
}

TEST_F(LevelTutor, TheGoalPreviewGlidesToTheFinishAndHandsBackAfterExactlyFourSeconds) {
  struct Case {
    const char* what;
    bool pan;  // the player drags the view about during the preview
  };
  for (const Case c : {Case{"left alone", false}, Case{"panned meanwhile", true}}) {
    SCOPED_TRACE(c.what);
    open(2);  // the camera may move from 7 to 15; the finish is at 22.5
    add_tool({-7.5f, 2.5f});
    eng::Object* placed = selection();
    const eng::Vec3 placed_at = placed->position();
    click("CloseTutorPan");
    ASSERT_TRUE(shown("TutorText"));
    EXPECT_TRUE(camera()->tutorMove);
    EXPECT_FALSE(LMCameraMove::gameStarted);
    EXPECT_EQ(camera()->TutorEmpty.get(), bounds()->finish.get()) << "the finish by default";
    run_seconds(2);
    EXPECT_GT(main_camera()->position().y, 12) << "on its way to the goal";
    // A drag during the preview moves no tool, even the one still being placed.
    const eng::Vec2 from = screen_of({2, 8, 0});
    swipe(from, from + eng::Vec2{200, c.pan ? 500.0f : 0.0f});
    EXPECT_EQ(placed->position(), placed_at);
    EXPECT_TRUE(shown("TutorText"));
    run_seconds(1.9 - 4.0 / 45);  // to just before 4 s (the swipe took four frames)
    EXPECT_TRUE(shown("TutorText"));
    EXPECT_TRUE(camera()->tutorMove);
    run_seconds(0.15);
    EXPECT_FALSE(shown("TutorText")) << "the line goes after 4 s";
    EXPECT_FALSE(camera()->tutorMove);
    EXPECT_TRUE(LMCameraMove::gameStarted) << "the camera follows the balloon again";
    run_seconds(3);
    EXPECT_NEAR(main_camera()->position().y, 7, 0.1f) << "back over the held balloon";
    EXPECT_EQ(LMBallController::CanMove, 0) << "still arranging";
  }
}

// ---------------------------------------------------------------------------------------
// Once per installation

TEST_F(LevelTutor, AFirstTimePlayerSeesEachHintOnceAndNeverAgain) {
  open(1);
  EXPECT_TRUE(shown("Tutor"));
  add_tool({-7.5f, 2.5f});
  EXPECT_TRUE(shown("TutorPanel"));
  click("CloseTutorPan");
  click("Set");
  EXPECT_EQ(eng::store().get_int("LMReturnTutorShow"), 0) << "not yet";

  // The first restart: the return hint, and no other.
  restart();
  EXPECT_FALSE(shown("Tutor"));
  EXPECT_FALSE(shown("TutorPanel"));
  EXPECT_TRUE(shown("ReturnTools"));
  EXPECT_EQ(line(), "You can return the previous arrangement of tools!");
  EXPECT_TRUE(named("ReturnTools")->get<eng::Animation>()->is_playing("attention"));
  EXPECT_EQ(eng::store().get_int("LMReturnTutorShow"), 1);
  // Pressing the return button takes the line away at once.
  click("ReturnTools");
  EXPECT_FALSE(shown("TutorText"));
  EXPECT_EQ(tools().size(), 1u);
  add_tool({5, 4});
  EXPECT_FALSE(shown("TutorPanel"));

  // Later restarts, and the other levels, show none of them.
  for (int round = 0; round < 2; ++round) {
    restart();
    EXPECT_FALSE(shown("Tutor"));
    EXPECT_FALSE(shown("TutorText"));
    EXPECT_FALSE(shown("TutorPanel"));
  }
  game_ui()->NextLevel();
  run(1);
  for (int i = 0; i < 300 && eng::engine().scenes.active_name() != "Levels"; ++i) run(1);
  run(2);
  ASSERT_EQ(eng::engine().scenes.active_name(), "Levels");
  ASSERT_EQ(LevelSystem::LevelNum, 2);
  EXPECT_FALSE(shown("Tutor"));
  EXPECT_FALSE(shown("TutorText"));
}

TEST_F(LevelTutor, ARestartBeforeAnyToolKeepsTheFingerAndRunsTheReturnHintInItsLine) {
  open(0);
  restart();
  EXPECT_TRUE(shown("Tutor")) << "the finger still shows the swipe";
  EXPECT_FALSE(shown("ReturnTools")) << "and the return button stays hidden";
  EXPECT_EQ(line(), "You can return the previous arrangement of tools!");
  EXPECT_EQ(eng::store().get_int("LMReturnTutorShow"), 1);
  run_seconds(9.9);
  EXPECT_TRUE(shown("TutorText"));
  run_seconds(0.2);
  EXPECT_FALSE(shown("TutorText")) << "gone after 10 s";
  EXPECT_TRUE(shown("Tutor"));

  // The next restart: the finger and its own line again, the return hint spent.
  restart();
  EXPECT_TRUE(shown("Tutor"));
  EXPECT_EQ(line(), "Swipe to add the tool!");
  run_seconds(11);
  EXPECT_TRUE(shown("TutorText")) << "the swipe hint stays until a tool is added";
}

TEST_F(LevelTutor, ThePreviewKeepsItsLineEvenWhileTheReturnHintsTimeRunsOut) {
  open(0);
  restart();  // the return hint, timed to go at 10 s, with the finger still up
  run_seconds(8);
  add_tool({-6, 3});
  click("CloseTutorPan");
  run_seconds(3);  // past the return hint's 10 s
  ASSERT_TRUE(shown("TutorText"));
  EXPECT_EQ(line(), "Make the ball fly to the girl! :)");
  run_seconds(1.1);
  EXPECT_FALSE(shown("TutorText"));
}

TEST_F(LevelTutor, ErasingTheSavedKeysBringsEveryHintBack) {
  open(0, [] {
    keys::save(keys::LMTutorShow, 1);
    keys::save(keys::LMReturnTutorShow, 1);
  });
  EXPECT_FALSE(shown("Tutor"));
  EXPECT_TRUE(shown("ReturnTools"));
  restart();
  EXPECT_FALSE(shown("TutorText"));

  eng::store().delete_all();
  AddPropeller::firstStart = false;  // as the erase's way back through the menu leaves it
  restart();
  EXPECT_TRUE(shown("Tutor"));
  EXPECT_EQ(line(), "Swipe to add the tool!");
  add_tool({-6, 3});
  EXPECT_TRUE(shown("TutorPanel"));
  click("CloseTutorPan");
  click("Set");
  restart();
  EXPECT_EQ(line(), "You can return the previous arrangement of tools!");
}

}  // namespace
