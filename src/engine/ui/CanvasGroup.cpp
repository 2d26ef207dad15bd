// Group transparency and the switches it passes down the tree.
#include "engine/ui/CanvasGroup.h"

#include "engine/assets/LayoutContext.h"

namespace engine {

void CanvasGroup::Deserialize(const nlohmann::json& j, LayoutContext&) {
  Alpha = fields::Float(j, "alpha", Alpha);
  Interactable = fields::Bool(j, "interactable", Interactable);
  BlocksRaycasts = fields::Bool(j, "blocksRaycasts", BlocksRaycasts);
  IgnoreParentGroups = fields::Bool(j, "ignoreParentGroups", IgnoreParentGroups);
}

GroupState GroupState::Below(const GameObject& object) const {
  GroupState s = *this;
  for (auto& c : object.Components()) {
    auto* g = dynamic_cast<CanvasGroup*>(c.get());
    if (!g || !g->Enabled()) continue;
    if (g->IgnoreParentGroups) s = GroupState{};
    s.Alpha *= g->Alpha;
    s.Interactable = s.Interactable && g->Interactable;
    s.BlocksRaycasts = s.BlocksRaycasts && g->BlocksRaycasts;
  }
  return s;
}

GroupState GroupStateOf(const GameObject& object) {
  // Folded from the top, so a group that ignores its parents restarts the state where it stands.
  GroupState above = object.Parent() ? GroupStateOf(*object.Parent()) : GroupState{};
  return above.Below(object);
}

}  // namespace engine
