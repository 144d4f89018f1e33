// A level's hazard scatterer: at scene start it puts a copy of its saw template in every saw
// slot at a random place of the box its four markers bound, and from 14 to 22 seconds on it
// sends a bird of its bird template across the level every 30 to 53 seconds, from x = 8 or
// x = -8 at a random height of the box.
#pragma once

#include <vector>

#include "engine/core/object.h"

class SpawnTraps : public eng::Behaviour<SpawnTraps> {
 public:
  std::vector<eng::ObjectRef> Saw;  ///< one slot per saw; filled at start
  eng::ObjectRef SawTemplate;
  eng::ObjectRef BirdTemplate;
  eng::ObjectRef UpLimit;  ///< the box's top (its y), bottom, left and right (their x)
  eng::ObjectRef DownLimit;
  eng::ObjectRef LeftLimit;
  eng::ObjectRef RightLimit;

  void start() override;

 private:
  eng::Routine BirdSpawn();
  float random_height() const;
};
