// The loss panel, the continue through a video, a kick run with its rewards and Collect X2,
// played through the headless runner as a player's script would. Bursts come from the
// run's own hazards: the tests look for them rather than assume when they happen.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

namespace fs = std::filesystem;

namespace {

// Describes a run that can be replayed. Playing the same seed and script with another `frames`
// value looks at the same run at another moment, and the tests below are built on that.
struct Script {
  int seed = 1;
  long frames = 1;
  std::string script;
  std::string extra;  // more flags
  std::string env;    // variables before the command
};

// What one run left behind: its final dump, its stderr text and its exit code. The lookups need a
// parsed dump that holds "objects", "shared" and "prefs".
struct Played {
  nlohmann::json dump;
  std::string err;
  int code = -1;
  bool has(const std::string& name) const {
    for (const auto& o : dump["objects"])
      if (o["name"] == name) return true;
    return false;
  }
  const nlohmann::json& shared(const std::string& k) const { return dump["shared"][k]; }
  // An unsaved key and a saved 0 both read as 0 here.
  int pref(const std::string& k) const { return dump["prefs"].value(k, 0); }
  bool lost() const { return shared("LoseScript.lose").get<bool>(); }
};

// One test plays many runs, so a serial number gives each its own directory, and the process id
// keeps parallel test processes apart. The exit code is returned without being checked; that is
// left to the caller.
Played play(const Script& r) {
  static int serial = 0;
  const fs::path dir =
      fs::temp_directory_path() /
      ("updraft-rewards-" + std::to_string(::getpid()) + "-" + std::to_string(serial++));
  fs::remove_all(dir);
  fs::create_directories(dir);
  std::ofstream(dir / "input.txt") << r.script;
  const std::string cmd = "SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy " + r.env + " " +
                          UPDRAFT_BINARY + " --headless --scene Endless --seed " +
                          std::to_string(r.seed) + " --frames " + std::to_string(r.frames) +
                          " --data-dir " + (dir / "data").string() + " --input " +
                          (dir / "input.txt").string() + " --dump " + (dir / "dump.json").string() +
                          " " + r.extra + " 2>" + (dir / "stderr.txt").string();
  Played p;
  p.code = WEXITSTATUS(std::system(cmd.c_str()));
  std::ifstream f(dir / "dump.json");
  if (f) p.dump = nlohmann::json::parse(f, nullptr, false);
  std::ifstream e(dir / "stderr.txt");
  // stderr is read into memory before the directory that holds it is deleted.
  p.err.assign(std::istreambuf_iterator<char>(e), std::istreambuf_iterator<char>());
  fs::remove_all(dir);
  return p;
}

// `r` is taken by value, so setting the frame count leaves the caller's script as it was.
Played at(Script r, long frames) {
  r.frames = frames;
  return play(r);
}

/// The first frame count after `from` at which the run is lost, or -1 if not by `to`; the
/// run must be going at `from`.
long first_lost(const Script& r, long from, long to) {
  // Widening steps first: bursts mostly come within seconds.
  long lo = from, hi = from, step = 10 * 45;
  // Each unlost probe moves `lo` up and doubles the step. From 1 to 1350 it tries frame 451, then
  // 1350, because 451 + 900 is capped at `to`. The lost check comes before the -1 return, so `to`
  // itself is tried too.
  for (;;) {
    hi = std::min(to, lo + step);
    if (at(r, hi).lost()) break;
    if (hi == to) return -1;
    lo = hi;
    step *= 2;
  }
  // Bisection that keeps the run unlost at `lo` and lost at `hi`, until the two are neighbours. It
  // needs runs that repeat exactly and a loss that stays set in the frames searched. Every probe
  // is a whole new run; a gap of 450 frames takes about nine.
  while (hi - lo > 1) {
    const long mid = (lo + hi) / 2;
    (at(r, mid).lost() ? hi : lo) = mid;
  }
  return hi;
}

constexpr long k45 = 45;  // frames a second
// The balloon's place on a 1080 × 1920 screen at the start: 3.6 units below the camera's
// middle, 1080 pixels showing 20.37 units.
constexpr float kPixelsPerUnit = 1080 / 20.371412f;
// Screen y grows downwards, so the offset is added: 960 + 3.6 × 53.02 is about 1150.9, which
// rounds to 1151.
const int kBalloonY = static_cast<int>(960 + 3.6f * kPixelsPerUnit + 0.5f);

std::string line(long frame, const std::string& what) {
  return std::to_string(frame) + " " + what + "\n";
}

TEST(EndlessRewardsRunner, ABurstThePanelAContinueThroughAVideoAndASecondBurstWithoutTheOffer) {
  Script r;
  long burst = -1;
  // The loop's increment still runs after the seed that burst, so the decrement below steps back
  // to it: a burst with seed 1 leaves the loop at 2.
  for (r.seed = 1; r.seed <= 12 && burst < 0; ++r.seed) burst = first_lost(r, 1, 45 * 30);
  --r.seed;
  ASSERT_GT(burst, 0) << "no run burst within 30 s";
  SCOPED_TRACE("seed " + std::to_string(r.seed) + ", burst at frame " + std::to_string(burst));

  // The panel is due about 2.6 s after the burst, or 117 frames; the probes at 112 and 122 frames
  // stand on either side of it.
  const Played before = at(r, burst + 112);  // 2.5 s
  EXPECT_FALSE(before.has("LosePanel"));
  EXPECT_TRUE(before.has("Score"));
  const Played panel = at(r, burst + 122);  // 2.7 s
  EXPECT_TRUE(panel.has("LosePanel"));
  EXPECT_FALSE(panel.has("Score"));
  EXPECT_TRUE(panel.has("ContPanel"));

  const long click = burst + 130;
  r.script = line(click, "click ContPanel");
  const Played watching = at(r, click + 45);
  EXPECT_TRUE(watching.has("RewardedVideo"));
  EXPECT_FALSE(watching.has("Ball"));
  EXPECT_EQ(watching.shared("AddsManagerr.RewardName"), "ContinueGameInArcade");

  // Five seconds and ten spare frames after the click, by which time the video must be over and
  // the protection still on.
  const long back = click + 5 * k45 + 10;
  const Played armoured = at(r, back);
  EXPECT_FALSE(armoured.has("RewardedVideo"));
  EXPECT_TRUE(armoured.has("Ball"));
  EXPECT_TRUE(armoured.has("ArmorPanel"));
  EXPECT_TRUE(armoured.shared("GameContinue.armor").get<bool>());
  EXPECT_FALSE(armoured.shared("GameContinue.showButton").get<bool>());
  EXPECT_FALSE(armoured.lost());
  // Three seconds and ten frames later the protection must have run out.
  const Played after = at(r, back + 3 * k45 + 10);
  EXPECT_FALSE(after.shared("GameContinue.armor").get<bool>());
  EXPECT_FALSE(after.has("LosePanel"));
  EXPECT_FALSE(after.has("ArmorPanel"));

  // The script still holds the click on the offer, so every probe replays the first burst and the
  // continue. The search may start at `back` because the run was just seen going there.
  const long second = first_lost(r, back, back + 120 * k45);
  ASSERT_GT(second, 0) << "no second burst within two minutes";
  const Played again = at(r, second + 125);
  EXPECT_TRUE(again.has("LosePanel"));
  EXPECT_FALSE(again.has("ContPanel"));
  // Looked at again ten seconds later, so that an offer which merely came late would be noticed.
  EXPECT_FALSE(at(r, second + 125 + 10 * k45).has("ContPanel"));
}

TEST(EndlessRewardsRunner, AKickRunEarnsCoinsAndAPraiseAndCollectX2DoublesThem) {
  // Held for the kick, pulled 10 units straight down and let go.
  Script r;
  // The saved count gives the run exactly one kick.
  r.extra = "--set-pref int BallKickBonusCount 1 --ads instant";
  const int pull = static_cast<int>(10 * kPixelsPerUnit);
  r.script = line(30, "press 540 " + std::to_string(kBalloonY));
  // The pull is 530 pixels, reached in four moves of 132, 265, 397 and 530 at frames 32, 34, 36
  // and 38, before the release at frame 40.
  for (int i = 1; i <= 4; ++i)
    r.script += line(30 + 2 * i, "drag 540 " + std::to_string(kBalloonY + pull * i / 4));
  r.script += line(40, "release");

  // Frame 29 is the last look before the press at frame 30: the kick is on offer and its hint is
  // showing.
  const Played held = at(r, 29);
  EXPECT_TRUE(held.shared("BallDragScript.canKick").get<bool>());
  EXPECT_TRUE(held.has("KickTutor"));
  const Played kicked = at(r, 45);
  EXPECT_EQ(kicked.pref("BallKickBonusCount"), 0);
  EXPECT_TRUE(kicked.shared("BallDragScript.wasKicked").get<bool>());
  EXPECT_FALSE(kicked.has("KickTutor"));

  // A flight that keeps going 20 s: three points in it pay a coin; its fast climb a praise.
  Played flown;
  // Here the break skips the increment, so `r.seed` already names the run that survived and needs
  // no step back.
  for (r.seed = 1; r.seed <= 8; ++r.seed) {
    flown = at(r, 20 * k45);
    if (!flown.lost()) break;
  }
  ASSERT_FALSE(flown.lost()) << "every kick run burst within 20 s";
  SCOPED_TRACE("seed " + std::to_string(r.seed));
  EXPECT_GE(flown.shared("BallContact.CoinsInOneGame").get<int>(), 1);
  EXPECT_GE(flown.shared("TasksInfinityMode.YSFCountInOneGame").get<int>(), 1);
  // The saved purse must match the live one during the flight, before any burst.
  EXPECT_EQ(flown.pref("intCristals"), flown.shared("MoneyScript.intCristals").get<int>());

  const long burst = first_lost(r, 20 * k45, 120 * k45);
  ASSERT_GT(burst, 0) << "the kick run never burst";
  const Played panel = at(r, burst + 125);
  ASSERT_TRUE(panel.has("CollectX2But"));
  // Both numbers are read before the click. The purse already holds the run's coins, so doubling
  // them means adding `run_coins` once more: a purse of 12 with 2 earned becomes 14.
  const int coins = panel.shared("MoneyScript.intCristals").get<int>();
  const int run_coins = panel.shared("BallContact.CoinsInOneGame").get<int>();
  ASSERT_GE(run_coins, 1);
  r.script += line(burst + 130, "click CollectX2But");
  const Played doubled = at(r, burst + 180);
  EXPECT_EQ(doubled.shared("MoneyScript.intCristals").get<int>(), coins + run_coins);
  EXPECT_EQ(doubled.pref("intCristals"), coins + run_coins);
  EXPECT_FALSE(doubled.has("CollectX2But"));
  EXPECT_TRUE(doubled.has("CoinsParticle(Clone)"));
}

TEST(EndlessRewardsRunner, WithNoVideosOrABadKeyTheOfferWaitsForever) {
  struct Case {
    const char* what;
    std::string extra, env;
  };
  const std::string bad_key = "0123456789abcdefXYZ";
  const Case cases[] = {{"--ads none", "--ads none", ""},
                        {"bad key", "--ads ready", "UPDRAFT_ADS_APP_KEY=" + bad_key}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Script r;
    r.extra = c.extra;
    r.env = c.env;
    long burst = -1;
    // The search uses the case's own flags and environment, so the burst frame belongs to the run
    // that is then clicked in.
    for (r.seed = 1; r.seed <= 12 && burst < 0; ++r.seed) burst = first_lost(r, 1, 45 * 30);
    --r.seed;
    ASSERT_GT(burst, 0);
    r.script = line(burst + 130, "click ContPanel");
    // Nearly twenty seconds after the click the offer must still be there, with no video started.
    const Played p = at(r, burst + 125 + 20 * k45);
    EXPECT_EQ(p.code, 0);
    EXPECT_TRUE(p.has("ContPanel"));
    EXPECT_FALSE(p.has("RewardedVideo"));
    EXPECT_TRUE(p.shared("GameContinue.showButton").get<bool>());
    // Only the key case must explain itself on stderr. Looking for the key's first six characters
    // also catches a message that prints it shortened.
    if (!c.env.empty()) {
      EXPECT_NE(p.err.find("rewarded videos are off"), std::string::npos) << p.err;
      EXPECT_EQ(p.err.find(bad_key.substr(0, 6)), std::string::npos) << p.err;
    }
  }
}

}  // namespace
