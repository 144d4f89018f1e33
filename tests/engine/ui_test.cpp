// Interface widgets driven through the real frame loop: hit-testing and bubbling, click
// versus drag, sliders, scroll views, canvas scaling, world presses and drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/anim/alpha.h"
#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/physics/collider.h"
#include "engine/platform/startup.h"
#include "engine/render/camera.h"
#include "engine/render/presentation.h"
#include "engine/ui/input.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"

using namespace eng;
using namespace eng::ui;

namespace {

// One log shared by the recorders of a test, so the order of events between two widgets can be
// compared as well as the events of one. SetUp empties it, and tests that check several gestures
// clear it again before each gesture.
std::vector<std::string> g_events;

// Logs every pointer event it receives as "label.kind".
class Recorder : public Behaviour<Recorder> {
 public:
  // Prefix of the logged names. Tests with more than one recorder set it, to tell their events
  // apart.
  std::string label = "r";
  // Sum of the deltas received; it equals the finger's whole path only if no movement is lost on
  // the way.
  Vec2 drag_sum;
  // Delta of the first drag event, kept apart because it shows whether the movement held back
  // below the drag threshold is handed over.
  Vec2 first_drag_delta;
  int drags = 0;
  bool handles_pointer() const override { return true; }
  void on_pointer_down(const PointerEvent&) override { g_events.push_back(label + ".down"); }
  void on_pointer_up(const PointerEvent&) override { g_events.push_back(label + ".up"); }
  void on_pointer_click(const PointerEvent&) override { g_events.push_back(label + ".click"); }
  void on_begin_drag(const PointerEvent&) override { g_events.push_back(label + ".begin"); }
  void on_drag(const PointerEvent& e) override {
    // The post-increment makes this true for the first drag alone; later deltas go only into the
    // sum.
    if (drags++ == 0) first_drag_delta = e.delta;
    drag_sum += e.delta;
    g_events.push_back(label + ".drag");
  }
  void on_end_drag(const PointerEvent&) override { g_events.push_back(label + ".end"); }
};

using Events = std::vector<std::string>;

// Fixture that gives each test a fresh engine with one canvas. Tests queue presses, drags and
// releases on input(), then run frame() so that the engine applies them, and look at the widgets
// or at g_events afterwards. The helpers assume a 1080 × 1920 screen, with y growing upwards.
class UITest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_engine();
    // No point hits anything in the world by default, so a press that misses the widgets logs
    // nothing. Tests of world presses replace this picker or set it to null to use the real one.
    input().world_picker = [](Vec2) -> Object* { return nullptr; };
    g_events.clear();
    // Made after the reset, which the pointer would not outlive; a test must not keep it past
    // TearDown.
    canvas = make_canvas("Canvas")->object();
  }
  void TearDown() override { reset_engine(); }
  // A fixed step of 1/45 s, so speeds and distances are the same on every run: 40 px a frame is
  // 1800 px/s.
  static void frame(int n = 1) {
    for (int i = 0; i < n; ++i) engine().frame(1.0 / 45);
  }
  // Screen point of a canvas-centre offset at scale 1 (1080 × 1920).
  static Vec2 at(float x, float y) { return {540 + x, 960 + y}; }
  // Press and release are queued together and handled in order by one frame, so the effect of the
  // tap can be checked as soon as this returns. To look at a widget while it is held, queue the
  // press alone and run a frame.
  static void tap(Vec2 p) {
    input().push_press(0, p);
    input().push_release(0, p);
    frame();
  }
  // Sets only position and size and leaves the rest of Place at its defaults. For a child of the
  // canvas the same x and y passed to at() give the widget's centre on screen.
  static Place box(float x, float y, float w, float h) {
    Place p;
    p.pos = {x, y};
    p.size = {w, h};
    return p;
  }
  Object* canvas = nullptr;
};

// ---------------------------------------------------------------------------------------
TEST_F(UITest, HitTestFindsTopmostRaycastTarget) {
  // A covers ±300 around the centre and A1 ±100, so (0, 0) finds the child and (−240, −260) finds
  // the parent. B starts at x = 150 and overlaps A, so (210, 0) shows which sibling wins.
  Image* a = make_image(canvas, "A", box(0, 0, 600, 600), {1, 0, 0});
  make_image(a->object(), "A1", box(0, 0, 200, 200), {0, 1, 0});
  make_text(a->object(), "Label", "hello", box(0, 200, 400, 100), 40);  // lets presses through
  make_image(canvas, "B", box(250, 0, 200, 200), {0, 0, 1});            // later sibling: on top
  make_image(canvas, "Off", box(0, -400, 200, 200), {1, 1, 1})->object()->set_active(false);
  Image* clip = make_image(canvas, "Clip", box(0, 600, 200, 200), {1, 1, 0});
  // Inner spans x 50 to 250 but its parent ends at 100. At x = 70 it is hit; at x = 160 the point
  // is inside Inner's own box yet cut off by the clip, so nothing is hit.
  clip->object()->get<UIRect>()->clip_children = true;
  make_image(clip->object(), "Inner", box(150, 0, 200, 200), {0, 1, 1});
  // Scaled to zero it covers no area, so even its centre must miss.
  make_image(canvas, "Zero", box(-400, -600, 200, 200), {1, 1, 1})
      ->object()
      ->set_local_scale({0, 0, 0});
  // Under and Ghost share one box. Ghost is the later sibling and would win, but its group lets
  // rays through, so the hit falls to Under.
  make_image(canvas, "Under", box(-400, 600, 200, 200), {1, 1, 1});
  make_image(canvas, "Ghost", box(-400, 600, 200, 200), {1, 1, 1})
      ->object()
      ->add<AlphaGroup>()
      ->blocks_raycasts = false;
  frame();

  // A null name means that nothing may be hit. The last point, (5, 5), is near the screen's
  // corner, clear of all the images.
  struct Case {
    Vec2 p;
    const char* hit;
  } cases[] = {
      {at(0, 0), "A1"},        {at(-240, -260), "A"},     {at(210, 0), "B"},
      {at(0, 200), "A"},       {at(0, -400), nullptr},    {at(70, 600), "Inner"},
      {at(160, 600), nullptr}, {at(-400, -600), nullptr}, {at(-400, 600), "Under"},
      {{5, 5}, nullptr},
  };
  for (const Case& c : cases) {
    Object* h = raycast(c.p);
    SCOPED_TRACE(testing::Message() << "point " << c.p.x << "," << c.p.y);
    if (!c.hit) {
      EXPECT_EQ(h, nullptr) << (h ? h->name : "");
    } else {
      // Stops the test here, since the next line reads through the pointer.
      ASSERT_NE(h, nullptr);
      EXPECT_EQ(h->name, c.hit);
    }
  }
}

TEST_F(UITest, HitTestFollowsCanvasOrderAndScale) {
  // High is on this second canvas and covers ±50 of the middle, Low ±200 on the first. The centre
  // must give High although Low was made later; 150 px to the side only Low is left.
  Canvas* top = make_canvas("Top", 5);
  make_image(canvas, "Low", box(0, 0, 400, 400), {1, 0, 0});
  make_image(top->object(), "High", box(0, 0, 100, 100), {0, 1, 0});
  Image* grown = make_image(canvas, "Grown", box(-300, -500, 100, 100), {0, 0, 1});
  grown->object()->set_local_scale({3, 3, 1});  // a press animation's scale counts too
  frame();
  EXPECT_EQ(raycast(at(0, 0))->name, "High");
  EXPECT_EQ(raycast(at(150, 0))->name, "Low");
  // 140 px from the centre is outside the unscaled half-width of 50 and inside the scaled one of
  // 150, so this hit depends on the scale being applied.
  EXPECT_EQ(raycast(at(-300 + 140, -500))->name, "Grown");
}

TEST_F(UITest, PressBubblesFromHandlerlessChildToButtonAndBlockersStopIt) {
  // The icon is a child of the button, so a press on it climbs to the button. The shield is a
  // sibling covering x 100 to 200 of the button: its press climbs to the canvas instead, and the
  // button below hears nothing, however faint the shield's colour.
  int clicks = 0;
  Button* b =
      make_button(canvas, "Play", "PLAY", box(0, 0, 400, 200), {1, 1, 1}, [&] { ++clicks; });
  make_image(b->object(), "Icon", box(-120, 0, 80, 80), {0, 0, 0});       // no handler: bubbles up
  make_image(canvas, "Shield", box(150, 0, 100, 200), {0, 0, 0, 0.01f});  // on top, blocks

  struct Case {
    Vec2 p;
    int clicks;
  } cases[] = {{at(-120, 0), 1}, {at(0, 0), 1}, {at(150, 0), 0}, {at(0, 300), 0}};
  for (const Case& c : cases) {
    // Counted afresh per point, so one case cannot hide a miss in another.
    clicks = 0;
    tap(c.p);
    EXPECT_EQ(clicks, c.clicks) << c.p.x << "," << c.p.y;
  }
}

TEST_F(UITest, ButtonGivesFeedbackWhilePressedAndIgnoresTapsWhenNotInteractable) {
  int clicks = 0;
  Button* b =
      make_button(canvas, "Play", "PLAY", box(0, 0, 400, 200), {1, 1, 1}, [&] { ++clicks; });
  Image* img = b->object()->get<Image>();
  // Press and release go in separate frames here, because the pressed look can be seen only
  // between them.
  input().push_press(0, at(0, 0));
  frame();
  EXPECT_TRUE(b->pressed());
  EXPECT_FLOAT_EQ(b->object()->local_scale().x, b->pressed_scale);
  EXPECT_EQ(img->state_tint, b->pressed_tint);
  input().push_release(0, at(0, 0));
  frame();
  EXPECT_FLOAT_EQ(b->object()->local_scale().x, 1);
  EXPECT_EQ(img->state_tint, (Color{1, 1, 1, 1}));
  EXPECT_EQ(clicks, 1);

  // A disabled button must neither click nor keep a pressed scale behind.
  b->interactable = false;
  tap(at(0, 0));
  EXPECT_EQ(clicks, 1);
  EXPECT_FLOAT_EQ(b->object()->local_scale().x, 1);
}

TEST_F(UITest, ClickOnlyWithinDragThresholdAndWhenReleasedOverTheWidget) {
  auto* r = make_image(canvas, "Pad", box(0, 0, 200, 200), {1, 1, 1})->object()->add<Recorder>();
  r->label = "pad";
  // The moves below are built from the threshold: th − 2 = 8 px is still a click, th + 4 = 14 px
  // is a drag.
  float th = input().drag_threshold();
  EXPECT_FLOAT_EQ(th, 10);
  struct Case {
    const char* what;
    std::vector<Vec2> moves;  // after the press at the centre; the last is the release point
    Events expected;
  } cases[] = {
      {"still", {at(0, 0)}, {"pad.down", "pad.up", "pad.click"}},
      {"small wobble", {at(th - 2, 0), at(0, 0)}, {"pad.down", "pad.up", "pad.click"}},
      {"past threshold",
       {at(th + 4, 0)},
       {"pad.down", "pad.begin", "pad.drag", "pad.up", "pad.end"}},
      {"away and back",
       {at(0, th + 4), at(0, 0)},
       {"pad.down", "pad.begin", "pad.drag", "pad.drag", "pad.up", "pad.end"}},
  };
  for (const Case& c : cases) {
    g_events.clear();
    input().push_press(0, at(0, 0));
    frame();
    // Stops before the last entry, which is the release point. With a single entry the loop does
    // not run, so in "past threshold" the release alone carries the 14 px and must still produce
    // begin and drag before up. In "away and back" the return is a second drag, and ending where
    // the press began does not bring the click back.
    for (size_t i = 0; i + 1 < c.moves.size(); ++i) {
      input().push_drag(0, c.moves[i]);
      frame();
    }
    input().push_release(0, c.moves.back());
    frame();
    EXPECT_EQ(g_events, c.expected) << c.what;
  }

  // Released outside without moving far: no click (the press started at the edge).
  g_events.clear();
  // The pad ends at 100, so 96 is on it and 104 is off it. The 8 px between are below the
  // threshold, so there is no drag either; the pad still gets its up.
  input().push_press(0, at(96, 0));
  input().push_release(0, at(104, 0));
  frame();
  EXPECT_EQ(g_events, (Events{"pad.down", "pad.up"}));
}

TEST_F(UITest, FullScreenTouchAreaGetsWholeMovementInDragDeltas) {
  auto* r = make_touch_area(canvas, "Touch")->object()->add<Recorder>();
  input().push_press(0, {500, 500});
  frame();
  // The first point is 5 px away, below the threshold, and sends no drag. The second passes it,
  // and its delta is measured from the press, (30, 20), not from the first point, (25, 20). So the
  // deltas add up to the full (100, 100).
  for (Vec2 p : {Vec2{505, 500}, Vec2{530, 520}, Vec2{600, 600}}) {
    input().push_drag(0, p);
    frame();
  }
  input().push_release(0, {600, 600});
  frame();
  EXPECT_EQ(r->first_drag_delta, (Vec2{30, 20}));
  EXPECT_EQ(r->drag_sum, (Vec2{100, 100}));
  EXPECT_EQ(g_events.front(), "r.down");
  EXPECT_EQ(g_events.back(), "r.end");
}

TEST_F(UITest, PollingStateDescribesTheFrame) {
  input().push_press(0, {100, 200});
  // With two fingers down the polled position stays that of the first, pointer 0.
  input().push_press(1, {300, 400});
  frame();
  EXPECT_TRUE(input().pressed_this_frame());
  EXPECT_TRUE(input().pointer_down());
  EXPECT_EQ(input().touch_count(), 2);
  EXPECT_EQ(input().pointer_position(), (Vec2{100, 200}));
  // A frame without new input ends the "this frame" state, though both fingers are still down.
  frame();
  EXPECT_FALSE(input().pressed_this_frame());
  // Only pointer 0 lifts, so one touch remains; the back press, like the press before, lasts a
  // single frame.
  input().push_release(0, {100, 200});
  input().push_back();
  frame();
  EXPECT_TRUE(input().released_this_frame());
  EXPECT_TRUE(input().back_pressed());
  EXPECT_EQ(input().touch_count(), 1);
  frame();
  EXPECT_FALSE(input().back_pressed());
}

TEST_F(UITest, DragStartingOnButtonInsideScrollViewScrollsAndDoesNotClick) {
  int clicks = 0;
  ScrollView* sv = make_scroll_view(canvas, "List", box(0, 0, 1000, 300), {3000, 300}, true);
  // Without limits, neither clamping nor a spring can alter the distance measured at the end.
  sv->movement_type = MovementType::Unrestricted;
  sv->inertia = false;  // the content stops where the finger lets go
  Object* content = sv->content->object();
  make_button(content, "Item", "1", box(-1000, 0, 200, 200), {1, 1, 1}, [&] { ++clicks; });
  // Item 0 sits at the content's centre − 1000: content spans 40..3040 on screen, so its
  // centre is at 1540 and the item at 540.
  frame();
  // Shows that the item really lies under this point, so the missing click later is due to the
  // drag and not to a bad aim.
  tap(at(0, 0));
  EXPECT_EQ(clicks, 1);

  float x0 = sv->content_position().x;
  input().push_press(0, at(0, 0));
  // The button must have taken the press before the drag starts, or there would be nothing for the
  // list to take over.
  frame();
  Button* item = content->find_child("Item")->get<Button>();
  EXPECT_TRUE(item->pressed());
  input().push_drag(0, at(-150, 0));
  frame();
  EXPECT_TRUE(sv->dragging());
  EXPECT_FALSE(item->pressed());  // the list took over: the button lets go at once
  input().push_drag(0, at(-300, 0));
  input().push_release(0, at(-300, 0));
  frame();
  // Still the one click of the earlier tap.
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(sv->dragging());
  // The content follows the whole 300 px, including the part moved before the drag threshold was
  // passed.
  EXPECT_NEAR(sv->content_position().x, x0 - 300, 0.01f);
}

TEST_F(UITest, ClickObjectByNameBubblesAndRefusesMissingOrOff) {
  int clicks = 0;
  Button* b =
      make_button(canvas, "Play", "PLAY", box(0, 0, 400, 200), {1, 1, 1}, [&] { ++clicks; });
  make_image(canvas, "Decor", box(0, 500, 100, 100), {1, 1, 1});
  // The return value tells at once whether a handler was found; the click itself waits for the
  // next frame.
  EXPECT_TRUE(input().click_object("Text"));  // the label bubbles to its button
  EXPECT_EQ(clicks, 0);                       // applied at the next input step
  frame();
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(input().click_object("Nothing"));
  // Decor exists and is active, but neither it nor a parent handles clicks, so it is refused like
  // a missing name.
  EXPECT_FALSE(input().click_object("Decor"));
  b->object()->set_active(false);
  EXPECT_FALSE(input().click_object("Play"));
}

TEST_F(UITest, WorldColliderGetsPressEvenUnderAWidget) {
  Object* balloon = engine().create_object("Ballon");
  auto* wr = balloon->add<Recorder>();
  wr->label = "world";
  // The left half of the screen counts as the balloon. The lambda holds a raw pointer, so it must
  // not be called once the balloon is gone.
  input().world_picker = [balloon](Vec2 p) -> Object* { return p.x < 540 ? balloon : nullptr; };
  make_touch_area(canvas, "Touch")->object()->add<Recorder>()->label = "touch";

  // Widget and world object both get the tap, the widget first at each stage: both downs, then the
  // widget's up and click, then the world's.
  tap({300, 300});
  EXPECT_EQ(g_events, (Events{"touch.down", "world.down", "touch.up", "touch.click", "world.up",
                              "world.click"}));

  // A pull from the balloon: drags reach it; the release off it is no tap.
  g_events.clear();
  // The picker finds nothing at x = 700, yet the balloon keeps getting drags, up and end: the
  // press decides who receives the gesture, not the finger's later place.
  input().push_press(0, {300, 300});
  frame();
  input().push_drag(0, {700, 300});
  input().push_release(0, {700, 300});
  frame();
  EXPECT_EQ(g_events,
            (Events{"touch.down", "world.down", "touch.begin", "touch.drag", "world.begin",
                    "world.drag", "touch.up", "touch.end", "world.up", "world.end"}));
}

TEST_F(UITest, PressOnWorldColliderThroughMainCamera) {
  input().world_picker = nullptr;  // the real cast: main camera ray, z = 0 plane, physics
  Object* cam = engine().create_object("Main Camera");
  cam->tag = "MainCamera";
  cam->set_position({0, 3, -10});
  cam->add<Camera>()->field_of_view = 60;
  Object* coin = engine().create_object("Coin");
  coin->set_position({2, 1, 0});
  coin->add<CircleCollider>()->set_radius(0.6f);
  coin->add<Recorder>()->label = "coin";
  frame(2);
  Camera* c = Camera::main();
  ASSERT_NE(c, nullptr);
  // The screen points come from the camera's own projection, so no pixel is fixed here. This one
  // is (0.3, 0.2) from the coin's centre, about 0.36 away and inside the radius of 0.6; the next
  // is 4 units to the left of the centre.
  Vec3 on = c->world_to_screen_point({2.3f, 1.2f, 0});
  Vec3 off = c->world_to_screen_point({-2, 1, 0});
  tap({off.x, off.y});
  // The miss is tried first, while the log is still empty.
  EXPECT_TRUE(g_events.empty());
  tap({on.x, on.y});
  EXPECT_EQ(g_events, (Events{"coin.down", "coin.up", "coin.click"}));
}

// ---------------------------------------------------------------------------------------
TEST_F(UITest, SliderValueFollowsPressPosition) {
  // The track is 1000 px wide around x = 540, from 40 to 1040. So t = 0.75 between 0.5 and 3 gives
  // 0.5 + 2.5 × 0.75 = 2.375, whole numbers round to the nearest (3.4 to 3, 6.6 to 7),
  // right-to-left turns 0.25 into 0.75, and t outside 0 to 1 ends at the nearer limit.
  struct Case {
    float t;  // fraction along the track where the finger goes down
    float min, max;
    bool whole;
    SliderDirection dir;
    float expected;
  } cases[] = {
      {0.25f, 0, 1, false, SliderDirection::LeftToRight, 0.25f},
      {0.5f, 0, 10, true, SliderDirection::LeftToRight, 5},
      {0.34f, 0, 10, true, SliderDirection::LeftToRight, 3},
      {0.66f, 0, 10, true, SliderDirection::LeftToRight, 7},
      {-0.2f, 1, 5, false, SliderDirection::LeftToRight, 1},
      {1.3f, 1, 5, false, SliderDirection::LeftToRight, 5},
      {0.25f, 0, 1, false, SliderDirection::RightToLeft, 0.75f},
      {0.75f, 0.5f, 3, false, SliderDirection::LeftToRight, 0.5f + 2.5f * 0.75f},
  };
  Slider* s = make_slider(canvas, "WindForceValue", box(0, 0, 1000, 40), 0, 1, 0.5f);
  // One slider serves all the cases, so each must set all four properties; the value left by the
  // case before is replaced by the press.
  for (const Case& c : cases) {
    s->min_value = c.min;
    s->max_value = c.max;
    s->whole_numbers = c.whole;
    s->direction = c.dir;
    // Press mid-track, then drag to the point (past the ends for the clamping cases).
    Vec2 to{40 + 1000 * c.t, 960};
    // Pressing mid-track already sets a value. For t = 0.5 the finger does not move at all, so
    // there the press alone has to give 5.
    input().push_press(0, {540, 960});
    frame();
    input().push_drag(0, to);
    input().push_release(0, to);
    frame();
    EXPECT_NEAR(s->value(), c.expected, 1e-4f) << "t=" << c.t;
  }
}

TEST_F(UITest, SliderDragNotifiesEachChangeAndMovesFillAndHandle) {
  Slider* s = make_slider(canvas, "Music", box(0, 0, 1000, 40), 0, 1, 0.5f);
  std::vector<float> seen;
  s->on_value_changed.push_back([&](float v) { seen.push_back(v); });
  EXPECT_EQ(s->object()->child(3), nullptr);  // a label added by the scene becomes child 3
  input().push_press(0, {240, 960});          // 0.2
  frame();
  input().push_drag(0, {440, 960});  // 0.4
  frame();
  input().push_drag(0, {640, 960});  // 0.6
  input().push_release(0, {640, 960});
  frame();
  // Three calls: the press and the two drags. The release repeats the last point and adds none.
  // Asserted, because the entries are read next.
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_NEAR(seen[0], 0.2f, 1e-4f);
  EXPECT_NEAR(seen[2], 0.6f, 1e-4f);
  // The fill's right anchor is the value as a fraction of the track, and the handle sits at 40 +
  // 0.6 × 1000 = 640.
  EXPECT_NEAR(s->fill_rect->anchor_max.x, 0.6f, 1e-4f);
  EXPECT_NEAR(s->handle_rect->screen_center().x, 640, 0.5f);

  s->set_value(0.6f);  // unchanged: no call
  s->set_value(0.0f);
  EXPECT_EQ(seen.size(), 4u);
  // Moves the value from 0 to 1, a real change, so a count still at 4 shows that the listener was
  // skipped.
  s->set_value_without_notify(1);
  EXPECT_EQ(seen.size(), 4u);
}

// ---------------------------------------------------------------------------------------
class UIScrollTest : public UITest {
 protected:
  void SetUp() override {
    // The base must run first: it resets the engine and makes the canvas that the list is put on.
    UITest::SetUp();
    // Content of 3000 in a window of 1000 leaves 2000 px to scroll: content x goes from 0 at the
    // left end to −2000 at the right end.
    sv = make_scroll_view(canvas, "List", box(0, 0, 1000, 300), {3000, 300}, true);
    frame();
  }
  // Drags left by `step` pixels a frame, `steps` times, then lets go.
  void fling(float step, int steps) {
    Vec2 p = at(0, 0);
    input().push_press(0, p);
    frame();
    for (int i = 0; i < steps; ++i) {
      p.x += step;
      // One move per frame gives an even speed of step × 45 px/s; a negative step pulls the
      // content left. The release repeats the last point, so it adds no distance.
      input().push_drag(0, p);
      frame();
    }
    input().push_release(0, p);
    frame();
  }
  float x() const { return sv->content_position().x; }
  ScrollView* sv = nullptr;
};

TEST_F(UIScrollTest, InertiaKeepsAFlingGoingAndSlowsItDown) {
  sv->inertia = true;
  fling(-40, 6);
  float v0 = sv->velocity().x;
  // The bound is far below 1800 so that smoothing of the measured speed does not fail the test.
  EXPECT_LT(v0, -500);  // 40 px a frame at 45 frames a second is 1800 px/s
  float x0 = x();
  frame(10);
  EXPECT_LT(x(), x0 - 50);
  // The velocity is negative, so a greater value is a slower one.
  EXPECT_GT(sv->velocity().x, v0);  // slower, same direction
  EXPECT_LT(sv->velocity().x, 0);
  // 400 frames are almost 9 seconds. The check is for exactly zero, so the speed must be set to
  // rest and not just keep shrinking.
  frame(400);  // eventually stops (against the far edge at the latest)
  EXPECT_EQ(sv->velocity().x, 0);
}

TEST_F(UIScrollTest, WithoutInertiaTheContentStopsAtRelease) {
  sv->inertia = false;
  fling(-40, 6);
  float x0 = x();
  frame(20);
  EXPECT_FLOAT_EQ(x(), x0);
  EXPECT_EQ(sv->velocity().x, 0);
  // Six steps of 40 px: the content went exactly as far as the finger.
  EXPECT_NEAR(x0, -240, 0.01f);
}

TEST_F(UIScrollTest, ClampedNeverLeavesBoundsElasticSpringsBack) {
  struct Case {
    MovementType type;
    // The finger pulls right by 6 × 50 = 300 px from the left end. Clamped stays at 0, Elastic
    // gives way but by less than the finger moved, and Unrestricted follows in full.
    float during_min, during_max;  // content x while pulled 300 px past its left edge
  } cases[] = {
      {MovementType::Clamped, 0, 0},
      {MovementType::Elastic, 1, 299},
      {MovementType::Unrestricted, 300, 300},
  };
  for (const Case& c : cases) {
    sv->movement_type = c.type;
    // Position and speed are put back because the same list is used for each type.
    sv->set_content_position({0, 0});
    sv->stop_movement();
    frame();
    Vec2 p = at(0, 0);
    input().push_press(0, p);
    frame();
    for (int i = 0; i < 6; ++i) {
      p.x += 50;
      input().push_drag(0, p);
      frame();
    }
    EXPECT_GE(x(), c.during_min - 0.01f) << static_cast<int>(c.type);
    EXPECT_LE(x(), c.during_max + 0.01f) << static_cast<int>(c.type);
    input().push_release(0, p);
    // Two seconds for the spring to bring the content back. Unrestricted has no edge to return to,
    // so its resting place is not checked.
    frame(90);
    if (c.type != MovementType::Unrestricted) {
      EXPECT_NEAR(x(), 0, 0.5f) << static_cast<int>(c.type);
    }
  }
}

TEST_F(UIScrollTest, VelocityIsWritableAndReportsPositionChanges) {
  std::vector<Vec2> seen;
  sv->on_value_changed.push_back([&](Vec2 n) { seen.push_back(n); });
  EXPECT_NEAR(sv->normalized_position().x, 0, 1e-4f);
  sv->set_velocity({-900, 0});
  frame(5);
  // 900 px/s for 5 frames would be 100 px without slowing; half of that leaves room for the
  // slowdown.
  EXPECT_LT(x(), -50);
  EXPECT_FALSE(seen.empty());
  EXPECT_GT(seen.back().x, 0);
  sv->set_normalized_position({1, 0});
  // Normalized 0 is the left end and 1 the right end, so 1 is −(3000 − 1000). It grows as content
  // x falls, which is why the reported value above is positive.
  EXPECT_NEAR(x(), -2000, 0.01f);
  EXPECT_NEAR(sv->normalized_position().x, 1, 1e-4f);
}

TEST_F(UIScrollTest, DragCallbacksMarkStartAndEnd) {
  Events log;
  sv->on_drag_started.push_back([&] { log.push_back("start"); });
  sv->on_drag_ended.push_back([&] { log.push_back("end"); });
  // Two moves must still give a single start and a single end.
  fling(-30, 2);
  tap(at(0, 0));  // a tap is no drag
  EXPECT_EQ(log, (Events{"start", "end"}));
}

// ---------------------------------------------------------------------------------------
TEST_F(UITest, CanvasScalesToScreenAndKeepsAnchoredCorners) {
  // The scale is the smaller of width / 1080 and height / 1920, so the canvas is never smaller
  // than 1080 × 1920 units. For 1920 × 1080 the ratios are 1.78 and 0.5625; the second is taken,
  // and the canvas becomes 1920 / 0.5625 = 3413.33 wide.
  struct Case {
    int w, h;
    float scale;
    Vec2 size;
  } cases[] = {
      {1080, 1920, 1, {1080, 1920}},       {540, 960, 0.5f, {1080, 1920}},
      {1080, 2340, 1, {1080, 2340}},       {1440, 1920, 1, {1440, 1920}},
      {720, 1600, 2.0f / 3, {1080, 2400}}, {1920, 1080, 0.5625f, {3413.33f, 1920}},
  };
  Place corner;
  // Anchored to the top-right corner, so its distance to that corner is fixed in canvas units: on
  // screen its centre is 100 × scale pixels from both edges.
  corner.anchor = {1, 1};
  corner.pos = {-100, -100};
  corner.size = {100, 100};
  UIRect* pause = make_image(canvas, "Pause", corner, {1, 1, 1})->object()->get<UIRect>();
  Place bar = Place::fill();
  bar.stretch = true;
  UIRect* full = make_rect(canvas, "Full", bar);
  Canvas* cv = canvas->get<Canvas>();
  for (const Case& c : cases) {
    screen() = Screen{c.w, c.h};
    frame();
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h);
    EXPECT_NEAR(cv->scale_factor(), c.scale, 1e-4f);
    EXPECT_NEAR(canvas->get<UIRect>()->size().x, c.size.x, 0.05f);
    EXPECT_NEAR(canvas->get<UIRect>()->size().y, c.size.y, 0.05f);
    Vec2 pc = pause->screen_center();
    EXPECT_NEAR(pc.x, c.w - 100 * c.scale, 0.05f);
    EXPECT_NEAR(pc.y, c.h - 100 * c.scale, 0.05f);
    Rect fr = full->screen_rect();
    EXPECT_NEAR(fr.w, c.w, 0.05f);
    EXPECT_NEAR(fr.h, c.h, 0.05f);
    // Anchored positions are in canvas units and must not change with the screen.
    EXPECT_NEAR(pause->anchored_position().x, -100, 1e-3f);
  }
  EXPECT_NEAR(canvas_scale({1080, 1920}, {1080, 1920}, ScaleMode::MatchWidthOrHeight, 0.5f), 1,
              1e-6f);
  // The width ratio is 0.5 and the height ratio 1. Half-way matching gives their geometric mean,
  // about 0.707, not the plain average of 0.75.
  EXPECT_NEAR(canvas_scale({540, 1920}, {1080, 1920}, ScaleMode::MatchWidthOrHeight, 0.5f),
              std::sqrt(0.5f), 1e-6f);
}

TEST_F(UITest, AnchoredAndLocalPositionsAgree) {
  Place p;
  p.anchor = {0, 1};
  p.pivot = {0, 1};
  p.pos = {40, -60};
  p.size = {300, 100};
  UIRect* r = make_rect(canvas, "TopLeft", p);
  frame();
  EXPECT_EQ(r->anchored_position(), (Vec2{40, -60}));
  // Local position is the pivot from the canvas centre: (−540 + 40, 960 − 60).
  EXPECT_EQ(r->object()->local_position().xy(), (Vec2{-500, 900}));
  Rect sr = r->screen_rect();
  EXPECT_NEAR(sr.x, 40, 1e-3f);
  // 60 below the top of a 1920 high screen; the pivot is the top-left corner, so the position is
  // that corner's.
  EXPECT_NEAR(sr.top(), 1860, 1e-3f);
  r->set_anchored_position({0, 0});
  // Read without a frame in between: a new position shows in screen_rect() at once.
  EXPECT_NEAR(r->screen_rect().top(), 1920, 1e-3f);
}

// ---------------------------------------------------------------------------------------
TEST_F(UITest, DrawsFillsAndFadesHeadless) {
  Presentation& view = presentation();
  // Drawing and pixel() need the headless view, so the test stops here if it cannot be set up.
  ASSERT_TRUE(view.init_headless(1080, 1920));
  Image* bar = make_image(canvas, "Bar", box(0, 600, 1000, 100), {1, 0, 0});
  bar->fill_method = FillMethod::Horizontal;
  bar->fill_amount = 0.5f;
  Image* dial = make_image(canvas, "Dial", box(0, 0, 400, 400), {0, 1, 0}, ImageShape::Circle);
  dial->fill_method = FillMethod::Radial;
  dial->fill_origin = FillOrigin::Top;
  dial->fill_amount = 0.25f;  // clockwise from the top: the upper-right quarter
  Image* faded = make_image(canvas, "Faded", box(0, -600, 300, 300), {1, 1, 1});
  // Alpha 0 on the group must hide the image fully; its centre is compared with the background
  // below.
  faded->object()->add<AlphaGroup>()->alpha = 0;
  frame();
  view.draw_frame();
  auto red = [&](Vec2 p) { return view.pixel(p).r; };
  auto green = [&](Vec2 p) { return view.pixel(p).g; };
  // A spot no widget covers. The empty parts are compared with it, so the test does not depend on
  // the background colour.
  Color bg = view.pixel({5, 5});
  EXPECT_GT(red(at(-250, 600)), 0.9f);          // filled half
  EXPECT_NEAR(red(at(250, 600)), bg.r, 0.02f);  // empty half
  // (100, 100) is about 141 px from the dial's centre, inside its radius of 200, as are the two
  // probes that must stay empty.
  EXPECT_GT(green(at(100, 100)), 0.9f);         // upper-right quarter
  EXPECT_NEAR(green(at(-100, 100)), bg.g, 0.02f);
  EXPECT_NEAR(green(at(100, -100)), bg.g, 0.02f);
  Color f = view.pixel(at(0, -600));
  EXPECT_NEAR(f.r, bg.r, 0.02f);
  EXPECT_NEAR(f.b, bg.b, 0.02f);
  view.shutdown();
}

// Pictures kept as prepared images: one that holds still is made once and then drawn from
// its image; one whose own look stays while it grows or turns on screen changes every frame,
// so it is drawn directly and never made (it once was, every frame, and never found again).
TEST_F(UITest, StillPicturesAreMadeOnceAndGrowingOrTurningOnesNever) {
  Presentation& view = presentation();
  ASSERT_TRUE(view.init_headless(1080, 1920));  // drawn by each frame
  make_image(canvas, "Still", box(-300, 0, 200, 200), {1, 0, 0}, ImageShape::Circle);
  Image* growing = make_image(canvas, "Growing", box(0, 0, 200, 200), {0, 1, 0});
  Image* turning =
      make_image(canvas, "Turning", box(300, 0, 200, 120), {0, 0, 1}, ImageShape::RoundedRect);
  Painter& p = view.painter();
  std::vector<int> made, drawn;
  for (int i = 0; i < 12; ++i) {
    // Scale grows from 1 to 1.22 and the angle from 0 to 33 degrees over the 12 frames, while
    // size, shape and colour stay as they were.
    const float s = 1 + 0.02f * static_cast<float>(i);
    growing->object()->set_local_scale({s, s, 1});
    turning->object()->set_local_euler_angles({0, 0, 3.0f * static_cast<float>(i)});
    frame();
    // These counts are per frame, so they have to be collected after each one.
    made.push_back(p.prepared_made());
    drawn.push_back(p.prepared_drawn());
  }
  // The still one is kept when its look shows the second time.
  EXPECT_EQ(made, (std::vector<int>{0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  // First frame: drawn directly. Second: its image is made. From the third on, it is drawn from
  // that image.
  EXPECT_EQ(drawn, (std::vector<int>{0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_GT(view.pixel(at(0, 0)).g, 0.9f);
  view.shutdown();
}

// A centred text is centred on its letters: spaces padding a line to one side ("Level      \n
// Passed!") do not push it off the middle. Its ink lies as far left of the box's middle as
// right of it, and it is laid out as wide as the same lines without the padding.
TEST_F(UITest, CentredLinesAreCentredOnTheirLettersNotOnPaddingSpaces) {
  Presentation& view = presentation();
  ASSERT_TRUE(view.init_headless(1080, 1920));
  // A black ground, so that a red value above 0.5 can be counted as ink.
  make_image(canvas, "Back", box(0, 0, 1080, 1920), {0, 0, 0});
  Text* padded =
      make_text(canvas, "Padded", "Level      \n      Passed!", box(0, 300, 900, 300), 90);
  Text* plain = make_text(canvas, "Plain", "Level\nPassed!", box(0, -300, 900, 300), 90);
  frame();
  view.draw_frame();
  // The padding spaces must not add to the measured width.
  EXPECT_NEAR(padded->drawn_size().x, plain->drawn_size().x, 1);
  for (float y : {300.0f, -300.0f}) {
    SCOPED_TRACE(y);
    // Starting values that the first ink pixel replaces. Without ink lo stays above hi, and the
    // assertion after the scan fails instead of comparing meaningless numbers.
    float lo = 1e9f, hi = -1e9f;
    for (float dy = -140; dy <= 140; dy += 2)
      for (float x = -450; x <= 450; x += 1)
        if (view.pixel(at(x, y + dy)).r > 0.5f) {
          lo = std::min(lo, x);
          hi = std::max(hi, x);
        }
    ASSERT_LT(lo, hi) << "ink drawn";
    // The ink's left and right ends should mirror each other about x = 0; the 6 px allow for the
    // shapes of the letters.
    EXPECT_NEAR(lo, -hi, 6) << "ink from " << lo << " to " << hi;
  }
  view.shutdown();
}

}  // namespace
