// A level needle: a big pin whose tip (a solid collider tagged "NeedleEdge") bursts the
// balloon. It may patrol along its own up axis (`horizontal` true) or its right axis.
#pragma once

#include <array>

#include "engine/core/object.h"

class LMNeedle : public eng::Behaviour<LMNeedle> {
 public:
  bool move = false;       ///< patrols
  bool horizontal = true;  ///< along its own up axis (its length); false: its right axis
  float moveSpeed = 2;     ///< units per second; its sign is the first way it goes
  float distance = 3;      ///< length of the patrol, units

 private:
  eng::Vec3 startPoint;
  std::array<eng::Color, 5> NeedleColors{
      eng::Color::rgba8(255, 138, 0), eng::Color::rgba8(255, 62, 0), eng::Color::rgba8(255, 235, 4),
      eng::Color::rgba8(165, 212, 79), eng::Color::rgba8(220, 253, 0)};

 public:
  void start() override;
  void fixed_update(float step) override;
};
