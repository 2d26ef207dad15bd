// The root object of the user interface (a scene singleton made from "UIRoot.prefab"): the root canvas
// with its scaler and the three layer objects under which screens are placed.
#pragma once
#include "engine/core/Object.h"
#include "framework/core/SceneSingleton.h"
#include "framework/ui/UIManager.h"

class UIRoot : public SceneSingleton<UIRoot> {
 public:
  engine::ObjectRef LowLayer, NormalLayer, HighLayer;

  // The layer object of `layer`; any value but Low and High gives the Normal layer object.
  engine::GameObject* GetLayerParent(UIManager::UILayer layer) const;

  // Fields: "lowLayer", "normalLayer", "highLayer" (paths in the root layout).
  void Deserialize(const nlohmann::json& fields, engine::LayoutContext& context) override;
  void RemapRefs(const engine::RefRemapper& remap) override;

  // True when the screen is less than twice as tall as wide (integer height ÷ width at most 1): then
  // the root canvas matches the height fully.
  static bool MatchesHeight(int screenWidth, int screenHeight);

 protected:
  // Fits the canvas scaler to the screen's shape and keeps the root across scene changes.
  void Awake() override;
};
