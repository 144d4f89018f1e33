// The headless runner as a user runs it: flags, input scripts, dump.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "app/options.h"

namespace fs = std::filesystem;

namespace {

struct Result {
  int code = -1;
  std::string err;
};

fs::path temp_dir(const std::string& tag) {
  fs::path p =
      fs::temp_directory_path() / ("updraft-runner-" + tag + "-" + std::to_string(::getpid()));
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

Result run(const std::string& args, const fs::path& dir) {
  std::string cmd = std::string("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy ") + UPDRAFT_BINARY +
                    " " + args + " 2>" + (dir / "stderr.txt").string();
  int st = std::system(cmd.c_str());
  Result r;
  r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  std::ifstream f(dir / "stderr.txt");
  r.err.assign(std::istreambuf_iterator<char>(f), {});
  return r;
}

TEST(RunnerFlags, BadFlagsAndValuesExitWithTwoNamingThem) {
  fs::path d = temp_dir("flags");
  struct Case {
    std::string args, needle;
  } cases[] = {
      {"--headless --bogus", "--bogus"},
      {"--headless --frames ten", "--frames"},
      {"--headless --screen 1080", "--screen"},
      {"--headless --set-pref int coins many", "coins"},
      {"--headless --set-pref bool k 1", "bool"},
      {"--headless --screenshot nope", "--screenshot"},
      {"--headless --ads maybe", "--ads"},
      {"--headless --scene NoSuchScene --data-dir " + d.string(), "NoSuchScene"},
  };
  for (const auto& c : cases) {
    Result r = run(c.args, d);
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_NE(r.err.find(c.needle), std::string::npos) << c.args << " -> " << r.err;
  }
}

TEST(RunnerInput, MalformedLineIsNamedAndNothingRuns) {
  fs::path d = temp_dir("input");
  std::ofstream(d / "in.txt") << "# a comment\n3 press 10 20\n4 wiggle 1 2\n";
  Result r = run("--headless --data-dir " + d.string() + " --input " + (d / "in.txt").string() +
                     " --dump " + (d / "dump.json").string(),
                 d);
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("in.txt:3"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(d / "dump.json"));
}

TEST(RunnerInput, ScriptParsesEveryEventKind) {
  std::vector<app::InputEvent> ev;
  std::string err;
  ASSERT_TRUE(
      app::parse_input_script("0 press 100 200\n1 drag 110.5 210\n2 release\n3 tap 5 6 # tap\n4 "
                              "click Pause Button\n5 back\n",
                              "s", ev, err))
      << err;
  ASSERT_EQ(ev.size(), 6u);
  EXPECT_EQ(ev[1].kind, app::InputEvent::Drag);
  EXPECT_FLOAT_EQ(ev[1].x, 110.5f);
  EXPECT_EQ(ev[4].name, "Pause Button");
  EXPECT_EQ(ev[5].kind, app::InputEvent::Back);
  for (const char* bad : {"x press 1 2", "1 press 1", "1 release now", "-1 back", "1 click"}) {
    ev.clear();
    EXPECT_FALSE(app::parse_input_script(bad, "s", ev, err)) << bad;
  }
}

TEST(RunnerDump, ScriptedRunDumpsPrefsSceneAndObjects) {
  fs::path d = temp_dir("dump");
  std::ofstream(d / "in.txt") << "2 press 540 1500\n5 drag 600 1500\n8 release\n";
  Result r = run("--headless --scene Endless --frames 30 --seed 3 --data-dir " + d.string() +
                     " --set-pref int intCristals 77 --set-pref int ballNum 5 --set-pref string "
                     "note hi --input " +
                     (d / "in.txt").string() + " --dump " + (d / "dump.json").string(),
                 d);
  ASSERT_EQ(r.code, 0) << r.err;
  std::ifstream f(d / "dump.json");
  nlohmann::json j = nlohmann::json::parse(f);
  EXPECT_EQ(j["frame"], 30);
  EXPECT_EQ(j["scene"]["name"], "Endless");
  EXPECT_EQ(j["scene"]["index"], 2);
  EXPECT_EQ(j["prefs"]["intCristals"], 77);
  EXPECT_EQ(j["prefs"]["note"], "hi");
  // Saved choices and balance reach their shared mirrors before the run, as after the menu.
  EXPECT_EQ(j["shared"]["BallonsManager.ballNum"], 5);
  EXPECT_EQ(j["shared"]["MoneyScript.intCristals"], 77);
  ASSERT_TRUE(j["objects"].is_array());
  for (const auto& o : j["objects"]) {
    EXPECT_TRUE(o.contains("name") && o.contains("tag") && o.contains("x") && o.contains("y") &&
                o.contains("z"));
    EXPECT_EQ(o["active"], true);
  }
  // The store file lives in the data folder given and keeps the written key.
  EXPECT_TRUE(fs::exists(d / "prefs.db"));
  Result again = run(
      "--headless --frames 1 --data-dir " + d.string() + " --dump " + (d / "d2.json").string(), d);
  ASSERT_EQ(again.code, 0) << again.err;
  std::ifstream f2(d / "d2.json");
  EXPECT_EQ(nlohmann::json::parse(f2)["prefs"]["intCristals"], 77);
}

}  // namespace
