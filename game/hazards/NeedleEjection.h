// A needle gun: loads a volley of 2 to 5 coloured needles, and 1.2 s later fires them.
#pragma once

#include <array>
#include <vector>

#include "engine/core/object.h"

namespace eng {
class AudioSource;
}

class NeedleEjection : public eng::Behaviour<NeedleEjection> {
 public:
  eng::ObjectRef needleTemplate;  ///< switched off; rigid body, renderer, "NeedleEdge" tip
  eng::ObjectRef SpawnNeedles;    ///< muzzle marker; needles leave along its -x axis
  std::vector<eng::ObjectRef> needles;
  std::array<eng::Color, 6> NeedleColors{
      eng::Color::rgba8(98, 255, 0, 255),  eng::Color::rgba8(255, 52, 0, 255),
      eng::Color::rgba8(255, 107, 0, 255), eng::Color::rgba8(188, 255, 0, 255),
      eng::Color::rgba8(255, 0, 37, 255),  eng::Color::rgba8(255, 235, 4, 255)};

  void awake() override;
  void update(float dt) override;

  int volley_size() const { return needleCountLimit; }

 private:
  eng::Routine Volley();

  int needleCountLimit = 0;
  int needleCount = 0;
  eng::Ref<eng::AudioSource> ejSource;
};
