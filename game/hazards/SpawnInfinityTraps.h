// Endless-mode hazard spawner, on the main camera: fireball rows and the timed hazards.
#pragma once

#include <array>
#include <vector>

#include "engine/core/object.h"

class PropellerController;

class SpawnInfinityTraps : public eng::Behaviour<SpawnInfinityTraps> {
 public:
  eng::Ref<PropellerController> propellerController;
  eng::ObjectRef upLimit;    ///< top of the band where guns, birds and clouds appear
  eng::ObjectRef downLimit;  ///< bottom of that band
  float blackWallWaitTime = 0;
  eng::ObjectRef FireBallTemplate;  ///< named "FireBall": its copies are "FireBall(Clone)"
  eng::ObjectRef FireBall2Template;
  eng::ObjectRef FireBall3Template;
  /// Listed rows from the bottom up; the scene supplies the first. Never shortened, so
  /// removed rows stay as empty references.
  std::vector<eng::ObjectRef> FireBalls;
  int fireballID = 0;
  float delatbtwfireballs = 13;
  eng::ObjectRef NeedleGunTemplate;
  eng::ObjectRef BirdTemplate;
  eng::ObjectRef CoinTemplate;
  std::array<eng::ObjectRef, 6> CloudTemplates;  ///< a slot may be empty
  std::vector<eng::ObjectRef> blackWalls;        ///< at least one
  eng::ObjectRef SawTemplate;
  std::array<eng::Vec3, 2> SawPositions{eng::Vec3{-10, 0, 0}, eng::Vec3{10, 0, 0}};
  eng::ObjectRef Ballon;

  void start() override;
  void update(float dt) override;

  /// Starts the six hazard routines on this spawner, in order; each takes its first step at
  /// once. Called at scene start and by the continue.
  void StartRoutines();
  /// The saw routine, not started: whoever starts it runs it on its own component.
  eng::Routine SawSpawn();

  eng::Routine SpawnNeedleGuns();
  eng::Routine FireBallSpawn();
  eng::Routine BirdSpawn();
  eng::Routine SpawnCristals();
  eng::Routine CloudSpawn();
  eng::Routine blackWallsSpawn();

 private:
  eng::Object* spawn(const eng::ObjectRef& tmpl, eng::Vec3 at, eng::Quat rot = {});
  float balloon_height() const;
  float band_height() const;  // a height in [downLimit, upLimit]
  int pick_black_wall_target() const;
  void keep_clear_of_fireballs(eng::Object* wall, float roll, float balloon) const;
};
