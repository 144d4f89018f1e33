// Replays through the runner: a run flown from the menu is kept beside the store, plays
// back headless to the same score and bursts, and watching it changes no saved progress; a
// damaged or foreign file is refused with a message.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;

namespace {

struct Result {
  int code = -1;
  std::string out, err;
};

fs::path temp_dir(const std::string& tag) {
  fs::path p =
      fs::temp_directory_path() / ("updraft-replay-" + tag + "-" + std::to_string(::getpid()));
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(f), {});
}

Result run(const std::string& args, const fs::path& dir) {
  const std::string cmd = "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " UPDRAFT_BINARY " " + args +
                          " >" + (dir / "out.txt").string() + " 2>" + (dir / "err.txt").string();
  const int st = std::system(cmd.c_str());
  Result r;
  r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  r.out = slurp(dir / "out.txt");
  r.err = slurp(dir / "err.txt");
  return r;
}

nlohmann::json prefs_of(const fs::path& dump) {
  std::ifstream f(dump);
  const nlohmann::json j = nlohmann::json::parse(f, nullptr, false);
  return j.is_object() ? j["prefs"] : nlohmann::json();
}

// The saved keys as they are, without playing anything.
nlohmann::json saved(const fs::path& d, const fs::path& store) {
  const Result r = run("--headless --scene Endless --frames 0 --data-dir " + store.string() +
                           " --dump " + (d / "saved.json").string(),
                       d);
  EXPECT_EQ(r.code, 0) << r.err;
  return prefs_of(d / "saved.json");
}

// A visit from the first launch: a run steered, paused, burst, continued through a video,
// burst again and left for the menu.
constexpr const char* kVisit =
    "3 click ConsentAnswer\n"
    "100 click Arcade\n"
    "200 press 540 1500\n210 drag 600 1400\n230 drag 300 1300\n260 drag 700 1350\n"
    "300 drag 540 1500\n330 release\n"
    "400 click Pause\n430 click Continue\n"
    "500 press 500 1600\n560 drag 800 1500\n620 drag 200 1500\n700 release\n";

TEST(ReplayRunner, ARunFromTheMenuPlaysBackTheSameAndWatchingItChangesNoProgress) {
  const fs::path d = temp_dir("visit"), store = d / "store";
  std::string script = kVisit;
  // The continue offer comes 2.6 s after the burst, wherever that falls.
  for (int f = 1000; f < 3000; f += 40) script += std::to_string(f) + " click ContPanel\n";
  script += "3400 click LoseMenu\n";
  std::ofstream(d / "visit.txt") << script;
  const Result flown = run("--headless --scene 0 --seed 9 --ads instant --frames 3600 --data-dir " +
                               store.string() + " --input " + (d / "visit.txt").string(),
                           d);
  ASSERT_EQ(flown.code, 0) << flown.err;
  ASSERT_TRUE(fs::exists(store / "best.replay"));
  ASSERT_TRUE(fs::exists(store / "last.replay"));
  const std::string best = slurp(store / "best.replay");

  const nlohmann::json before = saved(d, store);
  ASSERT_TRUE(before.contains("maxScore")) << before.dump();
  const Result watched =
      run("--headless --replay " + (store / "best.replay").string() + " --data-dir " +
              store.string() + " --dump " + (d / "watched.json").string(),
          d);
  ASSERT_EQ(watched.code, 0) << watched.err;
  EXPECT_NE(watched.out.find(": the same"), std::string::npos) << watched.out;
  EXPECT_NE(watched.out.find("bursts at frame"), std::string::npos) << watched.out;
  EXPECT_EQ(prefs_of(d / "watched.json"), before) << "what the dump saw after watching";
  EXPECT_EQ(saved(d, store), before) << "what the store holds after watching";
  EXPECT_EQ(slurp(store / "best.replay"), best) << "watching records nothing";
}

// From the menu's button, faster and paused a while, to the end and back to the menu: the
// saved keys are those of the same visit without watching (the gift timer counts the
// watcher's time, not the replay's frames).
TEST(ReplayRunner, WatchedFromTheMenuFasterItPlaysToItsEndAndChangesNothing) {
  const fs::path d = temp_dir("menu"), a = d / "a", b = d / "b";
  std::ofstream(d / "fly.txt") << "10 press 540 1500\n12 drag 600 1400\n20 drag 300 1300\n"
                                  "40 drag 700 1350\n60 drag 540 1500\n90 release\n";
  const Result flown = run("--headless --scene Endless --seed 5 --frames 1500 --input " +
                               (d / "fly.txt").string() + " --data-dir " + a.string() +
                               " --set-pref int result_gdpr 1 --now '2026-12-24 09:00:00'",
                           d);
  ASSERT_EQ(flown.code, 0) << flown.err;
  fs::copy(a, b);
  const std::string visit = " --scene 0 --frames 900 --now '2026-12-24 10:00:00' --dump ";
  const Result plain =
      run("--headless --data-dir " + a.string() + visit + (d / "plain.json").string(), d);
  ASSERT_EQ(plain.code, 0) << plain.err;
  std::ofstream(d / "watch.txt")
      << "40 click BestRun\n150 click ReplaySpeed\n160 click ReplaySpeed\n"
         "170 click ReplayPause\n200 click ReplayPause\n"
         "680 click ReplayLeave\n";
  const Result watched = run(
      "--headless --data-dir " + b.string() + visit + (d / "watched.json").string() + " --input " +
          (d / "watch.txt").string() + " --screenshot 670:" + (d / "end.png").string(),
      d);
  ASSERT_EQ(watched.code, 0) << watched.err;
  EXPECT_EQ(watched.err.find("no switched-on"), std::string::npos) << watched.err;
  std::ifstream f(d / "watched.json");
  const nlohmann::json j = nlohmann::json::parse(f, nullptr, false);
  EXPECT_EQ(j["scene"]["name"], "Menu");
  EXPECT_EQ(prefs_of(d / "watched.json"), prefs_of(d / "plain.json"));
  EXPECT_TRUE(fs::exists(d / "end.png"));
}

// The loss card's button: the run just lost is kept and played again at once, and what the
// watching does is kept from the saved keys (they are those of staying on the card).
TEST(ReplayRunner, TheLossCardWatchesTheRunJustLost) {
  const fs::path d = temp_dir("card"), a = d / "a", b = d / "b";
  std::string clicks;
  for (int f = 300; f < 600; f += 20) clicks += std::to_string(f) + " click WatchRun\n";
  std::ofstream(d / "watch.txt") << clicks;
  const std::string run_args = "--headless --scene Endless --seed 12 --frames 900 --dump ";
  const Result stayed =
      run(run_args + (d / "stayed.json").string() + " --data-dir " + a.string(), d);
  ASSERT_EQ(stayed.code, 0) << stayed.err;
  const Result watched = run(run_args + (d / "watched.json").string() + " --data-dir " +
                                 b.string() + " --input " + (d / "watch.txt").string(),
                             d);
  ASSERT_EQ(watched.code, 0) << watched.err;
  std::ifstream f(d / "watched.json");
  const nlohmann::json j = nlohmann::json::parse(f, nullptr, false);
  bool watching = false;
  for (const auto& o : j["objects"]) watching = watching || o["name"] == "ReplayTitle";
  EXPECT_TRUE(watching) << "the replay plays";
  EXPECT_TRUE(fs::exists(b / "last.replay"));
  EXPECT_EQ(prefs_of(d / "watched.json"), prefs_of(d / "stayed.json"));
}

TEST(ReplayRunner, DamagedOrForeignFilesAreRefusedWithAMessage) {
  const fs::path d = temp_dir("refused"), store = d / "store";
  const Result flown =
      run("--headless --scene Endless --seed 3 --frames 300 --data-dir " + store.string(), d);
  ASSERT_EQ(flown.code, 0) << flown.err;
  const std::string good = slurp(store / "last.replay");
  ASSERT_GT(good.size(), 40u);
  const nlohmann::json before = saved(d, store);
  fs::create_directories(d / "folder.replay");
  struct Case {
    std::string name, bytes, reason;
  } cases[] = {
      {"empty.replay", "", "not a replay"},
      {"picture.replay", "\x89PNG\r\n\x1a\n\0\0\0\rIHDR", "not a replay"},
      {"cut.replay", good.substr(0, good.size() / 2), "cut short"},
      {"longer.replay", good + "more", "past its end"},
      {"folder.replay", "", "not a regular file"},
      {"missing.replay", "", "No such file"},
  };
  for (const Case& c : cases) {
    if (c.name != "folder.replay" && c.name != "missing.replay")
      std::ofstream(d / c.name, std::ios::binary) << c.bytes;
    const Result r = run("--headless --replay " + (d / c.name).string() + " --data-dir " +
                             store.string() + " --screenshot 0:" + (d / "x.png").string(),
                         d);
    EXPECT_EQ(r.code, 2) << c.name;
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << c.name << ": " << r.err;
    EXPECT_NE(r.err.find(c.name), std::string::npos) << c.name << ": " << r.err;
  }
  EXPECT_FALSE(fs::exists(d / "x.png")) << "nothing played";
  EXPECT_EQ(saved(d, store), before);
  EXPECT_EQ(slurp(store / "last.replay"), good);
}

}  // namespace
