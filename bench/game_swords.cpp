// Cost of the sword screens on the main thread, headless at 540 x 960: opening the collection (layout,
// list and its first drawn frame), switching its filter, scrolling it by a row with the frame drawn, and
// opening a sword's details bubble with its frame.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/core/Log.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/ScrollRect.h"
#include "framework/ui/UIManager.h"
#include "game/GameEnter.h"
#include "game/config/Config.h"
#include "game/data/ConstDef.h"
#include "game/data/Data.h"
#include "game/panels/SwordDescPanel.h"
#include "game/panels/SwordPanel.h"
#include "game/script/ScriptRunner.h"
#include "platform/PlatformSetup.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// The game at its menu with half the sword kinds obtained and two swords on the rack.
struct World {
  World() {
    engine::log::SetConsoleEnabled(false);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Folder = std::filesystem::temp_directory_path() / ("jx-bench-swords-" + std::to_string(getpid()));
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
    p.ItemData.ItemList = {{ConstDef::SoltId, 3}};
    p.SwordData.SwordList = {{1, 101, 0, 0}, {2, 308, 0, 0}};
    bool take = true;
    for (const cfg::Sword& row : Config::Table().TbSword().DataList()) {
      if (take) p.SwordData.UnlockList.push_back(row.Id);
      take = !take;
    }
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

// Opening the collection and drawing it once; the first opening (pictures decoded, texts rasterised)
// is reported apart, as the layout work and the first frame.
void BM_OpenCollection(benchmark::State& state) {
  World& w = TheWorld();
  double firstOpen = -1, firstFrame = -1;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    SwordPanel::Open();
    Clock::time_point open = Clock::now();
    w.App->RenderFrame();
    if (firstOpen < 0) {
      firstOpen = Ms(open - start);
      firstFrame = Ms(Clock::now() - open);
    }
    state.PauseTiming();
    UIManager::Instance().Close<SwordPanel>();
    w.Frame();
    state.ResumeTiming();
  }
  state.counters["first_open_ms"] = firstOpen;
  state.counters["first_frame_ms"] = firstFrame;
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
    w.App->RenderFrame();
    state.PauseTiming();
    UIManager::Instance().Close<SwordDescPanel>();
    w.Frame();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenDetails)->Unit(benchmark::kMillisecond)->Iterations(50);

}  // namespace

BENCHMARK_MAIN();
