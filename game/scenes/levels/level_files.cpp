// Sections: where | checking | reading | templates | the command
#include "game/scenes/levels/level_files.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <set>

#include "engine/core/engine.h"
#include "engine/core/utf8.h"
#include "engine/platform/paths.h"
#include "game/levels/LevelBounds.h"
#include "game/state/saved_keys.h"

namespace game::levels {

using nlohmann::json;

namespace {
// Doubles as the marker of a levels folder: levels_dir looks for this name in its candidates, and
// read_list then opens the same name in the folder chosen.
constexpr const char* kListFile = "levels.json";
}

namespace fs = std::filesystem;
// Raising one limit means raising the other: check_objects refuses a level by kMaxStars, while the
// save keys are sized by their own constant.
static_assert(kMaxStars == keys::kMaxLevelStars, "the saved stars hold what a level holds");

// ---------------------------------------------------------------------------------------
// Where

namespace {
// Empty means no override, so levels_dir goes on to the environment and the search.
std::string g_dir_override;
}

// Drops the cached set as well, so the next level_set() reads from the new folder. References from
// an earlier level_set() dangle after this call. An empty string brings the normal search back.
void set_levels_dir_override(const std::string& dir) {
  g_dir_override = dir;
  reload_level_set();
}

// Tries the override, then the environment, then the candidates in order. The first two are
// returned without a look at the disk, so a wrong folder there shows up later as a read error, not
// as a silent fall back to other levels.
std::string levels_dir() {
  if (!g_dir_override.empty()) return g_dir_override;
  // A variable that is set but empty counts as unset.
  if (const char* env = std::getenv("UPDRAFT_LEVELS_DIR"); env && *env) return env;
  std::vector<std::string> candidates;
  const std::string exe = eng::executable_dir();
  if (!exe.empty()) {
    // Joined without a slash, so executable_dir() has to end in a separator.
    candidates.push_back(exe + "data/levels");
    candidates.push_back(exe + "../share/updraft/levels");
  }
  candidates.push_back("/data/levels");
  candidates.push_back(std::string(UPDRAFT_SOURCE_DIR) + "/game/levels/data");
  // A folder that exists but lacks the list file is passed over.
  for (const std::string& dir : candidates)
    if (eng::file_exists(dir + "/" + kListFile)) return dir;
  // With no list found anywhere, the source folder is still returned, so that read_levels has a
  // path to name in its error.
  return candidates.back();
}

// ---------------------------------------------------------------------------------------
// Checking

namespace {

// Leaves the object index, type and file as they are by default; callers that know them fill them
// in afterwards, as read_one does with the file.
kit::PrefabError problem(std::string field, std::string what) {
  kit::PrefabError e;
  e.field = std::move(field);
  e.problem = std::move(what);
  return e;
}

// Null when the key is absent, and also when `j` is not an object, since find() then returns
// end(). The pointer points into `j` and lives no longer than it does.
const json* member(const json& j, const char* name) {
  auto it = j.find(name);
  return it == j.end() ? nullptr : &*it;
}

// Shared by levels and the list file, so both carry the same version number.
std::optional<kit::PrefabError> check_version(const json& root) {
  const json* v = member(root, "version");
  if (!v) return problem("version", "is missing");
  // Accepts a whole number written as a float: 2.0 counts as 2, 2.5 is refused. The is_number()
  // test comes first because get<double>() throws on a string.
  if (!v->is_number_integer() &&
      !(v->is_number() && v->get<double>() == static_cast<int>(v->get<double>())))
    return problem("version", "must be a whole number");
  const int n = static_cast<int>(v->get<double>());
  if (n != kLevelFormatVersion)
    return problem("version", "is " + std::to_string(n) + "; this game reads version " +
                                  std::to_string(kLevelFormatVersion));
  return std::nullopt;
}

// A number as a message shows it: 8.85, 10000, 3e+38.
std::string number(double v) {
  char buf[32];
  // %g keeps six significant digits, so 1234567 shows as 1.23457e+06; the result fits the buffer
  // with room to spare.
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

bool is_pair(const json& p) {
  // The size is tested before the elements are touched, so a short array is refused without
  // reading past its end.
  return p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number();
}

}  // namespace

namespace {

using Problem = std::optional<kit::PrefabError>;

// The level's own fields: none unknown, the title a text, the wall colour an entry of the table.
Problem check_fields(const json& level) {
  // The error text below spells these names out by hand; a new field has to be added in both
  // places.
  static const std::set<std::string> kKnown = {"version",     "title",   "bounds",   "start",
                                               "checkpoints", "objects", "wallColor"};
  for (auto it = level.begin(); it != level.end(); ++it)
    if (!kKnown.count(it.key()))
      return problem(it.key(),
                     "is not a field of a level (fields: version, title, bounds, "
                     "start, checkpoints, objects, wallColor)");
  if (const json* t = member(level, "title"); t && !t->is_string())
    return problem("title", "must be a string");
  if (const json* c = member(level, "wallColor")) {
    // 3 and 3.0 both pass, 3.5 does not. Anything that is not a number leaves `whole` false, and
    // the test below then stops before get<double>() could throw on it.
    const bool whole = c->is_number_integer() ||
                       (c->is_number_float() && c->get<double>() == std::floor(c->get<double>()));
    if (!whole || c->get<double>() < 0 || c->get<double>() >= kWallColors)
      return problem("wallColor", "must be a whole number from 0 to " +
                                      std::to_string(kWallColors - 1) +
                                      " (an entry of the wall colour table)");
  }
  return std::nullopt;
}

// Sides in level units with y growing upwards, so down <= up once check_bounds has passed it.
struct Box {
  double left = 0, right = 0, down = 0, up = 0;
};

// The camera's box: four sides within reach, in order, not too far apart.
Problem check_bounds(const json& level, Box& box) {
  const json* bounds = member(level, "bounds");
  if (!bounds) return problem("bounds", "is missing");
  if (!bounds->is_object())
    return problem("bounds", "must be {\"left\": …, \"right\": …, \"down\": …, \"up\": …}");
  // Each side must be proved present and numeric here, because the const operator[] used to fill
  // `box` may not be given a missing key.
  for (const char* side : {"left", "right", "down", "up"}) {
    const json* v = member(*bounds, side);
    if (!v) return problem(std::string("bounds.") + side, "is missing");
    if (!v->is_number()) return problem(std::string("bounds.") + side, "must be a number");
    if (std::fabs(v->get<double>()) > kMaxCoordinate)
      return problem(std::string("bounds.") + side, "is " + number(v->get<double>()) +
                                                        "; a level lies within ±" +
                                                        number(kMaxCoordinate) + " units");
  }
  // Runs after the sides themselves, so a misspelt side is first reported as the missing one:
  // "lft" instead of "left" gives "bounds.left is missing".
  for (auto it = bounds->begin(); it != bounds->end(); ++it)
    if (it.key() != "left" && it.key() != "right" && it.key() != "down" && it.key() != "up")
      return problem("bounds." + it.key(), "is not a side (left, right, down, up)");
  box = {(*bounds)["left"].get<double>(), (*bounds)["right"].get<double>(),
         (*bounds)["down"].get<double>(), (*bounds)["up"].get<double>()};
  // Equal sides pass: a box with left 0 and right 0 is a camera that does not move sideways.
  if (box.left > box.right) return problem("bounds", "has left beyond right");
  if (box.down > box.up) return problem("bounds", "has down above up");
  if (box.right - box.left > kMaxExtent || box.up - box.down > kMaxExtent)
    return problem("bounds", "spans more than " + number(kMaxExtent) +
                                 " units: the camera would pan far past the level");
  return std::nullopt;
}

// The balloon waits where the camera can show it: inside its box, or as far beside it as the
// view reaches.
Problem check_start(const json& level, const Box& box) {
  const json* start = member(level, "start");
  if (!start) return problem("start", "is missing");
  if (!is_pair(*start)) return problem("start", "must be a pair of numbers [x, y]");
  const double sx = (*start)[0].get<double>(), sy = (*start)[1].get<double>();
  // Written as "not inside" rather than "outside", so a value that fails every comparison, such as
  // NaN, is refused too. With left at -5, x may go down to -5 - kStartMarginX, that limit
  // included.
  if (!(sx >= box.left - kStartMarginX && sx <= box.right + kStartMarginX &&
        sy >= box.down - kStartMarginY && sy <= box.up + kStartMarginY))
    return problem("start", "is [" + number(sx) + ", " + number(sy) +
                                "], outside the camera's bounds and what it shows beside them (" +
                                number(kStartMarginX) + " units across, " + number(kStartMarginY) +
                                " up and down)");
  return std::nullopt;
}

// A checkpoint's name, which the checkpoint list names it by: given and not taken.
Problem check_checkpoint_name(const json& o, int index, std::map<std::string, int>& checkpoints) {
  kit::PrefabError e;
  e.object = index;
  e.type = "Checkpoint";
  e.field = "name";
  const json* name = member(o, "name");
  // Runs after the prefab check has accepted the object. An empty name is treated like a missing
  // one.
  if (!name || name->get<std::string>().empty()) {
    e.problem = "is missing: the checkpoint list names checkpoints by it";
    return e;
  }
  // emplace leaves the first entry alone when the name is present, and its false result is what
  // reveals the duplicate.
  if (!checkpoints.emplace(name->get<std::string>(), index).second) {
    e.problem = "\"" + name->get<std::string>() + "\" is taken by another checkpoint";
    return e;
  }
  return std::nullopt;
}

// Every object as its prefab type takes it, a finish among them, stars within the limit;
// `checkpoints` gets each checkpoint's object index by its name.
Problem check_objects(const json& level, std::map<std::string, int>& checkpoints) {
  const json* objects = member(level, "objects");
  if (!objects) return problem("objects", "is missing");
  if (!objects->is_array()) return problem("objects", "must be a list of objects [{…}, …]");
  int finishes = 0, stars = 0;
  for (size_t i = 0; i < objects->size(); ++i) {
    const json& o = (*objects)[i];
    // The prefab check sees a single object and not its place in the list, so the index is added
    // here for the message.
    if (auto e = kit::prefabs().check(o)) {
      e->object = static_cast<int>(i);
      return e;
    }
    // Read only after the check has passed, since the const operator[] needs the key to be there.
    const std::string type = o["type"].get<std::string>();
    if (type == "Finish") finishes++;
    if (type == "Star") stars++;
    if (type == "Checkpoint")
      if (auto e = check_checkpoint_name(o, static_cast<int>(i), checkpoints)) return e;
  }
  // More than one Finish passes; make_level_template then takes the first as the level's finish.
  if (finishes == 0) return problem("objects", "has no Finish: nothing to win the level by");
  if (stars > kMaxStars)
    return problem("objects", "has " + std::to_string(stars) + " stars; a level holds at most " +
                                  std::to_string(kMaxStars));
  return std::nullopt;
}

// The checkpoint list names every checkpoint of the level once, and nothing else.
Problem check_checkpoint_list(const json& level, const std::map<std::string, int>& checkpoints) {
  // With no "checkpoints" field this stays empty, which is fine for a level without Checkpoint
  // objects and is caught by the last loop for one that has them.
  std::set<std::string> listed;
  if (const json* list = member(level, "checkpoints")) {
    if (!list->is_array()) return problem("checkpoints", "must be a list of checkpoint names");
    for (const json& n : *list) {
      if (!n.is_string()) return problem("checkpoints", "must be a list of checkpoint names");
      const std::string name = n.get<std::string>();
      if (!checkpoints.count(name))
        return problem("checkpoints",
                       "names \"" + name + "\", which is no Checkpoint of this level");
      // Together with the lookup above, this leaves only a missing name to be found. For
      // checkpoints A (object 3) and B (object 5) and the list ["A"], the loop below reports that
      // B is lacking, at object 5.
      if (!listed.insert(name).second)
        return problem("checkpoints", "names \"" + name + "\" twice");
    }
  }
  // A checkpoint passed but missing from the list would send a continue nowhere.
  for (const auto& [name, index] : checkpoints)
    if (!listed.count(name)) {
      kit::PrefabError e = problem("checkpoints", "lacks \"" + name +
                                                      "\": every Checkpoint must be listed, in "
                                                      "the order the balloon reaches them");
      e.object = index;
      e.type = "Checkpoint";
      return e;
    }
  return std::nullopt;
}

}  // namespace

// Returns the first problem found, or nullopt. The order counts: the version goes first, so a file
// of another format is reported as that and not by some unknown field; check_bounds fills `box`
// before check_start reads it; check_objects fills `checkpoints` before the list is compared with
// it.
std::optional<kit::PrefabError> check_level(const json& level) {
  if (!level.is_object()) return problem("", "must be a JSON object {…}");
  if (auto e = check_version(level)) return e;
  if (auto e = check_fields(level)) return e;
  Box box;
  if (auto e = check_bounds(level, box)) return e;
  if (auto e = check_start(level, box)) return e;
  std::map<std::string, int> checkpoints;  // name -> object index
  if (auto e = check_objects(level, checkpoints)) return e;
  return check_checkpoint_list(level, checkpoints);
}

// ---------------------------------------------------------------------------------------
// Reading

namespace {

// What a file's read failure says: its size against the limit, or why it cannot be read.
std::string unreadable(const std::string& file, const std::string& dir, const std::string& why) {
  // A reason starting with "is " already reads as a sentence about the file, so it follows the
  // name directly; other reasons get "cannot be read" in front.
  if (why.rfind("is ", 0) == 0) return file + ": " + why + " (in " + dir + ")";
  return file + ": cannot be read" + (why.empty() ? "" : ": " + why) + " (looked in " + dir + ")";
}

// Whether `file` in `dir` is, once links are followed, still a file of that folder.
bool stays_in(const std::string& dir, const std::string& file) {
  std::error_code ec;
  const fs::path folder = fs::canonical(dir, ec);
  if (ec) return true;  // the read that follows says what is wrong
  // Both paths are made canonical, so links in the folder's own path do not matter. In /x/levels,
  // a link a.json to /x/b.json resolves to parent /x, which differs from /x/levels and is refused.
  const fs::path target = fs::canonical(folder / file, ec);
  if (ec) return true;
  return target.parent_path() == folder;
}

// Reports failure through `error` with `ok` left false, so a bad file still yields an entry and
// the levels after it keep their numbers.
LevelFile read_one(const std::string& dir, const std::string& file) {
  LevelFile lf;
  lf.file = file;
  if (!stays_in(dir, file)) {
    lf.error = file + ": is a link to a file outside the levels folder " + dir;
    return lf;
  }
  std::string text, why;
  if (!eng::read_text_file(dir + "/" + file, &text, &why)) {
    lf.error = unreadable(file, dir, why);
    return lf;
  }
  kit::PrefabError err;
  std::optional<json> j = kit::parse_level_json(text, file, &err);
  if (!j) {
    lf.error = err.message();
    return lf;
  }
  if (std::optional<kit::PrefabError> e = check_level(*j)) {
    // check_level knows nothing of files, so the name is added here; the parser above was given it
    // directly.
    e->file = file;
    lf.error = e->message();
    return lf;
  }
  lf.ok = true;
  lf.data = std::move(*j);
  return lf;
}

}  // namespace

namespace {

// The list file's text parsed, or an error that names it.
std::optional<json> read_list(const std::string& dir, std::string& error) {
  if (!stays_in(dir, kListFile)) {
    error = std::string(kListFile) + ": is a link to a file outside the levels folder " + dir;
    return std::nullopt;
  }
  std::string text, why;
  if (!eng::read_text_file(dir + "/" + kListFile, &text, &why)) {
    error = unreadable(kListFile, dir, why);
    return std::nullopt;
  }
  kit::PrefabError err;
  std::optional<json> list = kit::parse_level_json(text, kListFile, &err);
  if (!list) error = err.message();
  return list;
}

// One entry of the list: a plain file name of the levels folder, not a path out of it.
Problem check_list_entry(const json& f, size_t i, std::set<std::string>& seen) {
  if (!f.is_string() || f.get<std::string>().empty())
    return problem("levels", "must be a list of level file names");
  const std::string name = f.get<std::string>();
  if (name.find_first_of("/\\") != std::string::npos || name == "." || name == ".." ||
      name.find('\0') != std::string::npos)
    return problem("levels", "entry " + std::to_string(i + 1) + ", \"" + eng::excerpt(name) +
                                 "\", is not a plain file name in the levels folder");
  if (!seen.insert(name).second) return problem("levels", "lists \"" + name + "\" twice");
  return std::nullopt;
}

// The list: its version, and level file names, as many as there is room for, each once.
Problem check_list(const json& list) {
  if (!list.is_object()) return problem("", "must be a JSON object {…}");
  if (auto e = check_version(list)) return e;
  const json* files = member(list, "levels");
  if (!files) return problem("levels", "is missing");
  if (!files->is_array() || files->empty())
    return problem("levels", "must be a list of level file names");
  // Level numbers index saved data with a fixed number of places, so a longer list is refused
  // whole rather than cut.
  if (files->size() > static_cast<size_t>(keys::kLevelCount))
    return problem("levels", "lists " + std::to_string(files->size()) +
                                 " levels; the level list has room for " +
                                 std::to_string(keys::kLevelCount));
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it.key() != "version" && it.key() != "levels")
      return problem(it.key(), "is not a field of the list (fields: version, levels)");
  std::set<std::string> seen;
  // `seen` is carried across the entries to catch a repeated name; the comparison is exact, so
  // names differing in case count as different.
  for (size_t i = 0; i < files->size(); ++i)
    if (auto e = check_list_entry((*files)[i], i, seen)) return e;
  return std::nullopt;
}

}  // namespace

// A fault in the list leaves `levels` empty and sets the set's own `error`. A fault in a level is
// kept in that level's entry, and the rest are still read.
LevelSet read_levels(const std::string& dir) {
  LevelSet set;
  set.dir = dir;
  const std::optional<json> list = read_list(dir, set.error);
  if (!list) return set;
  if (Problem e = check_list(*list)) {
    e->file = kListFile;
    set.error = e->message();
    return set;
  }
  // Keeps the order of the list: the position in `levels` is the level's number, counted from 0.
  for (const json& f : (*list)["levels"]) set.levels.push_back(read_one(dir, f.get<std::string>()));
  return set;
}

namespace {
// Null until level_set() first needs it, and again after a reload.
std::unique_ptr<LevelSet> g_set;
}

// Reads the folder on the first call and returns the same set from then on, so its errors are
// printed once per load and not on each query. The reference holds until reload_level_set().
const LevelSet& level_set() {
  if (!g_set) {
    g_set = std::make_unique<LevelSet>(read_levels(levels_dir()));
    if (!g_set->error.empty()) std::fprintf(stderr, "updraft: levels: %s\n", g_set->error.c_str());
    for (const LevelFile& f : g_set->levels)
      if (!f.ok) std::fprintf(stderr, "updraft: level refused: %s\n", f.error.c_str());
  }
  return *g_set;
}

// Only drops the set; the reading waits for the next level_set() call.
void reload_level_set() { g_set.reset(); }

// Counts refused levels too, so a number below this still needs level_available().
int level_count() { return static_cast<int>(level_set().levels.size()); }

bool level_available(int n) {
  const LevelSet& s = level_set();
  // `n` counts from 0, while check_levels prints numbers from 1. The range is tested before the
  // index is used.
  return n >= 0 && n < static_cast<int>(s.levels.size()) && s.levels[static_cast<size_t>(n)].ok;
}

// ---------------------------------------------------------------------------------------
// Templates

eng::Object* make_level_template(const json& level, const std::string& name,
                                 std::shared_ptr<eng::Material> walls) {
  eng::Object* root = eng::engine().create_template(name);
  root->tag = "Level";
  auto* bounds = root->add<LevelBounds>();
  // Relies on check_level having passed `level`: the const operator[] calls here and below need
  // their keys to exist.
  const json& b = level["bounds"];
  bounds->leftLimit = b["left"].get<float>();
  bounds->rightLimit = b["right"].get<float>();
  bounds->downLimit = b["down"].get<float>();
  bounds->upLimit = b["up"].get<float>();
  bounds->start = {level["start"][0].get<float>(), level["start"][1].get<float>(), 0};
  // Read as a double because 3.0 is accepted for 3. Without the field, LevelBounds keeps its own
  // default.
  if (const json* c = member(level, "wallColor"))
    bounds->wallColor = static_cast<int>(c->get<double>());
  std::map<std::string, eng::ObjectRef> checkpoints;
  const kit::PrefabContext ctx(root, std::move(walls));
  for (const json& o : level["objects"]) {
    eng::Object* made = kit::prefabs().make(o, ctx);
    if (!made) continue;  // checked already; a refusal here would be a fault of ours
    const std::string type = o["type"].get<std::string>();
    // Keyed by the made object's name, which has to equal the "name" in the JSON for the lookup
    // below to find it.
    if (type == "Checkpoint") checkpoints[made->name] = made;
    if (type == "Finish" && !bounds->finish) bounds->finish = made;
  }
  // The list, not the order of the objects, sets the order of Checkpoints. A name with no object
  // made for it would add a default ObjectRef, keeping later entries at their positions.
  if (const json* list = member(level, "checkpoints"))
    for (const json& n : *list) bounds->Checkpoints.push_back(checkpoints[n.get<std::string>()]);
  return root;
}

// ---------------------------------------------------------------------------------------
// The command

int check_levels(const std::string& dir, std::FILE* out, std::FILE* err) {
  // Reads `dir` afresh, past both the cached set and the override, so the result speaks for the
  // files on disk.
  const LevelSet set = read_levels(dir);
  if (!set.error.empty()) {
    std::fprintf(err, "updraft: levels in %s: %s\n", dir.c_str(), set.error.c_str());
    return 1;
  }
  for (size_t i = 0; i < set.levels.size(); ++i) {
    const LevelFile& f = set.levels[i];
    // Stops at the first refused level with status 1; the levels before it have already been
    // printed as ok.
    if (!f.ok) {
      std::fprintf(err, "updraft: level %zu refused: %s\n", i + 1, f.error.c_str());
      return 1;
    }
    std::fprintf(out, "level %zu: %s ok\n", i + 1, f.file.c_str());
  }
  std::fprintf(out, "%zu levels in %s: all pass\n", set.levels.size(), dir.c_str());
  return 0;
}

}  // namespace game::levels
