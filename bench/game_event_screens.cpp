// Cost of opening the story-event, trial-result and life-summary screens over a life in progress,
// headless: the screen manager's open, the screen's filling from the tables and the record, and the
// first frame drawn with it. The first opening of each (its layout and pictures loaded) is reported
// apart, as "first_ms".
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>

#include "GameBench.h"
#include "engine/app/Application.h"
#include "framework/ui/BasePanel.h"
#include "framework/ui/UIManager.h"
#include "game/data/Data.h"
#include "game/manager/Client.h"
#include "game/panels/EventPanel.h"
#include "game/panels/FightResultPanel.h"
#include "game/panels/MainPanel.h"
#include "game/panels/PlayerInfoPanel.h"
#include "game/script/ScriptRunner.h"

namespace {

using gamebench::Clock;
using gamebench::Ms;

// One game for the whole run, at the menu with a life entered.
engine::Application& Game() {
  static std::filesystem::path folder = gamebench::FreshFolder("events");
  static engine::Application* app = [] {
    engine::Application* a = gamebench::Launch(folder).release();
    gamebench::AdvanceToMenu(*a);
    PlayerData& p = *Data::PlayerData;
    p.GameStart = true;
    p.Level = 2;
    p.LevelQulity = 3;
    p.Life = 40;
    p.MonsterLevel = 3;
    p.Time = 30;
    Client::Instance().EnterGame();
    UIManager::Instance().Show<MainPanel>();
    gamebench::ShowFrame(*a);  // the main screen the story screens open over
    gamebench::Linger(*a);
    return a;
  }();
  return *app;
}

void Measure(benchmark::State& state, const char* panel, const std::function<void()>& open) {
  engine::Application& app = Game();
  double first = 0, total = 0, filling = 0;
  int64_t runs = 0;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    open();
    Clock::time_point opened = Clock::now();
    gamebench::ShowFrame(app);
    double ms = Ms(Clock::now() - start);
    if (runs++ == 0) first = ms;
    else {
      total += ms;
      filling += Ms(opened - start);
    }
    state.PauseTiming();
    if (BasePanel* screen = ScriptRunner::FindPanel(panel)) UIManager::Instance().Close(screen);
    else state.SkipWithError("the screen did not open");
    app.Advance(app.Options().FrameStep);
    state.ResumeTiming();
  }
  state.counters["first_ms"] = first;
  state.counters["open_ms"] = runs > 1 ? total / static_cast<double>(runs - 1) : first;
  // The part of it spent before drawing: the screen manager's open and the filling.
  state.counters["fill_ms"] = runs > 1 ? filling / static_cast<double>(runs - 1) : 0;
}

void BM_OpenEventScreen(benchmark::State& state) {
  Measure(state, "EventPanel", [] { EventPanel::ShowEvent(900001); });
}
void BM_OpenTrialResult(benchmark::State& state) {
  Measure(state, "FightResultPanel", [] {
    EndAttackEvent end;
    end.IsWin = true;
    end.IsChallenge = true;
    end.AddLife = 35;
    end.DropItems = std::vector<ItemInfo>{ItemInfo(16, 1)};
    FightResultPanel::ShowResult(end);
  });
}
void BM_OpenLifeSummary(benchmark::State& state) {
  Measure(state, "PlayerInfoPanel", [] { PlayerInfoPanel::Open(); });
}
BENCHMARK(BM_OpenEventScreen)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_OpenTrialResult)->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_OpenLifeSummary)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
