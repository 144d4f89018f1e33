// Cameras, world drawing, the painter and cached text, checked on headless frames.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/physics/particles.h"
#include "engine/platform/startup.h"
#include "engine/render/blend.h"
#include "engine/render/camera.h"
#include "engine/render/painter.h"
#include "engine/render/presentation.h"
#include "engine/render/shape.h"
#include "engine/render/text.h"
#include "engine/ui/input.h"

using namespace eng;

namespace {

// Draws small scenes on a 200 by 300 software frame and reads pixels back, after first checking
// camera projection by numbers alone. Fixtures reset the global engine around each test, and the
// later ones build on a shared headless frame with helpers for cameras, shapes and overlays. Many
// tests draw one picture in two ways, such as directly and from a prepared image, or composed and
// layer by layer, and compare the results exactly or within a rounding tolerance. Painter
// coordinates have y up and surfaces have y down, so code that reads a surface flips the row. The
// last tests check the text cache, the row blends and prepared images against pixel-by-pixel
// references.
struct ScreenSize {
  int w, h;
};
// Two sizes of one tall aspect, a wide one and a taller one, so that neither the pixel count nor
// the aspect can be baked into a projection unnoticed.
const ScreenSize kScreens[] = {{1080, 1920}, {540, 960}, {1920, 1080}, {720, 1600}};

// The tag matters: Camera::main() is expected to find just objects tagged "MainCamera". The float
// is half the view's height in units for an orthographic camera and the vertical field of view in
// degrees for a perspective one. The object belongs to the engine, so tests end its life with
// destroy or a reset.
Camera* make_camera(const char* name, const char* tag, Vec3 pos, bool ortho, float fov_or_size,
                    Vec3 euler = {}) {
  Object* o = engine().create_object(name);
  o->tag = tag;
  o->set_position(pos);
  o->set_euler_angles(euler);
  auto* c = o->add<Camera>();
  c->orthographic = ortho;
  if (ortho)
    c->orthographic_size = fov_or_size;
  else
    c->field_of_view = fov_or_size;
  return c;
}

// The tolerance applies to each axis on its own, not to the distance between the points.
void expect_near3(Vec3 a, Vec3 b, float tol, const std::string& what) {
  EXPECT_NEAR(a.x, b.x, tol) << what;
  EXPECT_NEAR(a.y, b.y, tol) << what;
  EXPECT_NEAR(a.z, b.z, tol) << what;
}

// The engine is global, so it is reset both before and after a test: cameras left by an earlier
// test would otherwise compete in Camera::main().
class RenderCamera : public ::testing::Test {
 protected:
  void SetUp() override { reset_engine(); }
  void TearDown() override { reset_engine(); }
};

TEST_F(RenderCamera, ScreenToWorldAndBackForBothCamerasAndAspects) {
  struct Cam {
    const char* what;
    bool ortho;
    float fov_or_size;
    Vec3 pos, euler;
  };
  const Cam cams[] = {
      {"perspective 45", false, 45.019696f, {0, 12, -30}, {}},
      {"perspective rolled", false, 60, {3, -2, -15}, {0, 0, 0.8f}},
      {"orthographic touch", true, 20.371412f, {0, 5, -10}, {}},
      {"orthographic tilted", true, 7.5f, {-4, 1, 2}, {10, 20, 5}},
  };
  // Pixels of a 1080 by 1920 screen, with the depth from the camera as z. The last has a negative
  // depth, which has a meaning just for the orthographic cameras.
  const Vec3 screen_points[] = {
      {0, 0, 5}, {540, 960, 10}, {1080, 1920, 30}, {12.5f, 1700, 0.5f}, {300, 80, -5}};
  for (const ScreenSize& s : kScreens) {
    screen() = Screen{s.w, s.h};
    for (const Cam& cd : cams) {
      Camera* c = make_camera(cd.what, "Untagged", cd.pos, cd.ortho, cd.fov_or_size, cd.euler);
      for (Vec3 sp : screen_points) {
        if (!cd.ortho && sp.z <= 0) continue;  // behind a perspective camera: no image
        // Scales x and y to the screen under test and leaves depth alone: on 540 by 960 the point
        // (540, 960, 10) becomes (270, 480, 10).
        Vec3 scaled{sp.x * s.w / 1080.0f, sp.y * s.h / 1920.0f, sp.z};
        std::string what =
            std::string(cd.what) + " " + std::to_string(s.w) + "x" + std::to_string(s.h);
        Vec3 w = c->screen_to_world_point(scaled);
        expect_near3(c->world_to_screen_point(w), scaled, 0.02f, what + " screen->world->screen");
        Vec3 v = c->screen_to_viewport_point(scaled);
        expect_near3(c->viewport_to_world_point(v), w, 1e-3f, what + " viewport agrees");
        // The ray through the screen point passes through the world point.
        Ray r = c->screen_point_to_ray(scaled);
        // Projects w onto the ray's line and gets the nearest point of it, which must be w itself.
        // This needs a direction of length one, but not that the ray start at the camera, so an
        // origin moved along the ray passes too.
        Vec3 along = r.origin + r.direction * (w - r.origin).dot(r.direction);
        expect_near3(along, w, 2e-3f * std::max(1.0f, sp.z), what + " ray");
      }
      // Some of these may fall behind a perspective camera, so the projected depth is checked
      // before the point is taken back to the world.
      const Vec3 world_points[] = {{0, 0, 0}, {9.5f, 20, 0}, {-10, -3, 4}};
      for (Vec3 wp : world_points) {
        Vec3 sp = c->world_to_screen_point(wp);
        if (!cd.ortho && sp.z <= 0) continue;
        expect_near3(c->screen_to_world_point(sp), wp, 2e-3f,
                     std::string(cd.what) + " world->screen->world");
      }
      engine().destroy(c->object());
      engine().frame(0.01);
    }
  }
}

TEST_F(RenderCamera, EdgesOfTheViewMatchSizeAndFieldOfView) {
  for (const ScreenSize& s : kScreens) {
    screen() = Screen{s.w, s.h};
    // Height over width. The orthographic size is half the height, so a size of a * 10.185706
    // gives a half width of 10.185706 units on any screen.
    float a = static_cast<float>(s.h) / s.w;
    // Touch camera sized as the game sizes it: 20.371412 units across the width.
    Camera* touch = make_camera("Touch", "Untagged", {0, 7, -10}, true, a * 10.185706f);
    // Opposite corners of the view. Depth 10 from a camera at z = −10 lands on z = 0, which is
    // checked below.
    Vec3 left = touch->screen_to_world_point({0, 0, 10});
    Vec3 right =
        touch->screen_to_world_point({static_cast<float>(s.w), static_cast<float>(s.h), 10});
    EXPECT_NEAR(right.x - left.x, 20.371412f, 1e-3f);
    EXPECT_NEAR(right.y - left.y, 2 * a * 10.185706f, 1e-3f);
    EXPECT_NEAR(left.z, 0, 1e-5f);
    // The middle of the screen at depth 0 is the camera's own position.
    Vec3 mid = touch->screen_to_world_point({s.w * 0.5f, s.h * 0.5f, 0});
    expect_near3(mid, {0, 7, -10}, 1e-4f, "centre");
    // Orthographic: depth changes nothing on screen.
    EXPECT_NEAR(touch->world_to_screen_point({3, 2, 50}).x,
                touch->world_to_screen_point({3, 2, -5}).x, 1e-3f);

    Camera* main = make_camera("Main", "MainCamera", {0, 0, -20}, false, a * 22.509848f);
    // Half the height seen at depth 20. On 1080 by 1920 the field of view is about 40.02°, so half
    // is 20 * tan(20.01°), about 7.28 units, and a point that high must land on the top row of the
    // screen.
    float half = 20 * std::tan(a * 22.509848f * 0.5f * kDeg2Rad);
    Vec3 top = main->world_to_screen_point({0, half, 0});
    EXPECT_NEAR(top.y, s.h, 0.05f);
    EXPECT_NEAR(top.x, s.w * 0.5f, 1e-3f);
    EXPECT_NEAR(top.z, 20, 1e-4f);
    // The half width follows from the half height by the aspect, since the field of view is
    // measured vertically.
    Vec3 side = main->world_to_screen_point({half * s.w / s.h, 0, 0});
    EXPECT_NEAR(side.x, s.w, 0.05f);
    // Further is smaller and closer to the centre.
    Vec3 near_p = main->world_to_screen_point({2, 2, 0});
    Vec3 far_p = main->world_to_screen_point({2, 2, 20});
    // The depths are 20 and 40: twice as far means half the offset from the centre, and half as
    // many pixels per unit.
    EXPECT_NEAR(far_p.x - s.w * 0.5f, (near_p.x - s.w * 0.5f) * 0.5f, 0.05f);
    EXPECT_NEAR(main->pixels_per_unit(40), main->pixels_per_unit(20) * 0.5f, 1e-3f);
    EXPECT_EQ(Camera::main(), main);
    // Removes both cameras before the next size; a leftover tagged camera could still be returned
    // as the main one.
    engine().reset();
  }
}

// Walks through the conditions one at a time: the tag, the component's own switch and the object's
// switch. A camera failing one of them is passed over for the next that meets them, and with none
// left the answer is null, so callers have to allow for that.
TEST_F(RenderCamera, MainIsTheEnabledCameraOnASwitchedOnMainCameraObject) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* other = make_camera("Touch", "Untagged", {}, true, 5);
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* a = make_camera("A", "MainCamera", {}, false, 60);
  Camera* b = make_camera("B", "MainCamera", {}, false, 60);
  // With two candidates the one made first is returned.
  EXPECT_EQ(Camera::main(), a);
  a->set_enabled(false);
  EXPECT_EQ(Camera::main(), b);
  b->object()->set_active(false);
  EXPECT_EQ(Camera::main(), nullptr);
  a->set_enabled(true);
  EXPECT_EQ(Camera::main(), a);
  // A copy of a camera is a camera of its own.
  Object* copy = engine().instantiate(a->object());
  // With the original off, the copy must be found, which shows that the tag and the camera
  // component were both carried over to it.
  a->object()->set_active(false);
  EXPECT_EQ(Camera::main(), copy->get<Camera>());
  engine().destroy(copy);
  engine().frame(0.01);
  EXPECT_EQ(Camera::main(), nullptr);
  (void)other;
}

// ---------------------------------------------------------------------------------------
// Headless frames

const Color kBg = Color::rgba8(40, 60, 90);
const Color kRed = Color::rgba8(230, 30, 40);
const Color kBlue = Color::rgba8(20, 60, 220);

// Compares red, green and blue and leaves alpha out. The default tolerance is 0.03 * 255, about 7
// steps of a byte, which absorbs rounding but not a soft edge between two of the test colours.
bool close_to(Color a, Color b, float tol = 0.03f) {
  return std::fabs(a.r - b.r) <= tol && std::fabs(a.g - b.g) <= tol && std::fabs(a.b - b.b) <= tol;
}

// Bytes rather than fractions, rounded to nearest, for failure messages.
std::string describe(Color c) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "(%d, %d, %d)", static_cast<int>(c.r * 255 + 0.5f),
                static_cast<int>(c.g * 255 + 0.5f), static_cast<int>(c.b * 255 + 0.5f));
  return buf;
}

// A macro, so that a failure is reported at the test's own line. It ends in an open stream
// expression, which lets a test append its own message with <<. The arguments are evaluated more
// than once, so they must have no side effects, and a Color in braces needs parentheses around it
// because of its commas.
#define EXPECT_PIXEL(pt, col)                          \
  EXPECT_TRUE(close_to(presentation().pixel(pt), col)) \
      << "at (" << (pt).x << ", " << (pt).y << ") got " << describe(presentation().pixel(pt))

class RenderFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_engine();
    // A fatal failure here keeps the test body from running without a frame to read.
    ASSERT_TRUE(presentation().init_headless(200, 300));
  }
  void TearDown() override { reset_engine(); }
  // Orthographic main camera showing 30 units of height: 10 pixels per unit, world origin
  // at pixel (100, 150).
  Camera* ortho_camera() {
    // World (x, y) lands on pixel (100 + 10x, 150 + 10y), with y up; the expected points in the
    // tests come from this.
    Camera* c = make_camera("Main Camera", "MainCamera", {0, 0, -10}, true, 15);
    c->background_color = kBg;
    return c;
  }
  // The renderer comes back without parts; the caller chains circle, box and the like onto it.
  // Sizes given to these are full widths and diameters: circle(4) is 20 pixels in radius under the
  // orthographic camera.
  ShapeRenderer* shape_at(const char* name, Vec3 pos) {
    Object* o = engine().create_object(name);
    o->set_position(pos);
    return o->add<ShapeRenderer>();
  }
};

TEST_F(RenderFrame, SmallSceneHasItsColoursAtKnownPointsAndInThePng) {
  ortho_camera();
  shape_at("Red", {-4, 6, 0})->circle(4, kRed);            // centre (60, 210), radius 20 px
  shape_at("Blue", {3, -6, 0})->box({6, 3}, 0.5f, kBlue);  // (100..160, 75..105)
  engine().frame(1.0 / 45);

  // Samples stand about 3 pixels to either side of an edge, clear of the soft pixels on it.
  EXPECT_PIXEL(Vec2(60, 210), kRed);
  EXPECT_PIXEL(Vec2(60 + 17, 210), kRed);
  EXPECT_PIXEL(Vec2(60 + 23, 210), kBg);
  EXPECT_PIXEL(Vec2(60, 210 - 23), kBg);
  EXPECT_PIXEL(Vec2(130, 90), kBlue);
  // Just inside the rounded corner: the corner's centre is (105, 80) and its radius 5 pixels,
  // while this pixel lies about 4 away.
  EXPECT_PIXEL(Vec2(102, 77), kBlue);
  EXPECT_PIXEL(Vec2(98, 90), kBg);
  EXPECT_PIXEL(Vec2(130, 108), kBg);
  EXPECT_PIXEL(Vec2(5, 295), kBg);
  // The circle's edge is soft: a pixel straddling it is a blend of both colours.
  int blended = 0;
  for (int y = 185; y <= 235; ++y)
    for (int x = 35; x <= 85; ++x) {
      Color c = presentation().pixel(Vec2(static_cast<float>(x), static_cast<float>(y)));
      // A pixel counts as blended when it is far from both pure colours. The circumference is 2π *
      // 20, about 125 pixels, and the bounds leave room for how many of those are mixed strongly
      // enough.
      if (!close_to(c, kRed, 0.1f) && !close_to(c, kBg, 0.1f)) ++blended;
    }
  EXPECT_GT(blended, 30);  // most of the 125 edge pixels
  EXPECT_LT(blended, 200);

  std::string path = ::testing::TempDir() + "render_small_scene.png";
  ASSERT_TRUE(presentation().save_screenshot(path));
  SDL_Surface* png = IMG_Load(path.c_str());
  ASSERT_NE(png, nullptr);
  EXPECT_EQ(png->w, 200);
  EXPECT_EQ(png->h, 300);
  // The loaded file may have another pixel layout, so it is converted before its pixels are read
  // as 32-bit values.
  SDL_Surface* conv = SDL_ConvertSurfaceFormat(png, SDL_PIXELFORMAT_ARGB8888, 0);
  auto at = [&](int x, int y_up) {
    // Surface rows run down from the top: y = 210 is row 300 − 1 − 210 = 89. The pitch is in
    // bytes, hence the division by 4.
    uint32_t v = static_cast<uint32_t*>(conv->pixels)[(conv->h - 1 - y_up) * (conv->pitch / 4) + x];
    uint8_t r, g, b, a;
    SDL_GetRGBA(v, conv->format, &r, &g, &b, &a);
    return Color::rgba8(r, g, b, a);
  };
  EXPECT_TRUE(close_to(at(60, 210), kRed));
  EXPECT_TRUE(close_to(at(130, 90), kBlue));
  EXPECT_TRUE(close_to(at(5, 5), kBg));
  SDL_FreeSurface(conv);
  SDL_FreeSurface(png);
}

// Three sort keys are tested with three separate groups of shapes, so that a failing pixel tells
// which key broke. In the first two groups the shape made first is the one expected in front, so
// drawing in creation order would fail.
TEST_F(RenderFrame, DepthSortsBackToFrontThenOrderThenSwitchOn) {
  ortho_camera();
  const Color green = Color::rgba8(30, 200, 60);
  const Color yellow = Color::rgba8(250, 220, 30);
  // Made front to back: the far one must still end up behind.
  shape_at("Near", {0, 0, 0})->circle(4, kRed);
  shape_at("Far", {0, 0, 3})->circle(8, green);
  // Equal depth: the higher order is on top whatever the creation order.
  ShapeRenderer* top = shape_at("Top", {-6, -8, 0});
  top->box({3, 3}, 0, yellow);
  top->order = 2;
  shape_at("Bottom", {-6, -8, 0})->box({4, 4}, 0, kBlue);
  // Equal depth and order: later switched on is on top.
  shape_at("First", {6, -8, 0})->box({3, 3}, 0, kBlue);
  shape_at("Second", {6, -8, 0})->box({3, 3}, 0, yellow);
  engine().frame(1.0 / 45);
  EXPECT_PIXEL(Vec2(100, 150), kRed);
  // 30 pixels out lies between the near circle's radius of 20 and the far one's of 40, so the far
  // circle has to show there.
  EXPECT_PIXEL(Vec2(100 + 30, 150), green);
  EXPECT_PIXEL(Vec2(40, 70), yellow);
  // The lower box reaches 20 pixels from the centre and the upper one 15, so at 18 the lower one
  // shows: it was drawn, not dropped.
  EXPECT_PIXEL(Vec2(40 + 18, 70), kBlue);
  EXPECT_PIXEL(Vec2(160, 70), yellow);
}

TEST_F(RenderFrame, SharedMaterialRecoloursEveryUserAtOnce) {
  ortho_camera();
  auto wall = Material::make(kBlue);
  ShapeRenderer* left = shape_at("WallL", {-7, 0, 0});
  left->box({2, 20}, 0, Color{1, 1, 1, 1});
  // The boxes themselves are white, so any blue seen in them comes from the material.
  left->material = wall;
  ShapeRenderer* right = shape_at("WallR", {7, 0, 0});
  right->box({2, 20}, 0, Color{1, 1, 1, 1});
  right->material = wall;
  // A part that ignores the material keeps its own colour.
  right->circle(1, kRed).material_use = MaterialUse::Ignore;
  engine().frame(1.0 / 45);
  // y = 120 keeps the samples clear of the small dot at (170, 150), which has its own colour.
  EXPECT_PIXEL(Vec2(30, 120), kBlue);
  EXPECT_PIXEL(Vec2(170, 120), kBlue);
  EXPECT_PIXEL(Vec2(170, 150), kRed);

  // Changed through the shared pointer alone; neither renderer is touched, so both must read the
  // material afresh when they draw.
  wall->color = kRed;
  engine().frame(1.0 / 45);
  EXPECT_PIXEL(Vec2(30, 120), kRed);
  EXPECT_PIXEL(Vec2(170, 120), kRed);

  // own_material() detaches one renderer only.
  right->own_material().color = kBlue;
  engine().frame(1.0 / 45);
  EXPECT_PIXEL(Vec2(30, 120), kRed);
  EXPECT_PIXEL(Vec2(170, 120), kBlue);
}

// The gradient has two colours of its own and the material must multiply both. With a black
// material the whole box has to go black; were color2 left out, the top would stay light.
TEST_F(RenderFrame, AMultiplyingMaterialColoursBothEndsOfAGradient) {
  make_camera("Main Camera", "MainCamera", {0, 0, -10}, false, 60)->background_color = kBg;
  ShapeRenderer* r = shape_at("Lit", {0, 0, 0});
  ShapePart& p = r->box({4, 4}, 0, kRed);
  p.gradient = true;
  p.color2 = Color{1, 0.8f, 0.8f, 1};  // lighter at the top, as lit parts are
  p.material_use = MaterialUse::Multiply;
  r->material = Material::make({0, 0, 0, 1});
  engine().frame(1.0 / 45);
  const Vec2 c{screen().width * 0.5f, screen().height * 0.5f};
  // At depth 10 a unit is about 26 pixels, so the box reaches 52 pixels up and down and samples at
  // ±40 stay inside it, close to both ends of the gradient.
  for (float dy : {-40.0f, 0.0f, 40.0f}) {
    const Color got = presentation().pixel({c.x, c.y + dy});
    EXPECT_LT(got.r + got.g + got.b, 0.02f) << "at " << dy;
  }
  r->material->color = {1, 1, 1, 1};  // white: the art's own colours again
  engine().frame(1.0 / 45);
  // About 88% of the way up, green is near 0.72 in the blend, against 0.12 in the plain red, so
  // this shows that color2 is in use again.
  EXPECT_GT(presentation().pixel({c.x, c.y + 40}).g, 0.5f);
}

TEST_F(RenderFrame, PerspectiveMakesFurtherShapesSmallerAndCloserToTheCentre) {
  Camera* cam = make_camera("Main Camera", "MainCamera", {0, 0, -10}, false, 60);
  cam->background_color = kBg;
  // Focal length: 150 / tan(30°) ≈ 259.8 pixels per unit at depth 1.
  shape_at("Near", {2, 0, 0})->circle(1, kRed);    // x ≈ 100 + 51.96, radius ≈ 13 px
  shape_at("Far", {-2, 0, 10})->circle(1, kBlue);  // x ≈ 100 − 25.98, radius ≈ 6.5 px
  engine().frame(1.0 / 45);
  EXPECT_PIXEL(Vec2(152, 150), kRed);
  EXPECT_PIXEL(Vec2(152 + 11, 150), kRed);
  EXPECT_PIXEL(Vec2(152 + 16, 150), kBg);
  EXPECT_PIXEL(Vec2(74, 150), kBlue);
  EXPECT_PIXEL(Vec2(74 + 5, 150), kBlue);
  EXPECT_PIXEL(Vec2(74 + 9, 150), kBg);
  // Behind the camera: nothing drawn.
  shape_at("Behind", {0, 0, -20})->circle(30, kRed);
  engine().frame(1.0 / 45);
  EXPECT_PIXEL(Vec2(100, 250), kBg);
}

TEST_F(RenderFrame, ObjectTransformMovesRotatesAndScalesItsParts) {
  ortho_camera();
  ShapeRenderer* r = shape_at("Bar", {0, 0, 0});
  // The offset puts the bar's left end at the object's origin, so turning and scaling pivot about
  // that end. It spans 8 units, 4 after the scale, which is 40 pixels upwards once turned.
  r->box({8, 1}, 0, kRed, {4, 0});  // a bar from the origin to the right
  Object* o = r->object();
  o->set_euler_angles({0, 0, 90});  // now points up
  o->set_local_scale({0.5f, 1, 1});
  engine().frame(1.0 / 45);
  EXPECT_PIXEL(Vec2(100, 150 + 18), kRed);
  // Where the bar would lie had the rotation been ignored.
  EXPECT_PIXEL(Vec2(100 + 20, 150), kBg);
  EXPECT_PIXEL(Vec2(100, 150 + 45), kBg);  // half length after the scale
  // Children follow their parent.
  Object* child = engine().create_object("Dot", o);
  // The parent's scale and turn both apply: 6 * 0.5 = 3 units along the parent's x axis, which now
  // points up, so the dot lands at (100, 180).
  child->set_local_position({6, 0, 0});
  child->add<ShapeRenderer>()->circle(2, kBlue);
  engine().frame(1.0 / 45);
  EXPECT_PIXEL(Vec2(100, 150 + 30), kBlue);
}

TEST_F(RenderFrame, OverlaysDrawAfterTheWorldInTheirOrder) {
  ortho_camera();
  // 20 by 30 units is the whole frame, so a pixel no overlay covers must be red.
  shape_at("Red", {0, 0, 0})->box({20, 30}, 0, kRed);
  std::vector<int> calls;
  // Registered first but with the higher order number, so calling overlays in the order they were
  // added would fail.
  int late = presentation().add_overlay(5, [&](Painter& p) {
    calls.push_back(5);
    p.fill_rect({0, 0, 100, 100}, kBlue);
  });
  int early = presentation().add_overlay(-1, [&](Painter& p) {
    calls.push_back(-1);
    p.fill_rect({0, 0, 200, 100}, Color{1, 1, 1, 1});
  });
  engine().frame(1.0 / 45);
  EXPECT_EQ(calls, (std::vector<int>{-1, 5}));
  // Both overlays cover this pixel; the one drawn later wins.
  EXPECT_PIXEL(Vec2(50, 50), kBlue);
  EXPECT_PIXEL(Vec2(150, 50), (Color{1, 1, 1, 1}));
  EXPECT_PIXEL(Vec2(150, 150), kRed);
  presentation().remove_overlay(late);
  calls.clear();
  engine().frame(1.0 / 45);
  EXPECT_EQ(calls, (std::vector<int>{-1}));
  EXPECT_PIXEL(Vec2(50, 50), (Color{1, 1, 1, 1}));
  // The callback refers to this test's local vector, so it has to be removed before the test
  // returns.
  presentation().remove_overlay(early);
}

// The wall is nearer to the camera than the particle, yet the particle must show: particles are
// not sorted by depth among the shapes.
TEST_F(RenderFrame, ParticlesAreDrawnOverTheWorldAsRoundDots) {
  ortho_camera();
  shape_at("Wall", {0, 0, -1})->box({30, 4}, 0, kBlue);  // in front of the particles' depth
  Object* o = engine().create_object("Sparks");
  o->set_position({-5, 0, 0});
  auto* em = o->add<ParticleEmitter>();
  // With automatic play off, no speed and fixed sizes, the one particle emitted below sits still
  // at (50, 150) with a radius of 10 pixels.
  em->play_on_enable = false;
  em->start_speed_min = em->start_speed_max = 0;
  em->start_size_min = em->start_size_max = 2;  // 20 px across
  em->end_size = 1;
  // Over a ten-second life, the single frame of 1/45 s hardly ages the particle.
  em->lifetime_min = em->lifetime_max = 10;
  em->start_color = em->end_color = kRed;
  em->emit(1);
  engine().frame(1.0 / 45);
  ASSERT_EQ(em->particles().size(), 1u);
  EXPECT_PIXEL(Vec2(50, 150), kRed);
  EXPECT_PIXEL(Vec2(50 + 8, 150), kRed);
  EXPECT_PIXEL(Vec2(50 + 13, 150), kBlue);
  // This pixel's centre is 7.5 away on both axes, about 10.6 in all: outside the disc of radius
  // 10, but inside a square of the same width.
  EXPECT_PIXEL(Vec2(50 + 7, 150 + 7), kBlue);  // a disc, not a square
}

// While the world is held, its picture stays as it was although its objects go on changing, and
// overlays are still drawn over it afresh. Letting go shows the current state in the next frame,
// and loading another scene ends the hold by itself.
TEST_F(RenderFrame, AHeldWorldKeepsItsStillPixelsUnderLiveOverlaysUntilLetGoOrANewScene) {
  ShapeRenderer* red = nullptr;
  // The builder sets red, which is null until then, so the test uses it only after the scene was
  // loaded and a frame has run.
  engine().scenes.add_scene(0, "Run", [&] {
    ortho_camera();
    red = shape_at("Red", {-5, 0, 0});
    red->box({4, 4}, 0, kRed);  // (30..70, 130..170)
  });
  engine().scenes.add_scene(1, "Next", [&] {
    ortho_camera();
    shape_at("Blue", {-5, 0, 0})->box({4, 4}, 0, kBlue);
  });
  engine().scenes.load(0);
  bool white = false;
  int id = presentation().add_overlay([&](Painter& p) {
    p.fill_rect({150, 250, 20, 20}, white ? Color{1, 1, 1, 1} : kBlue);
  });
  engine().frame(1.0 / 45);
  presentation().hold_world(true);
  for (int i = 0; i < 4; ++i) engine().frame(1.0 / 45);  // still: the world's pixels are kept
  // Moved while held. The next frame must still show the square at its old place and background at
  // the new one.
  red->object()->set_position({5, 0, 0});
  white = true;
  engine().frame(1.0 / 45);
  EXPECT_PIXEL(Vec2(50, 150), kRed) << "the kept world";
  EXPECT_PIXEL(Vec2(150, 150), kBg);
  EXPECT_PIXEL(Vec2(160, 260), (Color{1, 1, 1, 1})) << "overlays are drawn live";

  presentation().hold_world(false);
  engine().frame(1.0 / 45);
  EXPECT_PIXEL(Vec2(50, 150), kBg);
  EXPECT_PIXEL(Vec2(150, 150), kRed);

  // Held again, this time without letting go before the load, to see that the new scene releases
  // the hold.
  presentation().hold_world(true);
  for (int i = 0; i < 4; ++i) engine().frame(1.0 / 45);
  engine().scenes.load(1);
  engine().frame(1.0 / 45);
  EXPECT_FALSE(presentation().world_held());
  EXPECT_PIXEL(Vec2(50, 150), kBlue) << "another scene's world, not the one kept";
  // The callback refers to the local flag white, so it must not outlive this test.
  presentation().remove_overlay(id);
}

TEST_F(RenderFrame, AStillBackdropIsKeptUnderWhatMovesAndDrawnAgainOnceItChanges) {
  ortho_camera();
  ShapeRenderer* back = nullptr;
  ShapeRenderer* spin = nullptr;
  // Both passes start from here, so they see the same objects with nothing kept from the other
  // pass. On the first call the pointers are null and there is nothing to destroy.
  auto build = [&] {  // afresh, its prepared images too
    if (back) engine().destroy(back->object());
    if (spin) engine().destroy(spin->object());
    presentation().painter().forget_prepared();
    back = shape_at("Back", {-5, 0, 1});  // farther: drawn first
    back->box({4, 4}, 0, kRed);           // (30..70, 130..170)
    spin = shape_at("Spin", {5, 0, 0});
    spin->box({4, 1}, 0, Color{0.2f, 0.9f, 0.4f, 0.7f});
  };
  // Every frame turns the front box; the same frames drawn whole must give the same bytes.
  auto frame = [&](int i) {
    // The angle depends on the frame number alone, so frame i of one pass can be compared with
    // frame i of the other.
    spin->object()->set_rotation(Quat::from_euler(0, 0, 7.0f * static_cast<float>(i)));
    engine().frame(1.0 / 45);
  };
  // Takes whole rows, padding included, as bytes; the surface is drawn over by the next frame, so
  // a copy is needed.
  auto copy = [](SDL_Surface* c) {
    const auto* px = static_cast<const uint8_t*>(c->pixels);
    return std::vector<uint8_t>(px, px + static_cast<size_t>(c->pitch) * c->h);
  };
  build();
  // The first pass draws everything each frame and records the reference; the second repeats it
  // with the backdrop kept.
  presentation().set_keep_backdrop(false);
  std::vector<std::vector<uint8_t>> drawn;
  for (int i = 0; i < 12; ++i) {
    frame(i);
    drawn.push_back(copy(presentation().surface()));
  }
  build();
  presentation().set_keep_backdrop(true);
  for (int i = 0; i < 12; ++i) {
    frame(i);
    // Compared with == inside EXPECT_TRUE, so a failure doesn't print the bytes of two whole
    // frames.
    EXPECT_TRUE(copy(presentation().surface()) == drawn[i]) << "frame " << i;
  }
  EXPECT_EQ(presentation().backdrop_items(), 1) << "the still box is kept";

  // Any change of the kept box draws it again at once: a move of a tenth of a pixel, a
  // colour, switching it off; the background under it.
  struct Change {
    const char* what;
    std::function<void()> apply;
    Color at_box;
  };
  const Change changes[] = {
      {"moved a little",
       [&] {
         back->object()->set_position({-5.01f, 0, 1});
       },
       kRed},
      {"recoloured", [&] { back->parts[0].color = kBlue; }, kBlue},
      {"background", [&] { Camera::main()->background_color = kRed; }, kBlue},
      {"switched off", [&] { back->object()->set_active(false); }, kRed},
  };
  // The changes add up, which explains the expected colours: the box is already blue when the
  // background turns red, so it stays blue, and once the box is switched off that red background
  // shows in its place.
  for (const Change& c : changes) {
    c.apply();
    frame(0);
    // Zero items means nothing was taken from the kept backdrop in the very frame that shows the
    // change.
    EXPECT_EQ(presentation().backdrop_items(), 0) << c.what;
    EXPECT_PIXEL(Vec2(50, 150), c.at_box) << c.what;
    // Unchanged frames let the scene settle again before the next change.
    for (int i = 0; i < 6; ++i) frame(0);
  }
  presentation().set_keep_backdrop(false);
  frame(0);
  EXPECT_EQ(presentation().backdrop_items(), 0);
  // The presentation is shared between tests, so the setting is left on.
  presentation().set_keep_backdrop(true);
}

TEST_F(RenderFrame, NoMainCameraClearsToBlack) {
  make_camera("Touch", "Untagged", {}, true, 5)->background_color = kRed;
  engine().frame(1.0 / 45);
  // The only camera is untagged, so its red background must not be used; the frame falls back to
  // opaque black.
  EXPECT_PIXEL(Vec2(100, 150), (Color{0, 0, 0, 1}));
}

// ---------------------------------------------------------------------------------------
// Painter

class RenderPainter : public RenderFrame {
 protected:
  // Draws one frame with `fn` as the only overlay over a black background.
  template <class F>
  void paint(F fn) {
    // The overlay holds a reference to fn and is removed before paint returns, so the reference
    // cannot dangle. draw_frame is called directly, without stepping the engine, and with no main
    // camera the frame under the overlay is black.
    int id = presentation().add_overlay(0, [&](Painter& p) { fn(p); });
    presentation().draw_frame();
    presentation().remove_overlay(id);
  }
};

TEST_F(RenderPainter, OriginIsBottomLeftAndShapesLandWhereAsked) {
  const Color white{1, 1, 1, 1};
  paint([&](Painter& p) {
    p.fill_rect({10, 10, 20, 20}, kRed);                // bottom-left corner
    p.fill_circle({150, 250}, 20, kBlue);               // near the top right
    p.fill_rounded_rect({60, 120, 80, 40}, 12, white);  // rounded corners
    p.fill_polygon({{20, 200}, {60, 200}, {40, 240}}, kRed);
    p.line({100, 20}, {190, 20}, 6, white);
  });
  EXPECT_PIXEL(Vec2(20, 20), kRed);
  EXPECT_PIXEL(Vec2(20, 280), (Color{0, 0, 0, 1}));
  EXPECT_PIXEL(Vec2(150, 250), kBlue);
  EXPECT_PIXEL(Vec2(100, 140), white);
  // The corner's centre is (72, 132) with a radius of 12, and this pixel lies almost 15 from it.
  EXPECT_PIXEL(Vec2(61, 121), (Color{0, 0, 0, 1}));  // cut away by the corner radius
  EXPECT_PIXEL(Vec2(40, 210), kRed);
  // Inside the triangle's bounding box but left of its slanted side, which is at x = 37.5 when y =
  // 235.
  EXPECT_PIXEL(Vec2(25, 235), (Color{0, 0, 0, 1}));
  EXPECT_PIXEL(Vec2(150, 20), white);
  EXPECT_PIXEL(Vec2(191, 20), white);  // round cap beyond the end point
  // The cap adds half the line's width, 3 pixels, so the line ends at x = 193. Likewise 5 pixels
  // above its middle is off the line.
  EXPECT_PIXEL(Vec2(195, 20), (Color{0, 0, 0, 1}));
  EXPECT_PIXEL(Vec2(150, 25), (Color{0, 0, 0, 1}));
}

TEST_F(RenderPainter, ClipOpacityTransformAndGradient) {
  paint([&](Painter& p) {
    p.push_clip({0, 0, 100, 300});
    p.fill_rect({50, 250, 100, 40}, kRed);  // right half clipped away
    // Clip, opacity and transform are stacks. What is pushed is popped before the next shape, or
    // it would affect that shape as well.
    p.pop_clip();
    p.push_opacity(0.5f);
    p.fill_rect({0, 0, 50, 50}, Color{1, 1, 1, 1});
    p.pop_opacity();
    p.push_transform();
    p.translate({150, 150});
    p.rotate(90);
    // After the move and the quarter turn the bar runs from (150, 150) up to (150, 190); the
    // sample at (180, 150) is where it would lie unturned.
    p.fill_rect({0, -5, 40, 10}, kBlue);  // +x turned into +y
    p.pop_transform();
    p.fill_rect({0, 60, 200, 40}, Paint::horizontal({0, 60, 200, 40}, kRed, kBlue));
  });
  EXPECT_PIXEL(Vec2(75, 270), kRed);
  EXPECT_PIXEL(Vec2(125, 270), (Color{0, 0, 0, 1}));
  // White at half opacity over black gives mid grey.
  EXPECT_PIXEL(Vec2(25, 25), (Color{0.5f, 0.5f, 0.5f, 1}));
  EXPECT_PIXEL(Vec2(150, 180), kBlue);
  EXPECT_PIXEL(Vec2(180, 150), (Color{0, 0, 0, 1}));
  EXPECT_PIXEL(Vec2(2, 80), kRed);
  EXPECT_PIXEL(Vec2(198, 80), kBlue);
  EXPECT_PIXEL(Vec2(100, 80), lerp(kRed, kBlue, 0.5f));
}

// Angles are in degrees, counted from +x towards +y: 0 to 90 is the upper-right quarter, and 180
// to 360 the lower half. The pie is sampled in its own quarter and in two others, so a swapped
// direction or a mirrored axis shows up.
TEST_F(RenderPainter, RingsArcsAndPies) {
  const Color white{1, 1, 1, 1};
  paint([&](Painter& p) {
    p.fill_ring({50, 250}, 30, 10, white);
    p.fill_pie({150, 250}, 30, 0, 90, kRed);                         // upper-right quarter only
    p.fill_arc({100, 100}, 40, 10, 180, 360, kBlue, LineCap::Butt);  // lower half
  });
  EXPECT_PIXEL(Vec2(50 + 30, 250), white);
  EXPECT_PIXEL(Vec2(50, 250), (Color{0, 0, 0, 1}));
  // Radius 40 lies outside the ring and the centre lies in its hole; the painted band is around
  // radius 30.
  EXPECT_PIXEL(Vec2(50, 250 + 40), (Color{0, 0, 0, 1}));
  EXPECT_PIXEL(Vec2(160, 260), kRed);
  EXPECT_PIXEL(Vec2(140, 260), (Color{0, 0, 0, 1}));
  EXPECT_PIXEL(Vec2(160, 240), (Color{0, 0, 0, 1}));
  EXPECT_PIXEL(Vec2(100, 60), kBlue);
  EXPECT_PIXEL(Vec2(100, 140), (Color{0, 0, 0, 1}));
}

TEST_F(RenderPainter, TextIsDrawnInsideItsBoxWithAlignment) {
  paint([&](Painter& p) {
    p.draw_text("HH", {0, 200, 200, 100},
                TextStyle{40, Color{1, 1, 1, 1}, HAlign::Left, VAlign::Top});
    p.draw_text("Жук", {0, 0, 200, 100}, TextStyle{40, kRed, HAlign::Right, VAlign::Bottom});
    // The same text again in another colour, in the same frame: one texture, two tints.
    p.draw_text("HH", {0, 100, 200, 100}, TextStyle{40, kBlue, HAlign::Left, VAlign::Middle});
  });
  // True as soon as one pixel in the area is near the wanted colour. Glyph shapes depend on the
  // font, so the test asks where there is ink and of which colour, not which pixels exactly.
  auto lit_in = [](Rect r, Color want) {
    for (int y = static_cast<int>(r.y); y < r.top(); ++y)
      for (int x = static_cast<int>(r.x); x < r.right(); ++x)
        if (close_to(presentation().pixel(Vec2(static_cast<float>(x), static_cast<float>(y))), want,
                     0.1f))
          return true;
    return false;
  };
  EXPECT_TRUE(lit_in({0, 250, 60, 50}, Color{1, 1, 1, 1}));
  EXPECT_TRUE(lit_in({0, 130, 60, 40}, kBlue));
  // The same string was drawn in white above, so white here would mean that the second drawing
  // took over the first one's tint.
  EXPECT_FALSE(lit_in({0, 130, 60, 40}, Color{1, 1, 1, 1}));
  EXPECT_FALSE(lit_in({140, 200, 60, 100}, Color{1, 1, 1, 1}));
  // Just under the top-aligned line but still in its box: empty if the text really sits at the
  // top.
  EXPECT_FALSE(lit_in({0, 200, 60, 40}, Color{1, 1, 1, 1}));
  EXPECT_TRUE(lit_in({120, 0, 80, 50}, kRed));
  // The right-aligned word must leave the left part of its box empty.
  EXPECT_FALSE(lit_in({0, 0, 80, 100}, kRed));
}

// Sizes of zero or less, NaN coordinates, polygons without area, an empty clip and a zero scale
// all have to pass without painting the sampled pixels or spoiling the painter's state. The blue
// circle at the end is the proof that drawing still works.
TEST_F(RenderPainter, DegenerateInputDrawsNothingAndKeepsGoing) {
  const float nan = std::nanf("");
  paint([&](Painter& p) {
    p.fill_circle({100, 150}, 0, kRed);
    p.fill_circle({100, 150}, -5, kRed);
    p.fill_circle({nan, 150}, 20, kRed);
    p.fill_rect({50, 50, 0, 100}, kRed);
    p.fill_polygon({{10, 10}, {20, 20}}, kRed);
    p.fill_polygon({{10, 10}, {20, 20}, {30, 30}}, kRed);  // collinear
    p.line({10, 10}, {10, 10}, 0, kRed);
    // Its ends lie a billion pixels off the frame. The sample at y = 20 stays clear of this line,
    // which is 3 pixels wide at y = 5.
    p.line({-1e9f, 5}, {1e9f, 5}, 3, kRed);
    p.polyline({{0, 0}, {nan, nan}, {50, 50}}, 4, kRed);
    p.fill_arc({100, 150}, 30, 0, 0, 360, kRed);
    p.fill_pie({100, 150}, 30, 10, 10, kRed);
    p.push_clip({0, 0, 0, 0});
    p.fill_rect({0, 0, 200, 300}, kRed);  // wholly clipped away
    p.pop_clip();
    p.push_transform();
    // Squashes everything to a point, so neither the circle nor the text has any area left to
    // draw.
    p.scale(0);
    p.fill_circle({100, 150}, 50, kRed);
    p.draw_text("zero", {0, 0, 100, 100}, TextStyle{});
    p.pop_transform();
    p.fill_circle({100, 150}, 10, kBlue);  // still drawing afterwards
  });
  EXPECT_PIXEL(Vec2(100, 150), kBlue);
  EXPECT_PIXEL(Vec2(100, 200), (Color{0, 0, 0, 1}));
  EXPECT_PIXEL(Vec2(100, 20), (Color{0, 0, 0, 1}));
}

TEST_F(RenderPainter, RendererCallsAndDirectPixelsAgree) {
  // The painter writes its own surface directly; on any other renderer it sends rectangles
  // and points. Both must give the same picture (edges may differ by rounding).
  auto scene = [](Painter& p) {
    p.fill_rect({0, 0, 200, 300}, Paint::vertical({0, 0, 200, 300}, kBlue, Color{1, 1, 1, 1}));
    p.fill_circle({60, 200}, 35, kRed);
    p.fill_rounded_rect({90, 40, 90, 60}, 14, Paint::horizontal({90, 40, 90, 60}, kRed, kBlue), 20);
    p.polyline({{10, 120}, {60, 160}, {110, 110}, {190, 170}}, 7, Color{1, 1, 0.2f, 0.8f});
    p.fill_arc({140, 230}, 30, 9, 30, 300, Color{0.1f, 0.8f, 0.3f, 1}, LineCap::Round);
  };
  SDL_Surface* a = SDL_CreateRGBSurfaceWithFormat(0, 200, 300, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* b = SDL_CreateRGBSurfaceWithFormat(0, 200, 300, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* ra = SDL_CreateSoftwareRenderer(a);
  SDL_Renderer* rb = SDL_CreateSoftwareRenderer(b);
  for (SDL_Renderer* r : {ra, rb}) {
    // Both surfaces start from the same opaque black.
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
  }
  Painter pa, pb;
  // The last argument chooses the path: given the surface, the painter writes its pixels; given
  // null, as for pb, it goes through the renderer. The text system is null because the scene has
  // no text.
  pa.begin(ra, 200, 300, nullptr, a);
  scene(pa);
  pa.end();
  pb.begin(rb, 200, 300, nullptr, nullptr);
  scene(pb);
  pb.end();
  // SDL queues renderer commands, so they have to be flushed before the surface's pixels are read.
  SDL_RenderFlush(ra);
  SDL_RenderFlush(rb);
  int worst = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 200; ++x) {
      uint32_t u = static_cast<uint32_t*>(a->pixels)[y * a->pitch / 4 + x];
      uint32_t v = static_cast<uint32_t*>(b->pixels)[y * b->pitch / 4 + x];
      int d = 0;
      // Takes the blue, green and red bytes in turn and leaves alpha out.
      for (int sh : {0, 8, 16})
        d = std::max(
            d, std::abs(static_cast<int>((u >> sh) & 0xFF) - static_cast<int>((v >> sh) & 0xFF)));
      worst = std::max(worst, d);
    }
  EXPECT_LE(worst, 12);  // the renderer calls round soft pixels to fewer colours
  // The renderer draws into the surface, so it goes first and the surface after it.
  SDL_DestroyRenderer(ra);
  SDL_DestroyRenderer(rb);
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
}

TEST_F(RenderPainter, AClearPutOffGivesTheBytesOfAClearMadeFirst) {
  // Painter::clear leaves a row until something is drawn in it and never clears one an
  // opaque shape covers from side to side first. Over a surface still holding an old frame,
  // each scene must give the bytes of a clear made up front.
  const Color white{1, 1, 1, 1}, half{1, 1, 1, 0.5f};
  // The whole target. A rectangle this size in an opaque colour is the case in which no row needs
  // clearing at all.
  const Rect all{0, 0, 200, 300};
  using Scene = std::function<void(Painter&)>;
  const std::vector<std::pair<const char*, Scene>> scenes = {
      {"nothing", [](Painter&) {}},
      {"an opaque sky", [&](Painter& p) { p.fill_rect(all, kBlue); }},
      {"an opaque sky in two parts, a gap between",
       [&](Painter& p) {
         // The fractional edges leave rows that are partly covered: at 120.5 half of the clear
         // colour shows through, so that row must be cleared before it is blended.
         p.fill_rect({0, 0, 200, 120.5f}, kBlue);
         p.fill_rect({0, 140.25f, 200, 160}, kRed);
       }},
      {"a translucent sky", [&](Painter& p) { p.fill_rect(all, half); }},
      {"an opaque gradient",
       [&](Painter& p) { p.fill_rect(all, Paint::vertical(all, kRed, kBlue)); }},
      {"a gradient fading out along the rows",
       [&](Painter& p) {
         // Opaque at the left and 0.3 at the right, so its rows cannot count as covered although
         // the first colour is opaque.
         p.fill_rect(all, Paint::horizontal(all, kRed, Color{0, 0, 1, 0.3f}));
       }},
      {"a steep opaque gradient along the rows",
       [&](Painter& p) { p.fill_rect(all, Paint::horizontal(all, kRed, kBlue)); }},
      {"a sky faded by opacity",
       [&](Painter& p) {
         // The colour is opaque, but the pushed opacity makes it translucent, so the clear colour
         // shows through.
         p.push_opacity(0.6f);
         p.fill_rect(all, kBlue);
         p.pop_opacity();
       }},
      {"a sky under a clip",
       [&](Painter& p) {
         // The clip leaves 20 columns free on either side: the sky is opaque but does not reach
         // across the row.
         p.push_clip({20, 0, 160, 300});
         p.fill_rect(all, kBlue);
         p.pop_clip();
       }},
      {"a sky wider than the target, tilted",
       [&](Painter& p) {
         p.push_transform();
         p.translate({100, 150});
         p.rotate(3);
         // Wider than the target even when tilted, but its upper and lower edges cross rows at a
         // slant, so those rows are covered just in part.
         p.fill_rect({-150, -120, 300, 240}, kBlue);
         p.pop_transform();
       }},
      {"shapes, texts and an image, no sky",
       [&](Painter& p) {
         p.fill_circle({60, 200}, 35, kRed);
         p.polyline({{10, 120}, {60, 160}, {110, 110}, {190, 170}}, 7, Color{1, 1, 0.2f, 0.8f});
         p.draw_text("HH", {0, 200, 200, 100}, TextStyle{40, white, HAlign::Left, VAlign::Top});
         for (int i = 0; i < 5; ++i) {  // steady: the last frames come from its image
           // False means that the caller must draw the picture and close it with end_prepared;
           // true means that it was already shown from its image and must not be drawn again.
           if (!p.begin_prepared(77, {150, 60}, {120, 30, 60, 60})) {
             p.fill_rounded_rect({120, 30, 60, 60}, 12, half);
             p.end_prepared();
           }
         }
       }},
      {"an opaque sky from a prepared image, under a clip and in full",
       [&](Painter& p) {
         for (int i = 0; i < 5; ++i) {
           // The last round shows the image through a clip that ends at x = 150, so its rows no
           // longer reach from side to side.
           if (i == 4) p.push_clip({0, 0, 150, 300});
           if (!p.begin_prepared(78, {100, 150}, all)) {
             p.fill_rect({0, 0, 200, 150}, Paint::vertical(all, kRed, kBlue));
             p.fill_rect({0, 150, 200, 150}, kBlue);
             p.fill_circle({100, 150}, 30, half);
             p.end_prepared();
           }
           if (i == 4) p.pop_clip();
         }
       }},
      {"a prepared sky with a hole and a translucent band",
       [&](Painter& p) {
         for (int i = 0; i < 5; ++i) {
           if (!p.begin_prepared(79, {100, 150}, all)) {
             p.fill_rect({0, 0, 200, 100}, kBlue);
             p.fill_rect({0, 100, 200, 50}, half);
             // Leaves columns 80 to 119 open above y = 150, so rows with opaque ends still need
             // the clear in their middle.
             p.fill_rect({0, 150, 80, 150}, kRed);
             p.fill_rect({120, 150, 80, 150}, kRed);
             p.end_prepared();
           }
         }
       }},
      {"particles' dots, translucent and opaque, one under a clip and one past the top",
       [&](Painter& p) {
         p.fill_dot({60.3f, 200.7f}, 6.2f, half);
         p.fill_dot({150, 80.5f}, 11, kRed);
         p.push_clip({0, 100, 120, 40});
         p.fill_dot({110.6f, 120}, 20, half);
         p.pop_clip();
         p.fill_dot({100, 298.2f}, 3.7f, white);
       }},
      {"a sky, then shapes and texts over it",
       [&](Painter& p) {
         p.fill_rect({0, 100, 200, 200}, Paint::vertical(all, kRed, kBlue));
         p.fill_circle({60, 200}, 35, half);
         p.draw_text("Жук", {0, 0, 200, 100}, TextStyle{40, kRed, HAlign::Right, VAlign::Bottom});
       }},
  };
  SDL_Surface* a = SDL_CreateRGBSurfaceWithFormat(0, 200, 300, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* b = SDL_CreateRGBSurfaceWithFormat(0, 200, 300, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* ra = SDL_CreateSoftwareRenderer(a);
  SDL_Renderer* rb = SDL_CreateSoftwareRenderer(b);
  for (const auto& [name, scene] : scenes) {
    SCOPED_TRACE(name);
    // A loud colour with half alpha: a row that nobody cleared differs from the reference in alpha
    // as well as in colour.
    SDL_FillRect(b, nullptr, 0x80FF00FFu);  // the last frame's pixels
    // Surface a is really cleared up front and is the reference; b gets the same colour through
    // Painter::clear.
    SDL_SetRenderDrawColor(ra, 49, 77, 121, 255);
    SDL_RenderClear(ra);
    // New painters for each scene, so no prepared image or pending row carries over from the one
    // before.
    Painter pa, pb;
    pa.begin(ra, 200, 300, &presentation().text(), a);
    scene(pa);
    pa.end();
    pb.begin(rb, 200, 300, &presentation().text(), b);
    pb.clear(49, 77, 121);
    scene(pb);
    // Rows in which nothing was drawn still have to get their clear by the end of the frame; the
    // scene "nothing" rests on this alone.
    pb.end();
    SDL_RenderFlush(ra);
    SDL_RenderFlush(rb);
    // Counts differing rows, alpha included, comparing 200 pixels of 4 bytes and ignoring any
    // padding after them.
    int differ = 0;
    for (int y = 0; y < 300; ++y)
      differ += std::memcmp(static_cast<uint8_t*>(a->pixels) + y * a->pitch,
                            static_cast<uint8_t*>(b->pixels) + y * b->pitch, 200 * 4) != 0;
    EXPECT_EQ(differ, 0) << "rows differ";
  }
  SDL_DestroyRenderer(ra);
  SDL_DestroyRenderer(rb);
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
}

// ---------------------------------------------------------------------------------------
// Prepared images

// Largest channel difference between two ARGB surfaces of one size.
int worst_difference(const SDL_Surface* a, const SDL_Surface* b) {
  int worst = 0;
  for (int y = 0; y < a->h; ++y)
    for (int x = 0; x < a->w; ++x) {
      uint32_t u = static_cast<const uint32_t*>(a->pixels)[y * a->pitch / 4 + x];
      uint32_t v = static_cast<const uint32_t*>(b->pixels)[y * b->pitch / 4 + x];
      // Alpha is not compared, just the three colour channels.
      for (int sh : {0, 8, 16})
        worst = std::max(worst, std::abs(static_cast<int>((u >> sh) & 0xFF) -
                                         static_cast<int>((v >> sh) & 0xFF)));
    }
  return worst;
}

// Converting yields a new surface even when the format is the same, so the copy survives the next
// frame. The caller frees it.
SDL_Surface* copy_of(SDL_Surface* s) {
  return SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
}

TEST_F(RenderPainter, ATurnedTextIsSampledFromItsMaskWhereSdlWouldDrawIt) {
  // A turned text is blended from its mask by the painter itself. Turned by a hair at a whole
  // pixel it gives the still text's bytes; turned for real it lands where SDL's own textured
  // triangles put it, with about the same ink, and stays inside its clip.
  struct Target {
    // The order of the members matters: the renderer is created on the surface, so the surface is
    // initialised first and freed last. Targets are passed by reference, because the destructor
    // frees what both pointers hold.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 200, 300, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
    ~Target() {
      SDL_DestroyRenderer(r);
      SDL_FreeSurface(s);
    }
    uint32_t at(int x, int y) const {
      return static_cast<const uint32_t*>(s->pixels)[y * s->pitch / 4 + x];
    }
  };
  const Color ink{1, 0.75f, 0.9f, 0.8f};
  // One word is drawn about the centre of the frame. With own_pixels the painter has the surface
  // and blends the mask itself; without it, the text goes through SDL's renderer.
  auto draw = [&](Target& t, bool own_pixels, float degrees, const Rect* clip) {
    // The background's red byte is 0x1E, which is 30; ink_of subtracts that same 30, so the two
    // must change together.
    SDL_FillRect(t.s, nullptr, 0xFF1E3C5Au);
    TextSystem texts;  // its textures belong to this target's renderer
    ASSERT_TRUE(texts.init());
    texts.set_renderer(t.r);
    Painter p;
    p.begin(t.r, 200, 300, &texts, own_pixels ? t.s : nullptr);
    // Pushed before the transform, so the clip stays upright while the text turns.
    if (clip) p.push_clip(*clip);
    p.push_transform();
    p.translate({100, 150});
    p.rotate(degrees);
    p.draw_text("Жук 7", {-80, -20, 160, 40}, TextStyle{34, ink, HAlign::Left, VAlign::Top});
    p.pop_transform();
    if (clip) p.pop_clip();
    p.end();
    SDL_RenderFlush(t.r);
  };
  // The sum takes in all ink, the faint edges too. The box starts inside out, so the first strong
  // pixel sets all four of its sides.
  struct Ink {
    long sum = 0;
    int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
  };
  auto ink_of = [](const Target& t) {
    Ink k;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 200; ++x) {
        // The ink's red is 1 at alpha 0.8, so a fully covered pixel rises from 30 to about 210, or
        // 180 after the subtraction.
        const int red = static_cast<int>((t.at(x, y) >> 16) & 0xFF) - 30;
        if (red <= 0) continue;
        k.sum += red;
        // Faint pixels are left out of the box, since the two ways of drawing may soften edges
        // differently and would move its sides.
        if (red > 40) {
          k.x0 = std::min(k.x0, x), k.x1 = std::max(k.x1, x);
          k.y0 = std::min(k.y0, y), k.y1 = std::max(k.y1, y);
        }
      }
    return k;
  };
  Target still, hair;
  draw(still, true, 0, nullptr);
  // Over the 80 pixels to the end of the box this turn moves a point by about 0.00014 pixel, so
  // nothing may change, although the text now counts as turned.
  draw(hair, true, 1e-4f, nullptr);
  EXPECT_EQ(worst_difference(still.s, hair.s), 0);
  // Guards the check above: two empty pictures would be equal too.
  EXPECT_GT(ink_of(still).sum, 0);

  for (float degrees : {-8.0f, 4.0f, 33.0f}) {
    SCOPED_TRACE(degrees);
    Target ours, sdl;
    draw(ours, true, degrees, nullptr);
    draw(sdl, false, degrees, nullptr);
    const Ink a = ink_of(ours), b = ink_of(sdl);
    // The total ink may differ by 5% and the sides of the box by 2 pixels, since the two ways
    // sample the mask differently.
    EXPECT_NEAR(static_cast<double>(a.sum), static_cast<double>(b.sum), 0.05 * b.sum);
    for (auto [u, v] : {std::pair{a.x0, b.x0}, {a.x1, b.x1}, {a.y0, b.y0}, {a.y1, b.y1}})
      EXPECT_NEAR(u, v, 2);
  }

  const Rect clip{60, 0, 60, 300};  // x 60..120 in target pixels
  Target clipped;
  draw(clipped, true, -8, &clip);
  const Ink k = ink_of(clipped);
  EXPECT_GT(k.sum, 0);
  // Any pixel left or right of the clip that is not exactly the background counts; soft edges must
  // not leak out either.
  int outside = 0;
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 200; ++x)
      outside += (x < 60 || x >= 120) && clipped.at(x, y) != 0xFF1E3C5Au;
  EXPECT_EQ(outside, 0);
}

TEST_F(RenderPainter, AnOutlinedTextTurnedIsComposedOnceStillItIsTenBlends) {
  // Still, an outlined text is its shadow, eight ring copies and its fill, each blended as a
  // plain text: the same bytes. Turned, the look is composed once and sampled: close to the
  // ten turned masks it replaces (a few units at edges where the ring's fractional copies
  // land on whole pixels).
  SDL_Surface* a = SDL_CreateRGBSurfaceWithFormat(0, 200, 300, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* b = SDL_CreateRGBSurfaceWithFormat(0, 200, 300, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* ra = SDL_CreateSoftwareRenderer(a);
  SDL_Renderer* rb = SDL_CreateSoftwareRenderer(b);
  const Color fill{1, 0.77f, 0.9f, 1}, ring{0.28f, 0.03f, 0.22f, 1};
  TextOutline ol;
  ol.color = ring;
  ol.width = 3;
  ol.shadow = Color{0.2f, 0.02f, 0.2f, 0.45f};
  ol.shadow_offset = {2, -3};
  const Rect box{-80, -25, 160, 50};
  // Draws one frame in either of two ways: composed through draw_text_outlined, or as ten separate
  // texts. The layered way repeats what the outline means, so its offsets and widths must match
  // ol.
  auto frame = [&](SDL_Surface* s, SDL_Renderer* r, float degrees, float opacity, bool composed) {
    SDL_FillRect(s, nullptr, 0xFF3060A0u);
    Painter p;
    p.begin(r, 200, 300, &presentation().text(), s);
    p.push_opacity(opacity);
    p.push_transform();
    p.translate({100, 150});
    p.rotate(degrees);
    const TextStyle st{30, fill};
    if (composed) {
      p.draw_text_outlined("Отлично!", box, st, ol);
    } else {
      // The order is shadow, ring, fill, as later layers cover earlier ones.
      TextStyle layer = st;
      layer.color = ol.shadow;
      p.draw_text("Отлично!", {box.x + 2, box.y - 3, box.w, box.h}, layer);
      layer.color = ring;
      // The diagonal copies move by 3 * 0.7071, about 2.12 on each axis, which keeps all eight
      // copies 3 units away from the fill.
      const float w = 3, d = 3 * 0.7071f;
      for (Vec2 o : {Vec2{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}})
        p.draw_text("Отлично!", {box.x + o.x, box.y + o.y, box.w, box.h}, layer);
      p.draw_text("Отлично!", box, st);
    }
    p.pop_transform();
    p.pop_opacity();
    p.end();
  };
  for (float opacity : {1.0f, 0.6f}) {
    frame(a, ra, 0, opacity, true);
    // The same text system serves both frames, so both draw from the same glyph masks.
    frame(b, rb, 0, opacity, false);
    EXPECT_EQ(worst_difference(a, b), 0) << "still, opacity " << opacity;
    for (float degrees : {-8.0f, 4.0f, 25.0f}) {
      SCOPED_TRACE(degrees);
      frame(a, ra, degrees, opacity, true);
      frame(b, rb, degrees, opacity, false);
      long total = 0, far = 0;
      for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 200; ++x) {
          const uint32_t u = static_cast<uint32_t*>(a->pixels)[y * a->pitch / 4 + x];
          const uint32_t v = static_cast<uint32_t*>(b->pixels)[y * b->pitch / 4 + x];
          int dmax = 0;
          for (int sh : {0, 8, 16})
            dmax = std::max(dmax, std::abs(static_cast<int>((u >> sh) & 0xFF) -
                                           static_cast<int>((v >> sh) & 0xFF)));
          // A pixel adds its worst channel difference. The mean catches a picture that is off
          // overall; far counts single pixels that are badly off, with fewer than 60 allowed among
          // 60000.
          total += dmax;
          far += dmax > 48;
        }
      EXPECT_LT(total / (200.0 * 300.0), 2.5) << "mean difference per pixel";
      EXPECT_LT(far, 60) << "pixels far off";
    }
  }
  SDL_DestroyRenderer(ra);
  SDL_DestroyRenderer(rb);
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
}

TEST_F(RenderPainter, AStillOutlinedTextComposedOnceGivesTheBytesOfItsTenBlends) {
  // Still, an outlined text is composed once and written each frame after; it must give the
  // bytes of its shadow, eight ring copies and fill blended one by one over any background
  // (alpha included), at any size, ring, colour, place between pixels, opacity and clip.
  struct Case {
    const char* text;
    // The ring is its width in units and x a shift by part of a pixel; scale applies to the whole
    // drawing, so the outline grows with the text.
    float size, ring, ring_alpha, shadow_alpha, opacity, x, scale;
    HAlign halign;
    bool clipped;
  };
  const Case cases[] = {
      {"128", 150, 7, 1, 0, 1, 0.3f, 1, HAlign::Center, false},  // the run's score
      {"Отлично!", 30, 3, 1, 0.45f, 1, 0.5f, 1.37f, HAlign::Center, false},
      {"РЕКОРД: 45", 22, 1.5f, 1, 0.45f, 0.6f, 0.77f, 1, HAlign::Left, false},
      {"Play\nagain", 44, 4, 0.3f, 0, 1, 0.25f, 0.83f, HAlign::Right, false},
      {"×2 монеты", 60, 6.5f, 1, 0.7f, 1, 0.6f, 1.1f, HAlign::Center, true},
      {"x", 14, 1, 1, 0, 0.35f, 0.1f, 1, HAlign::Center, false},
      {"Shadow only", 26, 0, 0, 0.5f, 1, 0.45f, 1, HAlign::Center, false},
  };
  constexpr int kW = 420, kH = 260;
  SDL_Surface* a = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* b = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* ra = SDL_CreateSoftwareRenderer(a);
  SDL_Renderer* rb = SDL_CreateSoftwareRenderer(b);
  // A new noisy background every frame: what is replayed over it must follow it.
  auto noise = [](SDL_Surface* s, uint32_t seed) {
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) {
        // A hash of position and seed, so both surfaces get the same noise in one frame and a
        // different one in the next. A look that had stored some of its background would show at
        // once.
        uint32_t h = (static_cast<uint32_t>(x) * 73856093u) ^
                     (static_cast<uint32_t>(y) * 19349663u) ^ (seed * 83492791u);
        h ^= h >> 13;
        h *= 0x5BD1E995u;
        h ^= h >> 15;
        // Two rows in three are opaque; the third keeps the hash's own top byte as its alpha, so
        // blending over translucent pixels is covered as well.
        static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] = h | (y % 3 ? 0xFF000000u : 0);
      }
  };
  const Color fill{1, 0.86f, 0.3f, 1}, ring{0.16f, 0.1f, 0.32f, 1};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    TextOutline ol;
    ol.color = ring;
    ol.color.a = c.ring_alpha;
    ol.width = c.ring;
    ol.shadow = Color{0.1f, 0.05f, 0.2f, c.shadow_alpha};
    ol.shadow_offset = {2.5f, -3.25f};
    TextStyle st{c.size, fill, c.halign};
    const Rect box{20 + c.x, 30.5f, 360, 180};
    const Rect clip{130, 0, 120, 150};
    Painter composed;  // kept from frame to frame, as the presentation keeps its painter
    for (uint32_t frame = 0; frame < 4; ++frame) {
      SCOPED_TRACE(frame);
      // Both painters go through exactly the same opacity, scale and clip; just the middle part
      // differs.
      auto draw = [&](Painter& p, SDL_Surface* s, SDL_Renderer* r, bool layers) {
        noise(s, frame);
        p.begin(r, kW, kH, &presentation().text(), s);
        p.push_opacity(c.opacity);
        p.push_transform();
        p.scale({c.scale, c.scale});
        if (c.clipped) p.push_clip(clip);
        if (!layers) {
          p.draw_text_outlined(c.text, box, st, ol);
        } else {
          TextStyle layer = st;
          // Layers with no alpha or no width are skipped, so in the last case the reference is a
          // shadow and the fill alone.
          if (ol.shadow.a > 0) {
            layer.color = ol.shadow;
            p.draw_text(c.text, {box.x + 2.5f, box.y - 3.25f, box.w, box.h}, layer);
          }
          layer.color = ol.color;
          // The diagonals are shortened so that they lie as far out as the straight copies: a ring
          // of 7 moves by about 4.95 on each axis.
          const float w = c.ring, d = c.ring * 0.7071f;
          if (w > 0)
            for (Vec2 o :
                 {Vec2{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}})
              p.draw_text(c.text, {box.x + o.x, box.y + o.y, box.w, box.h}, layer);
          p.draw_text(c.text, box, st);
        }
        if (c.clipped) p.pop_clip();
        p.pop_transform();
        p.pop_opacity();
        p.end();
      };
      // New in each frame, so the reference cannot reuse anything; the composed painter on the
      // other side lives through all four frames.
      Painter reference;
      draw(composed, a, ra, false);
      draw(reference, b, rb, true);
      int differing = 0;
      for (int y = 0; y < kH; ++y)
        differing += std::memcmp(static_cast<uint8_t*>(a->pixels) + y * a->pitch,
                                 static_cast<uint8_t*>(b->pixels) + y * b->pitch, kW * 4) != 0;
      EXPECT_EQ(differing, 0) << "rows that differ";
    }
    // Without this the test could pass with the look never composed, since the first frame's way
    // of drawing gives the right bytes as well.
    EXPECT_GT(composed.text_looks().bytes(), 0u) << "composed after its first frame";
  }
  SDL_DestroyRenderer(ra);
  SDL_DestroyRenderer(rb);
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
}

TEST_F(RenderPainter, AStillTextBlendsOnlyItsStretchesWithTheBytesOfItsWholeRows) {
  // A still text blends only its mask's stretches of coverage and sets the fully covered
  // ones: the same bytes as blending each whole row of its mask, over any background, at
  // any alpha and opacity, cut by the clip and the target's edges.
  struct Case {
    const char* text;
    float size, alpha, opacity;
    Vec2 at;    // device top-left corner
    Rect clip;  // painter units; empty for none
  };
  constexpr int kW = 300, kH = 200;
  const Case cases[] = {
      {"Play", 40, 1, 1, {17, 23}, {}},
      {"Магазин", 56, 1, 1, {-13, 150}, {}},  // off the left and bottom edges
      {"Рекорд: 128", 36, 0.7f, 1, {5, 60}, {}},
      {"×2 coins", 76, 1, 0.55f, {40, 40}, {}},
      {"WWW ййй", 64, 1, 1, {8, 30}, {50, 20, 90, 120}},
      {"i", 12, 1, 1, {150, 100}, {}},
  };
  SDL_Surface* a = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* b = SDL_CreateRGBSurfaceWithFormat(0, kW, kH, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* ra = SDL_CreateSoftwareRenderer(a);
  auto noise = [](SDL_Surface* s) {
    for (int y = 0; y < s->h; ++y)
      for (int x = 0; x < s->w; ++x) {
        // Depends on the position alone, so the two surfaces start out equal.
        uint32_t h = static_cast<uint32_t>(x) * 2654435761u ^ static_cast<uint32_t>(y) * 40503u;
        h ^= h >> 15;
        // Every fifth column keeps the hash's top byte as alpha and the rest are opaque.
        static_cast<uint32_t*>(s->pixels)[y * s->pitch / 4 + x] = h | (x % 5 ? 0xFF000000u : 0);
      }
  };
  const Color colour{0.95f, 0.35f, 0.6f, 1};
  auto byte = [](float v) {
    return static_cast<uint32_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    Color col = colour;
    col.a = c.alpha;
    noise(a);
    noise(b);
    Painter p;
    p.begin(ra, kW, kH, &presentation().text(), a);
    p.push_opacity(c.opacity);
    const bool clipped = c.clip.w > 0;
    if (clipped) p.push_clip(c.clip);
    // With top alignment the box's upper edge decides the row: a height of 200 − 23 = 177 above y
    // = 0 puts the text's top at row 23 from the top of the surface.
    p.draw_text(c.text, {c.at.x, 0, 280, kH - c.at.y},
                TextStyle{c.size, col, HAlign::Left, VAlign::Top});
    if (clipped) p.pop_clip();
    p.pop_opacity();
    p.end();
    // Each whole row of the mask through the row blend.
    const TextSystem::Image* img =
        presentation().text().get(c.text, static_cast<int>(c.size), 0, HAlign::Left);
    ASSERT_TRUE(img && !img->mask.empty());
    const float alpha = std::clamp(col.a * c.opacity, 0.0f, 1.0f);
    uint32_t weight[256];
    for (int m = 0; m < 256; ++m) {
      // Rounds coverage times alpha, then stretches 0..255 to 0..256. At alpha 1, a mask value of
      // 127 stays 127, 128 becomes 129 and 255 becomes 256, a full weight that replaces the pixel.
      const uint32_t w = static_cast<uint32_t>(static_cast<float>(m) * alpha + 0.5f);
      weight[m] = w + (w >> 7);
    }
    const int cx0 = clipped ? static_cast<int>(c.clip.x) : 0;
    const int cx1 = clipped ? static_cast<int>(c.clip.right()) : kW;
    // The clip has y up and rows count down: for the clip {50, 20, 90, 120} the rows run from 200
    // − 140 = 60 up to, but not including, 200 − 20 = 180.
    const int cy0 = clipped ? kH - static_cast<int>(c.clip.top()) : 0;
    const int cy1 = clipped ? kH - static_cast<int>(c.clip.y) : kH;
    const int x = static_cast<int>(c.at.x), y = static_cast<int>(c.at.y);
    // Cuts the text to the clip's columns. A text starting at −13 gets x0 = 0, and its mask is
    // then read from column x0 − x = 13.
    const int x0 = std::max(x, cx0), x1 = std::min(x + img->width, cx1);
    for (int yy = std::max(y, cy0); yy < std::min(y + img->height, cy1); ++yy)
      detail::blend_row_masked(static_cast<uint32_t*>(b->pixels) + yy * b->pitch / 4 + x0,
                               img->mask.data() + (yy - y) * img->width + (x0 - x), weight, x1 - x0,
                               byte(col.r), byte(col.g), byte(col.b));
    int differing = 0;
    for (int yy = 0; yy < kH; ++yy)
      differing += std::memcmp(static_cast<uint8_t*>(a->pixels) + yy * a->pitch,
                               static_cast<uint8_t*>(b->pixels) + yy * b->pitch, kW * 4) != 0;
    EXPECT_EQ(differing, 0) << "rows that differ";
    int full = 0;
    for (const detail::MaskRun& r : img->runs) full += r.full;
    // Small type may have no stretch that is fully covered, so this is asked of the larger sizes
    // only.
    if (c.size >= 36) {
      EXPECT_GT(full, 0) << "fully covered stretches found";
    }
  }
  SDL_DestroyRenderer(ra);
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
}

TEST_F(RenderPainter, StillOutlinedLooksAreLetGoAndStayWithinTheirBudget) {
  // A score that changes every third frame and a title that stays, then goes: each look is
  // composed on its second frame, the score's old looks never pile up past the budget, and
  // long after the title went only the score's latest looks are kept.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 300, 200, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  Painter p;
  // 512 KiB, set low for this test so that the limit is worth checking.
  p.text_looks().budget = 512 << 10;
  TextOutline ol;
  ol.color = Color{0, 0, 0, 1};
  ol.width = 4;
  const TextStyle st{90, Color{1, 1, 1, 1}};
  size_t most_bytes = 0;
  for (int frame = 0; frame < 400; ++frame) {
    p.begin(r, 300, 200, &presentation().text(), s);
    // The number changes every third frame, from 100 up to 233, so each look is shown three times
    // and then never again.
    p.draw_text_outlined(std::to_string(100 + frame / 3), {0, 0, 300, 100}, st, ol);
    if (frame < 200) p.draw_text_outlined("Рекорд", {0, 100, 300, 100}, st, ol);
    p.end();
    // Closes the frame for the text cache, which the painter doesn't do itself.
    presentation().text().end_frame();
    // The second frame with the same text is the first in which a look is expected to be kept.
    if (frame == 1) {
      EXPECT_GT(p.text_looks().bytes(), 0u);
    }
    most_bytes = std::max(most_bytes, p.text_looks().bytes());
  }
  EXPECT_GT(most_bytes, 0u);
  EXPECT_LE(most_bytes, p.text_looks().budget);
  // One new score comes every three frames, so about kIdleFrames / 3 of them are recent enough to
  // be kept; the 2 allows for the ends of that span. The title, last shown at frame 199, must be
  // gone.
  EXPECT_LE(p.text_looks().size(), detail::TextLooks::kIdleFrames / 3 + 2);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(s);
}

// Renderers that hold still are drawn into an image once and shown from it afterwards. These tests
// compare that with direct drawing, and read the painter's counters to learn which way was taken,
// since the pixels alone should not tell.
class RenderPrepared : public RenderFrame {
 protected:
  // A still scene of the kinds of parts the game uses, through a perspective camera.
  void build_scene() {
    Camera* cam = make_camera("Main Camera", "MainCamera", {0, 0, -10}, false, 60);
    cam->background_color = kBg;
    // Kept in a member so that a test can recolour the wall without going through its renderer.
    wall_ = Material::make(kBlue);
    ShapeRenderer* w = shape_at("Wall", {-3, 0, 0});
    w->box({1, 9}, 0.3f, Color{1, 1, 1, 1}).shade = 0.3f;
    w->material = wall_;
    ShapeRenderer* b = shape_at("Balloon", {0.7f, 1, 0});
    ShapePart& body = b->ellipse({2.2f, 2.6f}, kRed);
    body.shade = -0.3f;
    body.outline_width = 0.08f;
    body.outline_color = Color::rgba8(90, 10, 20);
    b->ellipse({0.5f, 0.8f}, Color{1, 1, 1, 0.45f}, {-0.4f, 0.5f}, 20);
    b->line({{0, -1.3f}, {0.2f, -2.5f}, {-0.1f, -3.6f}}, 0.06f, Color{1, 1, 1, 1});
    b->object()->set_euler_angles({0, 0, 12});
    ShapeRenderer* glow = shape_at("Glow", {1.5f, -2.5f, 1});
    glow->circle(2.5f, Color{1, 0.8f, 0.2f, 0.3f});
    glow->ring(1.6f, 0.2f, Color{1, 1, 0.6f, 0.8f});
    glow->arc(1.0f, 0.25f, 30, 250, Color{0.2f, 0.9f, 0.4f, 1});
  }
  // Switches prepared images on or off, runs one frame and returns a copy of it, which the caller
  // must free. The counters read after it describe that frame.
  SDL_Surface* frame_with(bool prepared) {
    presentation().painter().set_prepared_images(prepared);
    engine().frame(1.0 / 45);
    return copy_of(presentation().surface());
  }
  std::shared_ptr<Material> wall_;
};

TEST_F(RenderPrepared, StillShapesComeFromImagesWithTheSamePixels) {
  build_scene();
  SDL_Surface* direct = frame_with(false);
  Painter& p = presentation().painter();
  // With the feature off, nothing may be made or shown from an image.
  EXPECT_EQ(p.prepared_drawn() + p.prepared_made(), 0);
  // Made once the renderers have held still for a few frames, then drawn from the cache.
  int made = 0;
  for (int i = 0; i < 5; ++i) {
    SDL_Surface* s = frame_with(true);
    // The counter holds one frame's images, so they are added up over the five frames.
    made += p.prepared_made();
    EXPECT_LE(worst_difference(direct, s), 2) << "frame " << i;  // rounding of the blend
    SDL_FreeSurface(s);
  }
  // Three renderers make one image each and make it once; in the last frame all three are shown
  // from images.
  EXPECT_EQ(made, 3);
  EXPECT_EQ(p.prepared_drawn(), 3);
  EXPECT_EQ(p.image_cache().size(), 3u);
  SDL_FreeSurface(direct);
}

TEST_F(RenderPrepared, ChangesShowAtOnceAndMovesKeepTheImage) {
  build_scene();
  // Enough still frames for the three images to be made and used, as the assertion below confirms.
  for (int i = 0; i < 5; ++i) SDL_FreeSurface(frame_with(true));
  Painter& p = presentation().painter();
  ASSERT_EQ(p.prepared_drawn(), 3);
  struct Change {
    const char* what;
    std::function<void()> apply;
    bool same_image;  // a move by whole pixels keeps the image
  };
  Object* balloon = engine().find("Balloon");
  const Change changes[] = {
      {"shared material recoloured", [&] { wall_->color = kRed; }, false},
      {"part colour", [&] { balloon->get<ShapeRenderer>()->parts[0].color = kBlue; }, false},
      {"tint fades",
       [&] {
         balloon->get<ShapeRenderer>()->tint = Color{1, 1, 1, 0.5f};
       },
       false},
      {"turned",
       [&] {
         balloon->set_euler_angles({0, 0, 40});
       },
       false},
      {"grown",
       [&] {
         balloon->set_local_scale({1.1f, 1.1f, 1});
       },
       false},
      {"moved across",
       [&] {
         balloon->set_position(balloon->position() + Vec3{1, 0.5f, 0});
       },
       true},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.apply();
    SDL_Surface* cached = frame_with(true);
    // Read before the direct frame that follows, which would overwrite the counter.
    int from_images = p.prepared_drawn();
    SDL_Surface* direct = frame_with(false);
    // A move places the old image at the nearest whole pixel: edges may differ by a pixel.
    EXPECT_LE(worst_difference(direct, cached), c.same_image ? 255 : 2);
    // A changed look is drawn directly while the two others still come from their images; after a
    // plain move all three do.
    EXPECT_EQ(from_images, c.same_image ? 3 : 2);
    if (c.same_image) {
      // Counts pixels off by more than 2 in some channel. The move is about 25.98 by 12.99 pixels
      // and the image goes to the nearest whole pixel, so small differences along edges are right,
      // while an image in the wrong place would give far more.
      int off = 0;
      for (int y = 0; y < cached->h; ++y)
        for (int x = 0; x < cached->w; ++x) {
          uint32_t u = static_cast<uint32_t*>(cached->pixels)[y * cached->pitch / 4 + x];
          uint32_t v = static_cast<uint32_t*>(direct->pixels)[y * direct->pitch / 4 + x];
          for (int sh : {0, 8, 16})
            if (std::abs(static_cast<int>((u >> sh) & 0xFF) - static_cast<int>((v >> sh) & 0xFF)) >
                2) {
              ++off;
              break;
            }
        }
      // Some difference must exist, or the picture was not shown from the old image at all.
      EXPECT_GT(off, 0);
      EXPECT_LT(off, 300);  // only along the balloon's edges
    }
    SDL_FreeSurface(cached);
    SDL_FreeSurface(direct);
    for (int i = 0; i < 4; ++i) SDL_FreeSurface(frame_with(true));  // settles again
  }
}

TEST_F(RenderPrepared, ThingsThatChangeEveryFrameAreDrawnDirectly) {
  Camera* cam = make_camera("Main Camera", "MainCamera", {0, 0, -10}, true, 15);
  cam->background_color = kBg;
  ShapeRenderer* saw = shape_at("Saw", {0, 0, 0});
  saw->box({6, 1}, 0.2f, kRed);
  ShapeRenderer* flash = shape_at("Flash", {4, 4, 0});
  flash->circle(3, kBlue);
  Painter& p = presentation().painter();
  int made = 0;
  for (int i = 0; i < 60; ++i) {
    // Steps of 7° do not come back to the same angle within 60 frames, so no look of the saw is
    // seen twice.
    saw->object()->set_euler_angles({0, 0, 7.0f * i});
    flash->tint.a = 0.5f + 0.5f * std::sin(i * 0.3f);
    engine().frame(1.0 / 45);
    // Made and shown are added together: an image made here would be wasted work, as its look is
    // gone in the next frame.
    made += p.prepared_made() + p.prepared_drawn();
  }
  EXPECT_EQ(made, 0);
  EXPECT_PIXEL(Vec2(100, 150), kRed);
}

TEST_F(RenderPrepared, LooksThatComeBackAreKeptTheSecondTime) {
  // A flicker that loops over a few scales: each scale is drawn directly the first time it
  // shows, then from its image; scales a hair apart share one image.
  Camera* cam = make_camera("Main Camera", "MainCamera", {0, 0, -10}, true, 15);
  cam->background_color = kBg;
  ShapeRenderer* flame = shape_at("Flame", {0, 0, 0});
  flame->ellipse({4, 6}, kRed);
  Painter& p = presentation().painter();
  // Forgets looks seen earlier, so the first round really counts as the first time.
  p.forget_prepared();
  const float loop[] = {1.0f, 1.08f, 1.12f, 1.05f};
  std::vector<int> drawn, made;
  for (int i = 0; i < 12; ++i) {
    // The third round is larger by 0.0005: over the shape's 60 pixels that is 0.03 pixel, too
    // little to need an image of its own.
    float s = loop[i % 4] + (i >= 8 ? 0.0005f : 0.0f);
    flame->object()->set_local_scale({s, s, 1});
    engine().frame(1.0 / 45);
    drawn.push_back(p.prepared_drawn());
    made.push_back(p.prepared_made());
  }
  // Three rounds of four frames: drawn directly, then made, then shown. The making frames do not
  // count as shown.
  EXPECT_EQ(drawn, (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1}));
  EXPECT_EQ(made, (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0}));
  EXPECT_PIXEL(Vec2(100, 150), kRed);
}

TEST_F(RenderPrepared, CacheStaysInItsBudget) {
  Camera* cam = make_camera("Main Camera", "MainCamera", {0, 0, -10}, true, 15);
  cam->background_color = kBg;
  ShapeRenderer* r = shape_at("Blob", {0, 0, 0});
  r->circle(10, kRed);
  Painter& p = presentation().painter();
  p.image_cache().clear();
  size_t most = 0;
  for (int look = 0; look < 300; ++look) {
    // A red value no earlier round used, so each round is a new look and earlier images are never
    // asked for again.
    r->parts[0].color = Color{look / 300.0f, 0.2f, 0.3f, 1};  // a new look every few frames
    for (int i = 0; i < 4; ++i) engine().frame(1.0 / 45);
    most = std::max(most, p.image_cache().bytes());
  }
  // Nearly every one of the 300 looks must have been made into an image, or the limit below would
  // prove little.
  EXPECT_GE(p.image_cache().made, 290u);
  // The peak may pass the budget by up to 1 MiB; what matters is that it does not grow with the
  // number of looks.
  EXPECT_LE(most, p.image_cache().budget + (1u << 20));
  EXPECT_LT(p.image_cache().size(), 300u);  // unused looks were dropped
}

TEST_F(RenderPrepared, RendererTargetsDrawImagesAsTextures) {
  // Any renderer other than our own surface (a GPU's) gets the image as a texture.
  SDL_Surface* a = SDL_CreateRGBSurfaceWithFormat(0, 200, 300, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* b = SDL_CreateRGBSurfaceWithFormat(0, 200, 300, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* ra = SDL_CreateSoftwareRenderer(a);
  SDL_Renderer* rb = SDL_CreateSoftwareRenderer(b);
  auto scene = [](Painter& p) {
    p.fill_circle({60, 200}, 35, kRed);
    p.fill_rounded_rect({90, 40, 90, 60}, 14, Color{0.2f, 0.9f, 0.4f, 0.6f});
  };
  // Both painters live through the two frames, so the image made in the first is still there in
  // the second.
  Painter direct, textured;
  for (int frame = 0; frame < 2; ++frame) {
    for (SDL_Renderer* r : {ra, rb}) {
      SDL_SetRenderDrawColor(r, 40, 60, 90, 255);
      SDL_RenderClear(r);
    }
    direct.begin(ra, 200, 300, nullptr, a);
    scene(direct);
    direct.end();
    // No surface is given, which makes the painter go through the renderer and show its image as a
    // texture.
    textured.begin(rb, 200, 300, nullptr, nullptr);
    // The arguments are a key that stands for the look, an anchor point, and the bounds that hold
    // all of the drawing. The same key in the next frame finds the image again.
    if (!textured.begin_prepared(42, {0, 0}, {20, 30, 170, 220})) {
      scene(textured);
      textured.end_prepared();
    }
    textured.end();
    // None in frame 0, where the image is being made, and one in frame 1.
    EXPECT_EQ(textured.prepared_drawn(), frame);
    SDL_RenderFlush(ra);
    SDL_RenderFlush(rb);
    EXPECT_LE(worst_difference(a, b), 3) << "frame " << frame;
  }
  SDL_DestroyRenderer(ra);
  SDL_DestroyRenderer(rb);
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
}

TEST_F(RenderPrepared, ALookThatDrawsNothingIsKnownAsSuchAndNotDrawnAgain) {
  // An invisible touch area over most of the screen: found empty once, then nothing to do,
  // while a visible look beside it is made and shown as usual.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 200, 300, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(s);
  Painter p;
  for (int frame = 0; frame < 3; ++frame) {
    SDL_SetRenderDrawColor(r, 40, 60, 90, 255);
    SDL_RenderClear(r);
    p.begin(r, 200, 300, nullptr, s);
    if (!p.begin_prepared(7, {0, 0}, {10, 10, 180, 280})) {
      // Alpha 0 over the whole area: drawing it leaves the canvas empty.
      p.fill_rect({10, 10, 180, 280}, Color{1, 1, 1, 0});
      p.end_prepared();
    }
    if (!p.begin_prepared(8, {0, 0}, {20, 30, 100, 100})) {
      p.fill_circle({60, 70}, 30, kRed);
      p.end_prepared();
    }
    p.end();
    SDL_RenderFlush(r);
    // From the second frame on both looks count as shown, the empty one too, so the caller does
    // not draw it again. Just the circle counts as made.
    EXPECT_EQ(p.prepared_drawn(), frame == 0 ? 0 : 2) << "frame " << frame;
    EXPECT_EQ(p.prepared_made(), frame == 0 ? 1 : 0) << "frame " << frame;
    // Row 250, column 150 lies inside the invisible area and clear of the circle, so it must keep
    // the background (40, 60, 90).
    EXPECT_EQ(static_cast<const uint32_t*>(s->pixels)[250 * s->pitch / 4 + 150], 0xFF283C5Au)
        << "frame " << frame;
  }
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(s);
}

TEST_F(RenderPrepared, ClipsAPictureSetsItselfStayInItsImageThoseAroundItDoNot) {
  // A picture that clips its own drawing to its box (a window onto a larger scene), drawn
  // inside an outer clip that changes: made once, then shown from the image.
  SDL_Surface* a = SDL_CreateRGBSurfaceWithFormat(0, 200, 300, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Surface* b = SDL_CreateRGBSurfaceWithFormat(0, 200, 300, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* ra = SDL_CreateSoftwareRenderer(a);
  SDL_Renderer* rb = SDL_CreateSoftwareRenderer(b);
  const Rect box{50, 100, 100, 100};
  auto picture = [&](Painter& p) {
    p.push_clip(box);
    p.fill_circle(box.center(), 90, kRed);  // far larger than the box
    p.pop_clip();
  };
  Painter direct, prepared;
  for (int frame = 0; frame < 3; ++frame) {
    // The outer clip: the whole target, then only the box's lower half.
    const Rect outer = frame < 2 ? Rect{0, 0, 200, 300} : Rect{0, 0, 200, 150};
    for (SDL_Renderer* r : {ra, rb}) {
      SDL_SetRenderDrawColor(r, 40, 60, 90, 255);
      SDL_RenderClear(r);
    }
    direct.begin(ra, 200, 300, nullptr, a);
    // The outer clip is pushed outside the prepared picture and the box's clip inside it; the
    // difference between the two is the subject of this test.
    direct.push_clip(outer);
    picture(direct);
    direct.pop_clip();
    direct.end();
    prepared.begin(rb, 200, 300, nullptr, b);
    prepared.push_clip(outer);
    // The bounds hold the whole circle, which spans 10 to 190 across and 60 to 240 up, so it is
    // the picture's own clip that cuts it to the box and not the edge of the canvas.
    if (!prepared.begin_prepared(7, {box.x, box.y}, {0, 50, 200, 200})) {
      picture(prepared);
      prepared.end_prepared();
    }
    prepared.pop_clip();
    prepared.end();
    // Still one in the last frame, where the outer clip has changed: that clip is applied when the
    // image is shown and is not part of the look.
    EXPECT_EQ(prepared.prepared_drawn(), frame == 0 ? 0 : 1);
    SDL_RenderFlush(ra);
    SDL_RenderFlush(rb);
    EXPECT_LE(worst_difference(a, b), 3) << "frame " << frame;
    // Nothing of the circle outside the box (y down in the surface: box rows 100 … 199).
    const auto* px = static_cast<const uint32_t*>(b->pixels);
    EXPECT_EQ(px[(300 - 60) * b->pitch / 4 + 100] & 0xFFFFFF, 0x283C5Au) << "below the box";
    EXPECT_EQ(px[(300 - 150) * b->pitch / 4 + 30] & 0xFFFFFF, 0x283C5Au) << "left of the box";
    // Inside the box, in its upper half: the circle, unless the outer clip cuts it off.
    const uint32_t red = static_cast<uint32_t>(kRed.r * 255 + 0.5f);
    // At y = 180 the last outer clip, which ends at y = 150, hides the circle and leaves the
    // background's red of 40. At y = 120, checked next, the circle shows in all three frames.
    EXPECT_EQ((px[(300 - 180) * b->pitch / 4 + 100] >> 16) & 0xFF, frame < 2 ? red : 40u);
    EXPECT_EQ((px[(300 - 120) * b->pitch / 4 + 100] >> 16) & 0xFF, red);
  }
  SDL_DestroyRenderer(ra);
  SDL_DestroyRenderer(rb);
  SDL_FreeSurface(a);
  SDL_FreeSurface(b);
}

// ---------------------------------------------------------------------------------------
// Frame signature: what decides that a window has nothing new to show

class RenderSignature : public RenderFrame {
 protected:
  // An ortho scene (10 pixels per unit) with a still shape, a text and a clipped overlay.
  void build_scene() {
    cam_ = ortho_camera();
    ball_ = shape_at("Ball", {-2, 3, 0});
    ball_->circle(3, kRed);
    // Reads the fixture's members each time it draws, so a test changes the overlay by assigning
    // to them.
    overlay_ = presentation().add_overlay(0, [this](Painter& p) {
      p.push_opacity(overlay_alpha_);
      p.push_clip(clip_);
      p.fill_rounded_rect({20, 20, 160, 50}, 10, kBlue);
      p.draw_text(label_, {20, 20, 160, 50}, TextStyle{});
      p.pop_clip();
      p.pop_opacity();
    });
  }
  // Overlays outlive a reset; this one draws from the fixture, which the next test does not have.
  void TearDown() override {
    presentation().remove_overlay(overlay_);
    RenderFrame::TearDown();
  }
  // Runs frames until the shapes were made into images and the drawing settled.
  uint64_t settle() {
    for (int i = 0; i < 6; ++i) engine().frame(1.0 / 45);
    return presentation().frame_signature();
  }
  // Compares the visible bytes of each row, alpha included, and skips any padding. Both surfaces
  // must have the same size.
  static bool same_pixels(const SDL_Surface* a, const SDL_Surface* b) {
    for (int y = 0; y < a->h; ++y)
      if (std::memcmp(static_cast<const uint8_t*>(a->pixels) + y * a->pitch,
                      static_cast<const uint8_t*>(b->pixels) + y * b->pitch, a->w * 4) != 0)
        return false;
    return true;
  }
  Camera* cam_ = nullptr;
  ShapeRenderer* ball_ = nullptr;
  float overlay_alpha_ = 1;
  Rect clip_{0, 0, 200, 300};
  std::string label_ = "Score 1";
  int overlay_ = 0;
};

TEST_F(RenderSignature, ChangesExactlyWhenWhatIsDrawnChanges) {
  build_scene();
  // Taken after six still frames, because the first frames draw directly and make the images, and
  // the later ones no longer do.
  const uint64_t still = settle();
  SDL_Surface* before = copy_of(presentation().surface());
  engine().frame(1.0 / 45);
  EXPECT_EQ(presentation().frame_signature(), still) << "nothing moved";
  EXPECT_TRUE(same_pixels(before, presentation().surface()));
  // A move of less than half a pixel leaves a prepared image where it was: same pixels.
  ball_->object()->set_position({-2.02f, 3.01f, 0});
  engine().frame(1.0 / 45);
  EXPECT_EQ(presentation().frame_signature(), still) << "moved under half a pixel";
  EXPECT_TRUE(same_pixels(before, presentation().surface()));
  SDL_FreeSurface(before);

  struct Change {
    const char* what;
    std::function<void()> apply;
  };
  const Change changes[] = {
      {"moved a whole pixel",
       [&] {
         // 0.1 unit is one pixel to the right of the first position, enough to move the prepared
         // image.
         ball_->object()->set_position({-1.9f, 3, 0});
       }},
      {"recoloured", [&] { ball_->parts[0].color = kBlue; }},
      {"switched off", [&] { ball_->object()->set_active(false); }},
      {"background", [&] { cam_->background_color = kRed; }},
      {"text", [&] { label_ = "Score 2"; }},
      {"overlay opacity", [&] { overlay_alpha_ = 0.5f; }},
      {"clip",
       [&] {
         clip_ = Rect{0, 0, 100, 300};
       }},
  };
  // Each signature is compared with the one just before it, as the changes pile up on one another
  // and are not undone.
  uint64_t last = presentation().frame_signature();
  for (const Change& c : changes) {
    c.apply();
    engine().frame(1.0 / 45);
    EXPECT_NE(presentation().frame_signature(), last) << c.what;
    last = presentation().frame_signature();
  }
}

TEST_F(RenderSignature, EqualSignaturesAlwaysMeanEqualPixels) {
  // A scene where things move, stop, flicker and come back; whenever two frames in a row
  // have one signature their pixels are the same.
  build_scene();
  ShapeRenderer* spinner = shape_at("Spinner", {3, -4, 0});
  spinner->box({3, 1}, 0.2f, kBlue);
  SDL_Surface* prev = nullptr;
  uint64_t prev_sig = 0;
  int equal = 0, differing = 0;
  for (int f = 0; f < 90; ++f) {
    const float t = static_cast<float>(f);
    // Turns for 15 frames, then rests for 15, so that the run has stretches where its image can be
    // made and used.
    if (f % 30 < 15) spinner->object()->set_euler_angles({0, 0, t * 7});
    // Moves in steps of 1.3 pixels for 5 frames out of 20 and jumps back when the next round
    // begins.
    if (f % 20 < 5) ball_->object()->set_position({-2 + 0.13f * (f % 20), 3, 0});
    label_ = f % 40 < 20 ? "Score 1" : "Score 2";
    engine().frame(1.0 / 45);
    SDL_Surface* cur = copy_of(presentation().surface());
    // The first frame has nothing to be compared with.
    if (prev) {
      if (presentation().frame_signature() == prev_sig) {
        ++equal;
        EXPECT_TRUE(same_pixels(prev, cur)) << "frame " << f;
      } else {
        // Different signatures promise nothing about the pixels, so these frames are just counted.
        ++differing;
      }
      SDL_FreeSurface(prev);
    }
    // The copy becomes the previous frame and is freed one round later, or after the loop for the
    // last one.
    prev = cur;
    prev_sig = presentation().frame_signature();
  }
  SDL_FreeSurface(prev);
  // Both kinds must have come up; a signature that never repeated would pass the check above
  // without testing anything.
  EXPECT_GT(equal, 0);
  EXPECT_GT(differing, 0);
}

// ---------------------------------------------------------------------------------------
// Text cache

class RenderText : public ::testing::Test {
 protected:
  // A text system and renderer of its own, apart from the presentation's, so that the counts of
  // rendered and cached texts start from zero.
  void SetUp() override {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    ASSERT_TRUE(text_.init());
    text_.set_renderer(renderer_);
  }
  void TearDown() override {
    // The text system goes first, while the renderer that its textures were made with still
    // exists.
    text_.shutdown();
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  TextSystem text_;
};

// The cache is keyed by text, size, wrap width and alignment together. Each row of the table
// changes one of them, and the last returns to the first row's key, which must still be cached
// after four others.
TEST_F(RenderText, UnchangedTextIsRasterisedOnce) {
  struct Step {
    const char* text;
    int size, wrap;
    HAlign align;
    int renders_after;
  };
  const Step steps[] = {
      {"Score: 12", 40, 0, HAlign::Center, 1},
      {"Score: 12", 40, 0, HAlign::Center, 1},    // same again: cached
      {"Score: 13", 40, 0, HAlign::Center, 2},    // new string
      {"Score: 12", 48, 0, HAlign::Center, 3},    // new size
      {"Score: 12", 40, 0, HAlign::Left, 4},      // new alignment
      {"Score: 12", 40, 100, HAlign::Center, 5},  // new wrap width
      {"Score: 12", 40, 0, HAlign::Center, 5},
  };
  for (const Step& s : steps) {
    const TextSystem::Image* img = text_.get(s.text, s.size, s.wrap, s.align);
    ASSERT_NE(img, nullptr);
    EXPECT_NE(img->texture, nullptr);
    EXPECT_EQ(text_.render_count(), s.renders_after) << s.text << " " << s.size;
  }
  // Measuring does not rasterise.
  text_.measure("Only measured", 40);
  EXPECT_EQ(text_.render_count(), 5);
}

TEST_F(RenderText, ColourChangesThroughThePainterDoNotRasteriseAgain) {
  Painter p;
  for (int frame = 0; frame < 5; ++frame) {
    p.begin(renderer_, 64, 64, &text_);
    // Red goes from 0 to 0.8 over the frames. The tint is applied when drawing and is not part of
    // the cache key, so a fading text costs a single rasterisation.
    p.draw_text("Рекорд 7", {0, 0, 64, 64}, TextStyle{20, Color{frame * 0.2f, 1, 1, 1}});
    p.end();
    text_.end_frame();
  }
  EXPECT_EQ(text_.render_count(), 1);
}

TEST_F(RenderText, UnusedEntriesAreEvictedAndRenderedAgainWhenNeeded) {
  text_.get("gone soon", 30, 0, HAlign::Center);
  text_.get("kept", 30, 0, HAlign::Center);
  for (int i = 0; i < 200; ++i) {
    // Asking for an entry counts as using it, which keeps this one alive while the other goes 200
    // frames unused, well past the 60 given to end_frame.
    text_.get("kept", 30, 0, HAlign::Center);
    text_.end_frame(60);
  }
  EXPECT_EQ(text_.cache_size(), 1u);
  EXPECT_EQ(text_.render_count(), 2);
  // A dropped text simply comes back when asked for, at the cost of one more rasterisation.
  text_.get("gone soon", 30, 0, HAlign::Center);
  EXPECT_EQ(text_.render_count(), 3);
}

TEST_F(RenderText, MeasuresLinesBreaksAndWrapping) {
  Vec2 one = text_.measure("Mission", 40);
  Vec2 two = text_.measure("Mission\nMission", 40);
  EXPECT_GT(one.x, 40);
  // The width is that of the widest line, and here both lines are the same word.
  EXPECT_FLOAT_EQ(two.x, one.x);
  EXPECT_FLOAT_EQ(two.y, 2.0f * text_.line_height(40));
  EXPECT_FLOAT_EQ(one.y, static_cast<float>(text_.line_height(40)));
  // Wrapping breaks at spaces to stay inside the width.
  Vec2 wrapped = text_.measure("climb fast through six rows", 40, 260);
  EXPECT_LE(wrapped.x, 260);
  // The text does not fit in 260, so it must take at least two lines.
  EXPECT_GE(wrapped.y, 2.0f * text_.line_height(40));
  // Cyrillic has glyphs (not zero width).
  EXPECT_GT(text_.measure("Купить", 40).x, 60);
  const TextSystem::Image* img = text_.get("Mission\nMission", 40, 0, HAlign::Center);
  // Measuring and rasterising must agree, so that a layout made from measure fits the image drawn
  // later.
  EXPECT_EQ(img->width, static_cast<int>(two.x));
  EXPECT_EQ(img->height, static_cast<int>(two.y));
  EXPECT_EQ(text_.measure("", 40).x, 0);
}

// The row blends, four pixels at a time where vectors exist, give the bytes of the one-pixel
// forms for every row length, over opaque and translucent pixels alike.
TEST(RowBlends, EveryRowLengthGivesTheBytesOfThePixelByPixelBlend) {
  // A fixed seed, so a failure comes back with the same numbers on the next run.
  uint32_t seed = 12345;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    return seed;
  };
  // Premultiplied: no channel above the alpha.
  auto premultiplied = [&](uint32_t a) {
    auto ch = [&] { return a ? next() % (a + 1) : 0; };
    return (a << 24) | (ch() << 16) | (ch() << 8) | ch();
  };
  for (int n = 0; n <= 37; ++n) {  // past the widest step (sixteen pixels) and its tail
    for (int trial = 0; trial < 40; ++trial) {
      std::vector<uint32_t> dst(n), src(n);
      for (int i = 0; i < n; ++i) {
        // Every third trial has an opaque destination; the others mix all alphas.
        const uint32_t a = trial % 3 == 0 ? 255 : next() % 256;  // some rows on an opaque frame
        dst[i] = (a << 24) | (next() & 0xFFFFFF);
        // About a quarter of the pixels are empty and three sixteenths opaque, so the special
        // cases turn up next to ordinary pixels in one vector step.
        const uint32_t sa = (next() % 4 == 0) ? 0 : (next() % 4 == 0 ? 255 : next() % 256);
        src[i] = premultiplied(sa);
      }
      const uint32_t r = next() % 256, g = next() % 256, b = next() % 256;
      // From 1 to 254: the plain blend is not tested with nothing to do or with full cover.
      const uint32_t a = 1 + next() % 254;
      const uint32_t plain = premultiplied(next() % 255);
      // Text masks: gaps, partly covered and wholly covered pixels, runs of each.
      std::vector<uint8_t> mask(n);
      // One trial in four has an empty mask, and the next line makes another quarter wholly
      // covered.
      for (int i = 0; i < n; ++i) mask[i] = static_cast<uint8_t>(trial % 4 == 1 ? 0 : next() % 256);
      if (trial % 4 == 2) std::fill(mask.begin(), mask.end(), 255);
      if (trial % 8 == 3)  // a wide gap, then letters again
        std::fill(mask.begin(), mask.begin() + std::min(n, 16 + trial % 5), 0);
      uint32_t weight[256];
      // A mask value of 255 weighs a full 256 whatever a is; the others scale with it. The table
      // only has to be the same for the row form and the one-pixel form.
      for (int m = 0; m < 256; ++m) weight[m] = m == 255 ? 256 : (m * a) / 255;
      // Each row form works in place, so each gets its own copy of the same destination.
      std::vector<uint32_t> blended = dst, over_plain = dst, over = dst, masked = dst;
      eng::detail::blend_row(blended.data(), n, r, g, b, a);
      eng::detail::blend_row_masked(masked.data(), mask.data(), weight, n, r, g, b);
      eng::detail::over_row_plain(over_plain.data(), n, plain);
      eng::detail::over_row(over.data(), src.data(), n);
      std::vector<uint32_t> filled = dst;
      eng::detail::fill_row(filled.data(), n, plain);
      for (int i = 0; i < n; ++i) {
        SCOPED_TRACE(::testing::Message() << "length " << n << ", pixel " << i);
        EXPECT_EQ(blended[i], eng::detail::blend_one(dst[i], r, g, b, a));
        EXPECT_EQ(masked[i], eng::detail::blend_weighted_one(dst[i], r, g, b, weight[mask[i]]));
        EXPECT_EQ(over_plain[i], eng::detail::over_one(plain, dst[i]));
        // An empty source pixel must leave the destination exactly as it was, without even
        // rounding.
        EXPECT_EQ(over[i], src[i] ? eng::detail::over_one(src[i], dst[i]) : dst[i]);
        EXPECT_EQ(filled[i], plain);
      }
    }
  }
}

// A prepared image shown anywhere, clipped anyhow, over rows still waiting for their clear,
// gives the bytes of its canvas blended pixel by pixel: transparent margins and holes, plain
// stretches opaque and translucent, shaded opaque stretches (copied) and soft edges.
TEST(PreparedImages, ShownImageGivesTheBytesOfItsCanvasBlendedPixelByPixel) {
  uint32_t seed = 777;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    // Drops the low bits: in a generator of this kind they repeat after short periods, which would
    // show in the small remainders taken below.
    return seed >> 8;
  };
  constexpr int kW = 41, kH = 23;
  std::vector<uint32_t> canvas(kW * kH, 0);
  for (int y = 3; y < kH - 2; ++y) {
    for (int x = 2 + y % 3; x < kW - 1 - y % 4;) {
      const int n = 1 + static_cast<int>(next() % 9);
      // Kind 0 is a hole, 1 a translucent plain stretch, 2 an opaque plain one, 3 opaque with
      // changing colours and 4 soft pixels of changing alpha.
      const uint32_t kind = next() % 5, a = kind == 1 ? 1 + next() % 254 : 255;
      // Premultiplied, so green never exceeds the alpha.
      const uint32_t plain = (a << 24) | ((next() % (a + 1)) << 8);
      for (int i = 0; i < n && x < kW; ++i, ++x) {
        if (kind == 0) continue;  // a hole
        if (kind <= 2) {
          canvas[y * kW + x] = plain;  // one colour
        } else {
          const uint32_t pa = kind == 3 ? 255 : 1 + next() % 255;  // shaded, or a soft edge
          canvas[y * kW + x] = (pa << 24) | ((next() % (pa + 1)) << 16) | (next() % (pa + 1));
        }
      }
    }
  }
  canvas[kW * kH - 1] = 0xFF102030;  // a lone corner pixel stretches the crop
  detail::PreparedImage img;
  img.build(canvas.data(), kW, kH, kW, 0, 0);
  // The image is cropped to what is drawn. The first used column is 2 and the first used row 3,
  // while the lone corner pixel holds the far ends in place: 41 − 2 = 39 wide and 23 − 3 = 20
  // high.
  ASSERT_EQ(img.w, kW - 2);
  ASSERT_EQ(img.h, kH - 3);
  const int x0 = 2, y0 = 3;  // the crop's corner in the canvas
  constexpr int kDw = 60, kDh = 40;
  constexpr uint32_t kClear = 0xFF405060;
  struct Case {
    const char* what;
    int x, y, cx0, cy0, cx1, cy1;
    bool stale;
  };
  const Case cases[] = {
      {"inside", 9, 7, 0, 0, kDw, kDh, false},
      {"over the left and top edges", -12, -5, 0, 0, kDw, kDh, false},
      {"past the right and bottom edges", 40, 30, 0, 0, kDw, kDh, false},
      {"in a small clip", 5, 4, 13, 9, 31, 20, false},
      {"over rows waiting for their clear", 9, 7, 0, 0, kDw, kDh, true},
      {"wider than the target, rows waiting", -3, 2, 0, 0, 30, kDh, true},
      {"clipped, rows waiting", 5, 4, 13, 9, 31, 20, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint32_t> dst(kDw * kDh), want;
    for (uint32_t& d : dst) d = 0xFF000000u | (next() & 0xFFFFFF);
    // One mark per target row: 1 says that the row still holds old pixels and waits for its clear.
    std::vector<uint8_t> stale(kDh, c.stale ? 1 : 0);
    want = dst;
    // Works out the expected picture from the canvas rather than from the built image, so a
    // mistake in building the image shows as well.
    for (int ty = 0; ty < kDh; ++ty) {
      const int iy = ty - c.y;
      bool row_has_runs = false;
      for (int ix = 0; iy >= 0 && iy < img.h && ix < img.w; ++ix)
        row_has_runs |= canvas[(iy + y0) * kW + ix + x0] != 0;
      // A row is covered when the clip spans the whole target and opaque image pixels fill it from
      // side to side. Such a row needs no clear, because nothing under it can show.
      bool covered = c.cx0 == 0 && c.cx1 == kDw;
      for (int tx = c.cx0; tx < c.cx1 && covered; ++tx) {
        const int ix = tx - c.x;
        covered = iy >= 0 && iy < img.h && ix >= 0 && ix < img.w &&
                  canvas[(iy + y0) * kW + ix + x0] >> 24 == 255;
      }
      const bool in_clip = ty >= c.cy0 && ty < c.cy1;
      // The clear goes over the full width of the row and not just the clipped part, since the
      // row's mark is taken away as a whole. Rows where the image has no pixels keep both their
      // old content and their mark.
      if (c.stale && row_has_runs && in_clip && !covered)
        std::fill(want.begin() + ty * kDw, want.begin() + (ty + 1) * kDw, kClear);
      for (int tx = c.cx0; in_clip && tx < c.cx1; ++tx) {
        const int ix = tx - c.x;
        if (iy < 0 || iy >= img.h || ix < 0 || ix >= img.w) continue;
        const uint32_t s = canvas[(iy + y0) * kW + ix + x0];
        // Zero pixels are skipped, so they leave the target's bytes alone.
        if (s) want[ty * kDw + tx] = detail::over_one(s, want[ty * kDw + tx]);
      }
    }
    const int taken = img.composite(dst.data(), kDw, 0, 0, kDw, kDh, c.x, c.y, c.cx0, c.cy0, c.cx1,
                                    c.cy1, c.stale ? stale.data() : nullptr, kClear);
    int marks_left = 0;
    for (uint8_t m : stale) marks_left += m;
    // composite returns how many marks it took. Together with those still standing they must make
    // up all 40 rows, so none is taken without being counted; with no marks given it returns 0.
    EXPECT_EQ(taken + marks_left, c.stale ? kDh : 0);
    int wrong = 0;
    for (int i = 0; i < kDw * kDh; ++i) wrong += dst[i] != want[i];
    EXPECT_EQ(wrong, 0);
  }
}

}  // namespace
