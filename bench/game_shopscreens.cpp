// Cost of the breakthrough and shop screens, headless at 540 × 960 on the built assets: opening each
// through its opener (layout instantiation, element lookup, the draws, the first frame's update and
// drawing; the first opening reported apart) and drawing one frame with it open.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "GameBench.h"
#include "engine/app/Application.h"
#include "framework/ui/UIManager.h"
#include "game/data/ConstDef.h"
#include "game/data/Data.h"
#include "game/manager/Client.h"
#include "game/panels/LevelUpPanel.h"
#include "game/panels/LevelUpRewardPanel.h"
#include "game/panels/MainPanel.h"
#include "game/panels/ShopPanel.h"

namespace {

// The game at its menu with a life entered at realm 3, grade 3, for the whole run.
engine::Application& Game() {
  static std::unique_ptr<engine::Application> app = [] {
    auto a = gamebench::Launch(gamebench::FreshFolder("shop"), {});
    gamebench::AdvanceToMenu(*a);
    PlayerData& p = *Data::PlayerData;
    p.GameStart = true;
    p.Level = 3;
    p.LevelQulity = 3;
    p.Exp = 500;
    p.Time = 40;
    p.RandomSeed = 20240310;
    p.SwordData.SwordList = {{1, 101, 0, 0}};
    p.ItemData.ItemList = {{ConstDef::SoltId, 3}, {ConstDef::JadeId, 500}};
    Client::Instance().EnterGame();
    UIManager::Instance().Show<MainPanel>();
    gamebench::ShowFrame(*a);  // the main screen the breakthrough and the shop open over
    gamebench::Linger(*a);
    return a;
  }();
  return *app;
}

template <class T>
void Open(benchmark::State& state, void (*opener)()) {
  engine::Application& app = Game();
  int opened = 0;
  double first = -1;
  for (auto _ : state) {
    const auto start = gamebench::Clock::now();
    opener();
    app.Advance(app.Options().FrameStep);
    gamebench::ShowFrame(app);
    if (first < 0) first = gamebench::Ms(gamebench::Clock::now() - start);
    state.PauseTiming();
    opened += UIManager::Instance().Get<T>() != nullptr;
    UIManager::Instance().Close<T>();
    app.Advance(app.Options().FrameStep);
    state.ResumeTiming();
  }
  if (opened != state.iterations()) state.SkipWithError("the screen did not open every time");
  state.counters["first_ms"] = first;  // its layout and pictures loaded, its texts set
}

template <class T>
void Draw(benchmark::State& state, void (*opener)()) {
  engine::Application& app = Game();
  opener();
  app.Advance(1.0);  // past the frame's growing in
  for (auto _ : state) app.RenderFrame();
  UIManager::Instance().Close<T>();
  app.Advance(app.Options().FrameStep);
}

void BM_OpenLevelUp(benchmark::State& s) { Open<LevelUpPanel>(s, &LevelUpPanel::Open); }
void BM_OpenLevelUpReward(benchmark::State& s) { Open<LevelUpRewardPanel>(s, &LevelUpRewardPanel::Open); }
void BM_OpenShop(benchmark::State& s) { Open<ShopPanel>(s, &ShopPanel::Open); }
void BM_DrawLevelUp(benchmark::State& s) { Draw<LevelUpPanel>(s, &LevelUpPanel::Open); }
void BM_DrawLevelUpReward(benchmark::State& s) { Draw<LevelUpRewardPanel>(s, &LevelUpRewardPanel::Open); }
void BM_DrawShop(benchmark::State& s) { Draw<ShopPanel>(s, &ShopPanel::Open); }

// A fixed count for the openings: left to choose, the library runs a case again with more iterations and
// reports the last of those runs, whose first opening is not the process's first.
BENCHMARK(BM_OpenLevelUp)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_OpenLevelUpReward)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_OpenShop)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_DrawLevelUp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawLevelUpReward)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawShop)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
