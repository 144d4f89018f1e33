/*
 * Runs an emitter's particles in world coordinates. One simulate() call carries live particles
 * along with a moved emitter, ages and moves them, drops those that hit a collider, spawns what
 * the rate and the bursts owe, and reports the hits last, because the receivers run game code.
 * emitting says that the rate and bursts still feed new particles; playing stays on until the last
 * live one is gone. Random draws come from run_.rng, which awake() seeds.
 */
#include "engine/physics/particles.h"

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace eng {

float ParticleEmitter::rand01() {
  // splitmix64: the emitter's own stream, so effects never shift the game's draws.
  uint64_t z = (run_.rng += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  // The top 24 bits fit a float exactly, so the result is k / 2^24 with k below 2^24: 0 can come
  // up, 1 cannot.
  return static_cast<float>(z >> 40) / static_cast<float>(1ULL << 24);
}

void ParticleEmitter::awake() { run_.rng = physics().next_emitter_seed(); }

void ParticleEmitter::on_enable() {
  // Otherwise local-space particles emitted before the first simulate() would be shifted by the
  // distance moved while switched off.
  if (object()) run_.last_pos = object()->position();
  if (play_on_enable) play();
}

void ParticleEmitter::on_disable() {
  run_.emitting = false;
  run_.playing = false;
  run_.particles.clear();
}

void ParticleEmitter::play() {
  // A call while already emitting keeps the place in the cycle and the fraction of a particle
  // owed.
  if (!run_.emitting) {
    run_.time = 0;
    run_.accum = 0;
  }
  run_.emitting = true;
  run_.playing = true;
}

void ParticleEmitter::stop() {
  run_.emitting = false;
  run_.playing = !run_.particles.empty();
}

void ParticleEmitter::clear() {
  run_.particles.clear();
  if (!run_.emitting) run_.playing = false;
}

void ParticleEmitter::emit(int n) {
  if (n <= 0 || !is_active_and_enabled()) return;
  spawn(n);
  if (!run_.particles.empty()) run_.playing = true;
}

void ParticleEmitter::spawn(int n) {
  Object* o = object();
  if (!o) return;
  // With a maximum of 1000 and 990 alive, a request for 30 yields 10.
  int room = std::max(0, max_particles - static_cast<int>(run_.particles.size()));
  n = std::min(n, room);
  if (n <= 0) return;
  Vec3 origin = o->position();
  Vec3 axis3 = direction == Direction::Up ? o->up() : o->forward();
  Vec2 axis = axis3.xy();
  bool around = direction == Direction::Around || axis.length() < 1e-3f;
  float base = around ? 0.0f : std::atan2(axis.y, axis.x);
  float spread = clampf(std::isfinite(angle) ? angle : 0.0f, 0.0f, 180.0f) * kDeg2Rad;
  for (int i = 0; i < n; ++i) {
    Particle p;
    float a = around ? range(-kPi, kPi) : base + range(-spread, spread);
    if (!std::isfinite(a)) a = base;
    float speed = range(start_speed_min, start_speed_max);
    if (!std::isfinite(speed)) speed = 0;
    p.velocity = {std::cos(a) * speed, std::sin(a) * speed, 0};
    p.position = origin;
    if (radius > 0) {
      // The square root spreads starts evenly over the disc: a draw of 0.25 gives half the radius,
      // and that inner disc holds a quarter of the area.
      float r = radius * std::sqrt(rand01());
      float b = range(-kPi, kPi);
      p.position += Vec3{std::cos(b) * r, std::sin(b) * r, 0};
    }
    // The floor keeps age / lifetime in move_particles() from dividing by zero.
    p.lifetime = std::max(1e-4f, range(lifetime_min, lifetime_max));
    p.start_size = p.size = range(start_size_min, start_size_max);
    if (!std::isfinite(p.size)) p.start_size = p.size = 0;
    p.color = start_color;
    run_.particles.push_back(p);
  }
}

void ParticleEmitter::simulate(float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
  Object* o = object();
  if (!o) return;
  follow_emitter(o->position());
  std::vector<Collider*> hits;
  move_particles(dt, hits);
  if (run_.emitting)
    spawn(static_cast<int>(std::min<long long>(due(dt), std::max(0, max_particles))));
  if (!run_.emitting && run_.particles.empty()) run_.playing = false;

  Physics& ph = physics();
  for (Collider* c : hits) {
    // An earlier receiver may have switched this emitter off, or taken the next collider out of
    // the world.
    if (!is_active_and_enabled()) break;
    if (c->in_world()) ph.deliver_particle_hit(o, c);
  }
}

void ParticleEmitter::follow_emitter(Vec3 here) {
  if (!world_space) {
    Vec3 d = here - run_.last_pos;
    if (!(d == Vec3{}))
      for (Particle& p : run_.particles) p.position += d;
  }
  run_.last_pos = here;
}

void ParticleEmitter::move_particles(float dt, std::vector<Collider*>& hits) {
  Physics& ph = physics();
  Vec3 g = ph.gravity() * gravity_factor;
  // Survivors are packed to the front in order; w never passes i, so no unread particle is
  // overwritten.
  size_t w = 0;
  for (size_t i = 0; i < run_.particles.size(); ++i) {
    Particle p = run_.particles[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity += g * dt;
    Vec3 next = p.position + p.velocity * dt;
    if (collides) {
      Vec2 at;
      if (Collider* c =
              ph.segment_hit(p.position.xy(), next.xy(), collide_with_triggers, object(), &at)) {
        hits.push_back(c);
        continue;
      }
    }
    p.position = next;
    float t = p.age / p.lifetime;
    p.size = p.start_size * lerpf(1.0f, end_size, t);
    p.color = lerp(start_color, end_color, t);
    run_.particles[w++] = p;
  }
  run_.particles.resize(w);
}

long long ParticleEmitter::due(float dt) {
  // The fraction carries over: rate 10 with dt 0.25 adds 2.5, so two are due and 0.5 waits.
  run_.accum += std::max(0.0f, std::isfinite(rate_over_time) ? rate_over_time : 0.0f) * dt;
  long long n = 0;
  if (run_.accum >= 1) {
    float whole = std::floor(run_.accum);
    run_.accum -= whole;
    n = static_cast<long long>(std::min(whole, static_cast<float>(std::max(0, max_particles))));
  }
  // Bursts due in [run_.time, run_.time + dt), cycle by cycle.
  float cycle = duration > 0 && std::isfinite(duration) ? duration : 1e30f;
  // A frame is split at cycle ends. With duration 5, time 4.9 and dt 0.2 it covers [4.9, 5) and
  // then [0, 0.1), so a burst at 0 fires again. The guard caps this at 64 pieces a call.
  float t = run_.time, left = dt;
  for (int guard = 0; left > 0 && guard < 64; ++guard) {
    float seg_end = std::min(t + left, cycle);
    for (const Burst& b : bursts)
      if (b.time >= t && b.time < seg_end)
        n = std::min<long long>(n + std::max(0, b.count), 1LL << 31);
    left -= seg_end - t;
    t = seg_end;
    if (t >= cycle) {
      if (!looping) {
        run_.emitting = false;
        break;
      }
      t = 0;
    }
  }
  run_.time = t;
  return n;
}

}  // namespace eng
