// The shop visited through the headless runner, as a tester's script would: the notice read,
// a balloon claimed by its name and chosen, and the chosen balloon flying in an endless run,
// also after the game is started again.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Visit {
  nlohmann::json dump;
  std::string err;
  int code = -1;
};

class ShopRunner : public ::testing::Test {
 protected:
  void SetUp() override {
    dir = fs::temp_directory_path() /
          ("updraft-shop-" +
           std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "-" +
           std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
  }
  void TearDown() override { fs::remove_all(dir); }

  // Runs `scene` for `frames` frames with the script; the data folder is kept between runs.
  Visit play(const std::string& scene, int frames, const std::string& script,
             const std::string& extra = "") {
    std::ofstream(dir / "input.txt") << script;
    const std::string cmd =
        std::string("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy ") + UPDRAFT_BINARY +
        " --headless --scene " + scene + " --frames " + std::to_string(frames) + " --data-dir " +
        (dir / "data").string() + " --input " + (dir / "input.txt").string() + " --dump " +
        (dir / "dump.json").string() + " " + extra + " 2>" + (dir / "stderr.txt").string();
    Visit r;
    r.code = WEXITSTATUS(std::system(cmd.c_str()));
    std::ifstream f(dir / "dump.json");
    if (f) r.dump = nlohmann::json::parse(f, nullptr, false);
    std::ifstream e(dir / "stderr.txt");
    std::stringstream ss;
    ss << e.rdbuf();
    r.err = ss.str();
    return r;
  }

  static std::string player(const Visit& r) {
    for (const auto& o : r.dump["objects"])
      if (o["tag"] == "Player") return o["name"];
    return "";
  }

  fs::path dir;
};

TEST_F(ShopRunner, AVisitClaimsBall3AndTheRunFliesItAlsoAfterARestart) {
  const Visit r = play("Menu", 240,
                       "2 click GotIt\n4 click GotIt\n6 click GotIt\n"
                       "8 click Shop\n12 click Ball3\n14 click ShopClose\n16 click Arcade\n",
                       "--set-pref int maxScore 60");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_EQ(r.dump["scene"]["name"], "Endless");
  EXPECT_EQ(r.dump["prefs"]["ballNum"], 2);
  EXPECT_EQ(r.dump["prefs"]["bought[2]"], 1);
  for (int k : {1, 2, 4})
    EXPECT_EQ(r.dump["prefs"]["isNewInformation[" + std::to_string(k) + "]"], 1);
  EXPECT_EQ(player(r), "Ball3");

  // Started again straight into a run: the same balloon.
  const Visit again = play("Endless", 30, "");
  ASSERT_EQ(again.code, 0) << again.err;
  EXPECT_EQ(player(again), "Ball3");
  EXPECT_EQ(again.dump["shared"]["BallonsManager.ballNum"], 2);
}

TEST_F(ShopRunner, ABalloonNotYetAvailableStaysLockedWhateverTheScriptTaps) {
  std::string script = "2 click GotIt\n4 click GotIt\n8 click Shop\n";
  int f = 12;
  for (const char* name : {"Ball3", "BallonFlower", "BallonHeart", "Ball3"}) {
    script += std::to_string(f) + " click " + name + "\n";
    script += std::to_string(f + 2) + " click YUPBut\n";
    f += 4;
  }
  const Visit r = play("Menu", f + 4, script, "--set-pref int maxScore 54");
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_FALSE(r.dump["prefs"].contains("bought[2]"));
  EXPECT_FALSE(r.dump["prefs"].contains("ballNum"));
  // BallonHeart stands off the screen until the list is scrolled: the runner says so.
  EXPECT_NE(r.err.find("'BallonHeart' is off the screen"), std::string::npos) << r.err;
}

TEST_F(ShopRunner, AClickOnANameThatIsNothingSaysSo) {
  const Visit r = play("Menu", 4, "1 click NoSuchThing\n");
  ASSERT_EQ(r.code, 0);
  EXPECT_NE(r.err.find("no switched-on interface element or world object with a collider named "
                       "'NoSuchThing'"),
            std::string::npos)
      << r.err;
}

}  // namespace
