// Start-up order and the shared reset: subsystems run in their slots' order whichever joined
// first, and reset_engine() leaves every service as a fresh start finds it.
#include "engine/platform/startup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/screen.h"
#include "engine/physics/physics.h"
#include "engine/platform/ad_service.h"
#include "engine/platform/run_config.h"
#include "engine/render/presentation.h"
#include "engine/ui/input.h"

using namespace eng;

namespace {

constexpr double kDt = 1.0 / 45;
const std::string kKey = "5a1d3c7e9b2f4a6c8e0d1b3f5a7c9e2d4b6f8a0c1e3d5b7f";

class Startup : public ::testing::Test {
 protected:
  // The engine and its services are shared by the whole process, so the reset runs on both sides
  // of each test: before it, against what an earlier test left, and after it, so that nothing
  // passes on to the next.
  void SetUp() override { reset_engine(); }
  void TearDown() override { reset_engine(); }
};

// Logs its hooks under its name.
class HookProbe : public Subsystem {
 public:
  // The log is borrowed and must outlive the probe. Several probes share one log, so their entries
  // form a single sequence across the slots.
  HookProbe(std::string name, std::vector<std::string>* log) : name_(std::move(name)), log_(log) {}
  void on_input() override { log_->push_back(name_ + ".input"); }
  void on_fixed_step(float) override { log_->push_back(name_ + ".step"); }
  void on_draw() override { log_->push_back(name_ + ".draw"); }

 private:
  std::string name_;
  std::vector<std::string>* log_;
};

TEST_F(Startup, SubsystemsRunInTheirSlotsOrderWhicheverJoinedFirst) {
  Engine& e = engine();
  const SubsystemSlot slots[] = {SubsystemSlot::Input, SubsystemSlot::Ads, SubsystemSlot::Physics,
                                 SubsystemSlot::Presentation};
  // Remembers who holds each slot now, possibly nobody, because the probes take these slots over
  // and the loop at the end has to put the holders back.
  std::vector<Subsystem*> real;
  for (SubsystemSlot s : slots) real.push_back(e.subsystem(s));
  std::vector<std::string> log;
  HookProbe in("input", &log), ad("ads", &log), ph("physics", &log), view("view", &log);
  // Joined last to first: the order of joining must not matter.
  e.add_subsystem(&view, SubsystemSlot::Presentation);
  e.add_subsystem(&ph, SubsystemSlot::Physics);
  e.add_subsystem(&ad, SubsystemSlot::Ads);
  e.add_subsystem(&in, SubsystemSlot::Input);
  e.time.fixed_delta_time = static_cast<float>(kDt);  // exactly one step this frame
  e.frame(kDt);
  const std::vector<std::string> in_order = {
      "input.input", "ads.input", "physics.input", "view.input",  // input step
      "input.step",  "ads.step",  "physics.step",  "view.step",   // the physics step
      "input.draw",  "ads.draw",  "physics.draw",  "view.draw"};  // drawing
  EXPECT_EQ(log, in_order);
  e.remove_subsystem(&ad);
  EXPECT_EQ(e.subsystem(SubsystemSlot::Ads), nullptr);
  // The probes are locals that the engine knows by pointer, so none may still hold a slot when the
  // test returns. The Ads slot is already empty here, so its turn passes null to remove_subsystem.
  for (size_t i = 0; i < real.size(); ++i) {
    e.remove_subsystem(e.subsystem(slots[i]));
    if (real[i]) e.add_subsystem(real[i], slots[i]);
  }
}

TEST_F(Startup, StartEngineFillsTheSlotsThatRunEveryFrame) {
  start_engine();
  EXPECT_EQ(engine().subsystem(SubsystemSlot::Input), &input());
  EXPECT_EQ(engine().subsystem(SubsystemSlot::Ads), &ads());
  EXPECT_EQ(engine().subsystem(SubsystemSlot::Physics), &physics());
  // The presentation joins only once it has somewhere to draw.
  EXPECT_EQ(engine().subsystem(SubsystemSlot::Presentation), nullptr);
  ASSERT_TRUE(presentation().init_headless(90, 160));
  EXPECT_EQ(engine().subsystem(SubsystemSlot::Presentation), &presentation());
}

TEST_F(Startup, ResetEngineLeavesAFreshStartAfterABusyRun) {
  // Every service left in a state a test might leave it in.
  engine().create_object("Leftover");
  engine().create_template("LeftoverTemplate");
  // With no wait before the first load, the three frames below are enough for the video to be
  // loaded.
  ads().timing.first_load = 0;
  ASSERT_TRUE(ads().initialise(kKey, AdType::RewardedVideo));
  for (int i = 0; i < 3; ++i) engine().frame(kDt);
  ASSERT_TRUE(ads().is_loaded(AdType::RewardedVideo));
  ASSERT_TRUE(ads().show(AdType::RewardedVideo));  // pauses the game
  // Set while the video has the game paused, so the reset has to undo both the pause and this
  // value; the checks below expect 1.
  engine().time.time_scale = 0.25f;
  physics().set_gravity({3, 4, 0});
  screen() = Screen{480, 800};
  run_config().ads_mode = "none";
  run_config().headless = true;
  input().drag_threshold_override = 30;
  input().world_picker = [](Vec2) -> Object* { return nullptr; };
  ASSERT_TRUE(presentation().init_headless(480, 800));
  // No frame runs between this press and the reset, so it is still queued at that moment.
  input().push_press(0, {10, 10});

  reset_engine();

  int objects = 0;
  engine().for_each_object([&](Object*) { ++objects; });
  EXPECT_EQ(objects, 0);
  EXPECT_EQ(engine().time.time_scale, 1);
  EXPECT_EQ(engine().time.frame_count, 0u);
  EXPECT_EQ(physics().gravity(), Physics::kDefaultGravity);
  EXPECT_EQ(screen().width, 1080);
  EXPECT_EQ(screen().height, 1920);
  EXPECT_EQ(run_config().ads_mode, "ready");
  EXPECT_FALSE(run_config().headless);
  EXPECT_EQ(input().drag_threshold_override, 0);
  EXPECT_FALSE(input().world_picker);
  EXPECT_FALSE(presentation().ready());
  EXPECT_FALSE(ads().initialised());
  EXPECT_FALSE(ads().showing());
  // Compares with a freshly built Timing, so the expected value follows the default if that
  // changes.
  EXPECT_EQ(ads().timing.first_load, AdService::Timing{}.first_load);
  // Some leftovers would show only once a frame runs: a queued press would be delivered, and a
  // pause still held could bring back its time scale.
  engine().frame(kDt);
  EXPECT_FALSE(input().pressed_this_frame()) << "queued input is dropped";
  EXPECT_EQ(engine().time.time_scale, 1) << "the video's pause did not come back";

  // A start as if with other flags keeps them.
  RunConfig flags;
  // This differs from the default "ready" checked above, so finding it after the reset shows that
  // the passed flags were used.
  flags.ads_mode = "none";
  reset_engine(flags);
  EXPECT_EQ(run_config().ads_mode, "none");
}

}  // namespace
