// The root: layer lookup and the scaler's match rule.
#include "framework/ui/UIRoot.h"

#include "engine/assets/LayoutContext.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"

engine::GameObject* UIRoot::GetLayerParent(UIManager::UILayer layer) const {
  switch (layer) {
    case UIManager::UILayer::Low: return LowLayer.Get();
    case UIManager::UILayer::High: return HighLayer.Get();
    default: return NormalLayer.Get();
  }
}

void UIRoot::Deserialize(const nlohmann::json& fields, engine::LayoutContext& context) {
  context.ReadRef(fields, "lowLayer", LowLayer);
  context.ReadRef(fields, "normalLayer", NormalLayer);
  context.ReadRef(fields, "highLayer", HighLayer);
}

// Instantiating the root layout needs these three handles to follow the copy; otherwise
// `GetLayerParent` would not lead to the new root's own layers.
void UIRoot::RemapRefs(const engine::RefRemapper& remap) {
  remap(LowLayer);
  remap(NormalLayer);
  remap(HighLayer);
}

bool UIRoot::MatchesHeight(int screenWidth, int screenHeight) {
  // The division drops the remainder: 1080×1920 gives 1 and matches, 1080×2400 gives 2 and
  // doesn't. Testing the width first avoids dividing by zero, and such a screen counts as not
  // matching.
  return screenWidth > 0 && screenHeight / screenWidth <= 1;
}

void UIRoot::Awake() {
  engine::GameObject* self = GetGameObject();
  const engine::Screen& screen = engine::Runtime::Current().Service<engine::Screen>();
  // On taller screens the scaler keeps the match value it already has.
  if (MatchesHeight(screen.Width, screen.Height)) {
    if (auto* scaler = self->GetComponentInChildren<engine::CanvasScaler>(true)) {
      scaler->MatchWidthOrHeight = 1.0f;
      scaler->Apply(screen);
    }
  }
  self->DontDestroyOnLoad = true;
}
