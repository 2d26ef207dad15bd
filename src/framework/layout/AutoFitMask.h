// Sizes a unit-sized mask graphic to its own rectangle by scaling it.
#pragma once
#include "engine/core/Object.h"

class AutoFitMask : public engine::ComponentOf<AutoFitMask> {
 protected:
  // Sets its own scale to (width, height) of its own rectangle.
  void Start() override;
};
