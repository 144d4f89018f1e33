// A level needle gun: a volley of the same 2 to 5 small needles (chosen once at start) every
// 3.5 seconds for as long as it exists, each gone 3 seconds after it is fired. The needles'
// tips are triggers tagged "LMSmallNeedle", which burst the balloon (LMBallContact).
#pragma once

#include <array>
#include <vector>

#include "engine/core/object.h"

namespace eng {
class AudioSource;
}

class LMNeedleEjectios : public eng::Behaviour<LMNeedleEjectios> {
 public:
  float force = 10;  ///< impulse on each needle along -SpawnNeedles' right axis

 private:
  int needleCountLimit = 0;

 public:
  eng::ObjectRef needleTemplate;  ///< switched off; a rigid body, tagged "LMSmallNeedle"
  eng::ObjectRef SpawnNeedles;    ///< the muzzle; needles leave along its -x axis

 private:
  int needleCount = 0;

 public:
  std::vector<eng::ObjectRef> needles;  ///< the volley in flight

 private:
  std::array<eng::Color, 7> BodyColors{
      eng::Color::rgba8(188, 190, 15), eng::Color::rgba8(190, 127, 15),
      eng::Color::rgba8(190, 93, 15),  eng::Color::rgba8(3, 178, 104),
      eng::Color::rgba8(42, 174, 0),   eng::Color::rgba8(132, 174, 0),
      eng::Color::rgba8(255, 235, 4)};
  std::array<eng::Color, 6> NeedleColors{
      eng::Color::rgba8(98, 255, 0),  eng::Color::rgba8(255, 52, 0),
      eng::Color::rgba8(255, 107, 0), eng::Color::rgba8(188, 255, 0),
      eng::Color::rgba8(255, 0, 37),  eng::Color::rgba8(255, 235, 4)};
  eng::Ref<eng::AudioSource> ejSource;

 public:
  void start() override;

  int volley_size() const { return needleCountLimit; }

 private:
  eng::Routine Volley();
};
