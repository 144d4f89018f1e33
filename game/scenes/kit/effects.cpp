/*
 * Builds the balloon's burst as one small tree: the root and two children each carry a particle
 * emitter, and the root also holds the sound. A single local lambda gives the three emitters the
 * same one-shot set-up and takes what differs, such as counts, speeds, sizes and colours, as
 * arguments. The children are made through child(), so they are templates or live objects just as
 * the root is.
 */
#include "game/scenes/kit/effects.h"

#include "engine/physics/particles.h"
#include "game/endless/BallExpSound.h"
#include "game/scenes/kit/art.h"
#include "game/scenes/kit/build.h"

namespace game::kit {

using art::rgb;
using eng::Color;
using eng::Object;

Object* make_burst_effect(Object* parent) {
  Object* fx = prefab_root(parent, "BallEmissionParticle");
  auto burst = [](Object* o, int count, float life_min, float life_max, float speed_min,
                  float speed_max, float size_min, float size_max, float end_size, float gravity,
                  Color from, Color to) {
    auto* em = o->add<eng::ParticleEmitter>();
    em->direction = eng::ParticleEmitter::Direction::Around;
    em->looping = false;
    em->duration = 1;
    // With no steady rate, particles come only from the burst entry below: 18, 14 and 4, so 36 in
    // all.
    em->rate_over_time = 0;
    em->bursts.push_back({0, count});
    em->lifetime_min = life_min;
    em->lifetime_max = life_max;
    em->start_speed_min = speed_min;
    em->start_speed_max = speed_max;
    em->start_size_min = size_min;
    em->start_size_max = size_max;
    em->end_size = end_size;
    em->gravity_factor = gravity;
    em->start_color = from;
    em->end_color = to;
    em->radius = 0.3f;
  };
  // Shreds of rubber flung out and falling, bright sparks, and a short white flash.
  burst(fx, 18, 0.5f, 0.9f, 5, 11, 0.35f, 0.6f, 0.5f, 0.8f, rgb(255, 80, 110),
        rgb(255, 170, 60, 0));
  burst(child(fx, "Sparks"), 14, 0.25f, 0.45f, 8, 14, 0.18f, 0.3f, 0.6f, 0, rgb(255, 252, 200),
        rgb(255, 200, 80, 0));
  burst(child(fx, "Flash"), 4, 0.18f, 0.26f, 0.5f, 1.5f, 1.6f, 2.2f, 1.25f, 0,
        rgb(255, 255, 240, 235), rgb(255, 220, 150, 0));
  add_sound(fx, "burst");
  fx->add<BallExpSound>();
  return fx;
}

}  // namespace game::kit
