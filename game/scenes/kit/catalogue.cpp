// Sections: values | errors | checking | the table | the kit's prefabs | parsing
#include "game/scenes/kit/catalogue.h"

#include <algorithm>
#include <cmath>
#include <sstream>

#include "game/scenes/kit/hazards.h"
#include "game/scenes/kit/walls.h"

namespace game::kit {

using eng::Object;
using eng::Vec2;
using nlohmann::json;

// ---------------------------------------------------------------------------------------
// Values

namespace {

// Points into `j` itself, so the result lasts only as long as `j` lives unchanged. Null means that
// `j` is no object or lacks the key. A key written as JSON null still gives a pointer, so check()
// counts it as present and refuses it for its kind.
const json* member(const json& j, const std::string& name) {
  if (!j.is_object()) return nullptr;
  auto it = j.find(name);
  return it == j.end() ? nullptr : &*it;
}

// Both elements must exist and be numbers, as get throws on any other kind; is_pair() is the test
// that establishes this before a value is accepted.
Vec2 pair_of(const json& j) {
  return {static_cast<float>(j[0].get<double>()), static_cast<float>(j[1].get<double>())};
}

}  // namespace

// The Values readers do not throw on a missing name or a wrong kind: here both give 0. The field's
// own fallback is not known at this level; make() has to write it into the JSON beforehand.
float Values::number(const std::string& name) const {
  const json* v = member(j_, name);
  return v && v->is_number() ? v->get<float>() : 0.0f;
}

// Read as a double and rounded to the nearest, so 2 and 2.0 both give 2. Fractions do not get this
// far through make(), since check() turns them down.
int Values::integer(const std::string& name) const {
  const json* v = member(j_, name);
  return v && v->is_number() ? static_cast<int>(std::lround(v->get<double>())) : 0;
}

bool Values::boolean(const std::string& name) const {
  const json* v = member(j_, name);
  return v && v->is_boolean() && v->get<bool>();
}

std::string Values::string(const std::string& name) const {
  const json* v = member(j_, name);
  return v && v->is_string() ? v->get<std::string>() : std::string();
}

// Only the count is tested here. That the two elements are numbers rests on the earlier check().
Vec2 Values::vec2(const std::string& name) const {
  const json* v = member(j_, name);
  return v && v->is_array() && v->size() == 2 ? pair_of(*v) : Vec2{};
}

// Entries that are not two long are skipped, so on unchecked JSON the list can come out shorter
// than the one written. After check() it holds the 3 to 8 corners in file order.
std::vector<Vec2> Values::points(const std::string& name) const {
  std::vector<Vec2> out;
  if (const json* v = member(j_, name); v && v->is_array())
    for (const json& p : *v)
      if (p.is_array() && p.size() == 2) out.push_back(pair_of(p));
  return out;
}

// ---------------------------------------------------------------------------------------
// Errors

std::string PrefabError::message() const {
  // Parts that are not set leave no stray separator, because `sep` stays empty until something has
  // been written. With all of them set the text reads: a.json: object 3 (Saw): field "size": must
  // be from 0.2 to 5.
  std::ostringstream s;
  const char* sep = "";
  if (!file.empty()) {
    s << file;
    sep = ": ";
  }
  // A negative index means no object is known, and then the type is left out as well.
  if (object >= 0) {
    s << sep << "object " << object;
    if (!type.empty()) s << " (" << type << ")";
    sep = ": ";
  }
  if (!field.empty()) {
    s << sep << "field \"" << field << "\"";
    sep = ": ";
  }
  s << sep << problem;
  return s.str();
}

// ---------------------------------------------------------------------------------------
// Checking

namespace {

// A stream prints six significant digits, so a bound reads as 0.2 or 100000 without a tail of
// rounding digits.
std::string number_text(double v) {
  std::ostringstream s;
  s << v;
  return s.str();
}

// Both ends count as inside: a saw's size may be exactly 5.
bool in_bounds(double v, const Field& f) { return std::isfinite(v) && v >= f.min && v <= f.max; }

std::string bounds_text(const Field& f) {
  return "from " + number_text(f.min) + " to " + number_text(f.max);
}

bool is_pair(const json& p) {
  return p.is_array() && p.size() == 2 && p[0].is_number() && p[1].is_number();
}

// Twice the signed area of the polygon and whether it turns one way exactly once around:
// the corners of a convex polygon, clockwise or not, with no turn back and no second lap.
bool convex(const std::vector<Vec2>& pts) {
  // The caller guarantees at least three corners; field_problem() tests that first.
  const size_t n = pts.size();
  double area = 0, turning = 0;
  int sign = 0;
  for (size_t i = 0; i < n; ++i) {
    const Vec2 a = pts[i], b = pts[(i + 1) % n], c = pts[(i + 2) % n];
    // The shoelace sum: each edge adds the cross product of its ends, taken from the origin.
    // Clockwise corners make it negative, hence the abs at the end.
    area += static_cast<double>(a.x) * b.y - static_cast<double>(b.x) * a.y;
    const double ux = b.x - a.x, uy = b.y - a.y, vx = c.x - b.x, vy = c.y - b.y;
    // A zero-length edge has no direction, so the angle at that corner would mean nothing.
    if ((ux == 0 && uy == 0) || (vx == 0 && vy == 0)) return false;  // a corner repeated
    const double cross = ux * vy - uy * vx;
    // A corner in the middle of a straight edge has a cross product of 0 and is allowed; it
    // neither sets nor breaks the direction of turning.
    if (cross != 0) {
      const int s = cross > 0 ? 1 : -1;
      if (sign != 0 && s != sign) return false;
      sign = s;
    }
    // The signed angle between the two edges. A square adds four quarter turns, 2π in all. A
    // five-pointed star drawn in one stroke also turns one way only, but by 144 degrees five
    // times, 4π, so the last test rejects it.
    turning += std::atan2(cross, ux * vx + uy * vy);
  }
  constexpr double kTwoPi = 6.283185307179586;
  // The area test refuses corners that all lie on one line. The tolerances absorb rounding; since
  // `area` is doubled, the smallest polygon accepted has an area of about 0.00005.
  return std::abs(area) > 1e-4 && std::abs(std::abs(turning) - kTwoPi) < 1e-3;
}

// The problem with `v` as a value of `f`, or empty when it is fine.
std::string field_problem(const json& v, const Field& f) {
  // Bounds are read for numbers and for each coordinate of pairs and points. Bool and String
  // ignore min and max, so the wide limits in their table rows have no effect.
  switch (f.kind) {
    case FieldKind::Number:
      if (!v.is_number()) return "must be a number";
      if (!in_bounds(v.get<double>(), f)) return "must be " + bounds_text(f);
      return {};
    case FieldKind::Integer: {
      // Compares by value and not by how the number is written: 3.0 passes as a whole number, 3.5
      // does not.
      if (!v.is_number() || v.get<double>() != std::floor(v.get<double>()))
        return "must be a whole number";
      if (!in_bounds(v.get<double>(), f)) return "must be " + bounds_text(f);
      return {};
    }
    case FieldKind::Bool:
      return v.is_boolean() ? std::string() : "must be true or false";
    case FieldKind::String:
      return v.is_string() ? std::string() : "must be a string";
    case FieldKind::Vec2:
      if (!is_pair(v)) return "must be a pair of numbers [x, y]";
      if (!in_bounds(v[0].get<double>(), f) || !in_bounds(v[1].get<double>(), f))
        return "must have coordinates " + bounds_text(f);
      return {};
    case FieldKind::Points: {
      if (!v.is_array() || v.size() < 3 || v.size() > 8)
        return "must be a list of 3 to 8 corners [x, y]";
      std::vector<Vec2> pts;
      for (const json& p : v) {
        if (!is_pair(p)) return "must be a list of 3 to 8 corners [x, y]";
        if (!in_bounds(p[0].get<double>(), f) || !in_bounds(p[1].get<double>(), f))
          return "must have coordinates " + bounds_text(f);
        pts.push_back(pair_of(p));
      }
      // Runs last because convex() needs at least three corners, already converted.
      if (!convex(pts)) return "must be the corners of a convex polygon, in order";
      return {};
    }
  }
  // Reached only by a kind without a case above, so a new FieldKind is refused until its check is
  // written.
  return "has a kind no check knows";
}

const Field* field_named(const std::vector<Field>& fields, const std::string& name) {
  for (const Field& f : fields)
    if (f.name == name) return &f;
  return nullptr;
}

// Leaves the file and the object index unset, as the checks see a single object and know neither;
// the caller that does can fill them in.
PrefabError problem_with(const std::string& type, const std::string& field, std::string what) {
  PrefabError e;
  e.type = type;
  e.field = field;
  e.problem = std::move(what);
  return e;
}

}  // namespace

// Built once on the first call and shared after that, so references and pointers to it stay valid.
// x and y must be given; rotation and name fall back to 0 and an empty string.
const std::vector<Field>& Catalogue::placement_fields() {
  static const std::vector<Field> kPlacement = {
      {"x", FieldKind::Number, true, {}, -1e5, 1e5, "across, world units"},
      {"y", FieldKind::Number, true, {}, -1e5, 1e5, "height, world units"},
      {"rotation", FieldKind::Number, false, 0, -3600, 3600,
       "degrees about the depth axis, counter-clockwise"},
      {"name", FieldKind::String, false, "", -1e6, 1e6, "the object's name (for lists)"},
  };
  return kPlacement;
}

// Stops at the first problem: the type, then the placement fields, then the type's own fields in
// table order, and last any unknown keys. Fields added by extend() sit in the same list and are
// checked alike.
std::optional<PrefabError> Catalogue::check(const json& object) const {
  if (!object.is_object()) return problem_with("", "", "must be a JSON object {…}");
  const json* type_value = member(object, "type");
  if (!type_value) return problem_with("", "type", "is missing");
  if (!type_value->is_string()) return problem_with("", "type", "must be a string");
  const std::string type = type_value->get<std::string>();
  const PrefabType* t = find(type);
  if (!t) {
    // Lists the known types in the order they were added, so that a misspelt name can be put right
    // from the message alone.
    std::string known;
    for (const Entry& k : entries_) known += (known.empty() ? "" : ", ") + k.type.name;
    return problem_with("", "type", "unknown type \"" + type + "\" (known: " + known + ")");
  }
  const std::vector<Field>& place = placement_fields();
  for (const std::vector<Field>* fields : {&place, &t->fields})
    for (const Field& f : *fields) {
      const json* v = member(object, f.name);
      if (!v) {
        // Only a missing required field is an error; make() fills in the optional ones.
        if (f.required) return problem_with(type, f.name, "is missing");
        continue;
      }
      std::string what = field_problem(*v, f);
      if (!what.empty()) return problem_with(type, f.name, std::move(what));
    }
  // A field no one reads is a typing slip in the file; say so rather than ignore it.
  for (auto it = object.begin(); it != object.end(); ++it)
    if (it.key() != "type" && !field_named(place, it.key()) && !field_named(t->fields, it.key()))
      return problem_with(type, it.key(), "is not a field of " + type);
  return std::nullopt;
}

// Checks, fills in defaults, builds, places, names, then runs the extension steps. Null means
// failure, with the reason in `error` when the caller passed one; `error` is left untouched on
// success.
Object* Catalogue::make(const json& object, const PrefabContext& ctx, PrefabError* error) const {
  if (std::optional<PrefabError> e = check(object)) {
    if (error) *error = std::move(*e);
    return nullptr;
  }
  // Safe to dereference only after check(), which has proved that the type is a string and in the
  // table.
  const Entry& entry_of = *entry(object["type"].get<std::string>());
  const PrefabType& t = entry_of.type;
  // The defaults go into a copy, leaving the caller's JSON as it was. They are not run through
  // check(), so a fallback in a table row must itself be of the right kind and within bounds.
  json filled = object;
  for (const std::vector<Field>* fields : {&placement_fields(), &t.fields})
    for (const Field& f : *fields)
      if (!filled.contains(f.name)) filled[f.name] = f.fallback;
  const Values values(std::move(filled));
  Object* o = t.make(values, ctx);
  if (!o) {
    if (error) *error = problem_with(t.name, "", "could not be made");
    return nullptr;
  }
  // Replaces any position the maker set, and puts the object at depth 0 relative to its parent.
  o->set_local_position({values.number("x"), values.number("y"), 0});
  // The turn in the play plane comes on top of any the prefab gave itself (a bird's heading).
  o->set_local_rotation(eng::Quat::from_euler(0, 0, values.number("rotation")) *
                        o->local_rotation());
  // An empty name, which is also the default, keeps the one the prefab gave itself.
  if (std::string name = values.string("name"); !name.empty()) o->name = std::move(name);
  // Steps run in the order extend() added them and come last, so they see the object placed,
  // turned and named, and can read their own fields with defaults filled in.
  for (const PrefabStep& step : entry_of.steps) step(o, values);
  return o;
}

// ---------------------------------------------------------------------------------------
// The table

bool Catalogue::add(PrefabType type) {
  // Type names are unique, which is what lets every lookup stop at the first match.
  if (type.name.empty() || !type.make || find(type.name)) return false;
  std::vector<std::string> seen;
  for (const Field& f : placement_fields()) seen.push_back(f.name);
  // "type" is reserved: a field of that name would clash with the key that picks the prefab.
  seen.push_back("type");
  for (const Field& f : type.fields) {
    if (f.name.empty() || std::find(seen.begin(), seen.end(), f.name) != seen.end()) return false;
    seen.push_back(f.name);
  }
  entries_.push_back({std::move(type), {}});
  return true;
}

// Adds fields and a step to a type already in the table. A required field added here makes check()
// refuse objects of that type that lack it.
bool Catalogue::extend(const std::string& type, std::vector<Field> fields, PrefabStep step,
                       json example) {
  auto it = std::find_if(entries_.begin(), entries_.end(),
                         [&](const Entry& e) { return e.type.name == type; });
  if (it == entries_.end()) return false;
  std::vector<std::string> seen = {"type"};
  for (const Field& f : placement_fields()) seen.push_back(f.name);
  for (const Field& f : it->type.fields) seen.push_back(f.name);
  // Every new field is tested before the entry is touched, so a refusal leaves the type exactly as
  // it was. `seen` grows along the way, which also catches a name repeated within `fields`.
  for (const Field& f : fields) {
    if (f.name.empty() || std::find(seen.begin(), seen.end(), f.name) != seen.end()) return false;
    seen.push_back(f.name);
  }
  for (Field& f : fields) it->type.fields.push_back(std::move(f));
  // An empty step is not stored, since make() calls each stored one without testing it. Fields
  // alone may be added this way.
  if (step) it->steps.push_back(std::move(step));
  // A null example keeps the present one.
  if (!example.is_null()) it->type.example = std::move(example);
  return true;
}

// The result points into the table, which still owns the entry.
const Catalogue::Entry* Catalogue::entry(std::string_view name) const {
  for (const Entry& e : entries_)
    if (e.type.name == name) return &e;
  return nullptr;
}

const PrefabType* Catalogue::find(std::string_view name) const {
  const Entry* e = entry(name);
  return e ? &e->type : nullptr;
}

std::vector<std::string> Catalogue::names() const {
  std::vector<std::string> out;
  for (const Entry& e : entries_) out.push_back(e.type.name);
  return out;
}

// ---------------------------------------------------------------------------------------
// The kit's prefabs

namespace {

using K = FieldKind;

PrefabType wall_box_type() {
  return {"WallBox",
          "A solid box in the level's wall colour.",
          {{"width", K::Number, true, {}, 0.1, 500, "world units"},
           {"height", K::Number, true, {}, 0.1, 500, "world units"},
           {"corner", K::Number, false, 0.3, 0, 50, "radius of the rounded corners"}},
          [](const Values& v, const PrefabContext& ctx) {
            WallDef d;
            d.size = {v.number("width"), v.number("height")};
            // Limits the radius to half the shorter side, where the two corners on that side meet.
            // A box 8 by 1 keeps the default 0.3; one 0.4 wide gets 0.2.
            d.corner = std::min(v.number("corner"), std::min(d.size.x, d.size.y) * 0.5f);
            d.material = ctx.wall_material;
            return make_wall(ctx.parent, d);
          },
          {{"type", "WallBox"}, {"x", 0}, {"y", -2}, {"width", 8}, {"height", 1}}};
}

PrefabType wall_polygon_type() {
  return {"WallPolygon",
          "A solid convex polygon in the level's wall colour.",
          {{"points", K::Points, true, {}, -500, 500, "its corners around (x, y), in order"}},
          [](const Values& v, const PrefabContext& ctx) {
            WallDef d;
            // Corners are relative to the object, which make() moves afterwards: in the example
            // below, (-2, 0) placed at (4, 10) ends up at (2, 10).
            d.points = v.points("points");
            d.material = ctx.wall_material;
            return make_wall(ctx.parent, d);
          },
          {{"type", "WallPolygon"}, {"x", 4}, {"y", 10}, {"points", {{-2, 0}, {2, 0}, {0, 3}}}}};
}

PrefabType saw_type() {
  return {"Saw",
          "A spinning saw; touching it bursts the balloon.",
          {{"size", K::Number, false, 1, 0.2, 5, "scale"}},
          [](const Values& v, const PrefabContext& ctx) {
            Object* s = make_saw(ctx.parent);
            const float k = v.number("size");
            // make() later sets position and rotation but not scale, so this size stays.
            s->set_local_scale({k, k, k});
            return s;
          },
          {{"type", "Saw"}, {"x", 3}, {"y", 40}, {"size", 1.2}}};
}

PrefabType black_wall_type() {
  return {"BlackWall",
          "A black bar in the way.",
          {{"length", K::Number, false, 7, 1, 40, "world units"},
           {"cross", K::Bool, false, false, -1e6, 1e6, "with a second bar across"}},
          [](const Values& v, const PrefabContext& ctx) {
            Object* w = make_black_wall(ctx.parent, {"BlackWall", v.number("length")});
            // Picks the second bar by its place as the last child, so make_black_wall() must keep
            // adding it last.
            if (v.boolean("cross")) w->child(w->child_count() - 1)->set_active(true);
            return w;
          },
          {{"type", "BlackWall"}, {"x", 0}, {"y", 20}, {"rotation", 30}, {"cross", true}}};
}

PrefabType fireball_type() {
  return {"FireBall",
          "A fireball; its flames burn the balloon.",
          {{"kind", K::Integer, false, 0, 0, 2, "0 orange, 1 red, 2 blue"},
           {"size", K::Number, false, 1, 0.2, 5, "scale"}},
          [](const Values& v, const PrefabContext& ctx) {
            return make_fireball(ctx.parent, {"FireBall", v.integer("kind"), v.number("size")});
          },
          {{"type", "FireBall"}, {"x", -2}, {"y", 15}, {"kind", 2}}};
}

PrefabType needle_gun_type() {
  return {"NeedleGun",
          "A needle gun; its muzzle points along -x (turn it with rotation).",
          {},
          [](const Values&, const PrefabContext& ctx) { return make_needle_gun(ctx.parent); },
          {{"type", "NeedleGun"}, {"x", 9}, {"y", 30}, {"rotation", 10}}};
}

PrefabType bird_type() {
  return {"Bird",
          "A bird seen side-on, facing +x (or -x); rotation tilts its nose up or down.",
          {{"left", K::Bool, false, false, -1e6, 1e6, "faces -x"}},
          [](const Values& v, const PrefabContext& ctx) {
            Object* b = make_bird(ctx.parent);
            // Only the heading is set here. make() multiplies the file's rotation in from the
            // left, so the bird is first turned to its side and then tilted in the play plane.
            b->set_local_rotation(eng::Quat::from_euler(0, v.boolean("left") ? -90.0f : 90.0f, 0));
            return b;
          },
          {{"type", "Bird"}, {"x", -6}, {"y", 25}, {"left", true}}};
}

PrefabType thunder_cloud_type() {
  return {"ThunderCloud",
          "A thunder cloud with its lightning.",
          {{"variant", K::Integer, false, 0, 0, 5, "one of the six shapes"}},
          [](const Values& v, const PrefabContext& ctx) {
            return make_thunder_cloud(ctx.parent, v.integer("variant"));
          },
          {{"type", "ThunderCloud"}, {"x", 2}, {"y", 35}, {"variant", 4}}};
}

}  // namespace

// The order of this list is the order of names(). A second call on the same catalogue changes
// nothing, because add() refuses names it already has.
void add_kit_prefabs(Catalogue& c) {
  for (PrefabType t : {wall_box_type(), wall_polygon_type(), saw_type(), black_wall_type(),
                       fireball_type(), needle_gun_type(), bird_type(), thunder_cloud_type()})
    c.add(std::move(t));
}

// ---------------------------------------------------------------------------------------
// Parsing

std::optional<json> parse_level_json(std::string_view text, const std::string& file,
                                     PrefabError* error) {
  // Covers syntax only; whether the objects in the text are valid prefabs is left to
  // Catalogue::check(). Parser exceptions end here and become an empty result.
  try {
    return json::parse(text.begin(), text.end());
  } catch (const json::exception& e) {
    if (error) {
      *error = PrefabError{};
      error->file = file;
      // The parser's own words say where ("parse error at line 3, column 7: …"), after the
      // exception's id in brackets.
      std::string what = e.what();
      // The rfind from position 0 tests whether the text starts with a bracket. Only then is the
      // part up to and including "] " cut; any other message is kept whole.
      if (const size_t id_end = what.find("] ");
          what.rfind('[', 0) == 0 && id_end != std::string::npos)
        what.erase(0, id_end + 2);
      error->problem = "is not valid JSON (" + what + ")";
    }
    return std::nullopt;
  }
}

}  // namespace game::kit
