// A new scene made from the kit alone: a balloon, a tool and a panel in one line each, the
// mode's own controller on the balloon, and the tool's wind carrying that balloon.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/particles.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/ui/widgets.h"
#include "game/endless/BallController.h"
#include "game/endless/PropellerCtrl.h"
#include "game/endless/PropellerForce.h"
#include "game/endless/WindFlowManager.h"
#include "game/hazards/RopeRoot.h"
#include "game/scenes/kit/balloon.h"
#include "game/scenes/kit/cameras.h"
#include "game/scenes/kit/tool.h"
#include "game/scenes/kit/widgets.h"
#include "game/state/reset_app.h"

using eng::Object;
using eng::Vec3;
namespace kit = game::kit;
namespace widgets = game::widgets;

namespace {

constexpr double kDt = 1.0 / 45;

class SceneKit : public ::testing::Test {
 public:
  void SetUp() override { game::reset_app(); }
  void TearDown() override { game::reset_app(); }
  static void run(int frames) {
    for (int i = 0; i < frames; ++i) eng::engine().frame(kDt);
  }
};

TEST_F(SceneKit, ASceneMakesABalloonAToolAndAPanelInOneLineEach) {
  kit::BalloonDef balloon_def;
  balloon_def.radius = 0.7f;
  balloon_def.lift = 5;
  Object *balloon = nullptr, *tool = nullptr;
  widgets::Panel pause;
  {
    eng::Engine::BuildScope scope;
    kit::make_cameras({});
    Object* balls = eng::engine().create_object("Balls");
    Object* tools = eng::engine().create_object("Tools");
    eng::ui::Canvas* canvas = eng::ui::make_canvas("Screen");

    balloon = kit::make_balloon(balls, 3, balloon_def);
    tool = kit::make_tool(tools, 0, {0, -4, 0}, {2.5f});
    pause = widgets::panel(canvas->object(), "PausePanel");

    kit::add_motion<BallController>(balloon, balloon_def);
  }
  run(1);
  ASSERT_NE(eng::Camera::main(), nullptr);
  EXPECT_TRUE(eng::Camera::main()->object()->find_child("TouchCamera"));

  // The balloon: off until its scene picks it, its body, its string, the mode's controller.
  EXPECT_EQ(balloon->tag, "Player");
  EXPECT_FALSE(balloon->active_self());
  const auto* rb = balloon->get<eng::Rigidbody>();
  ASSERT_NE(rb, nullptr);
  EXPECT_FALSE(rb->use_gravity());
  EXPECT_FLOAT_EQ(balloon->get<eng::CircleCollider>()->radius(), 0.7f);
  ASSERT_NE(balloon->find_child("RopeRoot"), nullptr);
  EXPECT_NE(balloon->find_child("RopeRoot")->get<RopeRoot>(), nullptr);
  const auto* motion = balloon->get<BallController>();
  ASSERT_NE(motion, nullptr);
  EXPECT_FLOAT_EQ(motion->UpMoveSpeed, 5);
  EXPECT_FLOAT_EQ(motion->VelocityYLimit, balloon_def.speed_y);
  EXPECT_FLOAT_EQ(motion->VelocityXLimit, balloon_def.speed_x);
  EXPECT_FLOAT_EQ(motion->InWindVelocityYLimit, balloon_def.wind_speed_y);

  // The tool, in the layout both modes rely on: 0 the wind zone, 2 the wind particles.
  EXPECT_EQ(tool->tag, "Propeller");
  EXPECT_FALSE(tool->active_self());
  Object* zone = tool->child(0);
  EXPECT_EQ(zone->tag, "Wind");
  EXPECT_FALSE(zone->active_self());
  ASSERT_NE(zone->get<PropellerForce>(), nullptr);
  EXPECT_FLOAT_EQ(zone->get<PropellerForce>()->windForce, 2.5f);
  EXPECT_NE(zone->get_in_parent<WindFlowManager>(), nullptr);
  EXPECT_TRUE(zone->get<eng::BoxCollider>()->is_trigger());
  EXPECT_NE(tool->child(2)->get<eng::ParticleEmitter>(), nullptr);
  EXPECT_FALSE(tool->child(2)->active_self());
  EXPECT_NE(tool->get<PropellerCtrl>(), nullptr) << "the fan has blades";

  // The panel: switched off, its dimmer taking presses, its card child 0.
  EXPECT_FALSE(pause.root->active_self());
  EXPECT_EQ(pause.root->child(0), pause.card->object());
  EXPECT_TRUE(pause.root->get<eng::ui::Image>()->raycast_target);
}

TEST_F(SceneKit, TheToolsWindCarriesTheBalloonFasterThanItsOwnLift) {
  // Height after two seconds of free climb, and with the fan blowing from below.
  auto climb = [](bool wind) {
    eng::engine().reset();
    Object *balloon = nullptr, *tool = nullptr;
    {
      eng::Engine::BuildScope scope;
      kit::make_cameras({});
      Object* balls = eng::engine().create_object("Balls");
      balloon = kit::make_balloon(balls, 0);
      // Endless mode's controller reads the wind with its own factor.
      kit::add_motion<BallController>(balloon, {})->WindForce = 3;
      tool = kit::make_tool(eng::engine().create_object("Tools"), 0, {0, -3, 0});
      // Aimed at the balloon, as the steering keeps it.
      tool->set_rotation(eng::Quat::look_rotation({0, 1, 0}));
      balloon->set_active(true);
      tool->set_active(true);
      tool->child(0)->set_active(wind);
    }
    for (int i = 0; i < 90; ++i) eng::engine().frame(kDt);
    return balloon->position().y;
  };
  const float free = climb(false);
  const float blown = climb(true);
  EXPECT_GT(free, 4);  // the lift alone: up to 4.5 a second
  EXPECT_GT(blown, free + 2);
}

}  // namespace
