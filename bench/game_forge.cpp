// Cost of the forge screens on the main thread, headless at 540 x 960: opening the forge (layout,
// furnace, slots and its first drawn frame), the first time and again; opening a slot's picker; and
// one drawn frame of the forge with its picker open.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "framework/ui/UIManager.h"
#include "game/GameEnter.h"
#include "game/data/ConstDef.h"
#include "game/data/Data.h"
#include "game/manager/Client.h"
#include "game/panels/ForgePanel.h"
#include "game/script/ScriptRunner.h"
#include "platform/PlatformSetup.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The game at its menu with a life in progress: jade, rocks and three swords on the rack.
struct World {
  World() {
    engine::log::SetConsoleEnabled(false);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Folder = std::filesystem::temp_directory_path() / ("jx-bench-forge-" + std::to_string(getpid()));
    std::filesystem::remove_all(Folder);
    engine::AppOptions options;
    options.Headless = true;
    options.AssetRoot = JX_ASSET_DIR;
    App = std::make_unique<engine::Application>(options);
    GameEnter::Launch(*App, GameEnter::StorePath(Folder.string()));
    RegisterPlatformComponents(App->Registry());
    PlatformSwitches switches;
    switches.Login = LoginStandInMode::Existing;
    SetUpPlatformServices(App->Assets(), switches);
    for (int n = 0; n < 600 && !ScriptRunner::FindPanel("MenuPanel"); ++n) App->Advance(options.FrameStep);
    PlayerData& p = *Data::PlayerData;
    p.GameStart = true;
    p.ItemData.ItemList = {{ConstDef::SoltId, 3}, {ConstDef::JadeId, 100}, {ConstDef::MetalRockId, 3}};
    p.SwordData.SwordList = {{1, 101, 0, 0}, {2, 102, 0, 0}, {3, 103, 0, 0}};
    Client::Instance().EnterGame();
  }
  ~World() {
    App.reset();
    GameEnter::Shutdown();
    std::filesystem::remove_all(Folder);
  }
  void Frame() { App->Advance(App->Options().FrameStep); }

  std::filesystem::path Folder;
  std::unique_ptr<engine::Application> App;
};

World& TheWorld() {
  static World world;
  return world;
}

// Opening the forge and drawing it once; the first opening (pictures decoded, texts rasterised) is
// reported apart, as the layout work and the first frame.
void BM_OpenForge(benchmark::State& state) {
  World& w = TheWorld();
  double firstOpen = -1, firstFrame = -1;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    ForgePanel::Open();
    Clock::time_point open = Clock::now();
    w.App->RenderFrame();
    if (firstOpen < 0) {
      firstOpen = Ms(open - start);
      firstFrame = Ms(Clock::now() - open);
    }
    state.PauseTiming();
    UIManager::Instance().Close<ForgePanel>();
    w.Frame();
    state.ResumeTiming();
  }
  state.counters["first_open_ms"] = firstOpen;
  state.counters["first_frame_ms"] = firstFrame;
}
BENCHMARK(BM_OpenForge)->Unit(benchmark::kMillisecond)->Iterations(30);

// A tap on a slot: its picker fills and the frame is drawn.
void BM_OpenSlotPicker(benchmark::State& state) {
  World& w = TheWorld();
  ForgePanel::_SelectStove = 2;
  ForgePanel::Open();
  auto* forge = UIManager::Instance().Get<ForgePanel>();
  for (auto _ : state) {
    forge->SelectForgeItem(0, ForgePanel::SwordMaterial);
    w.App->RenderFrame();
    state.PauseTiming();
    forge->OnClickCloseItemBtn();
    state.ResumeTiming();
  }
  UIManager::Instance().Close<ForgePanel>();
  w.Frame();
}
BENCHMARK(BM_OpenSlotPicker)->Unit(benchmark::kMillisecond)->Iterations(50);

// One drawn frame of the forge with the rock picker open over it.
void BM_ForgeFrameWithPicker(benchmark::State& state) {
  World& w = TheWorld();
  ForgePanel::_SelectStove = 1;
  ForgePanel::Open();
  auto* forge = UIManager::Instance().Get<ForgePanel>();
  forge->SelectForgeItem(0, ForgePanel::RockMaterial);
  w.App->RenderFrame();
  for (auto _ : state) w.App->RenderFrame();
  UIManager::Instance().Close<ForgePanel>();
  w.Frame();
}
BENCHMARK(BM_ForgeFrameWithPicker)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
