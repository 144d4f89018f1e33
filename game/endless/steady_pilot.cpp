/*
 * Plays the endless mode by itself: steer() uses hub unchecked, so take_over() must have returned
 * true first, and the hub's own update aims the tool that steer() places.
 */
#include "game/endless/steady_pilot.h"

#include "engine/core/engine.h"
#include "game/endless/GameContinue.h"
#include "game/endless/LoseScript.h"
#include "game/endless/PropellerController.h"
#include "game/hazards/SpawnInfinityTraps.h"

bool SteadyPilot::take_over() {
  hub = eng::engine().find_object_of_type<PropellerController>();
  if (!hub || !hub->Ball) return false;
  last_y = hub->Ball->position().y;
  since_progress = 0;
  return true;
}

void SteadyPilot::steer() {
  GameContinue::armor = true;
  eng::Object* ball = hub->Ball.get();
  eng::Object* tool = hub->instrum.get();
  if (ball && tool) tool->set_position(ball->position() + eng::Vec3{0, -2.2f, 0});
  // Progress is judged once per 45 calls: a rise from 10 to 10.4 is under 1 unit, so a balloon at
  // x = 3 moves to -6.5.
  if (ball && ++since_progress >= 45) {
    const eng::Vec3 at = ball->position();
    if (at.y - last_y < 1) ball->set_position({at.x > 0 ? -6.5f : 6.5f, at.y, 0});
    last_y = at.y;
    since_progress = 0;
  }
}

void SteadyPilot::add_saw_routines() {
  auto* cam = eng::engine().find("Main Camera");
  auto* sp = cam ? cam->get<SpawnInfinityTraps>() : nullptr;
  auto* keeper = cam ? cam->get<LoseScript>() : nullptr;
  if (!sp || !keeper) return;
  // The routines run on the LoseScript component, not on the spawner that supplies them.
  keeper->start_routine(sp->SawSpawn());
  keeper->start_routine(sp->SawSpawn());
}
