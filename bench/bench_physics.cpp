// Physics step cost: our layer (transform sync, contact bookkeeping and delivery, particles)
// against the same bodies stepped by Box2D alone.
//
// Scene: 300 dynamic bodies piled in a walled box, each with a solid circle on its object
// and a trigger circle on a child (600 colliders, half triggers), plus 200 live particles
// that collide. Both worlds are warmed up for 3 s so that the pile has formed; each
// iteration is one 0.02 s step.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <memory>
#include <vector>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/particles.h"
#include "engine/physics/physics.h"
#include "engine/physics/rigidbody.h"

namespace {

constexpr int kCols = 20, kRows = 15;  // 300 bodies
constexpr float kStep = 0.02f;
constexpr float kSolidR = 0.3f, kTriggerR = 0.5f;
constexpr int kParticles = 200;
constexpr int kWarmSteps = 150;

eng::Vec2 body_start(int i) {
  int c = i % kCols, r = i / kCols;
  return {-9.5f + static_cast<float>(c) + 0.05f * static_cast<float>(r % 3),
          1.0f + static_cast<float>(r)};
}

struct Wall {
  eng::Vec2 pos, size;
};
const Wall kWalls[] = {{{0, -0.5f}, {24, 1}}, {{-11.5f, 10}, {1, 22}}, {{11.5f, 10}, {1, 22}}};

// A component on every body, as game objects have: hears every contact.
class Listener : public eng::Behaviour<Listener> {
 public:
  int heard = 0;
  void on_trigger_stay(eng::Object*) override { ++heard; }
};

struct LayerScene {
  eng::ParticleEmitter* emitter = nullptr;

  LayerScene() {
    build();
    for (int i = 0; i < kWarmSteps; ++i) step();
  }

  void build() {
    using namespace eng;
    engine().reset();
    physics().set_gravity({0, -9.81f, 0});
    Engine::BuildScope build;  // as scene builders do: settings in place before objects join
    for (const Wall& w : kWalls) {
      Object* o = engine().create_object("wall");
      o->set_position({w.pos.x, w.pos.y, 0});
      o->add<BoxCollider>()->set_size({w.size.x, w.size.y, 1});
    }
    for (int i = 0; i < kCols * kRows; ++i) {
      Vec2 p = body_start(i);
      Object* o = engine().create_object("body");
      o->set_position({p.x, p.y, 0});
      o->add<Listener>();
      o->add<Rigidbody>();
      o->add<CircleCollider>()->set_radius(kSolidR);
      Object* zone = engine().create_object("zone", o);
      zone->add<CircleCollider>()->set_radius(kTriggerR);
      zone->get<CircleCollider>()->set_trigger(true);
    }
    Object* fx = engine().create_object("fx");
    fx->set_position({0, 20, 0});
    emitter = fx->add<ParticleEmitter>();
    emitter->rate_over_time = 0;
    emitter->direction = ParticleEmitter::Direction::Around;
    emitter->start_speed_min = 1;
    emitter->start_speed_max = 4;
    emitter->lifetime_min = emitter->lifetime_max = 1e6f;
    emitter->collides = true;
    emitter->max_particles = kParticles;
  }
  ~LayerScene() { eng::engine().reset(); }

  void step() {
    eng::physics().on_fixed_step(kStep);
    emitter->simulate(kStep);
    // Keep the live count constant: particles that hit something are replaced.
    emitter->emit(kParticles - static_cast<int>(emitter->particles().size()));
  }
};

struct RawScene {
  std::unique_ptr<b2World> world;

  RawScene() : world(std::make_unique<b2World>(b2Vec2(0, -9.81f))) {
    world->SetAllowSleeping(false);
    for (const Wall& w : kWalls) {
      b2BodyDef d;
      d.position.Set(w.pos.x, w.pos.y);
      b2Body* b = world->CreateBody(&d);
      b2PolygonShape s;
      s.SetAsBox(w.size.x * 0.5f, w.size.y * 0.5f);
      b2FixtureDef f;
      f.shape = &s;
      f.friction = 0.6f;
      b->CreateFixture(&f);
    }
    for (int i = 0; i < kCols * kRows; ++i) {
      eng::Vec2 p = body_start(i);
      b2BodyDef d;
      d.type = b2_dynamicBody;
      d.allowSleep = false;
      d.angularDamping = 0.05f;
      d.position.Set(p.x, p.y);
      b2Body* b = world->CreateBody(&d);
      b2CircleShape solid;
      solid.m_radius = kSolidR;
      b2FixtureDef fs;
      fs.shape = &solid;
      fs.density = 1;
      fs.friction = 0.6f;
      b->CreateFixture(&fs);
      b2CircleShape zone;
      zone.m_radius = kTriggerR;
      b2FixtureDef fz;
      fz.shape = &zone;
      fz.isSensor = true;
      fz.density = 1;
      b->CreateFixture(&fz);
      // Mass 1 with the solid circle's inertia, as the layer sets it.
      b2MassData md;
      solid.ComputeMass(&md, 1);
      md.I *= 1.0f / md.mass;
      md.mass = 1;
      b->SetMassData(&md);
    }
    for (int i = 0; i < kWarmSteps; ++i) step();
  }

  void step() { world->Step(kStep, 8, 3); }
};

void BM_RawBox2DStep(benchmark::State& state) {
  RawScene scene;
  for (auto _ : state) scene.step();
  state.counters["contacts"] = static_cast<double>(scene.world->GetContactCount());
}
BENCHMARK(BM_RawBox2DStep)->Unit(benchmark::kMicrosecond);

// World step through our layer, with the particles' advance and collisions.
void BM_LayerStep(benchmark::State& state) {
  LayerScene scene;
  for (auto _ : state) scene.step();
  state.counters["contacts"] = static_cast<double>(eng::physics().world()->GetContactCount());
  state.counters["pairs"] = eng::physics().pair_count();
  state.counters["particles"] = static_cast<double>(scene.emitter->particles().size());
}
BENCHMARK(BM_LayerStep)->Unit(benchmark::kMicrosecond);

// The same without particles: the cost of the layer around the world step alone.
void BM_LayerStepNoParticles(benchmark::State& state) {
  LayerScene scene;
  scene.emitter->clear();
  for (auto _ : state) eng::physics().on_fixed_step(kStep);
}
BENCHMARK(BM_LayerStepNoParticles)->Unit(benchmark::kMicrosecond);

// A whole engine frame of one step: adds the components' own fixed and frame updates.
void BM_EngineFrameOneStep(benchmark::State& state) {
  LayerScene scene;
  for (auto _ : state) {
    eng::engine().frame(kStep);
    scene.emitter->emit(kParticles - static_cast<int>(scene.emitter->particles().size()));
  }
}
BENCHMARK(BM_EngineFrameOneStep)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
