// Particle emitter: emission, motion and collision of particles in the world plane.
//
// Particles live in world coordinates at the emitter's depth and move in x-y. They advance
// in the emitter's update with the frame's game time, so slowing the game speed factor
// slows (and a pause freezes) them. Drawing is the presentation's: it reads particles().
//
// Collision: with `collides`, a particle whose path this frame crosses a collider (solid;
// triggers too with collide_with_triggers) dies at that point, and on_particle_hit is sent
// to the emitter object's components (other = the hit collider's object) and to the hit
// object's components, and its rigid body's object when that is a parent (other = the
// emitter's object). Colliders on the emitter's own object are ignored, and so is a
// collider that contains the particle's start of path.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/fresh_on_copy.h"
#include "engine/core/object.h"

namespace eng {

class Collider;

struct Particle {
  Vec3 position;
  Vec3 velocity;
  float age = 0;
  float lifetime = 1;
  float size = 1;
  float start_size = 1;
  Color color;
};

/// `count` particles at `time` seconds into each cycle.
struct Burst {
  float time = 0;
  int count = 0;
};

class ParticleEmitter final : public Behaviour<ParticleEmitter> {
 public:
  /// Which way new particles fly, spread by +/- `angle` degrees in the plane:
  /// Forward along the object's forward (+z) axis as seen in x-y (a cloud's lightning aimed
  /// with a look rotation); Up along the object's up axis (a tool blowing along its local
  /// up); Around in every direction (bursts). An axis seen end-on falls back to Around.
  enum class Direction { Forward, Up, Around };

  // -- emission (all settable at run time) ------------------------------------------------
  bool play_on_enable = true;
  bool looping = true;
  float duration = 5;         ///< seconds in one cycle; bursts repeat each cycle
  float rate_over_time = 10;  ///< particles per second while emitting
  std::vector<Burst> bursts;
  int max_particles = 1000;

  // -- each particle, drawn uniformly between min and max --------------------------------
  float lifetime_min = 1, lifetime_max = 1;
  float start_speed_min = 5, start_speed_max = 5;
  float start_size_min = 0.2f, start_size_max = 0.2f;
  float end_size = 1;  ///< size at the end of life, as a factor of the start size
  Color start_color;
  Color end_color;

  Direction direction = Direction::Forward;
  float angle = 25;          ///< half-spread in degrees
  float radius = 0;          ///< particles start within this distance of the emitter
  float gravity_factor = 0;  ///< times the world's gravity
  /// Particles keep their world positions (true) or move along with the emitter (false).
  bool world_space = true;

  bool collides = false;
  bool collide_with_triggers = false;

  /// Starts emitting (from the start of a cycle if it was not emitting).
  void play();
  /// Stops emitting; live particles finish their lives.
  void stop();
  /// Removes every live particle.
  void clear();
  /// Emitting, or still has live particles after stop() or the end of a one-shot.
  bool is_playing() const { return run_.playing; }
  bool is_emitting() const { return run_.emitting; }
  /// Emits n particles at once, playing or not (nothing while switched off).
  void emit(int n);
  const std::vector<Particle>& particles() const { return run_.particles; }

  /// Advances by dt seconds of game time (update calls it with the frame time).
  void simulate(float dt);

  void awake() override;
  void on_enable() override;
  void on_disable() override;
  void update(float dt) override { simulate(dt); }

 private:
  void spawn(int n);
  // One step of simulate(): the particles carried with a moved emitter (local space), aged,
  // moved and stopped where they hit; the particles due from the rate and the bursts.
  void follow_emitter(Vec3 here);
  void move_particles(float dt, std::vector<Collider*>& hits);
  long long due(float dt);
  float rand01();
  float range(float a, float b) { return a + (b - a) * rand01(); }

  // Run-time state: a copy takes every setting above and starts with no particles.
  struct Run {
    std::vector<Particle> particles;
    uint64_t rng = 0x2545F4914F6CDD1DULL;
    Vec3 last_pos;
    float time = 0;
    float accum = 0;
    bool emitting = false;
    bool playing = false;
  };
  FreshOnCopy<Run> run_;
};

}  // namespace eng
