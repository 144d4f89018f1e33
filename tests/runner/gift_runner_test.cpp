// The timed gift through the runner, as a tester checks it: launches of the game on one data
// folder at chosen local times (--now), each ending as the app closing, read from the dump.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;

namespace {

class GiftRunner : public ::testing::Test {
 public:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("updraft-gift-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override { fs::remove_all(dir_); }

  /// One launch straight into the menu at `now`, `frames` long, with the input `script`;
  /// returns the dump.
  nlohmann::json launch(const std::string& now, long frames, const std::string& script = "",
                        const std::string& more = "") {
    return run("--scene Menu --ads none", now, frames, script, more);
  }
  /// One launch of the game as a player starts it (the start-up scene first).
  nlohmann::json start(const std::string& now, long frames, const std::string& script = "",
                       const std::string& more = "") {
    return run("--scene 0 --ads none", now, frames, script, more);
  }
  nlohmann::json run(const std::string& how, const std::string& now, long frames,
                     const std::string& script, const std::string& more) {
    std::ofstream(dir_ / "in.txt") << script;
    const fs::path dump = dir_ / "dump.json";
    fs::remove(dump);
    const std::string cmd = std::string("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy ") +
                            UPDRAFT_BINARY + " --headless " + how + " --data-dir " +
                            (dir_ / "data").string() + " --set-pref int result_gdpr 1" +
                            " --now '" + now + "' --frames " + std::to_string(frames) +
                            " --input " + (dir_ / "in.txt").string() + " --dump " + dump.string() +
                            " " + more + " 2>" + (dir_ / "err.txt").string();
    const int st = std::system(cmd.c_str());
    EXPECT_TRUE(WIFEXITED(st) && WEXITSTATUS(st) == 0) << cmd;
    std::ifstream f(dump);
    nlohmann::json j;
    if (f) f >> j;
    return j;
  }
  static bool has(const nlohmann::json& dump, const std::string& name) {
    for (const auto& o : dump["objects"])
      if (o["name"] == name) return true;
    return false;
  }
  static std::string text_of(const nlohmann::json& dump, const std::string& name) {
    for (const auto& o : dump["objects"])
      if (o["name"] == name && o.contains("text")) return o["text"];
    return "<none>";
  }

 private:
  fs::path dir_;
};

TEST_F(GiftRunner, ReadyEightHoursLaterByTheClockAndTheTakeIsSaved) {
  // The first launch starts the wait and saves it as it closes.
  nlohmann::json d = launch("2026-12-24 10:00:00", 45);
  EXPECT_EQ(d["prefs"]["giftReady"], 0);
  EXPECT_NEAR(d["prefs"]["timer"].get<double>(), 28800 - 1, 0.1);
  EXPECT_EQ(d["prefs"]["LastSession"], "2026-12-24 10:00:01");
  EXPECT_EQ(text_of(d, "GiftTime"), "07:59:58");  // a second played, cut to whole seconds

  // A second before the wait is over: still counting, and the button does nothing.
  d = launch("2026-12-24 17:59:59", 20, "10 click GiftButton\n");
  EXPECT_EQ(d["prefs"]["giftReady"], 0);
  EXPECT_EQ(text_of(d, "GiftTime"), "00:00:00");
  EXPECT_EQ(d["shared"]["PresentTimeSystem.giftReady"], 0);
  for (const auto& o : d["objects"]) EXPECT_NE(o["name"], "GiftPanel");

  // Later on: "READY!", and the take pays 10 coins into the saved balance.
  d = launch("2026-12-24 18:30:00", 60, "20 click GiftButton\n30 click CollectGift\n",
             "--set-pref int intCristals 5");
  EXPECT_EQ(d["prefs"]["intCristals"], 15);
  EXPECT_EQ(d["shared"]["MoneyScript.intCristals"], 15);
  EXPECT_EQ(d["prefs"]["giftReady"], 0);
  EXPECT_EQ(d["prefs"]["LastSession"], "2026-12-24 18:30:01");
  EXPECT_NEAR(d["prefs"]["timer"].get<double>(), 28800 - 30.0 / 45, 0.1);

  // Ready again only 8 hours after the take.
  d = launch("2026-12-25 02:29:00", 2);
  EXPECT_EQ(d["prefs"]["giftReady"], 0);
  d = launch("2026-12-25 02:31:00", 2);
  EXPECT_EQ(d["prefs"]["giftReady"], 1);
  EXPECT_EQ(text_of(d, "GiftTime"), "READY!");
}

// A player's visit: buys the location the coins afford, runs on it, and eight hours later
// takes the gift.
TEST_F(GiftRunner, AVisitBuysALocationRunsOnItAndTakesTheGiftEightHoursLater) {
  // The shop, its locations tab, the list dragged one picture on to the sunset, bought (and
  // chosen at once), then an endless run.
  const std::string visit =
      "20 click Shop\n50 click LocationsTab\n"
      "80 press 760 900\n82 drag 700 900\n84 drag 600 900\n86 drag 500 900\n"
      "88 drag 400 900\n90 drag 300 900\n92 release\n"
      "160 click BuyLoc\n170 click ShopClose\n180 click Arcade\n";
  nlohmann::json d = start("2026-12-24 10:00:00", 400, visit, "--set-pref int intCristals 100");
  EXPECT_EQ(d["scene"]["name"], "Endless");
  EXPECT_EQ(d["prefs"]["intCristals"], 0);
  EXPECT_EQ(d["prefs"]["BoughtLoc1"], 1);
  EXPECT_EQ(d["prefs"]["locNum"], 1);
  EXPECT_TRUE(has(d, "Background1(Clone)")) << "the run shows the sunset";
  EXPECT_FALSE(has(d, "Background0(Clone)"));

  // Eight hours later the gift is ready and pays 10 coins into the saved balance.
  d = start("2026-12-24 18:00:10", 40);
  EXPECT_EQ(d["scene"]["name"], "Menu");
  EXPECT_EQ(text_of(d, "GiftTime"), "READY!");
  d = start("2026-12-24 18:00:20", 100, "40 click GiftButton\n60 click CollectGift\n");
  EXPECT_EQ(d["prefs"]["intCristals"], 10);
  EXPECT_EQ(d["prefs"]["giftReady"], 0);
  EXPECT_EQ(text_of(d, "GiftTime"), "07:59:59");
}

}  // namespace
