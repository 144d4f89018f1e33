// The prefab catalogue: one table from a type name to its maker and its fields, so that a
// level file names what it holds and the loader needs no switch of its own:
//
//   {"type": "Saw", "x": 3, "y": 40, "size": 1.2}
//
//   if (auto err = kit::prefabs().check(object)) {  // nothing is made from a bad object
//     err->file = path;
//     err->object = index;
//     report(err->message());  // level3.json: object 4 (Saw): field "y": must be a number
//   } else {
//     kit::prefabs().make(object, {level_root, wall_material});
//   }
//
// Every type has the placement fields "x", "y", "rotation" and "name" besides its own. A
// mode adds its behaviour to a shared prefab with extend() (levels mode's patrol on "Saw"),
// and new prefabs (stars, checkpoints, the finish) with add(), all while the table is filled.
#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/render/shape.h"

namespace game::kit {

/// What a field holds, in JSON.
enum class FieldKind {
  Number,   ///< any number, read as a float
  Integer,  ///< a whole number (2 or 2.0)
  Bool,     ///< true or false
  String,
  Vec2,    ///< [x, y]
  Points,  ///< [[x, y], …]: the 3 to 8 corners of a convex polygon, in order
};

/// One field of a prefab type.
struct Field {
  std::string name;
  FieldKind kind = FieldKind::Number;
  bool required = false;
  nlohmann::json fallback;  ///< the value when an optional field is left out
  double min = -1e6;        ///< bounds of a Number or Integer, and of each coordinate
  double max = 1e6;
  std::string doc;  ///< one line for level authors
};

/// The fields of an object that passed its check, with the fallbacks filled in.
class Values {
 public:
  explicit Values(nlohmann::json object) : j_(std::move(object)) {}
  /// A Number field (0 for a name the type does not declare, as for the others below).
  float number(const std::string& name) const;
  /// An Integer field.
  int integer(const std::string& name) const;
  /// A Bool field (false when absent).
  bool boolean(const std::string& name) const;
  /// A String field (empty when absent).
  std::string string(const std::string& name) const;
  /// A Vec2 field.
  eng::Vec2 vec2(const std::string& name) const;
  /// A Points field (none when absent).
  std::vector<eng::Vec2> points(const std::string& name) const;
  /// The whole object, fallbacks included.
  const nlohmann::json& object() const { return j_; }

 private:
  nlohmann::json j_;
};

/// What a maker is given besides the values.
struct PrefabContext {
  PrefabContext(eng::Object* root = nullptr, std::shared_ptr<eng::Material> walls = {})
      : parent(root), wall_material(std::move(walls)) {}
  eng::Object* parent;                           ///< the level's root; null makes root templates
  std::shared_ptr<eng::Material> wall_material;  ///< the level's walls' shared material
};

/// Makes the object of a type under ctx.parent (the catalogue places it afterwards).
using PrefabMaker = std::function<eng::Object*(const Values&, const PrefabContext&)>;
/// A mode's step on every object of a type, after it is made and placed.
using PrefabStep = std::function<void(eng::Object*, const Values&)>;

struct PrefabType {
  std::string name;           ///< the "type" a level object names
  std::string doc;            ///< one line for level authors
  std::vector<Field> fields;  ///< its own fields, besides the placement
  PrefabMaker make;
  nlohmann::json example;  ///< a valid object of this type, for authors and the tests
};

/// Why a level object was refused. The catalogue fills type, field and problem; the loader
/// adds the file and the object's index.
struct PrefabError {
  std::string file;     ///< the level file
  int object = -1;      ///< index of the object in the file; -1: the file as a whole
  std::string type;     ///< the object's "type", when it has a readable one
  std::string field;    ///< the field at fault; empty when the object as a whole is
  std::string problem;  ///< what is wrong, e.g. "must be a number"
  /// One line naming all of it: `level3.json: object 4 (Saw): field "y": must be a number`.
  std::string message() const;
};

class Catalogue {
 public:
  /// Every type's placement: "x" and "y" (required), "rotation" (degrees about the depth
  /// axis, on top of the prefab's own turn; 0) and "name" (the object's name; empty keeps
  /// the prefab's own).
  static const std::vector<Field>& placement_fields();

  /// Registers a type. False, and nothing changes, when the name is empty or taken, there is
  /// no maker, or a field is named twice (placement included).
  bool add(PrefabType type);
  /// Adds fields and a step (run after the maker) to a registered type, and, when given, an
  /// example showing them in place of the type's own. False, and nothing changes, when the
  /// type is unknown or a field name is taken.
  bool extend(const std::string& type, std::vector<Field> fields, PrefabStep step,
              nlohmann::json example = nullptr);
  /// The type named `name`, or null.
  const PrefabType* find(std::string_view name) const;
  /// Every type name, in the order of registration.
  std::vector<std::string> names() const;

  /// Checks one object of a level file against its type: nullopt when it is fine.
  std::optional<PrefabError> check(const nlohmann::json& object) const;
  /// Makes `object` under ctx.parent, placed and named, with the type's steps run. When it
  /// fails its check: null, nothing is made, and *error (if given) says why.
  eng::Object* make(const nlohmann::json& object, const PrefabContext& ctx,
                    PrefabError* error = nullptr) const;

 private:
  struct Entry {
    PrefabType type;
    std::vector<PrefabStep> steps;  // from extend(), in order
  };
  const Entry* entry(std::string_view name) const;
  std::vector<Entry> entries_;
};

/// Adds the kit's prefabs: WallBox, WallPolygon, Saw, BlackWall, FireBall, NeedleGun, Bird and
/// ThunderCloud.
void add_kit_prefabs(Catalogue& c);

/// The one table level files name: the kit's prefabs and levels mode's, every one of them
/// filled in at once, at start-up or first use (game/scenes/prefab_table.cpp).
Catalogue& prefabs();

/// Parses the text of a level file; nullopt, with *error naming the file and where the
/// text stops being JSON, when it is not.
std::optional<nlohmann::json> parse_level_json(std::string_view text, const std::string& file,
                                               PrefabError* error);

}  // namespace game::kit
