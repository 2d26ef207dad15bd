// Group transparency: alpha that multiplies down the tree, and the interactable / blocks-raycasts
// switches for everything below.
#pragma once
#include "engine/core/Object.h"

namespace engine {

class CanvasGroup : public ComponentOf<CanvasGroup> {
 public:
  float Alpha = 1.0f;
  bool Interactable = true;
  bool BlocksRaycasts = true;
  bool IgnoreParentGroups = false;
  void Deserialize(const nlohmann::json& fields, LayoutContext& context) override;
};

}  // namespace engine
