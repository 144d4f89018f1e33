// The start-up scene's one component: the consent question until it has been answered
// once, the menu straight away after that. Every return to the menu passes here.
#pragma once

#include "engine/core/object.h"

class loading : public eng::Behaviour<loading> {
 public:
  void start() override;
};
