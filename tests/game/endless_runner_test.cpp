// The endless run played through the headless runner, as a player's script would.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Played {
  nlohmann::json dump;
  int code = -1;
};

// Runs the Endless scene for `frames` frames with the given input script.
Played play(const std::string& tag, int frames, const std::string& script,
            const std::string& extra = "") {
  const fs::path dir =
      fs::temp_directory_path() / ("updraft-endless-" + tag + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "input.txt") << script;
  const std::string cmd =
      std::string("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy ") + UPDRAFT_BINARY +
      " --headless --scene Endless --seed 3 --frames " + std::to_string(frames) + " --data-dir " +
      (dir / "data").string() + " --input " + (dir / "input.txt").string() + " --dump " +
      (dir / "dump.json").string() + " " + extra + " 2>" + (dir / "stderr.txt").string();
  Played r;
  r.code = WEXITSTATUS(std::system(cmd.c_str()));
  std::ifstream f(dir / "dump.json");
  if (f) r.dump = nlohmann::json::parse(f, nullptr, false);
  fs::remove_all(dir);
  return r;
}

const nlohmann::json* object(const Played& r, const std::string& name) {
  for (const auto& o : r.dump["objects"])
    if (o["name"] == name) return &o;
  return nullptr;
}

int count_named(const Played& r, const std::string& name) {
  int n = 0;
  for (const auto& o : r.dump["objects"]) n += o["name"] == name ? 1 : 0;
  return n;
}

TEST(EndlessRunner, WithNoInputTheBalloonRisesAndTheRowsKeepComing) {
  const Played r = play("idle", 45 * 30, "");
  ASSERT_EQ(r.code, 0);
  const auto* ball = object(r, "Ball");
  ASSERT_NE(ball, nullptr);
  EXPECT_GT(ball->at("y").get<double>(), 100);
  EXPECT_NEAR(ball->at("x").get<double>(), 0, 1e-3);
  // Rows made as it climbed: the scene's one, eleven at the start, and more.
  EXPECT_GT(count_named(r, "FireBall(Clone)"), 12 + 5);
  const auto* cam = object(r, "Main Camera");
  ASSERT_NE(cam, nullptr);
  EXPECT_NEAR(cam->at("y").get<double>(), ball->at("y").get<double>() + 3.6, 2.5);
}

TEST(EndlessRunner, AHundredPixelDragMovesTheToolAbout2Point06Units) {
  // Relative scheme (never chosen), sensitivity 1.85, a screen 1080 wide.
  const Played r = play("drag", 40,
                        "30 press 540 1500\n"
                        "31 drag 565 1500\n"
                        "32 drag 590 1500\n"
                        "33 drag 615 1500\n"
                        "34 drag 640 1500\n"
                        "35 release\n",
                        "--screen 1080x1920");
  ASSERT_EQ(r.code, 0);
  const auto* fan = object(r, "Fan");
  ASSERT_NE(fan, nullptr);
  EXPECT_NEAR(fan->at("x").get<double>(), 100 * 12 * 1.85 / 1080, 1e-3);
}

TEST(EndlessRunner, APressSwitchesTheWindOnAndTheBalloonIsPushed) {
  // The tool starts under the balloon: its wind lifts the balloon faster than it climbs.
  const Played idle = play("nowind", 150, "");
  const Played blown = play("wind", 150, "20 press 540 1700\n");
  ASSERT_EQ(idle.code, 0);
  ASSERT_EQ(blown.code, 0);
  const double idle_y = object(idle, "Ball")->at("y").get<double>();
  const double blown_y = object(blown, "Ball")->at("y").get<double>();
  EXPECT_GT(blown_y, idle_y + 2.5);
  // The wind zone and its particles are switched on, so they are in the dump.
  EXPECT_EQ(object(idle, "Wind"), nullptr);
  ASSERT_NE(object(blown, "Wind"), nullptr);
  EXPECT_EQ(object(blown, "Wind")->at("tag"), "Wind");
  EXPECT_NE(object(blown, "WindParticles"), nullptr);
}

}  // namespace
