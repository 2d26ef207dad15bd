// Cost of a start from nothing to an interactive menu, headless: SDL and the offscreen renderer, the
// store, the entry, the login (the stand-in's, holding a login already), the tables and the record,
// the menu, and its first drawn frame. The waits the start prescribes pass on the virtual clock, so
// only the frames they take are counted, not the seconds.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "engine/app/Application.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "game/GameEnter.h"
#include "game/script/ScriptRunner.h"
#include "platform/PlatformSetup.h"

namespace {

using Clock = std::chrono::steady_clock;
double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void BM_StartToInteractiveMenu(benchmark::State& state) {
  engine::log::SetConsoleEnabled(false);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("jx-bench-startup-" + std::to_string(getpid()));
  double appMs = 0, gameMs = 0;
  int frames = 0;
  // A returning player: the store exists from the first run on.
  std::filesystem::remove_all(folder);
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    engine::AppOptions options;
    options.Headless = true;
    options.AssetRoot = JX_ASSET_DIR;
    engine::Application app(options);
    Clock::time_point appReady = Clock::now();

    GameEnter::Launch(app, GameEnter::StorePath(folder.string()));
    RegisterPlatformComponents(app.Registry());
    PlatformSwitches switches;
    switches.Login = LoginStandInMode::Existing;
    SetUpPlatformServices(app.Assets(), switches);
    int n = 0;
    while (!ScriptRunner::FindPanel("MenuPanel") && n < 600) {
      app.Advance(options.FrameStep);
      ++n;
    }
    if (n >= 600) {
      state.SkipWithError("the menu did not open");
      break;
    }
    app.RenderFrame();
    Clock::time_point menu = Clock::now();
    appMs += Ms(appReady - start);
    gameMs += Ms(menu - appReady);
    frames += n;
    GameEnter::Shutdown();
  }
  std::filesystem::remove_all(folder);
  double runs = static_cast<double>(state.iterations());
  state.counters["app_ms"] = appMs / runs;
  state.counters["game_ms"] = gameMs / runs;
  state.counters["frames"] = frames / runs;
}
BENCHMARK(BM_StartToInteractiveMenu)->Unit(benchmark::kMillisecond)->Iterations(10);

// The largest single piece of the start: decoding the full-screen background the splash and the menu
// share.
void BM_MenuBackgroundDecode(benchmark::State& state) {
  engine::log::SetConsoleEnabled(false);
  for (auto _ : state) {
    engine::AssetStore store;
    store.SetRoot(JX_ASSET_DIR);
    benchmark::DoNotOptimize(store.LoadSprite("Image/Background/Menu"));
  }
}
BENCHMARK(BM_MenuBackgroundDecode)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
