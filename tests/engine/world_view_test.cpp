// World models inside the interface: a layer the main pass leaves out, drawn where its
// WorldView stands in the interface (clipped to it, covered by what is drawn after it), and
// objects that keep over an interface rectangle.
#include "engine/ui/world_view.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/platform/startup.h"
#include "engine/render/camera.h"
#include "engine/render/presentation.h"
#include "engine/render/shape.h"
#include "engine/ui/widgets.h"

using namespace eng;

namespace {

const Color kSky = Color::rgba8(20, 30, 60);
const Color kRed = Color::rgba8(230, 40, 40);
const Color kPanel = Color::rgba8(40, 200, 90);

bool close_to(Color a, Color b) {
  return std::fabs(a.r - b.r) < 0.02f && std::fabs(a.g - b.g) < 0.02f &&
         std::fabs(a.b - b.b) < 0.02f;
}

class WorldView : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_engine();
    ASSERT_TRUE(presentation().init_headless(200, 400));  // canvas scale 200 / 1080
  }
  void TearDown() override { reset_engine(); }

  // A perspective main camera 10 units in front of the plane z = 0.
  static Camera* camera() {
    Object* o = engine().create_object("Main Camera");
    o->tag = "MainCamera";
    o->set_position({0, 0, -10});
    Camera* c = o->add<Camera>();
    c->background_color = kSky;
    return c;
  }
  static Color at(float x, float y) { return presentation().pixel({x, y}); }
};

TEST_F(WorldView, ALayerIsDrawnOnlyWhereItsViewStandsAndClippedToIt) {
  camera();
  Object* world = engine().create_object("Models");
  Object* model = engine().create_object("Disc", world);
  auto* r = model->add<ShapeRenderer>();
  r->circle(6, kRed);  // at the plane: 6 units across, wider than the view below
  r->layer = 1;
  engine().frame(1.0 / 45);
  EXPECT_TRUE(close_to(at(100, 200), kSky)) << "the main pass leaves layer 1 out";

  ui::Canvas* canvas = ui::make_canvas("Canvas");
  // A view 540 × 540 canvas units (100 × 100 px) in the middle of the screen.
  ui::Image* box = ui::make_image(canvas->object(), "View", {{0, 0}, {540, 540}}, {0, 0, 0, 0});
  auto* view = box->object()->add<ui::WorldView>();
  view->layer = 1;
  view->root = world;
  engine().frame(1.0 / 45);
  EXPECT_TRUE(close_to(at(100, 200), kRed));
  EXPECT_TRUE(close_to(at(145, 200), kRed));
  EXPECT_TRUE(close_to(at(160, 200), kSky)) << "clipped to the view's rect";
  EXPECT_TRUE(world->active_self());

  // A panel drawn after the view covers the models.
  ui::make_image(canvas->object(), "Panel", {{0, 0}, {270, 270}}, kPanel);
  engine().frame(1.0 / 45);
  EXPECT_TRUE(close_to(at(100, 200), kPanel));
  EXPECT_TRUE(close_to(at(140, 200), kRed));

  // The models live only while their view does.
  box->object()->set_active(false);
  engine().frame(1.0 / 45);
  EXPECT_FALSE(world->active_self());
  EXPECT_TRUE(close_to(at(140, 200), kSky));
}

TEST_F(WorldView, AFollowerStaysOverItsRectAtOneCanvasUnitPerLocalUnit) {
  Camera* cam = camera();
  ui::Canvas* canvas = ui::make_canvas("Canvas");
  ui::UIRect* slot = ui::make_rect(canvas->object(), "Slot", {{-270, 540}, {200, 200}});
  Object* follower = engine().create_object("Follower");
  auto* f = follower->add<ui::WorldFollow>();
  f->anchor = slot;
  f->depth = 10;
  engine().frame(1.0 / 45);

  const Vec3 s = cam->world_to_screen_point(follower->position());
  const Vec2 c = slot->screen_center();
  EXPECT_NEAR(s.x, c.x, 0.01f);
  EXPECT_NEAR(s.y, c.y, 0.01f);
  EXPECT_NEAR(s.z, 10, 1e-3f);
  // 100 local units across are 100 canvas units on screen, whatever the depth.
  const Vec3 right = cam->world_to_screen_point(follower->transform_point({100, 0, 0}));
  EXPECT_NEAR(right.x - s.x, 100 * canvas->scale_factor(), 0.05f);

  // A rect enlarged by its list enlarges the follower; a moved rect moves it.
  slot->object()->set_local_scale({2, 2, 1});
  slot->set_anchored_position({0, 0});
  engine().frame(1.0 / 45);
  const Vec3 s2 = cam->world_to_screen_point(follower->position());
  EXPECT_NEAR(s2.x, slot->screen_center().x, 0.01f);
  const Vec3 right2 = cam->world_to_screen_point(follower->transform_point({100, 0, 0}));
  EXPECT_NEAR(right2.x - s2.x, 200 * canvas->scale_factor(), 0.05f);
}

}  // namespace
