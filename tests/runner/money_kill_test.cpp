// Every way coins, items and progress change, killed at each write it makes. The game runs
// headless on a prepared data folder as a player's script drives it, and is killed (as the
// system kills an app) just before its n-th write to the store's log, for every n the path
// makes. The next launch must find the change whole or not at all: coins spent only with the
// item owned, nothing paid twice, nothing chosen that is not owned, no negative balance.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "engine/store/store.h"
#include "tests/runner/solution_script.h"

namespace fs = std::filesystem;

namespace {

// Frames of a player's drag that moves a shop list one item on.
std::string drag_one(int from, int y) {
  std::string s = std::to_string(from) + " press 760 " + std::to_string(y) + "\n";
  for (int i = 1; i <= 4; ++i)
    s += std::to_string(from + 2 * i) + " drag " + std::to_string(760 - 60 * i) + " " +
         std::to_string(y) + "\n";
  return s + std::to_string(from + 12) + " release\n";
}

struct MoneyPath {
  const char* name;
  std::string flags;   // the runner's flags: scene, clock, saved keys set before the visit
  std::string before;  // the visit up to the change
  std::string change;  // the input that makes it
  long frames;
  std::vector<std::string> keys;  // what the change writes: all of it or none
  std::string prepare;            // flags of a launch made once before (the gift's wait)
  int paid_again_at_most = -1;    // >= 0: the next launch takes the gift; coins gained at most
  bool burst = false;             // the change is the run's own burst: `frames` is searched for
};

// Names the path in test output, rather than its bytes.
void PrintTo(const MoneyPath& p, std::ostream* os) { *os << p.name; }

const char* const kGiftTake = "20 click GiftButton\n";

std::vector<MoneyPath> paths() {
  const std::string menu = "--scene Menu --now '2026-12-24 18:00:10' ";
  const std::string shop_tools = "10 click Shop\n20 click ToolsTab\n" + drag_one(50, 900);
  const std::string shop_locations = "10 click Shop\n20 click LocationsTab\n" + drag_one(50, 900);
  const std::string gift_day = "--scene Menu --now '2026-12-24 18:00:10' ";
  return {
      {"BalloonBoughtWithCoins",
       menu + "--set-pref int intCristals 200",
       "10 click Shop\n40 press 900 1000\n42 drag 750 1000\n44 drag 600 1000\n46 drag 450 1000\n"
       "48 drag 300 1000\n50 release\n",
       "120 click BallonGearwheel\n",
       150,
       {"intCristals", "bought[15]", "ballNum"},
       "",
       -1},
      {"BalloonClaimedForTheBestScore",
       menu + "--set-pref int maxScore 60",
       "2 click GotIt\n4 click GotIt\n6 click GotIt\n10 click Shop\n",
       "40 click Ball3\n",
       70,
       {"bought[2]", "ballNum"},
       "",
       -1},
      {"ToolBoughtWithVideosAndCoins",
       menu + "--set-pref int intCristals 200 --set-pref int toolsAdsWatchCount0 5",
       shop_tools,
       "130 click BuyTool\n",
       160,
       {"intCristals", "bought1", "instrumentNum"},
       "",
       -1},
      {"ToolVideoWatched",
       menu,
       shop_tools,
       "130 click WatchTool\n",
       160,
       {"toolsAdsWatchCount0"},
       "",
       -1},
      {"LocationBoughtWithCoins",
       menu + "--set-pref int intCristals 150",
       shop_locations,
       "130 click BuyLoc\n",
       160,
       {"intCristals", "BoughtLoc1", "locNum"},
       "",
       -1},
      {"CoinsForAVideo",
       menu + "--set-pref int intCristals 7",
       "",
       "40 click GetCoins\n",
       70,
       {"intCristals"},
       "",
       -1},
      {"GiftTaken",
       gift_day + "--set-pref int intCristals 100",
       kGiftTake,
       "30 click CollectGift\n",
       60,
       {"intCristals", "giftReady", "giftTimeAway"},
       "--scene Menu --now '2026-12-24 10:00:00'",
       10},
      {"GiftDoubledAfterAVideo",
       gift_day + "--set-pref int intCristals 100",
       kGiftTake,
       "30 click CollectGiftX2\n",
       80,
       {"intCristals", "giftReady", "giftTimeAway"},
       "--scene Menu --now '2026-12-24 10:00:00'",
       20},
      {"LevelWon",
       "--scene 0 --now '2026-12-24 18:00:10'",
       "60 click Levels\n65 click LevelBut0\n",
       solution_script("level01.txt", 116),
       700,
       {"LevStars0", "UnlockedLevels"},
       "",
       -1},
      // The run's records at its burst (the best score, the tally of what burst it).
      {"RunRecordsAtTheBurst",
       "--scene Endless --seed 2",
       "",
       "",
       1350,
       {"maxScore", "YSFCountTotal", "KilledByFireballTotal", "KilledByNeedleTotal",
        "KilledByBirdTotal"},
       "",
       -1,
       true},
      {"ProgressReset",
       menu + "--set-pref int intCristals 200 --set-pref int bought[15] 1 --set-pref int ballNum "
              "15 --set-pref int UnlockedLevels 4",
       "10 click Settings\n30 click ResetProgress\n",
       "50 click ResetErase\n",
       90,
       {"intCristals", "bought[15]", "ballNum", "UnlockedLevels"},
       "",
       -1},
  };
}

// A saved value as text ("-" when absent), and the state of the keys of a path.
using State = std::map<std::string, std::string>;

State read_state(const fs::path& data, const std::vector<std::string>& keys,
                 std::string* problems) {
  eng::Store s;
  testing::internal::CaptureStderr();
  const bool opened = s.open((data / "prefs.db").string());
  const std::string said = testing::internal::GetCapturedStderr();
  if (!opened || !said.empty()) *problems += "the store did not open cleanly: " + said;
  std::map<std::string, eng::Store::Entry> all;
  for (const eng::Store::Entry& e : s.entries()) all.emplace(e.key, e);
  auto text = [&](const std::string& k) -> std::string {
    auto it = all.find(k);
    if (it == all.end()) return "-";
    const eng::Store::Entry& e = it->second;
    return e.kind == eng::Store::Entry::Int     ? std::to_string(e.i)
           : e.kind == eng::Store::Entry::Float ? std::to_string(e.f)
                                                : e.s;
  };
  State st;
  for (const std::string& k : keys) st[k] = text(k);
  // What holds whatever the path: no negative balance, nothing chosen that is not owned.
  auto owned = [&](const std::string& k) { return text(k) == "1"; };
  if (s.get_int("intCristals") < 0) *problems += "a negative balance; ";
  const int ball = s.get_int("ballNum"), tool = s.get_int("instrumentNum"),
            loc = s.get_int("locNum");
  if (ball != 0 && !owned("bought[" + std::to_string(ball) + "]"))
    *problems += "balloon " + std::to_string(ball) + " chosen, not owned; ";
  if (tool != 0 && !owned("bought" + std::to_string(tool)))
    *problems += "tool " + std::to_string(tool) + " chosen, not owned; ";
  if (loc != 0 && loc != 5 && !owned("BoughtLoc" + std::to_string(loc)))
    *problems += "location " + std::to_string(loc) + " chosen, not owned; ";
  return st;
}

std::string show(const State& s) {
  std::string out;
  for (const auto& [k, v] : s) out += k + "=" + v + " ";
  return out;
}

class MoneyKill : public ::testing::TestWithParam<MoneyPath> {
 public:
  void SetUp() override {
    root_ = fs::temp_directory_path() /
            ("updraft-kill-" + std::string(GetParam().name) + "-" + std::to_string(::getpid()));
    fs::remove_all(root_);
    fs::create_directories(root_);
  }
  void TearDown() override { fs::remove_all(root_); }

  struct Run {
    bool killed = false;
    int code = -1;
    long writes = -1;  // when it ended normally
    std::string err;
  };

  /// One launch on a copy of `from` (or a fresh folder) left in `data`, with `script`, killed
  /// before write `kill_at` of the store's log when that is >= 1.
  Run launch(const fs::path& from, const fs::path& data, const std::string& flags,
             const std::string& script, long frames, long kill_at) {
    fs::remove_all(data);
    if (fs::exists(from))
      fs::copy(from, data, fs::copy_options::recursive);
    else
      fs::create_directories(data);
    std::ofstream(root_ / "in.txt") << script;
    const fs::path count = root_ / "count.txt";
    fs::remove(count);
    const std::string cmd =
        std::string("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy ASAN_OPTIONS=") +
        "verify_asan_link_order=0:detect_leaks=0 LD_PRELOAD=" + UPDRAFT_KILL_AT_WRITE +
        " UPDRAFT_KILL_AT_WRITE=" + std::to_string(kill_at) +
        " UPDRAFT_WRITE_COUNT_FILE=" + count.string() + " " + UPDRAFT_BINARY +
        " --headless --ads instant --device-lang en_US" +
        " --set-pref int result_gdpr 1 --frames " + std::to_string(frames) + " --data-dir " +
        data.string() + " --input " + (root_ / "in.txt").string() + " " + flags + " 2>" +
        (root_ / "err.txt").string();
    Run r;
    const int st = std::system(cmd.c_str());
    r.killed = WIFSIGNALED(st) || (WIFEXITED(st) && WEXITSTATUS(st) == 128 + SIGKILL);
    r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    std::ifstream c(count);
    if (c) c >> r.writes;
    std::ifstream e(root_ / "err.txt");
    r.err.assign(std::istreambuf_iterator<char>(e), {});
    return r;
  }

  fs::path root_;
};

TEST_P(MoneyKill, AKillAtAnyWriteLeavesTheChangeWholeOrNotAtAll) {
  const MoneyPath& p = GetParam();
  const fs::path seed = root_ / "seed";
  if (!p.prepare.empty()) {
    const Run r = launch({}, seed, p.prepare, "", 10, -1);
    ASSERT_EQ(r.code, 0) << r.err;
  }
  // The visit without the change, and with it: the two states a kill may leave.
  const fs::path data = root_ / "data";
  long frames_without = p.frames, frames = p.frames;
  if (p.burst) {
    // The first frame at which the run is lost, found by halving.
    auto lost_by = [&](long f) {
      const fs::path dump = root_ / "dump.json";
      fs::remove(dump);
      launch(seed, data, p.flags + " --dump " + dump.string(), "", f, -1);
      std::ifstream in(dump);
      const nlohmann::json d = nlohmann::json::parse(in, nullptr, false);
      return d.is_object() && d["shared"].value("LoseScript.lose", false);
    };
    ASSERT_TRUE(lost_by(p.frames)) << "the run never burst";
    long lo = 1, hi = p.frames;
    while (hi - lo > 1) {
      const long mid = (lo + hi) / 2;
      (lost_by(mid) ? hi : lo) = mid;
    }
    frames_without = hi - 1;
    frames = hi + 5;
  }
  const Run without = launch(seed, data, p.flags, p.before, frames_without, -1);
  ASSERT_EQ(without.code, 0) << without.err;
  std::string problems;
  const State before = read_state(data, p.keys, &problems);
  const Run with = launch(seed, data, p.flags, p.before + p.change, frames, -1);
  ASSERT_EQ(with.code, 0) << with.err;
  EXPECT_EQ(with.err.find("no switched-on"), std::string::npos) << with.err;
  EXPECT_EQ(with.err.find("off the screen"), std::string::npos) << with.err;
  const State after = read_state(data, p.keys, &problems);
  EXPECT_EQ(problems, "");
  ASSERT_NE(show(before), show(after)) << "the change changed nothing";
  for (const auto& [k, v] : after)
    if (v == before.at(k) && !p.burst) ADD_FAILURE() << k << " is not changed by the change";
  ASSERT_GT(with.writes, without.writes);

  // Killed at every write of the visit. A kill that comes before the change must leave what
  // the same kill leaves in the visit without it; any later one, the change whole.
  const fs::path other = root_ / "other";
  auto killed_without = [&](long n) {
    launch(seed, other, p.flags, p.before, frames_without, n);
    std::string unused;
    return read_state(other, p.keys, &unused);
  };
  int whole = 0, none = 0;
  for (long n = 1; n <= with.writes; ++n) {
    SCOPED_TRACE("killed before write " + std::to_string(n) + " of " + std::to_string(with.writes));
    const Run r = launch(seed, data, p.flags, p.before + p.change, frames, n);
    if (!r.killed) {
      EXPECT_GE(n, with.writes - 2) << "the visit ended before that write: " << r.err;
      break;
    }
    problems.clear();
    const State found = read_state(data, p.keys, &problems);
    EXPECT_EQ(problems, "");
    bool is_none = false;
    const bool is_whole = found == after;
    if (!is_whole) {
      // The log's own writes can shift by one with the background copy.
      for (long m : {n, n - 1, n + 1})
        if (m >= 1 && killed_without(m) == found) is_none = true;
    }
    EXPECT_TRUE(is_whole || is_none)
        << "found  " << show(found) << "\nbefore " << show(before) << "\nafter  " << show(after);
    whole += is_whole;
    none += is_none && found == before;
    if (p.paid_again_at_most < 0 || !(is_whole || is_none)) continue;
    // The next launch takes the gift if it is there: it pays at most once in all.
    const fs::path next = root_ / "next";
    const Run again = launch(data, next, p.flags, p.before + p.change, p.frames / 2 + 40, -1);
    ASSERT_EQ(again.code, 0) << again.err;
    std::string unused;
    const State then = read_state(next, {"intCristals"}, &unused);
    const int start = std::stoi(before.at("intCristals"));
    EXPECT_LE(std::stoi(then.at("intCristals")), start + p.paid_again_at_most)
        << "the gift was paid twice";
  }
  // (A run killed after its burst has nothing left to write: the unkilled run showed it whole.)
  if (!p.burst) {
    EXPECT_GT(whole, 0) << "no kill came after the change was saved";
  }
  EXPECT_GT(none, 0) << "no kill came just before it";
}

INSTANTIATE_TEST_SUITE_P(EveryMoneyPath, MoneyKill, ::testing::ValuesIn(paths()),
                         [](const testing::TestParamInfo<MoneyPath>& i) {
                           return std::string(i.param.name);
                         });

}  // namespace
