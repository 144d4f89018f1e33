// The headless runner as a user runs it: flags, input scripts, dump.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <numeric>
#include <string>
#include <vector>

#include "app/options.h"
#include "engine/render/screenshot.h"

namespace fs = std::filesystem;

namespace {

// Runs the built game as a child process through the shell and checks what it leaves behind: its
// exit code, its stderr text, JSON dumps and PNG files. Tests mostly take one path: make a folder
// with temp_dir(), write an input script if needed, call run(), then parse the dump. Runs share
// nothing in memory, but those given the same data folder share its store. A test that compares
// runs therefore wipes the store between them, while one that checks persistence keeps it. The
// script parser is also called directly, in this process.
struct Result {
  // Stays -1 unless the command exits normally, so it cannot be mistaken for a real exit status.
  int code = -1;
  std::string err;
};

// The tag keeps tests apart and the process id keeps parallel test processes apart.
fs::path temp_dir(const std::string& tag) {
  fs::path p =
      fs::temp_directory_path() / ("updraft-runner-" + tag + "-" + std::to_string(::getpid()));
  // Process ids get reused, so a leftover folder may exist. An old dump or image in it would
  // satisfy a later existence check.
  fs::remove_all(p);
  fs::create_directories(p);
  return p;
}

// Runs the game with `args` (or, with `whole_command`, the command line given).
Result run(const std::string& args, const fs::path& dir, bool whole_command = false) {
  // The text goes to the shell as it stands. Quotes inside `args` therefore group words, as in
  // '2026-13-01 10:00:00', and a caller may add its own redirection of stdout. UPDRAFT_BINARY has
  // to be a string literal, because it is joined to the space at compile time.
  std::string cmd = std::string("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy ") +
                    (whole_command ? "" : UPDRAFT_BINARY " ") + args + " 2>" +
                    (dir / "stderr.txt").string();
  int st = std::system(cmd.c_str());
  Result r;
  // std::system returns a wait status, not the exit code: on Linux an exit with 2 arrives as 512,
  // and WEXITSTATUS turns it back into 2.
  r.code = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  std::ifstream f(dir / "stderr.txt");
  r.err.assign(std::istreambuf_iterator<char>(f), {});
  return r;
}

TEST(RunnerFlags, BadFlagsAndValuesExitWithTwoNamingThem) {
  fs::path d = temp_dir("flags");
  // `needle` is text that must appear in stderr, so a case fails if the run is refused for some
  // unrelated reason that doesn't mention it.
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
      {"--present opengl", "--present"},
      {"--input", "--input"},
      {"--headless --device-lang", "--device-lang"},
      {"--headless --device-lang ''", "--device-lang"},
      {"--headless --now tomorrow", "--now"},
      {"--headless --now '2026-13-01 10:00:00'", "2026-13-01"},
      {"--headless --now '2026-12-24T10:00:00'", "YYYY-MM-DD HH:MM:SS"},
      {"--headless --now", "--now"},
      {"--headless --scene NoSuchScene --data-dir " + d.string(), "NoSuchScene"},
      // Values the key's kind cannot hold are refused, never stored changed.
      {"--headless --set-pref int intCristals 99999999999", "99999999999"},
      {"--headless --set-pref int intCristals -2147483649", "-2147483649"},
      {"--headless --set-pref int intCristals 2147483648", "2147483648"},
      {"--headless --set-pref float sensitivityRatio 1e39", "1e39"},
      {"--headless --set-pref float sensitivityRatio -1e39", "-1e39"},
      {"--headless --set-pref float sensitivityRatio nan", "nan"},
      {"--headless --set-pref float sensitivityRatio inf", "inf"},
      {"--headless --set-pref float sensitivityRatio 1e-50", "1e-50"},
      // An empty folder name would be the player's own store.
      {"--headless --data-dir ''", "--data-dir"},
      // A screenshot the run never reaches, said before anything runs.
      {"--headless --frames 10 --screenshot 50:x.png", "last frame 9"},
      {"--headless --screenshot 10:x.png --frames 10", "last frame 9"},
      {"--headless --frames 0 --screenshot 0:x.png", "--screenshot frame 0"},
      {"--app-icon round:192:x.png", "--app-icon"},
      {"--app-icon any:192", "any|maskable:SIZE:FILE"},
      {"--app-icon any:192:", "--app-icon"},
      {"--app-icon any:8:x.png", "SIZE from 16 to 1024"},
      {"--app-icon maskable:4096:x.png", "SIZE from 16 to 1024"},
      {"--app-icon any:big:x.png", "--app-icon"},
  };
  for (const auto& c : cases) {
    // The shared store is appended after the case's own flags. A case ending in a bare flag, such
    // as `--now`, is thus followed by `--data-dir` rather than by the end of the line, and the
    // case with an empty folder name must be refused even though a good one follows.
    Result r = run(c.args + " --data-dir " + (d / "store").string(), d);
    EXPECT_EQ(r.code, 2) << c.args;
    EXPECT_NE(r.err.find(c.needle), std::string::npos) << c.args << " -> " << r.err;
  }
  EXPECT_FALSE(fs::exists(d / "x.png"));
  // One valid run on the store the refused runs were given: its dump shows whether any of their
  // values got in.
  Result stored = run("--headless --data-dir " + (d / "store").string() + " --dump " +
                          (d / "refused.json").string(),
                      d);
  ASSERT_EQ(stored.code, 0) << stored.err;
  std::ifstream refused(d / "refused.json");
  const nlohmann::json kept = nlohmann::json::parse(refused)["prefs"];
  EXPECT_FALSE(kept.contains("sensitivityRatio")) << kept.dump();
  // The key may be present with 0, so only another value counts as a leak. contains() has to come
  // first, because [] on a const json object must not be given a missing key.
  EXPECT_FALSE(kept.contains("intCristals") && kept["intCristals"] != 0) << kept.dump();

  // The limits themselves are accepted as they are.
  Result r = run("--headless --data-dir " + d.string() +
                     " --set-pref int a 2147483647 --set-pref int b -2147483648 --set-pref float "
                     "c 3.4e38 --set-pref float d -1.5 --frames 10 --screenshot 9:" +
                     (d / "last.png").string() + " --dump " + (d / "dump.json").string(),
                 d);
  ASSERT_EQ(r.code, 0) << r.err;
  std::ifstream f(d / "dump.json");
  const nlohmann::json prefs = nlohmann::json::parse(f)["prefs"];
  EXPECT_EQ(prefs["a"], 2147483647);
  // 2147483648 does not fit a 32-bit int before the minus is applied, hence the LL.
  EXPECT_EQ(prefs["b"], -2147483648LL);
  // The JSON number is read back as a float before comparing, since the preference is a float.
  // 3.4e38 lies just under the largest float, about 3.4028e38.
  EXPECT_FLOAT_EQ(prefs["c"].get<float>(), 3.4e38f);
  EXPECT_FLOAT_EQ(prefs["d"].get<float>(), -1.5f);
  // Frames count from 0, so 9 is the last of 10 and is accepted, where the table above has 50 and
  // 10 refused.
  EXPECT_TRUE(fs::exists(d / "last.png"));
}

TEST(RunnerAppIcon, EachIconIsASquareOfItsSizeOpaqueToTheCornersWithTheBalloonInTheMiddle) {
  fs::path d = temp_dir("icons");
  struct Case {
    const char* purpose;
    int size;
  } cases[] = {{"any", 192}, {"any", 512}, {"maskable", 512}};
  // All three icons are asked for in one command, so this also covers the flag being repeated.
  std::string args;
  for (const Case& c : cases)
    args += std::string(" --app-icon ") + c.purpose + ":" + std::to_string(c.size) + ":" +
            (d / (std::string(c.purpose) + std::to_string(c.size) + ".png")).string();
  Result r = run(args, d);
  ASSERT_EQ(r.code, 0) << r.err;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.purpose) + " " + std::to_string(c.size));
    // The surface belongs to this loop and is freed at its end. The one ASSERT after loading fires
    // only on null, so no early return skips the free.
    SDL_Surface* png =
        IMG_Load((d / (std::string(c.purpose) + std::to_string(c.size) + ".png")).c_str());
    ASSERT_NE(png, nullptr) << IMG_GetError();
    EXPECT_EQ(png->w, c.size);
    EXPECT_EQ(png->h, c.size);
    const float s = static_cast<float>(c.size);
    // A launcher's mask may cut anywhere outside the middle circle: the sky goes to the edges.
    for (const eng::Vec2 corner :
         {eng::Vec2{0, 0}, eng::Vec2{s - 1, 0}, eng::Vec2{0, s - 1}, eng::Vec2{s - 1, s - 1}}) {
      const eng::Color px = eng::pixel_at(*png, corner);
      EXPECT_EQ(px.a, 1.0f);
      EXPECT_GT(px.b, px.r) << "sky";
    }
    // For size 192 this samples (96, 115.2). Red must beat blue by 0.3, which neither a white nor
    // a sky-coloured pixel does.
    const eng::Color middle = eng::pixel_at(*png, {s * 0.5f, s * 0.6f});
    EXPECT_GT(middle.r, middle.b + 0.3f) << "the red balloon";
    SDL_FreeSurface(png);
  }
}

TEST(RunnerDump, TextThatIsNotUtf8IsDumpedReplacedRunAfterRun) {
  fs::path d = temp_dir("utf8");
  // An empty `expect_value` means that only the key is checked, as in the last case, where the bad
  // byte is in the key itself. EF BF BD is U+FFFD, the replacement character. In the second case
  // C3 opens a two-byte sequence but "(" cannot continue it, so C3 alone is replaced and "("
  // stays.
  struct Case {
    std::string set, key, expect_key, expect_value;
  } cases[] = {
      {"string LastSession '\xff'", "LastSession", "LastSession", "\xEF\xBF\xBD"},
      {"string note 'ok\xc3('", "note", "note", "ok\xEF\xBF\xBD("},
      {"int 'k\xfey' 3", "", "k\xEF\xBF\xBDy", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.set);
    fs::remove_all(d / "store");
    // The bad bytes stay in the store: the next run must dump them too.
    for (int round = 0; round < 2; ++round) {
      // The second round sets nothing, so the key can only come from the store the first round
      // wrote.
      const std::string set = round == 0 ? " --set-pref " + c.set : "";
      Result r = run("--headless --data-dir " + (d / "store").string() + set + " --dump " +
                         (d / "dump.json").string(),
                     d);
      ASSERT_EQ(r.code, 0) << r.err;
      std::ifstream f(d / "dump.json");
      // The parser throws on text that is not valid UTF-8, so getting past this line already shows
      // that the dump is well formed.
      const nlohmann::json j = nlohmann::json::parse(f);
      ASSERT_TRUE(j["prefs"].contains(c.expect_key)) << j["prefs"].dump();
      if (!c.expect_value.empty()) {
        EXPECT_EQ(j["prefs"][c.expect_key], c.expect_value);
      }
    }
  }
}

namespace {
// The effective id is used because that is what file permission checks go by.
bool is_root() { return ::geteuid() == 0; }
}  // namespace

// --help and -h print every flag the parser takes, each with its value as the README's runner
// table writes it; the table lists exactly those flags.
TEST(RunnerFlags, TheHelpListsEveryFlagAsTheReadmeDoes) {
  fs::path d = temp_dir("help");
  std::vector<std::string> readme;  // "--flag VALUE" of each row
  {
    std::ifstream f(fs::path(UPDRAFT_SOURCE_DIR) / "README.md");
    ASSERT_TRUE(f);
    bool in_runner = false;
    for (std::string line; std::getline(f, line);) {
      // Any "## " heading switches the section on or off. A "### " heading does not match, so
      // subsections stay within the runner's section.
      if (line.rfind("## ", 0) == 0) in_runner = line == "## Headless runner";
      if (!in_runner || line.rfind("| `--", 0) != 0) continue;
      // Skips the three characters "| `" and stops at the next backtick. In "| `--seed N` |" that
      // backtick is at 11, so 8 characters are taken: "--seed N".
      std::string cell = line.substr(3, line.find('`', 3) - 3);
      // A pipe inside a Markdown table cell is written "\|". Dropping the backslash gives the text
      // the help prints, for example "any|maskable".
      for (size_t p; (p = cell.find("\\|")) != std::string::npos;) cell.erase(p, 1);
      readme.push_back(cell);
    }
  }
  // Guards against a renamed heading or changed row format: two empty lists would compare equal
  // below.
  ASSERT_GT(readme.size(), 20u);
  for (const char* ask : {"--help", "-h"}) {
    const std::string out_file = (d / "out.txt").string();
    Result r = run(std::string(ask) + " >" + out_file, d);
    ASSERT_EQ(r.code, 0) << r.err;
    std::ifstream f(out_file);
    std::vector<std::string> listed;  // the first column of each flag's line
    for (std::string line; std::getline(f, line);)
      if (line.rfind("  --", 0) == 0) {
        // The search starts past the two-space indent, and the next double space ends the flag's
        // column. A line without one is taken whole, since substr accepts npos as the length.
        const size_t gap = line.find("  ", 2);
        listed.push_back(line.substr(2, gap == std::string::npos ? gap : gap - 2));
      }
    std::vector<std::string> a = readme, b = listed;
    // Sorting makes the order of flags irrelevant, but a flag listed twice on one side still fails
    // the comparison.
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    EXPECT_EQ(a, b) << ask;
  }
}

TEST(RunnerFailures, WhatCannotBeDoneIsSaidWithANonZeroExit) {
  fs::path d = temp_dir("failures");
  fs::create_directories(d / "folder");
  std::ofstream(d / "locked.txt") << "1 press 10 10\n";
  fs::permissions(d / "locked.txt", fs::perms::none);
  const std::string fifo = (d / "fifo").string();
  // Opening a FIFO for reading normally blocks until a writer appears, and none does here. The
  // game has to refuse it without waiting, or this test would hang.
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  {
    std::ofstream(d / "huge.txt");
    // Grows the empty file to one byte past the limit without writing the data. The expected
    // message names 16777217 bytes, which is 16 * 1024 * 1024 + 1, so a changed limit needs that
    // text changed too.
    fs::resize_file(d / "huge.txt", app::kMaxScriptBytes + 1);
  }
  // Root reads any file: the unreadable one is tried as an ordinary user.
  const std::string player = is_root() ? "setpriv --reuid=65534 --regid=65534 --clear-groups " : "";
  // The folder was made by root, so it is opened up for the ordinary user that setpriv switches
  // to.
  if (is_root()) fs::permissions(d, fs::perms(0777));
  // Exit 1 is expected where an output cannot be written, exit 2 where the input script is
  // refused. /dev/full opens normally and fails on writing, so these cases catch a write whose
  // result goes unchecked.
  struct Case {
    std::string prefix, args, needle;
    int code;
  } cases[] = {
      {"", "--frames 3 --screenshot 1:/dev/full", "/dev/full", 1},
      {"", "--frames 3 --dump /dev/full", "/dev/full", 1},
      {"", "--app-icon any:64:/dev/full", "/dev/full", 1},
      {"", "--input " + (d / "folder").string(), "not a regular file", 2},
      {"", "--input /dev/zero", "not a regular file", 2},
      {"", "--input " + fifo, "not a regular file", 2},
      {"", "--input " + (d / "missing.txt").string(), "cannot read", 2},
      {"", "--input " + (d / "huge.txt").string(), "is 16777217 bytes, larger than the 16 MB", 2},
      // Reports a size of 0, yet has lines: they are read (and are no script).
      {"", "--input /proc/cpuinfo", "/proc/cpuinfo:1: malformed input line", 2},
      {player, "--input " + (d / "locked.txt").string(), "cannot read", 2},
  };
  for (const auto& c : cases) {
    // The binary is spelled out here because `prefix` has to stand in front of it. The SDL
    // settings that run() puts first are still inherited through setpriv.
    Result r = run(
        c.prefix + UPDRAFT_BINARY " --headless --data-dir " + (d / "store").string() + " " + c.args,
        d, /*whole_command=*/true);
    EXPECT_EQ(r.code, c.code) << c.args << " -> " << r.err;
    EXPECT_NE(r.err.find(c.needle), std::string::npos) << c.args << " -> " << r.err;
  }
}

TEST(RunnerFailures, AWindowWithoutADisplaySaysSoAndPointsAtHeadless) {
  fs::path d = temp_dir("nodisplay");
  // The guard only ends the test if the game ran on invisibly.
  const std::string cmd =
      "timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER "
      "SDL_AUDIODRIVER=dummy " UPDRAFT_BINARY " --data-dir " +
      d.string() + " 2>" + (d / "stderr.txt").string();
  // run() is not used because it sets SDL_VIDEODRIVER=dummy, which needs no display. The command
  // also unsets that variable in case the tests themselves were started with it.
  const int st = std::system(cmd.c_str());
  ASSERT_TRUE(WIFEXITED(st));
  EXPECT_EQ(WEXITSTATUS(st), 1) << "124 means it ran on without a window";
  std::ifstream f(d / "stderr.txt");
  const std::string err(std::istreambuf_iterator<char>(f), {});
  EXPECT_NE(err.find("no display"), std::string::npos) << err;
  EXPECT_NE(err.find("--headless"), std::string::npos) << err;
}

TEST(RunnerInput, MalformedLineIsNamedAndNothingRuns) {
  fs::path d = temp_dir("input");
  // The comment counts as a line, so the bad one is number 3. The valid line before it must not be
  // played either, which the missing dump shows.
  std::ofstream(d / "in.txt") << "# a comment\n3 press 10 20\n4 wiggle 1 2\n";
  Result r = run("--headless --data-dir " + d.string() + " --input " + (d / "in.txt").string() +
                     " --dump " + (d / "dump.json").string(),
                 d);
  EXPECT_EQ(r.code, 2);
  EXPECT_NE(r.err.find("in.txt:3"), std::string::npos) << r.err;
  EXPECT_FALSE(fs::exists(d / "dump.json"));
}

TEST(RunnerInput, MessagesQuoteAShortEscapedExcerptOfABadLine) {
  fs::path d = temp_dir("excerpt");
  // The first line is over 4096 bytes and is refused for its length, before its unknown word
  // matters. The second stays under that limit, so it reaches the parser and its quote must be
  // cut. The third checks that control and non-ASCII bytes are quoted as \x and two hex digits.
  struct Case {
    std::string line, needle;
  } cases[] = {
      {"1 wiggle " + std::string(200000, 'x'), "longer than 4096 bytes"},
      {"1 press " + std::string(3000, 'y'), "malformed input line '1 press yyyy"},
      {std::string("1 wiggle \x01\xff\x1b[2J"), "'1 wiggle \\x01\\xFF\\x1B[2J'"},
  };
  for (const auto& c : cases) {
    std::ofstream(d / "in.txt", std::ios::trunc) << c.line << "\n";
    Result r =
        run("--headless --data-dir " + d.string() + " --input " + (d / "in.txt").string(), d);
    EXPECT_EQ(r.code, 2);
    EXPECT_NE(r.err.find(c.needle), std::string::npos) << r.err.substr(0, 300);
    EXPECT_LT(r.err.size(), 400u) << "a short excerpt, not the line";
    EXPECT_EQ(r.err.find('\x1b'), std::string::npos) << "no terminal control reaches the log";
  }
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
  // Each line breaks one rule: a frame that is no number, a missing y, a word too many, a negative
  // frame, a missing name.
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
  // The dump gives the number of frames run, one more than the last frame's index of 29.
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
  // No --set-pref this time, so the 77 must have been kept on disk by the first run.
  Result again = run(
      "--headless --frames 1 --data-dir " + d.string() + " --dump " + (d / "d2.json").string(), d);
  ASSERT_EQ(again.code, 0) << again.err;
  std::ifstream f2(d / "d2.json");
  EXPECT_EQ(nlohmann::json::parse(f2)["prefs"]["intCristals"], 77);
}

// The balloon's height in the dump of an endless run of `frames` frames of `dt` seconds.
float balloon_height(const fs::path& d, const std::string& dt, int frames) {
  // With a fresh store and a fixed seed, runs of different lengths follow the same flight, so
  // their heights can be compared as successive frames.
  fs::remove_all(d / "store");
  const fs::path dump = d / ("climb" + std::to_string(frames) + ".json");
  Result r =
      run("--headless --scene Endless --seed 3 --dt " + dt + " --frames " + std::to_string(frames) +
              " --data-dir " + (d / "store").string() + " --dump " + dump.string(),
          d);
  // EXPECT rather than ASSERT, because a fatal assertion returns without a value and would not
  // compile in a function returning float. ADD_FAILURE below serves for the same reason.
  EXPECT_EQ(r.code, 0) << r.err;
  std::ifstream f(dump);
  const nlohmann::json j = nlohmann::json::parse(f);
  for (const auto& o : j["objects"])
    if (o["tag"] == "Player") return o["y"].get<float>();
  ADD_FAILURE() << "no balloon in the dump of " << frames << " frames";
  return 0;
}

// Dumps of consecutive frames show what the player sees: a steady climb, without the beat of
// 0.02 s physics steps against 45 or 60 frames a second (a double step every ninth frame at
// 45, a frame without a step every sixth at 60).
TEST(RunnerDump, ConsecutiveFramesShowASteadyClimbAtEveryFrameRate) {
  fs::path d = temp_dir("climb");
  for (const char* dt : {"0.0222222222", "0.0166666667"}) {
    SCOPED_TRACE(dt);
    std::vector<float> rise;
    float last = balloon_height(d, dt, 99);
    // Every height comes from a whole new run of n frames. Starting from frame 99, the 13 rises
    // cover more than one nine-frame beat at 45 frames a second and two six-frame beats at 60.
    for (int n = 100; n <= 112; ++n) {
      const float y = balloon_height(d, dt, n);
      rise.push_back(y - last);
      last = y;
    }
    const auto [lo, hi] = std::minmax_element(rise.begin(), rise.end());
    const float mean = std::accumulate(rise.begin(), rise.end(), 0.0f) / rise.size();
    ASSERT_GT(mean, 0.02f) << "the balloon climbs";
    // Undrawn-out physics steps would fail by far: at 45 frames a second rises of one and two
    // steps average 1.11, a spread of 0.9, and at 60 rises of none and one average 0.83, a spread
    // of 1.2.
    EXPECT_LE((*hi - *lo) / mean, 0.05f) << "steps from " << *lo << " to " << *hi;
  }
}

// Drawing shows bodies between their steps, and never moves them: a run whose frames are
// drawn ends exactly as one that draws none.
TEST(RunnerDump, DrawnFramesLeaveTheSimulationUnchanged) {
  fs::path d = temp_dir("drawn");
  std::ofstream(d / "in.txt") << "5 press 270 700\n20 drag 300 650\n60 drag 240 600\n90 release\n";
  std::string shots;
  // Takes 21 shots, at frames 3, 10 and so on up to 143.
  for (int f = 3; f < 150; f += 7)
    shots += " --screenshot " + std::to_string(f) + ":" +
             (d / ("f" + std::to_string(f) + ".png")).string();
  nlohmann::json dumps[2];
  // Both runs have the same seed, input and fresh store. Only the second, k = 1, gets the
  // screenshot flags.
  for (int k = 0; k < 2; ++k) {
    fs::remove_all(d / "store");
    const fs::path dump = d / ("d" + std::to_string(k) + ".json");
    Result r = run("--headless --scene Endless --seed 7 --screen 270x480 --frames 150 --input " +
                       (d / "in.txt").string() + " --data-dir " + (d / "store").string() +
                       " --dump " + dump.string() + (k ? shots : ""),
                   d);
    ASSERT_EQ(r.code, 0) << r.err;
    std::ifstream f(dump);
    dumps[k] = nlohmann::json::parse(f);
  }
  // Without a drawn frame the comparisons below would prove nothing.
  EXPECT_TRUE(fs::exists(d / "f143.png"));
  EXPECT_EQ(dumps[0]["prefs"], dumps[1]["prefs"]);
  EXPECT_EQ(dumps[0]["shared"], dumps[1]["shared"]);
  // The JSON values are compared exactly, with no tolerance, so even a tiny drift in a position
  // fails.
  EXPECT_EQ(dumps[0]["objects"], dumps[1]["objects"]);
}

}  // namespace
