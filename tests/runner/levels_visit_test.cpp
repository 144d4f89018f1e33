// A visit to levels mode from the menu, scripted through the runner as a player goes: the
// level list, level 1 arranged with its recorded solution and won with all three stars, back
// to the menu where level 2 is open and level 1 shows its stars and badge, level 2 opened,
// and from its screen to an endless run and back.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "tests/runner/solution_script.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Frames of the visit: the list opens at 60 and level 1 is chosen at 65; its scene's first
// frame is 116, after the preloader's second; the win panel is up by 700; the menu is back
// by 800; level 2 is chosen at 850 and its scene runs from 905.
constexpr long kLevel1 = 116;

std::string line(long frame, const std::string& what) {
  return std::to_string(frame) + " " + what + "\n";
}

struct Visit {
  int code = -1;
  json dump;
  std::string err;
};

Visit play(const std::string& tag, const std::string& script, long frames) {
  const fs::path dir =
      fs::temp_directory_path() / ("updraft-lvisit-" + tag + "-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "input.txt") << script;
  const std::string cmd =
      std::string("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy ") + UPDRAFT_BINARY +
      " --headless --scene 0 --frames " + std::to_string(frames) +
      " --set-pref int result_gdpr 1 --device-lang en_US --data-dir " + (dir / "data").string() +
      " --input " + (dir / "input.txt").string() + " --dump " + (dir / "dump.json").string() +
      " 2>" + (dir / "stderr.txt").string();
  Visit v;
  const int rc = std::system(cmd.c_str());
  v.code = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  std::ifstream f(dir / "dump.json");
  if (f) v.dump = json::parse(f, nullptr, false);
  std::ifstream e(dir / "stderr.txt");
  v.err.assign(std::istreambuf_iterator<char>(e), {});
  fs::remove_all(dir);
  return v;
}

const json* object(const json& d, const std::string& name) {
  for (const auto& o : d["objects"])
    if (o["name"] == name) return &o;
  return nullptr;
}

int count(const json& d, const std::string& name) {
  int n = 0;
  for (const auto& o : d["objects"]) n += o["name"] == name;
  return n;
}

TEST(LevelsVisit, FromTheMenuALevelWonWithStarsOpensTheNextAndTheModesSwitchBothWays) {
  const std::string to_level_1 = line(60, "click Levels") + line(65, "click LevelBut0") +
                                 solution_script("level01.txt", kLevel1);
  // The first level, won.
  const Visit won = play("won", to_level_1, 700);
  ASSERT_EQ(won.code, 0) << won.err;
  EXPECT_EQ(won.err.find("no switched-on"), std::string::npos) << won.err;
  EXPECT_EQ(won.dump["scene"]["name"], "Levels");
  EXPECT_EQ(count(won.dump, "WinPanel"), 1);
  EXPECT_EQ(won.dump["prefs"]["LevStars0"], 3);
  EXPECT_EQ(won.dump["prefs"]["UnlockedLevels"], 2);
  EXPECT_EQ(won.dump["prefs"]["NewLevel0"], 1);

  // Back in the menu, the list shows level 2 open and level 1's stars and badge.
  const std::string to_list = to_level_1 + line(720, "click WinMenu") + line(840, "click Levels");
  const Visit list = play("list", to_list, 845);
  ASSERT_EQ(list.code, 0) << list.err;
  EXPECT_EQ(list.dump["scene"]["name"], "Menu");
  EXPECT_EQ(list.dump["shared"]["LevelsManager.UnlockedLevels"], 2);
  EXPECT_EQ(list.dump["shared"]["StarsManager.LevelsStarsCount"][0], 3);
  EXPECT_EQ(count(list.dump, "Lock"), 13) << "levels 1 and 2 open";
  EXPECT_EQ(count(list.dump, "Badge"), 1) << "three stars on level 1";
  EXPECT_FALSE(list.dump["shared"]["AddPropeller.firstStart"]) << "the menu forgot the arrangement";

  // Level 2 opens; from its pause panel to an endless run, and from that one's back.
  const std::string round_trip = to_list + line(850, "click LevelBut1") + line(920, "click Pause") +
                                 line(925, "click Mode") + line(960, "click Pause") +
                                 line(965, "click Mode");
  const Visit endless = play("endless", round_trip, 940);
  ASSERT_EQ(endless.code, 0) << endless.err;
  EXPECT_EQ(endless.dump["scene"]["name"], "Endless");
  const Visit back = play("back", round_trip, 1000);
  ASSERT_EQ(back.code, 0) << back.err;
  EXPECT_EQ(back.err.find("no switched-on"), std::string::npos) << back.err;
  EXPECT_EQ(back.dump["scene"]["name"], "Levels");
  EXPECT_EQ(back.dump["shared"]["LevelSystem.LevelNum"], 1);
  const json* caption = object(back.dump, "LevelNumText");
  ASSERT_NE(caption, nullptr);
  EXPECT_EQ((*caption)["text"], "LEVEL:2");
  EXPECT_EQ(back.dump["prefs"]["NewLevel1"], 1);
  EXPECT_EQ(back.dump["prefs"]["UnlockedLevels"], 2);
}

}  // namespace
