#include "game/scenes/kit/balloon.h"

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/shape.h"
#include "game/hazards/RopeRoot.h"
#include "game/scenes/kit/art.h"
#include "game/scenes/kit/build.h"
#include "game/scenes/kit/render_orders.h"

namespace game::kit {

using eng::Object;
using eng::Vec2;
using eng::Vec3;

namespace {

/// Draws the string as one line through the segments that RopeRoot moves.
class StringLine : public eng::Behaviour<StringLine> {
 public:
  void late_update(float) override {
    auto* r = get_component<eng::ShapeRenderer>();
    if (!r || r->parts.empty()) return;
    std::vector<Vec2>& pts = r->parts.front().points;
    pts.clear();
    pts.push_back({0, 0});
    for (const Object* seg = object()->child(0); seg; seg = seg->child(0)) {
      const Vec3 l = object()->inverse_transform_point(seg->position());
      pts.push_back({l.x, l.y});
    }
    for (size_t k = 1; k < r->parts.size(); ++k) r->parts[k].points = pts;
  }
};

}  // namespace

Object* make_balloon(Object* parent, int kind, const BalloonDef& def) {
  Object* b = child(parent, art::kBalloonNames[kind]);
  b->tag = "Player";
  b->set_active(false);

  auto* rb = b->add<eng::Rigidbody>();
  rb->set_mass(def.mass);
  rb->set_drag(def.drag);
  rb->set_use_gravity(false);  // the lift is the balloon's own force
  rb->set_freeze_rotation(true);
  rb->set_continuous(true);
  auto* col = add_collider<eng::CircleCollider>(b, false);
  col->set_radius(def.radius);
  col->set_bounciness(def.bounce);
  col->set_friction(def.friction);
  b->add<eng::AudioSource>();

  art::draw_balloon(*renderer(b, kOrderBalloon), kind);
  if (def.string) add_balloon_string(b);
  return b;
}

Object* add_balloon_string(Object* balloon, float knot_y) {
  eng::Engine::BuildScope scope;  // the rope wakes with its settings in place
  Object* root = child(balloon, "RopeRoot", {0, knot_y, 0});
  // Seven segments of 0.3: a string a little longer than the balloon is tall.
  Object* parent = root;
  for (int i = 0; i < 7; ++i)
    parent = child(parent, "Segment" + std::to_string(i), {0, i == 0 ? -0.05f : -0.3f, 0});
  auto* r = renderer(root, kOrderString);
  r->add(art::stroke({{0, 0}, {0, -2}}, 0.1f, art::rgb(60, 60, 90, 200)));
  r->add(art::stroke({{0, 0}, {0, -2}}, 0.05f, art::rgb(250, 250, 255, 235)));
  root->add<RopeRoot>();  // the defaults: a lighter damper lets the chain whip about
  root->add<StringLine>();
  return root;
}

}  // namespace game::kit
