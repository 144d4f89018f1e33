// The prefab catalogue that level files name: every registered type made from a JSON object
// as a level holds it, what each type's fields do, walls the balloon rests on, and the
// malformed files and objects a loader must refuse with a message naming the file, the
// object and the field, making nothing.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/shape.h"
#include "game/scenes/kit/catalogue.h"
#include "game/state/reset_app.h"

using eng::Object;
using game::kit::Catalogue;
using game::kit::PrefabError;
using game::kit::prefabs;
using nlohmann::json;

namespace {

// One frame's step in seconds at 45 frames a second, so run(45) is one second of play and run(90)
// is two.
constexpr double kDt = 1.0 / 45;

// Runs the tests on the engine behind eng::engine(), with the app reset before and after each one.
// GoogleTest calls TearDown even when a test stops early at an ASSERT, so the closing reset still
// happens then.
class PrefabCatalogue : public ::testing::Test {
 public:
  void SetUp() override { game::reset_app(); }
  void TearDown() override { game::reset_app(); }
  static void run(int frames) {
    for (int i = 0; i < frames; ++i) eng::engine().frame(kDt);
  }
};

// Counts the objects for_each_object visits. Only the difference between two calls matters: the
// refusal test compares the count before and after its cases to show that nothing was left behind.
int live_objects() {
  int n = 0;
  eng::engine().for_each_object([&](Object*) { ++n; });
  return n;
}

// ---------------------------------------------------------------------------------------
// Every type

TEST_F(PrefabCatalogue, EveryTypeIsMadeFromItsExampleUnderALevelTemplateAndItsCopyRuns) {
  // The parent is a template, so whatever is made under it has to be a template too. The loop
  // checks that for each type, and the copy at the end checks the way back to ordinary objects.
  Object* level = eng::engine().create_template("Level");
  level->tag = "Level";
  const auto material = eng::Material::make({0.1f, 0.2f, 0.3f, 1});
  const std::vector<std::string> names = prefabs().names();
  // An empty registry would skip the loop and let the test pass without checking a type.
  ASSERT_FALSE(names.empty());
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const game::kit::PrefabType* type = prefabs().find(name);
    ASSERT_NE(type, nullptr);
    const json& example = type->example;
    // check() and make() get only the JSON object and find the type by its "type" field. An
    // example naming another type would test that other type under this name.
    EXPECT_EQ(example.value("type", ""), name);
    const std::optional<PrefabError> problem = prefabs().check(example);
    // The streamed message is evaluated only when the expectation fails, which is when problem
    // holds a value, so the empty optional is not dereferenced.
    EXPECT_FALSE(problem) << problem->message();
    PrefabError error;
    Object* o = prefabs().make(example, {level, material}, &error);
    ASSERT_NE(o, nullptr) << error.message();
    EXPECT_TRUE(o->is_template());
    EXPECT_EQ(o->parent(), level);
    EXPECT_FLOAT_EQ(o->local_position().x, example["x"].get<float>());
    EXPECT_FLOAT_EQ(o->local_position().y, example["y"].get<float>());
    EXPECT_FLOAT_EQ(o->local_position().z, 0);
    // The same turn: -20 degrees reads back as 340.
    EXPECT_NEAR(std::remainder(o->local_euler_angles().z - example.value("rotation", 0.0f), 360.0f),
                0, 1e-3f);
  }
  // Each type must have added exactly one direct child to the level. A maker that attached a
  // helper object beside its own would break the count here.
  ASSERT_EQ(level->child_count(), static_cast<int>(names.size()));

  // The level comes into play as a copy of its template, as the level scene makes it.
  Object* copy = eng::engine().instantiate(level, {0, 0, 0}, eng::Quat::identity());
  // One second of frames lets the behaviour of each copied object start and run. The child count
  // is taken after it, so an object that removes itself or adds siblings under the level in that
  // time fails the test.
  run(45);
  ASSERT_EQ(copy->child_count(), static_cast<int>(names.size()));
  // Copying must clear the template state all the way to the children, not just on the level
  // itself.
  for (int i = 0; i < copy->child_count(); ++i) EXPECT_FALSE(copy->child(i)->is_template());
}

// ---------------------------------------------------------------------------------------
// What the fields do

struct FieldCase {
  const char* what;
  const char* object;
  std::function<void(Object*, const std::shared_ptr<eng::Material>&)> expect;
};

TEST_F(PrefabCatalogue, EachTypeTakesItsFieldsAndThePlacement) {
  const std::vector<FieldCase> cases = {
      {"a wall box of its size in the level's wall material",
       R"({"type": "WallBox", "x": 1, "y": 2, "width": 8, "height": 1.5})",
       [](Object* o, const std::shared_ptr<eng::Material>& m) {
         EXPECT_EQ(o->tag, "Wall");
         ASSERT_NE(o->get<eng::BoxCollider>(), nullptr);
         EXPECT_FLOAT_EQ(o->get<eng::BoxCollider>()->size().x, 8);
         EXPECT_FLOAT_EQ(o->get<eng::BoxCollider>()->size().y, 1.5f);
         EXPECT_FALSE(o->get<eng::BoxCollider>()->is_trigger());
         // Compares pointers, not colours: the wall must share the level's own material rather
         // than hold another one that looks the same.
         EXPECT_EQ(o->get<eng::ShapeRenderer>()->material, m);
       }},
      {"a wall polygon with its corners",
       R"({"type": "WallPolygon", "x": 0, "y": 0, "points": [[-2, 0], [2, 0], [1, 2], [-1, 2]]})",
       [](Object* o, const std::shared_ptr<eng::Material>& m) {
         EXPECT_EQ(o->tag, "Wall");
         ASSERT_NE(o->get<eng::PolygonCollider>(), nullptr);
         EXPECT_EQ(o->get<eng::PolygonCollider>()->points().size(), 4u);
         EXPECT_EQ(o->get<eng::ShapeRenderer>()->material, m);
       }},
      {"a saw of its size", R"({"type": "Saw", "x": 3, "y": 40, "size": 1.5})",
       [](Object* o, const std::shared_ptr<eng::Material>&) {
         EXPECT_EQ(o->tag, "Saw");
         EXPECT_FLOAT_EQ(o->local_scale().x, 1.5f);
         EXPECT_FLOAT_EQ(o->local_scale().y, 1.5f);
       }},
      {"a black wall of its length with its crossbar",
       R"({"type": "BlackWall", "x": 0, "y": 20, "length": 9, "cross": true})",
       [](Object* o, const std::shared_ptr<eng::Material>&) {
         EXPECT_EQ(o->tag, "BlackWall");
         EXPECT_FLOAT_EQ(o->get<eng::BoxCollider>()->size().x, 9);
         // The crossbar is found as the last child, so a maker that adds another child after it
         // breaks this check and the one in the next case.
         EXPECT_TRUE(o->child(o->child_count() - 1)->active_self());
       }},
      {"a black wall without its crossbar by default", R"({"type": "BlackWall", "x": 0, "y": 20})",
       [](Object* o, const std::shared_ptr<eng::Material>&) {
         // With no length given the wall is 7 wide. The crossbar is still there as the last child
         // but switched off, so the default differs from "cross": true only in its active state.
         EXPECT_FLOAT_EQ(o->get<eng::BoxCollider>()->size().x, 7);
         EXPECT_FALSE(o->child(o->child_count() - 1)->active_self());
       }},
      {"a fireball of its kind and size",
       R"({"type": "FireBall", "x": -2, "y": 15, "kind": 2, "size": 0.5})",
       [](Object* o, const std::shared_ptr<eng::Material>&) {
         EXPECT_EQ(o->tag, "FireBall");
         EXPECT_FLOAT_EQ(o->local_scale().x, 0.5f);
         EXPECT_TRUE(o->get<eng::CircleCollider>()->is_trigger());
       }},
      {"a thunder cloud of its variant",
       R"({"type": "ThunderCloud", "x": 2, "y": 35, "variant": 4})",
       [](Object* o, const std::shared_ptr<eng::Material>&) {
         // Variants count from 0 and the object names from 1, so variant 4 is ThunderCloud5.
         EXPECT_EQ(o->name, "ThunderCloud5");
       }},
      {"a needle gun turned by its rotation",
       R"({"type": "NeedleGun", "x": 9, "y": 30, "rotation": 180})",
       [](Object* o, const std::shared_ptr<eng::Material>&) {
         EXPECT_EQ(o->tag, "NeedleGun");
         // A half turn may read back as 180 or -180, and both are the same placement, so the sign
         // is dropped.
         EXPECT_NEAR(std::fabs(o->local_euler_angles().z), 180, 1e-3f);
       }},
      {"an object named for a level's lists, a bird flying toward +x",
       R"({"type": "Bird", "x": 1, "y": 2, "name": "Bird7"})",
       [](Object* o, const std::shared_ptr<eng::Material>&) {
         EXPECT_EQ(o->name, "Bird7");
         EXPECT_EQ(o->tag, "Bird");
         // A bird's heading is its forward axis, which has to lie along x in the plane of play and
         // not along z.
         EXPECT_NEAR(o->forward().x, 1, 1e-4f);
       }},
      {"a bird flying toward -x, turned in the plane",
       R"({"type": "Bird", "x": 1, "y": 2, "left": true, "rotation": 30})",
       [](Object* o, const std::shared_ptr<eng::Material>&) {
         // The rotation is applied on top of the turn to the left: (-1, 0) turned by 30 degrees is
         // (-cos 30, -sin 30), about (-0.87, -0.5). The bird therefore heads left and down, and z
         // stays 0.
         EXPECT_NEAR(o->forward().x, -std::cos(30 * eng::kDeg2Rad), 1e-4f);
         EXPECT_NEAR(o->forward().y, -std::sin(30 * eng::kDeg2Rad), 1e-4f);
         EXPECT_NEAR(o->forward().z, 0, 1e-4f);
       }},
      {"a whole number written with a point",
       R"({"type": "FireBall", "x": 0, "y": 0, "kind": 1.0})",
       [](Object* o, const std::shared_ptr<eng::Material>&) { EXPECT_EQ(o->tag, "FireBall"); }},
  };
  const auto material = eng::Material::make({0.1f, 0.1f, 0.2f, 1});
  for (const FieldCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a level of its own, so its object has no siblings from the cases before it.
    Object* level = eng::engine().create_template("Level");
    PrefabError error;
    Object* o = prefabs().make(json::parse(c.object), {level, material}, &error);
    // This has to be an ASSERT because the expect function dereferences the object. It ends the
    // whole test, so the cases after a failed one are not run.
    ASSERT_NE(o, nullptr) << error.message();
    c.expect(o, material);
  }
}

TEST_F(PrefabCatalogue, ABalloonFallingOnALevelsWallsRestsOnThem) {
  // An ordinary object this time, not a template: the walls made under it must be live for the
  // balls to hit them.
  Object* level = eng::engine().create_object("Level");
  {
    // The scope covers only the making of the walls and closes before the balls are created and
    // the first frame runs.
    eng::Engine::BuildScope scope;
    ASSERT_TRUE(prefabs().make(
        json::parse(R"({"type": "WallBox", "x": -4, "y": 0, "width": 4, "height": 1})"), {level}));
    ASSERT_TRUE(prefabs().make(json::parse(R"({"type": "WallPolygon", "x": 4, "y": 0,
                                               "points": [[-2, -0.5], [2, -0.5], [2, 0.5], [-2, 0.5]]})"),
                               {level}));
  }
  std::vector<Object*> balls;
  // One ball above the middle of each wall, so the box and the polygon are tested in the same run
  // with the same drop.
  for (float x : {-4.0f, 4.0f}) {
    Object* b = eng::engine().create_object("Ball");
    b->set_position({x, 3, 0});
    b->add<eng::Rigidbody>()->set_mass(1);
    b->add<eng::CircleCollider>()->set_radius(0.5f);
    balls.push_back(b);
  }
  run(90);
  // Both walls have their top at y = 0.5: the box is 1 high and centred on 0, and the polygon's
  // upper corners are at 0.5. A ball of radius 0.5 resting there has its centre at 0.5 + 0.5 = 1.
  // A ball that fell through would be far below, and one still at its start would be at 3.
  for (Object* b : balls) EXPECT_NEAR(b->position().y, 1.0f, 0.1f) << b->position().x;
}

// ---------------------------------------------------------------------------------------
// Refused objects

struct BadCase {
  const char* what;
  const char* object;
  const char* field;    // the field the message names ("" for the object as a whole)
  const char* problem;  // part of what it says
};

TEST_F(PrefabCatalogue, AMalformedObjectIsRefusedNamingTheFieldAndNothingIsMade) {
  // Each object is wrong in one way, so the refusal can be put down to that. 1e300 fits a double
  // but not a float. The nine corners form a convex ring, which leaves only their number to
  // refuse. The star turns the same way at each corner, so comparing the signs of the turns would
  // accept it; it is the two full rounds, 720 degrees instead of 360, that give it away. Corners
  // on one line give turns of zero, and a repeated corner gives an edge of no length.
  const std::vector<BadCase> cases = {
      {"not an object", R"([1, 2])", "", "must be a JSON object"},
      {"no type", R"({"x": 1, "y": 2})", "type", "is missing"},
      {"a type that is not a string", R"({"type": 3, "x": 1, "y": 2})", "type", "must be a string"},
      {"an unknown type", R"({"type": "Sawz", "x": 1, "y": 2})", "type", "unknown type \"Sawz\""},
      {"no x", R"({"type": "Saw", "y": 2})", "x", "is missing"},
      {"x as a string", R"({"type": "Saw", "x": "3", "y": 2})", "x", "must be a number"},
      {"y as null", R"({"type": "Saw", "x": 3, "y": null})", "y", "must be a number"},
      {"x beyond any level", R"({"type": "Saw", "x": 1e300, "y": 2})", "x", "must be from"},
      {"a size out of its range", R"({"type": "Saw", "x": 3, "y": 2, "size": 50})", "size",
       "must be from 0.2 to 5"},
      {"a rotation as a list", R"({"type": "Saw", "x": 3, "y": 2, "rotation": [1]})", "rotation",
       "must be a number"},
      {"a name as a number", R"({"type": "Saw", "x": 0, "y": 0, "name": 5})", "name",
       "must be a string"},
      {"a field no type has", R"({"type": "Saw", "x": 0, "y": 0, "colour": 1})", "colour",
       "is not a field of Saw"},
      {"a kind that is not whole", R"({"type": "FireBall", "x": 0, "y": 0, "kind": 1.5})", "kind",
       "must be a whole number"},
      {"a variant past the last", R"({"type": "ThunderCloud", "x": 0, "y": 0, "variant": 6})",
       "variant", "must be from 0 to 5"},
      {"a negative variant", R"({"type": "ThunderCloud", "x": 0, "y": 0, "variant": -1})",
       "variant", "must be from 0 to 5"},
      {"a switch as a word", R"({"type": "BlackWall", "x": 0, "y": 0, "cross": "yes"})", "cross",
       "must be true or false"},
      {"a box without its height", R"({"type": "WallBox", "x": 0, "y": 0, "width": 2})", "height",
       "is missing"},
      {"a box of no width", R"({"type": "WallBox", "x": 0, "y": 0, "width": 0, "height": 1})",
       "width", "must be from"},
      {"a polygon of two corners",
       R"({"type": "WallPolygon", "x": 0, "y": 0, "points": [[0, 0], [1, 0]]})", "points",
       "3 to 8 corners"},
      {"a polygon of nine corners",
       R"({"type": "WallPolygon", "x": 0, "y": 0, "points": [[1, 0], [0.77, 0.64], [0.17, 0.98],
          [-0.5, 0.87], [-0.94, 0.34], [-0.94, -0.34], [-0.5, -0.87], [0.17, -0.98],
          [0.77, -0.64]]})",
       "points", "3 to 8 corners"},
      {"a polygon with a corner that is not a pair",
       R"({"type": "WallPolygon", "x": 0, "y": 0, "points": [[0, 0], [1], [0, 1]]})", "points",
       "3 to 8 corners"},
      {"a polygon as one number", R"({"type": "WallPolygon", "x": 0, "y": 0, "points": 4})",
       "points", "3 to 8 corners"},
      {"a concave polygon",
       R"({"type": "WallPolygon", "x": 0, "y": 0, "points": [[0, 0], [2, 0], [1, 0.5], [2, 2], [0, 2]]})",
       "points", "convex"},
      {"a polygon crossing itself",
       R"({"type": "WallPolygon", "x": 0, "y": 0, "points": [[0, 0], [2, 2], [2, 0], [0, 2]]})",
       "points", "convex"},
      {"a star going round twice",
       R"({"type": "WallPolygon", "x": 0, "y": 0, "points": [[0, 1], [0.59, -0.81], [-0.95, 0.31],
          [0.95, 0.31], [-0.59, -0.81]]})",
       "points", "convex"},
      {"a polygon on one line",
       R"({"type": "WallPolygon", "x": 0, "y": 0, "points": [[0, 0], [1, 0], [2, 0]]})", "points",
       "convex"},
      {"a polygon with a corner twice",
       R"({"type": "WallPolygon", "x": 0, "y": 0, "points": [[0, 0], [0, 0], [1, 0], [0, 1]]})",
       "points", "convex"},
      {"a polygon beyond any level",
       R"({"type": "WallPolygon", "x": 0, "y": 0, "points": [[0, 0], [1e9, 0], [0, 1]]})", "points",
       "coordinates from"},
  };
  Object* level = eng::engine().create_object("Level");
  // Counted after the level is created, so the level is in both counts and only leftovers of
  // refused objects can change the number.
  const int before = live_objects();
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    const json object = json::parse(c.object);
    const std::optional<PrefabError> checked = prefabs().check(object);
    // The lines below dereference the optional, so a malformed object that passes the check has to
    // stop the test here.
    ASSERT_TRUE(checked);
    EXPECT_EQ(checked->field, c.field);
    EXPECT_NE(checked->problem.find(c.problem), std::string::npos) << checked->problem;
    PrefabError made;
    EXPECT_EQ(prefabs().make(object, {level}, &made), nullptr);
    // make() must refuse with the same message as check(), so a loader may use either and report
    // the same thing.
    EXPECT_EQ(made.message(), checked->message());
  }
  // The total catches a half-built object left outside the level, and the child count one left
  // under it.
  EXPECT_EQ(live_objects(), before);
  EXPECT_EQ(level->child_count(), 0);
}

TEST_F(PrefabCatalogue, TheMessageNamesTheFileTheObjectAndTheField) {
  std::optional<PrefabError> e =
      prefabs().check(json::parse(R"({"type": "Saw", "x": 3, "y": "high"})"));
  ASSERT_TRUE(e);
  // check() sees a single object and can't know where it came from, so its caller fills in the
  // file and the object's place. The index is printed as it is given: 4 becomes "object 4", and 0
  // below becomes "object 0".
  e->file = "levels/level03.json";
  e->object = 4;
  EXPECT_EQ(e->message(), "levels/level03.json: object 4 (Saw): field \"y\": must be a number");

  // An unknown type lists the known ones, so the author sees the right spelling.
  e = prefabs().check(json::parse(R"({"type": "saw", "x": 3, "y": 1})"));
  ASSERT_TRUE(e);
  e->file = "level03.json";
  e->object = 0;
  // rfind with position 0 matches only at the start, so this is a test for a prefix. The type is
  // not repeated in brackets after the object's number here, as it was for the known type Saw.
  EXPECT_EQ(e->message().rfind("level03.json: object 0: field \"type\": unknown type \"saw\"", 0),
            0u)
      << e->message();
  // The search is case-sensitive and the refused name is quoted as "saw", so a capital "Saw" can
  // only come from the list of known types.
  EXPECT_NE(e->message().find("Saw"), std::string::npos);
}

TEST_F(PrefabCatalogue, ATextThatIsNotJsonIsRefusedNamingTheFileAndTheLine) {
  struct Case {
    const char* what;
    const char* text;
    const char* where;  // part of the message
  };
  const std::vector<Case> cases = {
      {"a value left out", R"({"type": "Saw", "x": })", "line 1"},
      {"a missing comma three lines down", "{\n  \"type\": \"Saw\",\n  \"x\": 1\n  \"y\": 2\n}",
       "line 4"},
      {"nothing at all", "", "line 1"},
      {"text after the object", R"({"type": "Saw", "x": 1, "y": 2} trailing)", "line 1"},
      {"a string never closed", R"({"type": "Saw)", "line 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    PrefabError e;
    EXPECT_FALSE(game::kit::parse_level_json(c.text, "level07.json", &e));
    // The fixed start of the message is checked for each text, and the line separately, so the
    // parser's own wording in between is left open.
    EXPECT_EQ(e.message().rfind("level07.json: is not valid JSON", 0), 0u) << e.message();
    EXPECT_NE(e.message().find(c.where), std::string::npos) << e.message();
  }
  PrefabError e;
  // A valid text comes back as the parsed document. This one names no objects and is still
  // accepted: the function judges the JSON, not what a level has to contain.
  const auto good = game::kit::parse_level_json(R"({"version": 1})", "level07.json", &e);
  ASSERT_TRUE(good);
  EXPECT_EQ((*good)["version"], 1);
}

// ---------------------------------------------------------------------------------------
// Registering

game::kit::PrefabType marker(const std::string& name) {
  return {name,
          "a test marker",
          {{"speed", game::kit::FieldKind::Number, false, 2, 0, 10, "units a second"}},
          [](const game::kit::Values&, const game::kit::PrefabContext& ctx) {
            return eng::engine().create_object("Marker", ctx.parent);
          },
          {{"type", name}, {"x", 0}, {"y", 0}}};
}

TEST_F(PrefabCatalogue, ATypeIsRegisteredOnceWithFieldsOfItsOwn) {
  using K = game::kit::FieldKind;
  // A catalogue of the test's own, so the markers do not end up among the types that prefabs()
  // lists.
  Catalogue c;
  EXPECT_TRUE(c.add(marker("Marker")));
  struct Refused {
    const char* what;
    game::kit::PrefabType type;
  };
  // Apart from the taken and the empty name, each refused type has a fresh name and one fault, so
  // it can't be refused merely because its name is in use.
  std::vector<Refused> refused = {{"a name taken", marker("Marker")}, {"no name", marker("")}};
  game::kit::PrefabType no_maker = marker("NoMaker");
  no_maker.make = nullptr;
  refused.push_back({"no maker", no_maker});
  game::kit::PrefabType placement = marker("Placement");
  // x belongs to the placement that the catalogue reads for its types, so a type may not declare
  // it again. The same goes for "type" further down.
  placement.fields.push_back({"x", K::Number, false, 0, 0, 1, ""});
  refused.push_back({"a field of the placement", placement});
  game::kit::PrefabType twice = marker("Twice");
  // push_back accepts an element of the same vector as its argument, so this gives two fields
  // called speed.
  twice.fields.push_back(twice.fields[0]);
  refused.push_back({"a field named twice", twice});
  game::kit::PrefabType type_field = marker("TypeField");
  type_field.fields.push_back({"type", K::String, false, "", 0, 1, ""});
  refused.push_back({"a field named type", type_field});
  for (Refused& r : refused) {
    SCOPED_TRACE(r.what);
    EXPECT_FALSE(c.add(r.type));
  }
  // A refused type must leave no entry, and the second Marker must not add a second name.
  EXPECT_EQ(c.names(), std::vector<std::string>{"Marker"});
}

TEST_F(PrefabCatalogue, AModeExtendsASharedTypeWithItsFieldsAndItsStep) {
  using K = game::kit::FieldKind;
  Catalogue c;
  ASSERT_TRUE(c.add(marker("Marker")));
  // The step given to extend() writes here through a reference and is kept by the catalogue, so
  // this vector has to outlive each make() that runs the step.
  std::vector<std::string> seen;
  ASSERT_TRUE(c.extend("Marker", {{"patrol", K::Bool, false, false, 0, 1, "moves to and fro"}},
                       [&](Object* o, const game::kit::Values& v) {
                         // Made and placed before the step runs.
                         seen.push_back(o->name + " at " + std::to_string(o->local_position().x) +
                                        (v.boolean("patrol") ? " patrols" : " stays") + " at " +
                                        std::to_string(v.number("speed")));
                       }));
  // Three refusals: a type that isn't registered, a field the type already has, and a field of the
  // placement. The objects made below also show that these left the type alone: the refused speed
  // had a default of 0, yet the first Marker still reads 2.
  EXPECT_FALSE(c.extend("Nothing", {}, nullptr));
  EXPECT_FALSE(c.extend("Marker", {{"speed", K::Number, false, 0, 0, 1, ""}}, nullptr));
  EXPECT_FALSE(c.extend("Marker", {{"y", K::Number, false, 0, 0, 1, ""}}, nullptr));

  Object* level = eng::engine().create_object("Level");
  ASSERT_TRUE(
      c.make(json::parse(R"({"type": "Marker", "x": 1, "y": 0, "patrol": true})"), {level}));
  ASSERT_TRUE(c.make(json::parse(R"({"type": "Marker", "x": 2, "y": 0, "speed": 4})"), {level}));
  // The first object leaves speed out and gets 2; the second leaves patrol out and gets false, so
  // it "stays". to_string writes six decimals. Two entries for two objects also show that the step
  // runs once for each, after the object is placed at its x.
  EXPECT_EQ(seen, (std::vector<std::string>{"Marker at 1.000000 patrols at 2.000000",
                                            "Marker at 2.000000 stays at 4.000000"}));
  // An added field is checked like the type's own: the number 1 is not taken for true, and the
  // error names patrol.
  const std::optional<PrefabError> e =
      c.check(json::parse(R"({"type": "Marker", "x": 1, "y": 0, "patrol": 1})"));
  ASSERT_TRUE(e);
  EXPECT_EQ(e->field, "patrol");
}

}  // namespace
