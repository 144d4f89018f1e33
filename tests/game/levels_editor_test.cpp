// The placement editor, driven by the finger: adding by a swipe from the add-tool button,
// moving, turning, weighting, confirming and deleting tools, panning, the limits during the
// flight, the arrangement memory over restarts, and the first-time hints' flags.
#include "engine/physics/particles.h"
#include "game/endless/PropellerCtrl.h"
#include "tests/game/levels_fixture.h"

namespace {

class LevelEditor : public LevelsTest {
 public:
  // Two frames pass after the call, so that callers look at the reopened level and not at the one
  // being left.
  static void restart() {
    game_ui()->Restart();
    run(2);
  }
  static eng::Color colour(const char* name) {
    return any_named(name)->get<eng::ui::Image>()->color;
  }
  // Judged by the red part alone, with the limit at 153 of 255. It is meant for the four edit
  // buttons; others are checked by their exact colour.
  static bool grey(const char* name) { return colour(name).r < 0.6f; }
  // Colours are stored from 0 to 1 and given here from 0 to 255; the tolerance is half a step of
  // that scale.
  static void expect_colour(const char* name, int r, int g, int b) {
    const eng::Color c = colour(name);
    EXPECT_NEAR(c.r * 255, r, 0.5f) << name;
    EXPECT_NEAR(c.g * 255, g, 0.5f) << name;
    EXPECT_NEAR(c.b * 255, b, 0.5f) << name;
  }
  // The number of recorded tools. toolsPos, toolsForce and toolsQuats run in parallel: the same
  // index in each belongs to one tool.
  static size_t memory() { return AddPropeller::toolsPos.size(); }
};

// Force runs from 0 to 5, so the starting force of 1 reads 20%. The particle rate is 10 times the
// force and the propeller's speed -192 times, which gives the figures checked here.
TEST_F(LevelEditor, ASwipeFromTheAddToolButtonAddsATurnedToolUnderTheFingerAtTwentyPercent) {
  open_past_hints(0);
  EXPECT_TRUE(tools().empty());
  EXPECT_TRUE(AddPropeller::showLevel);
  eng::Object* t = add_tool({-6, 3});
  ASSERT_NE(t, nullptr);
  ASSERT_EQ(tools().size(), 1u);
  EXPECT_NEAR(t->position().x, -6, 0.02f);
  EXPECT_NEAR(t->position().y, 3, 0.02f);
  EXPECT_NEAR(heading(t), 0, 0.01f) << "blows toward +x";
  EXPECT_FLOAT_EQ(force_of(t), 1);
  EXPECT_EQ(percent_label(), "20%");
  EXPECT_FLOAT_EQ(named("WindForceValue")->get<eng::ui::Slider>()->value(), 1);
  EXPECT_FLOAT_EQ(t->child(2)->get<eng::ParticleEmitter>()->rate_over_time, 10);
  EXPECT_FLOAT_EQ(t->get<PropellerCtrl>()->rotSpeed, -192);
  EXPECT_FALSE(AddPropeller::showLevel) << "placing: drags move it";
  EXPECT_FALSE(editor()->can_return());
  EXPECT_EQ(memory(), 0u) << "not recorded until it is set";
  EXPECT_TRUE(shown("ToolAddedParticle(Clone)"));
  EXPECT_TRUE(shown("SelectedToolParticle"));
  EXPECT_NEAR(named("SelectedToolParticle")->position().x, -6, 0.02f);
  // Its wind blows from the start: the zone is on and the balloon is held anyway.
  EXPECT_TRUE(t->child(0)->active_in_hierarchy());

  // A second swipe, not from the button, moves the tool still being placed.
  const eng::Vec2 from = screen_of({0, 10, 0});
  swipe(from, from + eng::Vec2{120, -60});
  EXPECT_EQ(tools().size(), 1u) << "a swipe elsewhere adds nothing";
  // A pixel is 18 / 1080 of a unit, so 120 pixels right and 60 down move the tool by 2 and -1, to
  // (-4, 2).
  EXPECT_NEAR(t->position().x, -6 + 120 * 18.0f / 1080, 0.02f);
  EXPECT_NEAR(t->position().y, 3 - 60 * 18.0f / 1080, 0.02f);

  click("Set");
  EXPECT_TRUE(AddPropeller::showLevel);
  EXPECT_EQ(selection(), nullptr);
  EXPECT_FALSE(shown("SelectedToolParticle"));
  // Set is what writes the tool into the memory, with the position it was dragged to and not the
  // one it was added at.
  ASSERT_EQ(memory(), 1u);
  EXPECT_EQ(AddPropeller::toolsPos[0], t->position());
  EXPECT_FLOAT_EQ(AddPropeller::toolsForce[0], 1);
}

TEST_F(LevelEditor, IdleDragsPanTheViewWithinTheLevelsBoundsAndStopItFollowing) {
  open(2);  // the camera may move from 7 to 15
  // Following is switched on by hand, without a flight, to show that a drag switches it off.
  LMCameraMove::gameStarted = true;
  const float y0 = main_camera()->position().y;
  EXPECT_FLOAT_EQ(y0, 7);
  const eng::Vec2 from = screen_of({0, 10, 0});
  swipe(from, from + eng::Vec2{300, 240});  // the view follows the finger: it moves down
  EXPECT_FALSE(LMCameraMove::gameStarted);
  EXPECT_FLOAT_EQ(main_camera()->position().y, 7) << "already at the bottom of its box";
  EXPECT_FLOAT_EQ(main_camera()->position().x, 0) << "the box is one column wide";
  // A drag of 240 pixels down raises the view by 4 units, from 7 to 11.
  swipe(from, from + eng::Vec2{0, -240});
  EXPECT_NEAR(main_camera()->position().y, 7 + 240 * 18.0f / 1080, 0.02f);
  // Three drags of 400 pixels would add 20 units, far past the top, so the view must stop at 15.
  for (int i = 0; i < 3; ++i) swipe(from, from + eng::Vec2{0, -400});
  EXPECT_FLOAT_EQ(main_camera()->position().y, 15) << "never beyond the top";
  run(45);
  EXPECT_FLOAT_EQ(main_camera()->position().y, 15) << "no longer following the balloon";
  EXPECT_TRUE(tools().empty());
}

// The label is the force divided by 5, cut off and not rounded: 0.99 gives 19.8 and reads 19%,
// while 1.26 gives 25.2 and reads 25%.
TEST_F(LevelEditor, TheSliderWeightsTheSelectionAndItsLabelTruncates) {
  open_past_hints(0);
  set_force(3);  // nothing selected: nothing happens
  eng::Object* t = add_tool({-6, 3});
  // The 3 set before there was a tool has left no trace: the new one starts at 1.
  EXPECT_FLOAT_EQ(force_of(t), 1);
  struct Case {
    float force;
    const char* label;
  };
  for (const Case c : {Case{0.99f, "19%"}, Case{2.5f, "50%"}, Case{5, "100%"}, Case{0, "0%"},
                       Case{1.26f, "25%"}}) {
    set_force(c.force);
    EXPECT_FLOAT_EQ(force_of(t), c.force);
    EXPECT_EQ(percent_label(), c.label) << c.force;
    EXPECT_FLOAT_EQ(t->child(2)->get<eng::ParticleEmitter>()->rate_over_time, c.force * 10);
    EXPECT_FLOAT_EQ(t->get<PropellerCtrl>()->rotSpeed, c.force * -192);
  }
  // A tap on the slider moves it as a drag would: its left end is 0, its right end 5.
  set_force(1);
  const eng::Rect r = named("WindForceValue")->get<eng::ui::UIRect>()->screen_rect();
  // Six tenths of the way along a range from 0 to 5 is 3. The tolerance is wide because the tap
  // aims at the slider's outer rectangle.
  tap({r.x + r.w * 0.6f, r.y + r.h * 0.5f});
  EXPECT_NEAR(force_of(t), 3, 0.35f);
  click("Set");
  EXPECT_FLOAT_EQ(AddPropeller::toolsForce[0], force_of(t));
}

// At 2 degrees a frame, 45 frames turn the tool from 0 to 90, and 20 frames the other way bring it
// back to 50.
TEST_F(LevelEditor, TheRotateButtonsTurnTheSelectionWhileHeldTwoDegreesAFrame) {
  open_past_hints(0);
  eng::Object* t = add_tool({-6, 3});
  hold("RotateLeft", 45);
  EXPECT_NEAR(heading(t), 90, 0.5f) << "counter-clockwise: now blowing up";
  hold("RotateRight", 20);
  EXPECT_NEAR(heading(t), 50, 0.5f);
  run(20);
  EXPECT_NEAR(heading(t), 50, 0.5f) << "released: it stays";
  // Turned in the play plane only.
  EXPECT_NEAR(t->forward().z, 0, 1e-4f);
  click("Set");
  // Set has cleared the selection, so the heading must still be 50 after ten frames of holding the
  // button.
  hold("RotateLeft", 10);
  EXPECT_NEAR(heading(t), 50, 0.5f) << "nothing selected: nothing turns";
}

TEST_F(LevelEditor, EditButtonsAreGreyWithoutASelectionAndDeleteIsGreyInFlight) {
  open_past_hints(0);
  for (const char* b : {"Delete", "Set", "RotateLeft", "RotateRight"}) EXPECT_TRUE(grey(b)) << b;
  eng::Object* t = add_tool({-6, 3});
  for (const char* b : {"Delete", "Set", "RotateLeft", "RotateRight"}) EXPECT_FALSE(grey(b)) << b;
  click("Set");
  EXPECT_TRUE(grey("Set"));
  // Nothing was recorded before this opening, so the return button has its inactive colour, while
  // adding is still allowed.
  expect_colour("ReturnTools", 65, 65, 65);
  expect_colour("AddPropeller", 156, 183, 0);

  go();
  EXPECT_EQ(LMBallController::CanMove, 1);
  EXPECT_TRUE(LMCameraMove::gameStarted);
  // The add button darkens once the flight has begun, as no tool can be added from then on.
  expect_colour("AddPropeller", 54, 63, 0);
  tap(screen_of(t->position()));
  EXPECT_EQ(selection(), t) << "tapping still selects in flight";
  EXPECT_TRUE(grey("Delete"));
  EXPECT_FALSE(grey("Set"));
}

// The tool is recorded before the flight and changed during it. The second Set must update its
// entry, so the memory still holds one tool, now with the new force and turn.
TEST_F(LevelEditor, InFlightAddingAndDeletingAreRefusedWhileTurningWeightingAndSetWork) {
  open_past_hints(0);
  eng::Object* t = add_tool({-6, 3});
  click("Set");
  go();
  add_tool({2, 3});
  EXPECT_EQ(tools().size(), 1u) << "no adding in flight";
  tap(screen_of(t->position()));
  click("Delete");
  EXPECT_EQ(tools().size(), 1u) << "no deleting in flight";
  EXPECT_EQ(selection(), t);
  hold("RotateLeft", 10);
  // Ten frames at 2 degrees each.
  EXPECT_NEAR(heading(t), 20, 0.5f);
  set_force(2);
  EXPECT_FLOAT_EQ(force_of(t), 2);
  click("Set");
  EXPECT_EQ(selection(), nullptr);
  ASSERT_EQ(memory(), 1u);
  EXPECT_FLOAT_EQ(AddPropeller::toolsForce[0], 2) << "Set records in flight too";
  // The dot product of two equal rotations is 1. The tool was added with this rotation, so a
  // smaller value shows that the recorded turn is the new one.
  EXPECT_LT(AddPropeller::toolsQuats[0].dot(eng::Quat::from_euler(0, 90, 0)), 0.999999f);
}

// The first tool is never confirmed with Set. Adding the second records it, with the force it has
// by then, and the second stays unrecorded in its turn.
TEST_F(LevelEditor, TwoQuickAddsRecordTheFirstWhenTheSecondIsAdded) {
  open_past_hints(0);
  eng::Object* a = add_tool({-6, 3});
  set_force(2);
  EXPECT_EQ(memory(), 0u);
  eng::Object* b = add_tool({2, 3});
  ASSERT_NE(a, b);
  ASSERT_EQ(memory(), 1u);
  EXPECT_EQ(AddPropeller::toolsPos[0], a->position());
  EXPECT_FLOAT_EQ(AddPropeller::toolsForce[0], 2);
  EXPECT_EQ(selection(), b);
  EXPECT_FLOAT_EQ(force_of(b), 1) << "the new one starts at 20%";
}

// Only the first tool is confirmed by Set; the second is still being placed when the first is
// tapped, and that tap has to record it.
TEST_F(LevelEditor, TappingAToolCommitsThePreviousAndATapOnAButtonOverAToolSelectsNothing) {
  open_past_hints(0);
  eng::Object* a = add_tool({-6, 3});
  click("Set");
  eng::Object* b = add_tool({3, 3});
  tap(screen_of(a->position()));
  EXPECT_EQ(selection(), a);
  ASSERT_EQ(memory(), 2u) << "the tool being placed was recorded when another was taken";
  EXPECT_EQ(AddPropeller::toolsPos[1], b->position());
  EXPECT_EQ(percent_label(), "20%");
  // A tap on the tool's own wind, away from the tool, selects nothing new.
  tap(screen_of(b->position()));
  EXPECT_EQ(selection(), b);
  // The point (-2, 3) lies in the stream of the tool at (-6, 3), which blows toward +x, and 5
  // units away from the other tool.
  tap(screen_of(a->position() + eng::Vec3{4, 0, 0}));
  EXPECT_EQ(selection(), b) << "a's wind zone is not a";
  click("Set");
  // A tool under a button: the press is the button's.
  eng::Object* c = add_tool({0, 0});
  click("Set");
  // The button's centre is turned into a world point through the touch camera, so that the tool
  // can be put exactly beneath it; the depth is then set to 0, the play plane.
  const eng::Vec2 over_go = centre_of("Go");
  const eng::Vec3 w =
      camera()->TouchCoordinatesCamera->screen_to_world_point({over_go.x, over_go.y, 0});
  c->set_position({w.x, w.y, 0});
  run(2);
  tap(over_go);
  EXPECT_NE(selection(), c);
}

// The three tools differ in position alone, with equal turns and forces. Deleting the middle one
// must take out entry 1, so that the third tool's entry moves up from index 2 to 1.
TEST_F(LevelEditor, DeletingOneOfThreeLikeToolsLeavesTheOtherTwoRecordedAsTheyWere) {
  open_past_hints(0);
  eng::Object* t[3];
  for (int i = 0; i < 3; ++i) {
    t[i] = add_tool({-6.0f + 3 * static_cast<float>(i), 3});
    click("Set");
  }
  ASSERT_EQ(memory(), 3u);
  tap(screen_of(t[1]->position()));
  click("Delete");
  run(1);
  EXPECT_EQ(tools().size(), 2u);
  ASSERT_EQ(memory(), 2u);
  EXPECT_EQ(AddPropeller::toolsPos[0], t[0]->position());
  EXPECT_EQ(AddPropeller::toolsPos[1], t[2]->position());
  EXPECT_TRUE(AddPropeller::showLevel);
  EXPECT_EQ(selection(), nullptr);
  // With no selection the button must leave the remaining tools alone.
  click("Delete");  // nothing selected
  EXPECT_EQ(tools().size(), 2u);
}

TEST_F(LevelEditor, ARestartBringsBackTheRecordedArrangementOnceWithItsTurnsAndForces) {
  // The first hint is marked as seen before the level opens, since the return button stays hidden
  // while that hint stands.
  open(0, [] { keys::save(keys::LMTutorShow, 1); });
  eng::Object* a = add_tool({-6, 3});
  hold("RotateLeft", 30);
  set_force(2.5f);
  click("Set");
  eng::Object* b = add_tool({3, 3});
  click("Set");
  tap(screen_of(b->position()));
  hold("RotateRight", 15);
  click("Set");      // the turn of a recorded tool is updated
  add_tool({0, 0});  // left unconfirmed when the flight starts
  // Places and headings are noted now, because the restart removes the tools themselves.
  const eng::Vec3 pa = a->position(), pb = b->position();
  const float ha = heading(a), hb = heading(b);
  go();
  EXPECT_EQ(memory(), 2u) << "the tool still being placed is not recorded";

  restart();
  EXPECT_TRUE(AddPropeller::firstStart);
  EXPECT_TRUE(tools().empty());
  EXPECT_TRUE(editor()->can_return());
  EXPECT_TRUE(shown("ReturnTools"));
  expect_colour("ReturnTools", 0, 199, 217);
  click("ReturnTools");
  ASSERT_EQ(tools().size(), 2u);
  for (eng::Object* t : tools()) {
    // Returned tools are told apart by position, within a thousandth of a unit, so the test does
    // not depend on the order they come back in.
    const bool is_a = (t->position() - pa).sqr_length() < 1e-6f;
    EXPECT_TRUE(is_a || (t->position() - pb).sqr_length() < 1e-6f);
    EXPECT_NEAR(heading(t), is_a ? ha : hb, 0.01f);
    EXPECT_FLOAT_EQ(force_of(t), is_a ? 2.5f : 1);
    EXPECT_FLOAT_EQ(t->child(2)->get<eng::ParticleEmitter>()->rate_over_time, force_of(t) * 10);
  }
  EXPECT_EQ(selection(), nullptr) << "returned tools are not selected";
  expect_colour("ReturnTools", 65, 65, 65);
  click("ReturnTools");
  EXPECT_EQ(tools().size(), 2u) << "once per opening";
  // Returning tools must not record them a second time, or the memory would hold four.
  EXPECT_EQ(memory(), 2u);

  // A new tool after the return is appended, so the next restart returns all three.
  add_tool({0, 10});
  // The two returned tools keep their entries and this one becomes the third.
  click("Set");
  restart();
  click("ReturnTools");
  EXPECT_EQ(tools().size(), 3u);
}

// What counts is can_return(), not the colour: the button still looks active, but a click brings
// nothing back and the one new tool stays alone.
TEST_F(LevelEditor, AddingAToolFirstWithdrawsTheReturnThoughItsColourStays) {
  open(0, [] { keys::save(keys::LMTutorShow, 1); });
  add_tool({-6, 3});
  click("Set");
  restart();
  add_tool({3, 3});
  EXPECT_FALSE(editor()->can_return());
  expect_colour("ReturnTools", 0, 199, 217);
  click("ReturnTools");
  EXPECT_EQ(tools().size(), 1u);
}

// A restart keeps the memory, but both of these ways out of a level must clear it. The level is
// then opened again to show that nothing is offered for return.
TEST_F(LevelEditor, TheMenuAndTheNextLevelForgetTheArrangement) {
  for (const char* way : {"menu", "next level"}) {
    SCOPED_TRACE(way);
    open(0, [] {
      keys::save(keys::LMTutorShow, 1);
      keys::save(keys::UnlockedLevels, 3);
    });
    add_tool({-6, 3});
    click("Set");
    ASSERT_EQ(memory(), 1u);
    if (std::string(way) == "menu") {
      game_ui()->LoadMenu();
    } else {
      // The win is started directly instead of being flown, and three seconds are given to its
      // sequence before the button is clicked.
      win_script()->start_routine(win_script()->WinSequence());
      run_seconds(3);
      click("NextLevel");
    }
    EXPECT_FALSE(AddPropeller::firstStart);
    run(2);
    // Wherever that led, the next opening of a level starts afresh.
    LevelSystem::LevelNum = 1;
    eng::engine().scenes.load("Levels");
    run(2);
    EXPECT_EQ(memory(), 0u);
    EXPECT_FALSE(editor()->can_return());
    expect_colour("ReturnTools", 65, 65, 65);
    click("ReturnTools");
    EXPECT_TRUE(tools().empty());
  }
}

// There are two hints, each with its own saved flag: the first ends when a tool is added, the
// second appears after a restart and ends by itself.
TEST_F(LevelEditor, TheFirstTimeHintsComeOnceAndTheirFlagsAreSaved) {
  open(0);
  EXPECT_EQ(AddPropeller::tutorShow, 0);
  EXPECT_TRUE(shown("TutorText"));
  EXPECT_EQ(named("TutorText")->get<eng::ui::Text>()->text, "Swipe to add the tool!");
  EXPECT_FALSE(shown("ReturnTools")) << "hidden while the first hint stands";
  add_tool({-6, 3});
  EXPECT_EQ(AddPropeller::tutorShow, 1);
  EXPECT_EQ(eng::store().get_int("LMTutorShow"), 1);
  EXPECT_FALSE(shown("TutorText"));
  click("Set");

  restart();
  EXPECT_TRUE(shown("ReturnTools"));
  // This flag is saved as soon as the hint appears, not when it goes.
  EXPECT_EQ(eng::store().get_int("LMReturnTutorShow"), 1);
  ASSERT_TRUE(shown("TutorText"));
  EXPECT_EQ(named("TutorText")->get<eng::ui::Text>()->text,
            "You can return the previous arrangement of tools!");
  // Together with the two frames of the restart, the checks fall at about 9.84 and 10.14 seconds,
  // one on each side of the limit.
  run_seconds(9.8);
  EXPECT_TRUE(shown("TutorText"));
  run_seconds(0.3);
  EXPECT_FALSE(shown("TutorText")) << "gone after 10 s";

  restart();
  EXPECT_FALSE(shown("TutorText")) << "shown once";
  // The arrangement was not returned after the first restart, yet it is still offered after the
  // second.
  click("ReturnTools");
  EXPECT_EQ(tools().size(), 1u);
}

// The tool stands 3 units to the left of the balloon and blows toward it at full force. For two
// seconds the position must stay exactly the same; after the start, half a second is enough to
// move it by more than a unit.
TEST_F(LevelEditor, BeforeTheStartTheBalloonIsHeldEvenInAToolsWind) {
  open_past_hints(0);
  const eng::Vec3 p = ball()->position();
  add_tool({p.x - 3, p.y});
  set_force(5);
  run_seconds(2);
  EXPECT_EQ(ball()->position(), p);
  go();
  run_seconds(0.5);
  EXPECT_GT(ball()->position().x, p.x + 1) << "once flying, the wind pushes it";
}

}  // namespace
