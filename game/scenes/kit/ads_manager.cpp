/*
 * Builds the ad manager with its coin burst and hands out one running copy, which is found again
 * by its object name and made only when that search comes back empty.
 */
#include "game/scenes/kit/ads_manager.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/particles.h"
#include "game/shop/AddsManagerr.h"

namespace game::kit {

eng::Object* make_coins_particle(bool keep) {
  eng::Object* t = eng::engine().create_template("CoinsParticle");
  if (keep) eng::engine().dont_destroy_on_load(t);
  auto* em = t->add<eng::ParticleEmitter>();
  em->looping = false;
  em->duration = 1;
  // With no steady rate the bursts supply the coins: 40 at the start and 20 more at 0.15, 60 in
  // total.
  em->rate_over_time = 0;
  em->bursts = {{0, 40}, {0.15f, 20}};
  em->direction = eng::ParticleEmitter::Direction::Up;
  em->angle = 70;  // a fountain, not a ring: the coins fly up and fan out
  em->radius = 0.6f;
  em->start_speed_min = 7;
  em->start_speed_max = 14;
  em->gravity_factor = 1.3f;
  em->lifetime_min = 1.6f;
  em->lifetime_max = 2.4f;
  em->start_size_min = 0.45f;
  em->start_size_max = 0.75f;
  em->end_size = 0.7f;
  em->start_color = eng::Color::rgba8(255, 214, 70);
  em->end_color = eng::Color::rgba8(255, 170, 30, 0);
  auto* sound = t->add<eng::AudioSource>();
  sound->clip = eng::clips().get("coin");
  sound->play_on_awake = true;
  return t;
}

eng::Object* make_ads_manager_template() {
  eng::Object* t = eng::engine().create_template("AdsManager");
  t->add<AddsManagerr>()->CoinsParticle = make_coins_particle(true);
  return t;
}

eng::Object* ensure_ads_manager(const eng::Object* tmpl) {
  // The name has to match the one a copy of the template gets. A `tmpl` with another name would
  // not be found on the next call, and a further copy would be made.
  if (eng::Object* m = eng::engine().find("AdsManager(Clone)")) return m;
  if (!tmpl) tmpl = make_ads_manager_template();
  eng::Object* m = eng::engine().instantiate(tmpl, {0, 0, 0}, eng::Quat::identity());
  eng::engine().dont_destroy_on_load(m);
  return m;
}

}  // namespace game::kit
