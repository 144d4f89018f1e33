// Levels through the headless runner, as a player's script drives them: every shipped level
// has a recorded solution that wins it with all of its stars, a flight with no tools wins
// none of them, and --check-levels passes the shipped files and names what is wrong with a
// broken copy.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// Level files are read from the source tree. Tests that need a broken level copy this whole folder
// to a scratch directory and spoil the copy, so nothing here is ever written to.
const fs::path kLevels = fs::path(UPDRAFT_SOURCE_DIR) / "game/levels/data";
const fs::path kSolutions = fs::path(UPDRAFT_SOURCE_DIR) / "tests/game/level_solutions";

// What one run of the binary left behind. `dump` stays null unless `play` found a dump file, and
// is a discarded value when that file was not valid JSON; `is_object()` is false for both, so
// check it before indexing.
struct Outcome {
  int rc = -1;
  json dump;
  std::string out, err;
};

// A file that cannot be opened gives an empty string, not an error. Parsing that as JSON then
// throws, or gives a discarded value where exceptions are switched off.
std::string slurp(const fs::path& p) {
  std::ifstream f(p);
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}

// Makes an empty directory for `tag`. The process id keeps test processes running side by side
// apart, but inside one process the same tag means the same path, and asking again wipes it. Two
// directories in use at once therefore need different tags.
fs::path scratch(const std::string& tag) {
  const fs::path dir =
      fs::temp_directory_path() / ("updraft-lrun-" + tag + "-" + std::to_string(::getpid()));
  // A failed ASSERT returns from a test before its clean-up, so a directory of this name may still
  // hold files.
  fs::remove_all(dir);
  fs::create_directories(dir);
  return dir;
}

// Runs the binary with `args`; with a script, as a headless run of `frames` frames.
Outcome updraft(const std::string& tag, const std::string& args) {
  const fs::path dir = scratch(tag);
  // The dummy SDL drivers let the binary run without a display or a sound device. The whole line
  // goes through the shell, so `args` is split at spaces there, and an empty value adds no
  // argument at all.
  const std::string cmd = std::string("SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=dummy ") +
                          UPDRAFT_BINARY + " " + args + " >" + (dir / "out.txt").string() + " 2>" +
                          (dir / "err.txt").string();
  Outcome r;
  // `std::system` gives a wait status rather than the exit code: on Linux an exit code of 2 comes
  // back as 512. The macro takes the code out of it.
  r.rc = WEXITSTATUS(std::system(cmd.c_str()));
  r.out = slurp(dir / "out.txt");
  r.err = slurp(dir / "err.txt");
  fs::remove_all(dir);
  return r;
}

// Level 1 plays as on a fresh install, first-time hints and all; a player who has reached a
// later level has added a tool before, so those hints are done there (LMTutorShow).
Outcome play(const std::string& tag, int level, int frames, const std::string& script,
             int unlocked = 1) {
  // The suffix matters: `updraft` below wipes and later removes `scratch(tag)`, so under the same
  // name the input script would be gone before the binary could read it.
  const fs::path dir = scratch(tag + "-play");
  // The unnamed stream is closed at the end of this statement, so the script is fully on disk
  // before the binary starts.
  std::ofstream(dir / "input.txt") << script;
  // `level` counts from 0, so 0 is the first level and gets no hint setting.
  const std::string hints = level > 0 ? " --set-pref int LMTutorShow 1" : "";
  Outcome r = updraft(
      tag, "--headless --scene Levels --level " + std::to_string(level) + " --frames " +
               std::to_string(frames) + " --data-dir " + (dir / "data").string() +
               " --set-pref int UnlockedLevels " + std::to_string(unlocked) + hints + " --input " +
               (dir / "input.txt").string() + " --dump " + (dir / "dump.json").string());
  // Without a dump file the stream tests false and `r.dump` stays null. A malformed dump gives a
  // discarded value instead of an exception, so the caller can still report `rc` and `err`.
  std::ifstream f(dir / "dump.json");
  if (f) r.dump = json::parse(f, nullptr, false);
  fs::remove_all(dir);
  return r;
}

// The dump lists switched-on objects, so finding a panel's name in it means that the panel is
// showing. `d` must be an object with an "objects" array.
bool has_object(const json& d, const std::string& name) {
  for (const auto& o : d["objects"])
    if (o["name"] == name) return true;
  return false;
}

// The order of levels.json is the order of play: an entry's position is the number passed to
// `--level`. An unreadable list throws here and fails the calling test.
std::vector<std::string> shipped_levels() {
  std::vector<std::string> out;
  const json list = json::parse(slurp(kLevels / "levels.json"));
  for (const auto& f : list["levels"]) out.push_back(f);
  return out;
}

TEST(LevelsRunner, EveryShippedLevelIsWonWithAllItsStarsByItsRecordedSolution) {
  const std::vector<std::string> files = shipped_levels();
  ASSERT_FALSE(files.empty());
  for (size_t n = 0; n < files.size(); ++n) {
    const std::string& file = files[n];
    SCOPED_TRACE(file);
    const fs::path solution = kSolutions / (fs::path(file).stem().string() + ".txt");
    ASSERT_TRUE(fs::exists(solution)) << "a level without a solution does not ship";
    int stars = 0, tools = 0;
    const json level_file = json::parse(slurp(kLevels / file));
    // The comparison adds 1 for a star and 0 for anything else.
    for (const auto& o : level_file["objects"]) stars += o["type"] == "Star";
    const std::string script = slurp(solution);
    // Counts the tools the script sets, one for each "click Set"; the search resumes one character
    // past each match. The total is compared with the size of toolsPos after the run, so a script
    // should click Set once per tool.
    for (size_t at = script.find("click Set"); at != std::string::npos;
         at = script.find("click Set", at + 1))
      ++tools;

    const int level = static_cast<int>(n);
    // The player has just reached this level (`level + 1` unlocked), so a win has a next level to
    // open. The 1125 frames must hold the script's clicks, the flight and the win panel.
    const Outcome r = play("solution" + std::to_string(n), level, 45 * 25, script, level + 1);
    ASSERT_EQ(r.rc, 0) << r.err;
    ASSERT_TRUE(r.dump.is_object());
    EXPECT_EQ(r.err.find("no switched-on"), std::string::npos)
        << "every click of the script found its button: " << r.err;
    EXPECT_TRUE(has_object(r.dump, "WinPanel")) << "won";
    EXPECT_FALSE(has_object(r.dump, "LosePanel"));
    const json& shared = r.dump["shared"];
    EXPECT_EQ(shared["StarsManager.LevelsStarsCount"][n], stars);
    EXPECT_EQ(stars, 3) << "every level offers three";
    const json& prefs = r.dump["prefs"];
    // The default of -1 tells a key that was never saved from a saved 0.
    EXPECT_EQ(prefs.value("LevStars" + std::to_string(n), -1), stars);
    EXPECT_EQ(prefs.value("NewLevel" + std::to_string(n), -1), 1);
    // UnlockedLevels is a count. With five levels, winning the first (n = 0) takes it from 1 to 2,
    // while winning the last (n = 4) leaves it at 5.
    const int next = n + 1 < files.size() ? level + 2 : level + 1;
    EXPECT_EQ(prefs.value("UnlockedLevels", -1), next)
        << "the next level opened (none after the last)";
    EXPECT_EQ(shared["AddPropeller.toolsPos"].size(), static_cast<size_t>(tools))
        << "every tool set";
    EXPECT_EQ(shared["LMBallController.CanMove"], 0) << "the win panel holds the balloon";
  }
}

TEST(LevelsRunner, AFlightWithoutToolsWinsNoLevel) {
  const std::vector<std::string> files = shipped_levels();
  for (size_t n = 0; n < files.size(); ++n) {
    SCOPED_TRACE(files[n]);
    // The script presses Go at frame 5 and does nothing else, leaving the rest of the 1350 frames
    // for the flight to end by itself.
    const Outcome r = play("notools" + std::to_string(n), static_cast<int>(n), 45 * 30,
                           "5 click Go\n", static_cast<int>(n) + 1);
    ASSERT_EQ(r.rc, 0) << r.err;
    EXPECT_FALSE(has_object(r.dump, "WinPanel"));
    // The key must be absent, not 0: a level that was not won saves no star count.
    EXPECT_EQ(r.dump["prefs"].count("LevStars" + std::to_string(n)), 0u);
    EXPECT_EQ(r.dump["prefs"].value("UnlockedLevels", -1), static_cast<int>(n) + 1);
  }
}

TEST(LevelsRunner, CheckLevelsPassesTheShippedFilesAndNamesTheFaultInABrokenCopy) {
  const Outcome ok = updraft("check-ok", "--check-levels");
  EXPECT_EQ(ok.rc, 0) << ok.err;
  EXPECT_NE(ok.out.find(std::to_string(shipped_levels().size()) + " levels in"), std::string::npos)
      << ok.out;
  EXPECT_NE(ok.out.find("all pass"), std::string::npos);

  struct Case {
    const char* what;
    const char* file;
    const char* from;
    const char* to;
    const char* message;
  };
  const Case cases[] = {
      {"a star without its height", "level02.json", R"({"type": "Star", "x": 0.5, "y": 2.6})",
       R"({"type": "Star", "x": 0.5})",
       "level 2 refused: level02.json: object 12 (Star): field \"y\": is missing"},
      {"a checkpoint list naming nothing", "level03.json", R"("checkpoints": ["Checkpoint1"])",
       R"("checkpoints": ["Checkpoint9"])",
       "level 3 refused: level03.json: field \"checkpoints\": names \"Checkpoint9\", which is no "
       "Checkpoint of this level"},
      {"bad JSON", "level01.json", R"("version": 1,)", R"("version": 1)",
       "level 1 refused: level01.json: is not valid JSON (parse error at line 3"},
      {"a level with no finish", "level01.json",
       R"({"type": "Finish", "x": 4, "y": 9.5, "width": 8, "height": 5, "girl": [-3.6, -1.7]})",
       R"({"type": "Cloud", "x": 4, "y": 9.5})",
       "level 1 refused: level01.json: field \"objects\": has no Finish: nothing to win the level "
       "by"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path copy = scratch("copy");
    fs::copy(kLevels, copy, fs::copy_options::recursive);
    std::string text = slurp(copy / c.file);
    const size_t at = text.find(c.from);
    // Without this check a stale `from` would leave the copy unspoiled, and the failure would seem
    // to lie in the level checker.
    ASSERT_NE(at, std::string::npos);
    text.replace(at, std::string(c.from).size(), c.to);
    std::ofstream(copy / c.file) << text;
    const Outcome r = updraft("check-bad", "--check-levels --levels-dir " + copy.string());
    // Exit code 1 means a level was refused; a bad command-line flag gives 2.
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    fs::remove_all(copy);
  }
}

TEST(LevelsRunner, ABadLevelFlagIsRefusedWithAMessage) {
  // The empty string leaves `--level` as the last word of the command, which tests a flag with no
  // value.
  for (const char* v : {"-1", "two", ""}) {
    SCOPED_TRACE(v);
    const Outcome r = updraft("flag", std::string("--headless --scene Levels --level ") + v);
    EXPECT_EQ(r.rc, 2);
    EXPECT_NE(r.err.find("--level"), std::string::npos) << r.err;
  }
}

// What the level checks added refuse, as --check-levels says it, and the menu of a game whose
// list cannot be used: one message in place of buttons that lead nowhere, in both languages.
TEST(LevelsRunner, CheckLevelsRefusesStartsOutOfTheLevelPathsOutOfTheFolderAndHugeFiles) {
  struct Case {
    const char* what;
    // Changes the parsed JSON of a copied file and writes it back, so unlike a text replacement it
    // does not depend on the file's layout. The lambdas capture nothing, which lets them convert
    // to this plain function pointer.
    void (*spoil)(const fs::path& dir);
    const char* message;
  };
  const Case cases[] = {
      {"a start far out of the level",
       [](const fs::path& d) {
         json l = json::parse(slurp(d / "level02.json"));
         // Still a finite float (the largest is about 3.4e38), so the refusal must come from the
         // bounds and not from an overflow.
         l["start"] = {3e38, 0};
         std::ofstream(d / "level02.json") << l.dump(1);
       },
       "level 2 refused: level02.json: field \"start\": is [3e+38, 0], outside the camera's "
       "bounds"},
      {"bounds no level has",
       [](const fs::path& d) {
         json l = json::parse(slurp(d / "level03.json"));
         // Finite as a double but far beyond a float's range.
         l["bounds"]["up"] = 1e308;
         std::ofstream(d / "level03.json") << l.dump(1);
       },
       "level 3 refused: level03.json: field \"bounds.up\": is 1e+308; a level lies within"},
      {"a file out of the folder",
       [](const fs::path& d) {
         json l = json::parse(slurp(d / "levels.json"));
         // Index 1 is the second entry, which the message calls entry 2.
         l["levels"][1] = "../outside.json";
         std::ofstream(d / "levels.json") << l.dump(1);
       },
       "levels.json: field \"levels\": entry 2, \"../outside.json\", is not a plain file name"},
      {"a file far too large",
       [](const fs::path& d) { std::ofstream(d / "level04.json") << std::string(50u << 20, ' '); },
       "level 4 refused: level04.json: is 52428800 bytes, larger than the 1 MB allowed"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path copy = scratch("check-new");
    fs::copy(kLevels, copy, fs::copy_options::recursive);
    c.spoil(copy);
    const Outcome r = updraft("check-new-out", "--check-levels --levels-dir " + copy.string());
    EXPECT_EQ(r.rc, 1);
    EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    fs::remove_all(copy);
  }

  // Three unusable lists: a string where an array belongs, an empty file, and no file at all. The
  // null pointer stands for the last, while the empty string still writes a file.
  for (const char* list :
       {R"({"version": 1, "levels": "level01.json"})", "", static_cast<const char*>(nullptr)}) {
    const fs::path copy = scratch("menu-list");
    fs::copy(kLevels, copy, fs::copy_options::recursive);
    if (list)
      std::ofstream(copy / "levels.json") << list;
    else
      fs::remove(copy / "levels.json");
    for (const char* lang : {"en_US", "ru_RU"}) {
      SCOPED_TRACE(std::string(list ? list : "no list") + " " + lang);
      const fs::path dump = scratch("menu-dump") / "dump.json";
      // The second click aims at a level button that should not exist; the run must still reach
      // its end and write the dump.
      std::ofstream(dump.parent_path() / "in.txt") << "60 click Levels\n80 click LevelBut0\n";
      const Outcome r =
          updraft("menu-run",
                  "--headless --scene Menu --frames 120 --set-pref int result_gdpr 1 "
                  "--device-lang " +
                      std::string(lang) + " --data-dir " + (dump.parent_path() / "data").string() +
                      " --levels-dir " + copy.string() + " --input " +
                      (dump.parent_path() / "in.txt").string() + " --dump " + dump.string());
      const json d = json::parse(slurp(dump), nullptr, false);
      EXPECT_EQ(d["scene"]["name"], "Menu");
      std::string said;
      int buttons = 0;
      for (const auto& o : d["objects"]) {
        // `said` stays empty if the message object is absent, which fails the text comparison
        // below.
        if (o["name"] == "LevelsUnavailable") said = o.value("text", "");
        // `rfind` with position 0 tests only the start of the name, so this counts LevelBut0,
        // LevelBut1 and so on.
        buttons += o["name"].get<std::string>().rfind("LevelBut", 0) == 0;
      }
      EXPECT_EQ(buttons, 0);
      EXPECT_EQ(said, std::string(lang) == "en_US"
                          ? "Levels are unavailable: the level list could not be read."
                          : "Уровни недоступны: не удалось прочитать список уровней.");
      EXPECT_NE(r.err.find("updraft: levels: levels.json"), std::string::npos) << r.err;
      fs::remove_all(dump.parent_path());
    }
    fs::remove_all(copy);
  }
}

// The dump gives each switched-on object's place on the screen, so that a script can check a
// layout: the editor's buttons where the README says (anchored to the bottom), each inside
// the screen and clear of the others, and the balloon through the level's camera.
TEST(LevelsRunner, TheDumpGivesEveryObjectsScreenPlaceForALayoutCheck) {
  struct Size {
    int w, h;
  };
  // The first two sizes share one shape; 412x915 is narrower for its height, which shows whether
  // the bar scales with the width while staying anchored to the bottom.
  for (const Size s : {Size{1080, 1920}, Size{540, 960}, Size{412, 915}}) {
    const std::string size = std::to_string(s.w) + "x" + std::to_string(s.h);
    SCOPED_TRACE(size);
    const fs::path dir = scratch("layout-dump");
    const Outcome r =
        updraft("layout",
                "--headless --scene Levels --level 1 --set-pref int LMTutorShow 1 --frames 5 "
                "--screen " +
                    size + " --data-dir " + (dir / "data").string() + " --dump " +
                    (dir / "dump.json").string());
    ASSERT_EQ(r.rc, 0) << r.err;
    std::ifstream f(dir / "dump.json");
    const json dump = json::parse(f, nullptr, false);
    fs::remove_all(dir);
    ASSERT_TRUE(dump.is_object());
    // The layout is given for a screen 1080 wide. At 412x915, k is about 0.381, so AddPropeller is
    // expected near x = 48.8 and y = 915 - 57.2 = 857.8, within 2 pixels.
    const float k = static_cast<float>(s.w) / 1080;
    // Edges in pixels with y growing downwards, so `t` is less than `b`.
    struct Box {
      float l, t, r, b;
    };
    std::vector<std::pair<std::string, Box>> bar;
    for (const auto& o : dump["objects"]) {
      const std::string name = o["name"];
      if (o["tag"] == "Player") {
        ASSERT_TRUE(o.contains("sx"));
        EXPECT_GT(o["sx"].get<float>(), 0);
        EXPECT_LT(o["sx"].get<float>(), static_cast<float>(s.w));
        EXPECT_GT(o["sy"].get<float>(), 0);
        EXPECT_LT(o["sy"].get<float>(), static_cast<float>(s.h));
      }
      for (const char* b : {"AddPropeller", "RotateLeft", "RotateRight", "Set", "Delete", "Go"}) {
        // Entries without `sw` have no size on the screen and cannot form a box.
        if (name != b || !o.contains("sw")) continue;
        const float x = o["sx"], y = o["sy"], w = o["sw"], h = o["sh"];
        // `sx` and `sy` are the centre of the object, so half the size goes to each side.
        bar.push_back({name, {x - w / 2, y - h / 2, x + w / 2, y + h / 2}});
      }
      if (name == "AddPropeller") {  // the README's place: 128, 150 from the bottom
        EXPECT_NEAR(o["sx"].get<float>(), 128 * k, 2);
        EXPECT_NEAR(o["sy"].get<float>(), static_cast<float>(s.h) - 150 * k, 2);
      }
      if (name == "Go") {
        EXPECT_NEAR(o["sx"].get<float>(), 942 * k, 2);
        EXPECT_NEAR(o["sy"].get<float>(), static_cast<float>(s.h) - 150 * k, 2);
      }
    }
    // A missing button and a name that appears twice both fail here, before the boxes are
    // compared.
    ASSERT_EQ(bar.size(), 6u) << "every button of the bar in the dump";
    for (size_t i = 0; i < bar.size(); ++i) {
      const Box& a = bar[i].second;
      EXPECT_TRUE(a.l >= 0 && a.t >= 0 && a.r <= static_cast<float>(s.w) &&
                  a.b <= static_cast<float>(s.h))
          << bar[i].first << " inside the screen";
      // Starting at i + 1 compares each pair once, 15 pairs for six buttons.
      for (size_t j = i + 1; j < bar.size(); ++j) {
        const Box& b = bar[j].second;
        // Two boxes are clear of each other when one ends before the other begins on either axis.
        // Shared edges pass: a box ending at x = 200 is clear of one starting at 200.
        EXPECT_TRUE(a.r <= b.l || b.r <= a.l || a.b <= b.t || b.b <= a.t)
            << bar[i].first << " over " << bar[j].first;
      }
    }
  }
}

}  // namespace
