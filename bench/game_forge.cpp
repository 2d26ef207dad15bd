// Cost of the forge screens on the main thread, headless at 540 x 960: opening the forge (layout,
// furnace, slots and its first drawn frame), the first time and again; opening a slot's picker; and
// one drawn frame of the forge with its picker open.
#include <benchmark/benchmark.h>

#include <string>

#include "GameBench.h"
#include "framework/ui/UIManager.h"
#include "game/data/ConstDef.h"
#include "game/data/Data.h"
#include "game/manager/Client.h"
#include "game/panels/ForgePanel.h"
#include "game/panels/MainPanel.h"

namespace {

// The game at its menu with a life in progress: jade, rocks and three swords on the rack.
struct World : gamebench::GameAtMenu {
  World() : GameAtMenu("forge") {
    PlayerData& p = *Data::PlayerData;
    p.GameStart = true;
    p.ItemData.ItemList = {{ConstDef::SoltId, 3}, {ConstDef::JadeId, 100}, {ConstDef::MetalRockId, 3}};
    p.SwordData.SwordList = {{1, 101, 0, 0}, {2, 102, 0, 0}, {3, 103, 0, 0}};
    Client::Instance().EnterGame();
    UIManager::Instance().Show<MainPanel>();
    Frame();
    gamebench::ShowFrame(*App);  // the main screen the forge opens over
    gamebench::Linger(*App);
  }
};

World& TheWorld() {
  static World world;
  return world;
}

// Opening the forge and drawing it once (the first opening reported apart).
void BM_OpenForge(benchmark::State& state) {
  gamebench::TimeOpening(state, TheWorld(), [] { ForgePanel::Open(); }, [] { UIManager::Instance().Close<ForgePanel>(); });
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
    gamebench::ShowFrame(*w.App);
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
