// A level saw: spins about its own depth axis and may patrol along the world x or y axis.
// Touching it bursts the balloon (LMBallContact reads its tag "Saw").
#pragma once

#include <array>

#include "engine/core/object.h"

class LMSaw : public eng::Behaviour<LMSaw> {
 public:
  bool move = false;          ///< patrols; a saw that does not still spins
  bool horizontal = true;     ///< patrols along world x, else along world y
  bool randomRotate = false;  ///< takes a random spin at start, from -360 to 359 °/s
  float moveSpeed = 2;        ///< units per second; its sign is the first way it goes
  float rotateSpeed = -240;   ///< degrees per second, counter-clockwise
  float distance = 4;         ///< length of the patrol, units

 private:
  eng::Vec3 startPoint;
  std::array<eng::Color, 10> SawColors{
      eng::Color::rgba8(65, 65, 65),  eng::Color::rgba8(255, 0, 59),
      eng::Color::rgba8(212, 151, 0), eng::Color::rgba8(192, 212, 0),
      eng::Color::rgba8(95, 174, 0),  eng::Color::rgba8(7, 147, 205),
      eng::Color::rgba8(198, 0, 111), eng::Color::rgba8(255, 71, 255),
      eng::Color::rgba8(255, 0, 0),   eng::Color::rgba8(255, 235, 4)};

 public:
  void start() override;
  void fixed_update(float step) override;
};
