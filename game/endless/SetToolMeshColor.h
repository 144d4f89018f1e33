// Resets a tool's tint: the shop darkens tools not yet owned through the same material.
#pragma once

#include "engine/core/object.h"

class SetToolMeshColor : public eng::Behaviour<SetToolMeshColor> {
 public:
  void start() override;
};
