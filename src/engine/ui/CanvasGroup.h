// Group transparency: alpha that multiplies down the tree, and the interactable / blocks-raycasts
// switches for everything below; a group can cut itself off from the groups above it.
#pragma once
#include "engine/core/Object.h"

namespace engine {

class CanvasGroup : public ComponentOf<CanvasGroup> {
 public:
  float Alpha = 1.0f;
  bool Interactable = true;
  bool BlocksRaycasts = true;
  bool IgnoreParentGroups = false;
  // Fields: "alpha", "interactable", "blocksRaycasts", "ignoreParentGroups".
  void Deserialize(const nlohmann::json& fields, LayoutContext& context) override;
};

// What the groups along a chain of objects add up to.
struct GroupState {
  float Alpha = 1.0f;
  bool Interactable = true;
  bool BlocksRaycasts = true;

  // This state as seen below `object`'s own enabled groups (a group ignoring its parents restarts it).
  GroupState Below(const GameObject& object) const;
};

// The state of every enabled group on `object` and its ancestors.
GroupState GroupStateOf(const GameObject& object);

}  // namespace engine
