// Cost of the sword screens on the main thread, headless at 540 x 960: opening the collection (layout,
// list and its first drawn frame), switching its filter, scrolling it by a row with the frame drawn, and
// opening a sword's details bubble with its frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "GameBench.h"
#include "framework/ui/UIManager.h"
#include "game/config/Config.h"
#include "game/data/ConstDef.h"
#include "game/data/Data.h"
#include "game/panels/SwordDescPanel.h"
#include "game/panels/SwordPanel.h"

namespace {

// The game at its menu with half the sword kinds obtained and two swords on the rack.
struct World : gamebench::GameAtMenu {
  World() : GameAtMenu("swords") {
    PlayerData& p = *Data::PlayerData;
    p.ItemData.ItemList = {{ConstDef::SoltId, 3}};
    p.SwordData.SwordList = {{1, 101, 0, 0}, {2, 308, 0, 0}};
    bool take = true;
    for (const cfg::Sword& row : Config::Table().TbSword().DataList()) {
      if (take) p.SwordData.UnlockList.push_back(row.Id);
      take = !take;
    }
    gamebench::Linger(*App);  // the menu the collection opens from
  }
};

World& TheWorld() {
  static World world;
  return world;
}

// Opening the collection and drawing it once (the first opening reported apart).
void BM_OpenCollection(benchmark::State& state) {
  gamebench::TimeOpening(state, TheWorld(), [] { SwordPanel::Open(); }, [] { UIManager::Instance().Close<SwordPanel>(); });
}
BENCHMARK(BM_OpenCollection)->Unit(benchmark::kMillisecond)->Iterations(30);

// A filter toggle: the list rebuilt to another grade and drawn.
void BM_SwitchFilter(benchmark::State& state) {
  World& w = TheWorld();
  SwordPanel::Open();
  SwordPanel* panel = UIManager::Instance().Get<SwordPanel>();
  int filter = 0;
  for (auto _ : state) {
    filter = (filter + 1) % SwordPanel::FilterCount;
    panel->SelectTog(filter);
    w.App->RenderFrame();
  }
  UIManager::Instance().Close<SwordPanel>();
  w.Frame();
}
BENCHMARK(BM_SwitchFilter)->Unit(benchmark::kMillisecond)->Iterations(100);

// Scrolling by about a row: the cells that enter are reused and rendered, and the frame is drawn.
void BM_ScrollCollection(benchmark::State& state) {
  World& w = TheWorld();
  SwordPanel::Open();
  SwordPanel* panel = UIManager::Instance().Get<SwordPanel>();
  engine::ScrollRect& scroll = *panel->List()->GetGameObject()->GetComponent<engine::ScrollRect>();
  w.App->RenderFrame();
  float y = 0;
  for (auto _ : state) {
    y += 330;
    if (y > 15000) y = 0;
    scroll.SetContentAnchoredPosition({0, y});
    w.App->RenderFrame();
  }
  UIManager::Instance().Close<SwordPanel>();
  w.Frame();
}
BENCHMARK(BM_ScrollCollection)->Unit(benchmark::kMillisecond)->Iterations(200);

// Opening a rack sword's details bubble and drawing it.
void BM_OpenDetails(benchmark::State& state) {
  World& w = TheWorld();
  for (auto _ : state) {
    SwordDescPanel::OpenDesc(2, {540, 500});
    gamebench::ShowFrame(*w.App);
    state.PauseTiming();
    UIManager::Instance().Close<SwordDescPanel>();
    w.Frame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenDetails)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
