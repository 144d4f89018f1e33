// Level files: the shipped levels all pass their checks; a malformed level or list is
// refused with one line naming the file, the object and the field, and only its own level
// is lost; a checked level's template holds its bounds, start, ordered checkpoints and
// finish; the folder is found from the build, an override or the environment.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/platform/paths.h"
#include "game/levels/CheckpointScript.h"
#include "game/levels/LMWindTrap.h"
#include "game/levels/LevelBounds.h"
#include "game/scenes/kit/catalogue.h"
#include "game/scenes/levels/level_files.h"
#include "game/state/reset_app.h"
#include "game/state/saved_keys.h"

namespace fs = std::filesystem;
using game::levels::check_level;
using nlohmann::json;

namespace {

// Tests level data in three stages: a JSON value checked in memory, a folder of files read through
// its list, and a checked level built into engine objects. Most cases start from one small valid
// level and spoil a single thing, so a refusal can be pinned to that change. Expected messages are
// mostly compared as prefixes, which leaves the tail free to vary. The folder override and the
// environment variable are shared by the whole process, so a test that changes them has to leave
// them cleared for the next one.
class LevelFiles : public ::testing::Test {
 public:
  void SetUp() override { game::reset_app(); }
  // The override outlives a test object. Left set, it would send later tests to a temporary folder
  // that has already been deleted.
  void TearDown() override {
    game::levels::set_levels_dir_override("");
    game::reset_app();
  }
};

// A small valid level, to be broken one way at a time.
json good_level() {
  // The malformed cases address objects by index (0 WallBox, 1 checkpoint B, 2 Star, 3 checkpoint
  // A, 4 WindTrap, 5 Finish), so a new object belongs at the end. B stands before A here while the
  // checkpoint list says A, B; the template test needs that difference to tell list order from
  // file order.
  return json::parse(R"({
    "version": 1,
    "title": "Test",
    "bounds": {"left": -1, "right": 1, "down": 2, "up": 9},
    "start": [0, 0],
    "checkpoints": ["A", "B"],
    "objects": [
      {"type": "WallBox", "x": 0, "y": -2, "width": 10, "height": 1},
      {"type": "Checkpoint", "name": "B", "x": 0, "y": 8},
      {"type": "Star", "x": 1, "y": 3},
      {"type": "Checkpoint", "name": "A", "x": 0, "y": 4},
      {"type": "WindTrap", "x": 2, "y": 5, "windForce": 9, "rotation": 90},
      {"type": "Finish", "x": 0, "y": 12, "width": 6}
    ]
  })");
}

// Returns an empty string for an accepted level. The check sees only the JSON value and knows no
// file, so the name is filled in before the message is put together.
std::string message_of(const json& level, const std::string& file = "level07.json") {
  std::optional<game::kit::PrefabError> e = check_level(level);
  if (!e) return "";
  e->file = file;
  return e->message();
}

// A folder of levels in the temp directory, with the given files.
fs::path folder(const std::string& tag,
                const std::vector<std::pair<std::string, std::string>>& files) {
  // The process id keeps test programs running side by side out of each other's folders; the tag
  // separates the folders that one test uses together.
  const fs::path dir =
      fs::temp_directory_path() / ("updraft-levels-" + tag + "-" + std::to_string(::getpid()));
  // A failed ASSERT leaves a test before its own clean-up, so a folder of the same name may still
  // hold files from an earlier use.
  fs::remove_all(dir);
  fs::create_directories(dir);
  // Each stream is a temporary destroyed at the end of its statement, which flushes and closes the
  // file, so the texts are complete on disk when the folder is returned.
  for (const auto& [name, text] : files) std::ofstream(dir / name) << text;
  return dir;
}

TEST_F(LevelFiles, EveryShippedLevelPassesItsChecks) {
  const game::levels::LevelSet& set = game::levels::level_set();
  EXPECT_EQ(set.error, "");
  // As many levels as the level list has buttons and the started-mark table entries.
  ASSERT_EQ(set.levels.size(), static_cast<size_t>(keys::kLevelCount));
  for (const auto& f : set.levels) {
    SCOPED_TRACE(f.file);
    EXPECT_TRUE(f.ok) << f.error;
  }
  EXPECT_EQ(game::levels::level_count(), keys::kLevelCount);
  // Levels are numbered from 0, so the last valid number is kLevelCount - 1.
  for (int n = 0; n < keys::kLevelCount; ++n) EXPECT_TRUE(game::levels::level_available(n)) << n;
  // Numbers below the range, one past its end and far beyond it must give a plain false, as
  // callers may ask about a level that does not exist.
  for (int n : {-1, keys::kLevelCount, 40}) EXPECT_FALSE(game::levels::level_available(n)) << n;
}

// The authors' guide beside the level files names every type a level can hold and each of its
// fields, so that it cannot fall behind the catalogue; the fixture level that holds every
// hazard passes the same checks as a shipped one.
TEST_F(LevelFiles, TheAuthorsGuideNamesEveryTypeAndFieldAndTheHazardFixturePasses) {
  std::ifstream f(fs::path(UPDRAFT_SOURCE_DIR) / "game/levels/data/README.md");
  ASSERT_TRUE(f);
  // The extra parentheses around the first iterator keep this from being parsed as a function
  // declaration. The default-made iterator marks the end of the stream.
  const std::string guide((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  const game::kit::Catalogue& c = game::kit::prefabs();
  for (const std::string& type : c.names()) {
    SCOPED_TRACE(type);
    // The backquotes are part of the search, so a type name that only occurs inside a longer word
    // does not count. Fields are looked for in the whole guide, not in a section for their type,
    // so one mention of a field serves all types that share it.
    EXPECT_NE(guide.find("`" + type + "`"), std::string::npos);
    for (const game::kit::Field& field : c.find(type)->fields)
      EXPECT_NE(guide.find("`" + field.name + "`"), std::string::npos) << field.name;
  }

  // Reads the folder directly, without the override, so the set of levels the game would play is
  // left alone.
  const game::levels::LevelSet set = game::levels::read_levels(
      (fs::path(UPDRAFT_SOURCE_DIR) / "tests/game/level_fixtures/hazards").string());
  EXPECT_EQ(set.error, "");
  // Must stop the test on failure, because the lines below index the first level.
  ASSERT_EQ(set.levels.size(), 1u);
  EXPECT_TRUE(set.levels[0].ok) << set.levels[0].error;
  std::vector<std::string> types;
  for (const json& o : set.levels[0].data["objects"]) types.push_back(o["type"]);
  // Passing the checks says little unless the fixture really holds the hazards, so their presence
  // is checked by type name.
  for (const char* hazard :
       {"Saw", "Needle", "NeedleGun", "Bird", "ThunderCloud", "SpawnTraps", "WindTrap"})
    EXPECT_NE(std::find(types.begin(), types.end(), hazard), types.end()) << hazard;
}

TEST_F(LevelFiles, AMalformedLevelIsRefusedNamingTheFileTheObjectAndTheField) {
  // The unspoiled level has to pass first; otherwise a message below could come from the base
  // level and not from the case's own change.
  EXPECT_EQ(message_of(good_level()), "");
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas capture nothing.
    void (*spoil)(json&);
    const char* message;
  };
  // Object numbers in the messages count from 0. Where the checkpoint list is missing altogether,
  // the expected report is about A, object 3, although B comes earlier in the file.
  const Case cases[] = {
      {"no version", [](json& l) { l.erase("version"); },
       "level07.json: field \"version\": is missing"},
      {"a newer version", [](json& l) { l["version"] = 2; },
       "level07.json: field \"version\": is 2; this game reads version 1"},
      {"a version in words", [](json& l) { l["version"] = "one"; },
       "level07.json: field \"version\": must be a whole number"},
      {"a field no one reads", [](json& l) { l["bonds"] = 1; },
       "level07.json: field \"bonds\": is not a field of a level"},
      {"no bounds", [](json& l) { l.erase("bounds"); },
       "level07.json: field \"bounds\": is missing"},
      {"a side missing", [](json& l) { l["bounds"].erase("up"); },
       "level07.json: field \"bounds.up\": is missing"},
      {"a side in words", [](json& l) { l["bounds"]["left"] = "far"; },
       "level07.json: field \"bounds.left\": must be a number"},
      {"the box inside out", [](json& l) { l["bounds"]["left"] = 5; },
       "level07.json: field \"bounds\": has left beyond right"},
      {"a side out of any level", [](json& l) { l["bounds"]["up"] = 1e308; },
       "level07.json: field \"bounds.up\": is 1e+308; a level lies within ±10000 units"},
      {"a side just past the objects' reach", [](json& l) { l["bounds"]["right"] = 100001; },
       "level07.json: field \"bounds.right\": is 100001; a level lies within ±10000 units"},
      {"a box the camera would pan far past the walls in",
       [](json& l) { l["bounds"]["up"] = 5000; },
       "level07.json: field \"bounds\": spans more than 1000 units"},
      {"a start far out of the level",
       [](json& l) {
         // 3e38 is still a finite float (the largest is about 3.4e38), so a test for infinity
         // alone would let it through; the range has to catch it.
         l["start"] = {3e38, 0};
       },
       "level07.json: field \"start\": is [3e+38, 0], outside the camera's bounds and what it "
       "shows beside them (8.85 units across, 15.7 up and down)"},
      {"a start just past what the camera shows",
       [](json& l) {
         // The left bound is -1 and the camera shows 8.85 beyond it, so the lowest start x is
         // -9.85; -9.9 misses it by 0.05.
         l["start"] = {-1 - 8.9, 2};
       },
       "level07.json: field \"start\": is [-9.9, 2], outside"},
      {"a start just below what the camera shows",
       [](json& l) {
         // The lower bound is 2 and the camera shows 15.7 below it, so the lowest start y is
         // -13.7; -13.8 is just under.
         l["start"] = {0, 2 - 15.8};
       },
       "level07.json: field \"start\": is [0, -13.8], outside"},
      {"no start", [](json& l) { l.erase("start"); }, "level07.json: field \"start\": is missing"},
      {"a start of one number", [](json& l) { l["start"] = {1}; },
       "level07.json: field \"start\": must be a pair of numbers [x, y]"},
      {"no objects", [](json& l) { l.erase("objects"); },
       "level07.json: field \"objects\": is missing"},
      {"an unknown type", [](json& l) { l["objects"][2]["type"] = "Starr"; },
       "level07.json: object 2: field \"type\": unknown type \"Starr\""},
      {"a missing field", [](json& l) { l["objects"][2].erase("y"); },
       "level07.json: object 2 (Star): field \"y\": is missing"},
      {"a field of the wrong kind", [](json& l) { l["objects"][0]["width"] = "wide"; },
       "level07.json: object 0 (WallBox): field \"width\": must be a number"},
      {"a field out of its range", [](json& l) { l["objects"][5]["width"] = 0.1; },
       "level07.json: object 5 (Finish): field \"width\": must be from 1 to 50"},
      {"a misspelt field", [](json& l) { l["objects"][4]["forse"] = 3; },
       "level07.json: object 4 (WindTrap): field \"forse\": is not a field of WindTrap"},
      {"no finish", [](json& l) { l["objects"].erase(5); },
       "level07.json: field \"objects\": has no Finish: nothing to win the level by"},
      {"four stars",
       [](json& l) {
         // The base level has one star, so three more make 4, one over the limit. The JSON library
         // turns a braced list of pairs that each begin with a string into an object, not an
         // array.
         for (int i = 0; i < 3; ++i) l["objects"].push_back({{"type", "Star"}, {"x", i}, {"y", 6}});
       },
       "level07.json: field \"objects\": has 4 stars; a level holds at most 3"},
      {"a checkpoint list naming nothing", [](json& l) { l["checkpoints"][1] = "C"; },
       "level07.json: field \"checkpoints\": names \"C\", which is no Checkpoint of this level"},
      {"a checkpoint listed twice",
       [](json& l) {
         l["checkpoints"] = {"A", "B", "A"};
       },
       "level07.json: field \"checkpoints\": names \"A\" twice"},
      {"a checkpoint left out of the list", [](json& l) { l["checkpoints"] = {"A"}; },
       "level07.json: object 1 (Checkpoint): field \"checkpoints\": lacks \"B\""},
      {"no list with checkpoints", [](json& l) { l.erase("checkpoints"); },
       "level07.json: object 3 (Checkpoint): field \"checkpoints\": lacks \"A\""},
      {"a checkpoint without a name", [](json& l) { l["objects"][3].erase("name"); },
       "level07.json: object 3 (Checkpoint): field \"name\": is missing: the checkpoint list "
       "names checkpoints by it"},
      {"two checkpoints of one name", [](json& l) { l["objects"][3]["name"] = "B"; },
       "level07.json: object 3 (Checkpoint): field \"name\": \"B\" is taken by another checkpoint"},
      {"objects not a list", [](json& l) { l["objects"] = json::object(); },
       "level07.json: field \"objects\": must be a list of objects"},
      {"not an object", [](json& l) { l = json::array(); }, "level07.json: must be a JSON object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh level for each case, so that one case's damage does not carry over into the next.
    json level = good_level();
    c.spoil(level);
    const std::string m = message_of(level);
    // Searching backwards from position 0 can only match at the very start, so this is a "starts
    // with" test; a result of 0 means the prefix is there.
    EXPECT_EQ(m.rfind(c.message, 0), 0u) << m;
  }
}

TEST_F(LevelFiles, AListOrAFileThatCannotBeUsedLosesOnlyItsOwnLevels) {
  const std::string good = good_level().dump();
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    // When this is set, the list gives no levels at all and the vector below is empty.
    std::string list_error;           // the list as a whole refused
    std::vector<std::string> levels;  // per listed level: "" playable, else its message start
  };
  const Case cases[] = {
      {"no list", {{"a.json", good}}, "levels.json: cannot be read", {}},
      {"a list that is not JSON",
       {{"levels.json", "{\"version\": 1,\n \"levels\": [}"}},
       "levels.json: is not valid JSON (parse error at line 2",
       {}},
      {"a list without levels",
       {{"levels.json", R"({"version": 1})"}},
       "levels.json: field \"levels\": is missing",
       {}},
      {"a list naming a file twice",
       {{"levels.json", R"({"version": 1, "levels": ["a.json", "a.json"]})"}, {"a.json", good}},
       "levels.json: field \"levels\": lists \"a.json\" twice",
       {}},
      {"a list naming a file out of the folder",
       {{"levels.json", R"({"version": 1, "levels": ["a.json", "../outside.json"]})"},
        {"a.json", good}},
       "levels.json: field \"levels\": entry 2, \"../outside.json\", is not a plain file name in "
       "the levels folder",
       {}},
      {"a list naming a system file",
       {{"levels.json", R"({"version": 1, "levels": ["/etc/passwd"]})"}},
       "levels.json: field \"levels\": entry 1, \"/etc/passwd\", is not a plain file name",
       {}},
      {"a list naming the folder above",
       {{"levels.json", R"({"version": 1, "levels": [".."]})"}},
       "levels.json: field \"levels\": entry 1, \"..\", is not a plain file name",
       {}},
      {"a list whose levels are a text",
       {{"levels.json", R"({"version": 1, "levels": "a.json"})"}},
       "levels.json: field \"levels\": must be a list of level file names",
       {}},
      {"a level file far too large",
       {{"levels.json", R"({"version": 1, "levels": ["a.json", "big.json"]})"},
        {"a.json", good},
        {"big.json", std::string(7u << 20, ' ')}},
       "",
       {"", "big.json: is 7340032 bytes, larger than the 1 MB allowed"}},
      {"a list longer than the level list",
       {{"levels.json", R"({"version": 1, "levels": ["1","2","3","4","5","6","7","8","9","10",
          "11","12","13","14","15","16"]})"}},
       "levels.json: field \"levels\": lists 16 levels; the level list has room for 15",
       {}},
      {"one good, one missing, one not JSON, one malformed",
       {{"levels.json", R"({"version": 1, "levels": ["a.json", "gone.json", "b.json", "c.json"]})"},
        {"a.json", good},
        {"b.json", "{\n\"version\": 1,\n\"bounds\": \n}"},
        {"c.json", R"({"version": 1, "bounds": {"left": 0, "right": 0, "down": 0, "up": 0},
          "start": [0, 0], "objects": [{"type": "Finish", "x": 0}]})"}},
       "",
       {"", "gone.json: cannot be read", "b.json: is not valid JSON (parse error at line 4",
        "c.json: object 0 (Finish): field \"y\": is missing"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const fs::path dir = folder("list", c.files);
    const game::levels::LevelSet set = game::levels::read_levels(dir.string());
    EXPECT_EQ(set.error.rfind(c.list_error, 0), 0u) << set.error;
    // The loop below indexes both vectors, so unequal sizes have to end the test here.
    ASSERT_EQ(set.levels.size(), c.levels.size());
    for (size_t i = 0; i < c.levels.size(); ++i) {
      // An empty expected message is a prefix of any text, so this flag is what tells a playable
      // level from a refused one.
      EXPECT_EQ(set.levels[i].ok, c.levels[i].empty()) << i;
      EXPECT_EQ(set.levels[i].error.rfind(c.levels[i], 0), 0u) << set.levels[i].error;
    }
    // The game plays what it can: the refused ones show as unavailable.
    game::levels::set_levels_dir_override(dir.string());
    // Refused levels still count: with one good file and three bad ones the count is 4 and only
    // level 0 is available, so each level keeps its place in the list. The folder path is the same
    // for every case, so setting the override must bring in the new contents even though the path
    // has not changed.
    EXPECT_EQ(game::levels::level_count(), static_cast<int>(c.levels.size()));
    for (size_t i = 0; i < c.levels.size(); ++i)
      EXPECT_EQ(game::levels::level_available(static_cast<int>(i)), c.levels[i].empty()) << i;
    fs::remove_all(dir);
  }
}

// A name in the list that is a link out of the folder is refused like a path out of it; a
// link to another file of the folder is just that file.
TEST_F(LevelFiles, ALinkOutOfTheLevelsFolderIsRefused) {
  // The file outside is a valid level, so only the link can be the reason for refusing it.
  const fs::path outside = folder("outside", {{"secret.json", good_level().dump()}});
  const fs::path dir = folder(
      "links", {{"levels.json", R"({"version": 1, "levels": ["a.json", "in.json", "out.json"]})"},
                {"a.json", good_level().dump()}});
  // This link and a.json lead to the same file, yet both are accepted: the rule against listing a
  // file twice goes by the listed name.
  fs::create_symlink(dir / "a.json", dir / "in.json");
  fs::create_symlink(outside / "secret.json", dir / "out.json");
  const game::levels::LevelSet set = game::levels::read_levels(dir.string());
  ASSERT_EQ(set.levels.size(), 3u);
  EXPECT_TRUE(set.levels[0].ok);
  EXPECT_TRUE(set.levels[1].ok) << set.levels[1].error;
  EXPECT_FALSE(set.levels[2].ok);
  EXPECT_EQ(set.levels[2].error.rfind("out.json: is a link to a file outside the levels folder", 0),
            0u)
      << set.levels[2].error;
  // The list itself, too.
  fs::remove(dir / "levels.json");
  // This list is valid and its one level exists in the folder, which again leaves the link as the
  // only ground for refusal.
  std::ofstream(outside / "levels.json") << R"({"version": 1, "levels": ["a.json"]})";
  // Creating a link fails if the name is taken, so the real list had to be removed first.
  fs::create_symlink(outside / "levels.json", dir / "levels.json");
  EXPECT_EQ(game::levels::read_levels(dir.string()).error.rfind("levels.json: is a link", 0), 0u);
  fs::remove_all(dir);
  fs::remove_all(outside);
}

TEST_F(LevelFiles, ATemplateHoldsTheBoundsTheStartTheCheckpointsInTheirOrderAndTheFinish) {
  const auto walls = eng::Material::make({0.1f, 0.1f, 0.1f, 1});
  eng::Object* t = game::levels::make_level_template(good_level(), "Level9", walls);
  EXPECT_TRUE(t->is_template());
  EXPECT_EQ(t->tag, "Level");
  EXPECT_EQ(t->name, "Level9");
  const LevelBounds* b = t->get<LevelBounds>();
  ASSERT_NE(b, nullptr);
  EXPECT_FLOAT_EQ(b->leftLimit, -1);
  EXPECT_FLOAT_EQ(b->rightLimit, 1);
  EXPECT_FLOAT_EQ(b->downLimit, 2);
  EXPECT_FLOAT_EQ(b->upLimit, 9);
  // The file gives only x and y; z is expected to be 0.
  EXPECT_EQ(b->start, (eng::Vec3{0, 0, 0}));
  ASSERT_EQ(b->Checkpoints.size(), 2u);
  EXPECT_EQ(b->Checkpoints[0]->name, "A") << "in the list's order, not the file's";
  EXPECT_EQ(b->Checkpoints[1]->name, "B");
  // A lies at y 4 and B at y 8 in the file, so the height confirms that the reference leads to the
  // right object and not merely to one with the right name.
  EXPECT_FLOAT_EQ(b->Checkpoints[0]->position().y, 4);
  ASSERT_TRUE(b->finish);
  EXPECT_EQ(b->finish->tag, "Finish");

  // Its copy is a running level whose references point inside the copy.
  eng::Object* copy = eng::engine().instantiate(t, {}, eng::Quat::identity());
  const LevelBounds* cb = copy->get<LevelBounds>();
  ASSERT_EQ(cb->Checkpoints.size(), 2u);
  // A reference copied unchanged would still lead to the template's checkpoint, and a running
  // level would then act on an object that is not in its scene.
  EXPECT_FALSE(cb->Checkpoints[0]->is_template());
  EXPECT_EQ(cb->Checkpoints[0]->parent(), copy);
  EXPECT_NE(cb->Checkpoints[0]->get<CheckpointScript>(), nullptr);
  EXPECT_EQ(cb->finish->parent(), copy);
  int walls_seen = 0, stars = 0;
  for (const eng::ObjectRef& r : copy->children()) {
    // The comparison adds 1 or 0. Only direct children of the copy are visited, so the counts also
    // show that the objects hang straight under the level.
    walls_seen += r->tag == "Wall";
    stars += r->tag == "Star";
    if (r->tag == "WindTrap") {
      EXPECT_FLOAT_EQ(r->get<LMWindTrap>()->windForce, 9);
      // Up is (0, 1); a quarter turn anticlockwise gives (-sin 90°, cos 90°) = (-1, 0). The
      // tolerance absorbs rounding in the rotation.
      EXPECT_NEAR(r->up().x, -1, 1e-5) << "turned a quarter: pushes toward -x";
    }
  }
  EXPECT_EQ(walls_seen, 1);
  EXPECT_EQ(stars, 1);
}

TEST_F(LevelFiles, TheFolderIsTheOverrideElseTheEnvironmentElseTheOneBesideTheExecutable) {
  game::levels::set_levels_dir_override("");
  ::unsetenv("UPDRAFT_LEVELS_DIR");
  // Kept for comparison at the end, once the other two sources have been set and removed again.
  const std::string found = game::levels::levels_dir();
  EXPECT_TRUE(eng::file_exists(found + "/levels.json")) << found;
  // The directory is joined without a separator, so executable_dir() has to end in a slash.
  EXPECT_EQ(found, eng::executable_dir() + "data/levels") << "the build copies them there";

  ::setenv("UPDRAFT_LEVELS_DIR", "/tmp/elsewhere", 1);
  // The path is returned as given, with no need for a levels folder to be there.
  EXPECT_EQ(game::levels::levels_dir(), "/tmp/elsewhere");
  game::levels::set_levels_dir_override("/tmp/mine");
  // The environment variable is still set at this point, which shows that the override wins over
  // it.
  EXPECT_EQ(game::levels::levels_dir(), "/tmp/mine");
  game::levels::set_levels_dir_override("");
  ::unsetenv("UPDRAFT_LEVELS_DIR");
  // The first folder comes back, so the choice is made anew at each call and not remembered from
  // an earlier one.
  EXPECT_EQ(game::levels::levels_dir(), found);
}

}  // namespace
