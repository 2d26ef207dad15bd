// Every layout the game ships loads and instantiates with every component it names: found by walking
// assets/, so a new screen's layout is checked the day it is added.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/LayoutContext.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "framework/FrameworkComponents.h"
#include "game/GameComponents.h"
#include "platform/PlatformSetup.h"
#include "support/LogLines.h"

namespace fs = std::filesystem;

namespace {

// "UIPanel/MenuPanel" for <source>/assets/UIPanel/MenuPanel.prefab, in path order.
std::vector<std::string> ShippedLayouts() {
  std::vector<std::string> paths;
  // Paths are collected from the source tree, while the test below loads them from JX_ASSET_DIR,
  // so a layout that never reached the built assets shows up as not found.
  const fs::path root = fs::path(JX_SOURCE_DIR) / "assets";
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (entry.path().extension() != ".prefab") continue;
    fs::path relative = fs::relative(entry.path(), root);
    paths.push_back((relative.parent_path() / relative.stem()).generic_string());
  }
  // Directory iteration has no specified order; sorting gives every run the same sequence.
  std::sort(paths.begin(), paths.end());
  return paths;
}

TEST(ShippedLayouts, EveryLayoutLoadsAndInstantiatesWithoutAnError) {
  std::vector<std::string> layouts = ShippedLayouts();
  // Without a lower bound, an empty walk would let the loop below pass without checking anything.
  ASSERT_GE(layouts.size(), 10u) << "the walk of assets/ found too few layouts";
  engine::AppOptions options;
  options.Headless = true;
  options.Width = 108;
  options.Height = 192;
  options.AssetRoot = JX_ASSET_DIR;
  engine::Application app(options);
  RegisterFrameworkComponents(app.Registry());
  RegisterGameComponents(app.Registry());
  RegisterPlatformComponents(app.Registry());
  engine::GameObject* canvas = app.GetRuntime().GetScene().CreateObject("Canvas");
  canvas->AddComponent<engine::Canvas>();

  for (const std::string& path : layouts) {
    SCOPED_TRACE(path);
    // Created anew for each layout, so an error line is reported under the path that SCOPED_TRACE
    // names.
    testing_support::LogLines logs;
    const engine::GameObject* layout = nullptr;
    try {
      layout = app.Assets().LoadLayout(path);
    } catch (const engine::LayoutError& e) {
      ADD_FAILURE() << e.what();
      // A LayoutError fails the test but lets the remaining layouts run, whereas a null result
      // ends the whole test through ASSERT_NE.
      continue;
    }
    ASSERT_NE(layout, nullptr) << "not found in the built assets";
    engine::GameObject* made = app.GetRuntime().GetScene().Instantiate(*layout, canvas);
    ASSERT_NE(made, nullptr);
    // One frame of 1/60 second runs before the log is read, so errors from the first update count
    // as well as those from instantiation.
    app.Advance(1.0 / 60);
    EXPECT_EQ(logs.ErrorLines(), std::vector<std::string>{});
    // Removed before the next round so that layouts do not pile up under the shared canvas.
    app.GetRuntime().GetScene().DestroyImmediate(made);
  }
}

}  // namespace
