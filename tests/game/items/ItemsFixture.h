// What the board widget tests share: a life on fixture tables (from the rule tests) whose runtime
// reads the built assets, and the widgets made from their own layouts under a row container.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "support/game/RulesFixture.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiComponents.h"
#include "engine/ui/UiSystem.h"
#include "framework/FrameworkComponents.h"
#include "framework/res/ResLoader.h"
#include "framework/ui/FUniversalPanel.h"
#include "game/GameComponents.h"
#include "support/Approx.h"

namespace itemstest {

// The fixture tables plus the records the widgets draw: monster 501 (tier 1, 40 hit points, a
// generated picture), event 601, swords 101–103 with generated pictures and the items of the tables.
inline rulestest::Content BoardContent() {
  rulestest::Content c;
  c.AddMonster(501, 1, 2, 40).at("sprite") = "Monster0001";
  c.AddEvent(601, 0, 0);
  for (int32_t kind : {101, 102, 103}) c.AddSword(kind, 1, 10).at("img") = "Sword" + std::to_string(kind);
  for (auto& item : c.Items)
    if (item["id"] == 1) item["iconRes"] = "Jade";
  return c;
}

// The life's runtime reading the built assets and creating the game's components.
class Board {
 public:
  explicit Board(rulestest::Life& life) : Life(life) {
    engine::ComponentRegistry& registry = life.Engine.Service<engine::ComponentRegistry>();
    engine::RegisterUiComponents(registry);
    engine::RegisterAudioComponents(registry);
    RegisterFrameworkComponents(registry);
    RegisterGameComponents(registry);
    engine::AssetStore& assets = life.Engine.Service<engine::AssetStore>();
    assets.SetRoot(JX_ASSET_DIR);
    assets.SetRegistry(&registry);
    life.Engine.Service<engine::Screen>().SetSize(1080, 1920);
    Root = life.Engine.GetScene().CreateObject("Canvas");
    Root->AddComponent<engine::Canvas>();
    life.Engine.Service<engine::UiSystem>();  // lays the canvas over the screen, so hits find the items
    life.Engine.Step(1.0 / 60);
    Row = life.Engine.GetScene().CreateObject("Row", Root);
    Row->Transform().SetPosition({540, 900});
  }

  // A new instance of the item layout `name` under the row, its component T.
  template <class T>
  T* Make(const std::string& name) {
    engine::GameObject* made = ResLoader::Create("UIPanel/Item/" + name + ".prefab", Row);
    EXPECT_NE(made, nullptr) << name;
    return made ? made->GetComponent<T>() : nullptr;
  }

  template <class T>
  static T* Element(engine::Component* widget, const std::string& name) {
    return widget->GetGameObject()->GetComponent<FUniversalPanel>()->GetFObject<T>(name);
  }
  static std::string TextOf(engine::Component* widget, const std::string& name) {
    return Element<engine::Text>(widget, name)->GetText();
  }

  rulestest::Life& Life;
  engine::GameObject* Root = nullptr;  // the canvas: one unit per pixel, y up
  engine::GameObject* Row = nullptr;
};

// Runs `body(life, board)` in a fresh process on the board content.
template <class F>
void OnBoard(F body) {
  rulestest::InLife(BoardContent(), [&](rulestest::Life& life) {
    Board board(life);
    body(life, board);
  });
}

}  // namespace itemstest
