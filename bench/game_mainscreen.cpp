// The main play screen during a fight, in the real game headless: a life started from the menu, six
// swords on the rack striking a monster that outlasts them, fight after fight. Measures the engine
// update of one frame (no drawing) and one rendered 540 × 960 frame with the hit's screen effect on (and,
// for comparison, between hits), read back so the time is the whole frame's, with its 90th percentile.
// The budgets are measured on two cores: taskset -c 0,1 with LP_NUM_THREADS=2.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "GameBench.h"
#include "engine/app/Application.h"
#include "engine/render/Renderer.h"
#include "framework/audio/EffectManager.h"
#include "framework/ui/UIManager.h"
#include "game/GameEnter.h"
#include "game/data/ConstDef.h"
#include "game/data/Data.h"
#include "game/panels/MainPanel.h"
#include "game/script/ScriptRunner.h"

namespace {

using Clock = std::chrono::steady_clock;

class FightingGame {
 public:
  FightingGame() {
    _Folder = gamebench::FreshFolder("main");
    App = gamebench::Launch(_Folder);
    Runner = std::make_unique<ScriptRunner>(*App);
    // The first life opens with a story event over the row; the fight is what is measured.
    Ok = Run({"{\"call\": [\"Script.SkipStoryEvents\"]}", "{\"advance\": 3}",
              "{\"click\": \"MenuPanel/F_NewGameBtn\"}", "{\"advance\": 0.5}",
              "{\"click\": \"ChooseAttributePanel/S_AddBtn[1]\"}", "{\"advance\": 0.4}",
              "{\"click\": \"ChooseAttributePanel/S_AddBtn[1]\"}", "{\"advance\": 0.4}",
              "{\"click\": \"ChooseAttributePanel/S_AddBtn[1]\"}", "{\"advance\": 0.4}",
              "{\"click\": \"ChooseAttributePanel/F_EnterBtn\"}", "{\"advance\": 0.4}",
              "{\"click\": \"ChooseAttributePanel/S_Btn[0]\"}", "{\"advance\": 0.4}",
              "{\"click\": \"ChooseAttributePanel/F_EnterBtn\"}", "{\"advance\": 1}"});
    if (!Ok) return;
    Data::PlayerData->ChangeItem(ConstDef::SoltId, 6);
    Ok = Run({"{\"call\": [\"SwordManager.AddSword\", 101]}", "{\"call\": [\"SwordManager.AddSword\", 108]}",
              "{\"call\": [\"SwordManager.AddSword\", 104]}", "{\"call\": [\"SwordManager.AddSword\", 107]}",
              "{\"call\": [\"SwordManager.AddSword\", 112]}", "{\"advance\": 0.5}"});
    Main = UIManager::Instance().Get<MainPanel>();
    Ok = Ok && Main;
    StartFight();
    // Warm the text and texture caches: the budget is for a steady frame.
    App->Advance(1.5);
    App->RenderFrame();
    App->GetRenderer()->Present();
  }
  ~FightingGame() {
    GameEnter::Shutdown();
    std::error_code ignored;
    std::filesystem::remove_all(_Folder, ignored);
  }

  bool Run(std::initializer_list<std::string> lines) { return gamebench::RunLines(*Runner, lines, Error); }
  // A monster card with more health than the rack takes in a fight, chosen: every sword strikes.
  void StartFight() {
    Ok = Ok && Run({"{\"call\": [\"CardManager.SetRow\", [[0, 1010, 1000000]]]}", "{\"advance\": 0.6}",
                    "{\"click\": \"MainPanel/S_Img[0]\"}"});
  }
  void KeepFighting() {
    if (Main && !Main->IsFighting()) StartFight();
  }
  // The hit's screen effect at the height of its curve.
  void HitEffectOn() {
    if (EffectManager* effects = EffectManager::Instance()) {
      effects->ChangeChromaticAberration(1);
      effects->ChangeLensDistortion(1);
    }
  }

  std::unique_ptr<engine::Application> App;
  std::unique_ptr<ScriptRunner> Runner;
  MainPanel* Main = nullptr;
  bool Ok = false;
  std::string Error;

 private:
  std::filesystem::path _Folder;
};

void BM_MainScreenFightUpdate(benchmark::State& state) {
  FightingGame game;
  if (!game.Ok) {
    state.SkipWithError(game.Error.c_str());
    return;
  }
  engine::Runtime& rt = game.App->GetRuntime();
  for (auto _ : state) {
    rt.Step(1.0 / 60);
    state.PauseTiming();
    game.KeepFighting();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_MainScreenFightUpdate)->Unit(benchmark::kMicrosecond);

void BM_MainScreenFightFrame(benchmark::State& state) {
  FightingGame game;
  if (!game.Ok) {
    state.SkipWithError(game.Error.c_str());
    return;
  }
  engine::Runtime& rt = game.App->GetRuntime();
  std::vector<double> ms;
  for (auto _ : state) {
    game.KeepFighting();
    const Clock::time_point start = Clock::now();
    rt.Step(1.0 / 60);
    if (state.range(0)) game.HitEffectOn();
    game.App->RenderFrame();
    game.App->GetRenderer()->Present();
    // Reading a pixel back waits for the frame to be finished.
    benchmark::DoNotOptimize(game.App->GetRenderer()->ReadPixels().At(0, 0).R);
    const double took = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetIterationTime(took);
    ms.push_back(took * 1000);
  }
  gamebench::SetPercentiles(state, std::move(ms));
  state.counters["backend_software"] = game.App->GetRenderer()->IsSoftware() ? 1 : 0;
}
BENCHMARK(BM_MainScreenFightFrame)->Arg(1)->Arg(0)->ArgName("hit_effect")->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(3);

}  // namespace

BENCHMARK_MAIN();
