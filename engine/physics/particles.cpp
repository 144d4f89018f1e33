#include "engine/physics/particles.h"

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/physics/physics.h"

namespace eng {

ParticleEmitter::ParticleEmitter(const ParticleEmitter& o)
    : Behaviour<ParticleEmitter>(o),
      play_on_enable(o.play_on_enable),
      looping(o.looping),
      duration(o.duration),
      rate_over_time(o.rate_over_time),
      bursts(o.bursts),
      max_particles(o.max_particles),
      lifetime_min(o.lifetime_min),
      lifetime_max(o.lifetime_max),
      start_speed_min(o.start_speed_min),
      start_speed_max(o.start_speed_max),
      start_size_min(o.start_size_min),
      start_size_max(o.start_size_max),
      end_size(o.end_size),
      start_color(o.start_color),
      end_color(o.end_color),
      direction(o.direction),
      angle(o.angle),
      radius(o.radius),
      gravity_factor(o.gravity_factor),
      world_space(o.world_space),
      collides(o.collides),
      collide_with_triggers(o.collide_with_triggers) {}

float ParticleEmitter::rand01() {
  // splitmix64: the emitter's own stream, so effects never shift the game's draws.
  uint64_t z = (rng_ += 0x9E3779B97F4A7C15ULL);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
  z ^= z >> 31;
  return static_cast<float>(z >> 40) / static_cast<float>(1ULL << 24);
}

void ParticleEmitter::awake() { rng_ = physics().next_emitter_seed(); }

void ParticleEmitter::on_enable() {
  if (object()) last_pos_ = object()->position();
  if (play_on_enable) play();
}

void ParticleEmitter::on_disable() {
  emitting_ = false;
  playing_ = false;
  particles_.clear();
}

void ParticleEmitter::play() {
  if (!emitting_) {
    time_ = 0;
    accum_ = 0;
  }
  emitting_ = true;
  playing_ = true;
}

void ParticleEmitter::stop() {
  emitting_ = false;
  playing_ = !particles_.empty();
}

void ParticleEmitter::clear() {
  particles_.clear();
  if (!emitting_) playing_ = false;
}

void ParticleEmitter::emit(int n) {
  if (n <= 0 || !is_active_and_enabled()) return;
  spawn(n);
  if (!particles_.empty()) playing_ = true;
}

void ParticleEmitter::spawn(int n) {
  Object* o = object();
  if (!o) return;
  int room = std::max(0, max_particles - static_cast<int>(particles_.size()));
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
      float r = radius * std::sqrt(rand01());
      float b = range(-kPi, kPi);
      p.position += Vec3{std::cos(b) * r, std::sin(b) * r, 0};
    }
    p.lifetime = std::max(1e-4f, range(lifetime_min, lifetime_max));
    p.start_size = p.size = range(start_size_min, start_size_max);
    if (!std::isfinite(p.size)) p.start_size = p.size = 0;
    p.color = start_color;
    particles_.push_back(p);
  }
}

void ParticleEmitter::simulate(float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
  Object* o = object();
  if (!o) return;
  Vec3 here = o->position();
  if (!world_space) {
    Vec3 d = here - last_pos_;
    if (!(d == Vec3{}))
      for (Particle& p : particles_) p.position += d;
  }
  last_pos_ = here;

  Physics& ph = physics();
  Vec3 g = ph.gravity() * gravity_factor;
  std::vector<Collider*> hits;
  size_t w = 0;
  for (size_t i = 0; i < particles_.size(); ++i) {
    Particle p = particles_[i];
    p.age += dt;
    if (p.age >= p.lifetime) continue;
    p.velocity += g * dt;
    Vec3 next = p.position + p.velocity * dt;
    if (collides) {
      Vec2 at;
      if (Collider* c = ph.segment_hit(p.position.xy(), next.xy(), collide_with_triggers, o, &at)) {
        hits.push_back(c);
        continue;
      }
    }
    p.position = next;
    float t = p.age / p.lifetime;
    p.size = p.start_size * lerpf(1.0f, end_size, t);
    p.color = lerp(start_color, end_color, t);
    particles_[w++] = p;
  }
  particles_.resize(w);

  if (emitting_) {
    accum_ += std::max(0.0f, std::isfinite(rate_over_time) ? rate_over_time : 0.0f) * dt;
    long long n = 0;
    if (accum_ >= 1) {
      float whole = std::floor(accum_);
      accum_ -= whole;
      n = static_cast<long long>(std::min(whole, static_cast<float>(std::max(0, max_particles))));
    }
    // Bursts due in [time_, time_ + dt), cycle by cycle.
    float cycle = duration > 0 && std::isfinite(duration) ? duration : 1e30f;
    float t = time_, left = dt;
    for (int guard = 0; left > 0 && guard < 64; ++guard) {
      float seg_end = std::min(t + left, cycle);
      for (const Burst& b : bursts)
        if (b.time >= t && b.time < seg_end)
          n = std::min<long long>(n + std::max(0, b.count), 1LL << 31);
      left -= seg_end - t;
      t = seg_end;
      if (t >= cycle) {
        if (!looping) {
          emitting_ = false;
          break;
        }
        t = 0;
      }
    }
    time_ = t;
    spawn(static_cast<int>(std::min<long long>(n, std::max(0, max_particles))));
  }
  if (!emitting_ && particles_.empty()) playing_ = false;

  for (Collider* c : hits) {
    if (!is_active_and_enabled()) break;
    if (c->in_world()) ph.deliver_particle_hit(o, c);
  }
}

}  // namespace eng
