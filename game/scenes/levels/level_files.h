// Level files: where they are found, how they are read and checked, and the level
// templates made from them through the prefab catalogue.
//
// A folder of levels holds "levels.json", the list of level files in play order:
//
//   {"version": 1, "levels": ["level01.json", "level02.json", "level03.json"]}
//
// and each level file:
//
//   {"version": 1,
//    "bounds": {"left": -2, "right": 2, "down": 0, "up": 30},   // the camera's box
//    "start": [0, 0],                                           // where the balloon waits
//    "checkpoints": ["Checkpoint1"],     // Checkpoint names, in the order they are reached
//    "wallColor": 9,                     // entry of the wall colour table; absent: drawn
//    "objects": [{"type": "WallBox", "x": 0, "y": -2, "width": 12, "height": 1}, …]}
//
// A refused file names the file, the object and the field, and only its own level is
// unavailable; the others play.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/shape.h"
#include "game/scenes/kit/catalogue.h"

namespace game::levels {

/// The version of level files (and of the list) this game reads.
inline constexpr int kLevelFormatVersion = 1;
/// Most stars a level may hold: the win panel and the level buttons show three.
inline constexpr int kMaxStars = 3;
/// Entries of LevelSystem's wall colour table a level file may choose by "wallColor".
inline constexpr int kWallColors = 16;
/// Bounds lie within ±kMaxCoordinate units, and span at most kMaxExtent either way.
inline constexpr double kMaxCoordinate = 10000, kMaxExtent = 1000;
/// How far beside its bounds the level camera shows, across (half its 17.7-unit width) and up
/// and down (half its height on a phone's 9:16 screen): the start may lie that far outside.
inline constexpr double kStartMarginX = 8.85, kStartMarginY = 15.7;

/// The folder levels are read from, the one place that knows: the override when set, else
/// $UPDRAFT_LEVELS_DIR when set;
/// else the first of these holding a levels.json: "data/levels" beside the executable (the
/// build folder and an installed copy), "../share/updraft/levels" beside it (an install
/// under a prefix), "/data/levels" (the browser build's packaged files), and the source
/// tree's game/levels/data.
std::string levels_dir();
/// Makes levels_dir() answer `dir` (the runner's --levels-dir); empty goes back to the search.
void set_levels_dir_override(const std::string& dir);

/// One level as the game found it.
struct LevelFile {
  std::string file;  ///< as listed, e.g. "level01.json"
  bool ok = false;
  std::string error;    ///< when refused: one line naming the file, object and field
  nlohmann::json data;  ///< the checked level, when ok
};

struct LevelSet {
  std::string dir;
  std::string error;  ///< the list itself could not be used (then there are no levels)
  std::vector<LevelFile> levels;
};

/// Reads and checks the list in `dir` and every level it names.
LevelSet read_levels(const std::string& dir);

/// The levels of this run of the game, read from levels_dir() at the first call; refusals
/// are reported on stderr once.
const LevelSet& level_set();
/// Forgets the levels read, so the next level_set() reads them again (tests, authors).
void reload_level_set();

/// Number of levels in the list (refused ones included: their buttons show unavailable).
int level_count();
/// Level n is in the list and its file was accepted.
bool level_available(int n);

/// Checks a parsed level: nullopt when it is fine, else what is wrong (without the file).
std::optional<kit::PrefabError> check_level(const nlohmann::json& level);

/// The template of a checked level: a root template `name` tagged "Level" with its
/// LevelBounds, and every object made through the catalogue, walls in `walls`.
eng::Object* make_level_template(const nlohmann::json& level, const std::string& name,
                                 std::shared_ptr<eng::Material> walls);

/// --check-levels: checks every level in `dir`, writing one line per file to `out`, and
/// the first refusal to `err`. 0 when every level passes, 1 at the first that does not.
int check_levels(const std::string& dir, std::FILE* out, std::FILE* err);

}  // namespace game::levels
