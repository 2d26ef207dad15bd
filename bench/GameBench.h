// What the screen benchmarks share: the real game launched headless on the built assets, its store in
// a temporary folder of the benchmark's own, the platform stand-ins set up, and brought to its menu.
#pragma once
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/Application.h"
#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "game/GameEnter.h"
#include "game/script/ScriptRunner.h"
#include "platform/PlatformSetup.h"

namespace gamebench {

// A returning player: the login stand-in finds an account, so no first-login screens come up.
inline PlatformSwitches ExistingPlayer() {
  PlatformSwitches switches;
  switches.Login = LoginStandInMode::Existing;
  return switches;
}

// The benchmark's own folder under the system's temporary one, emptied of an earlier run's store.
inline std::filesystem::path FreshFolder(const std::string& tag) {
  std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("jx-bench-" + tag + "-" + std::to_string(getpid()));
  std::filesystem::remove_all(folder);
  return folder;
}

// Launches the game headless (offscreen video, no sound device, no console log unless the caller's
// environment asks for other drivers) with its store in `folder`; `windowed` opens a real 540 × 960
// window on the display instead (throws when there is none).
inline std::unique_ptr<engine::Application> Launch(const std::filesystem::path& folder,
                                                   const PlatformSwitches& switches = ExistingPlayer(),
                                                   bool windowed = false) {
  engine::log::SetConsoleEnabled(false);
  if (!windowed) setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  engine::AppOptions options;
  options.Headless = !windowed;
  options.AssetRoot = JX_ASSET_DIR;
  auto app = std::make_unique<engine::Application>(options);
  GameEnter::Launch(*app, GameEnter::StorePath(folder.string()));
  RegisterPlatformComponents(app->Registry());
  SetUpPlatformServices(app->Assets(), switches);
  return app;
}

// Draws a frame and hands it to the driver, as the window does with each: a frame only drawn stays
// queued in SDL, and the next frame's start would submit it on its own time.
inline void ShowFrame(engine::Application& app) {
  app.RenderFrame();
  app.GetRenderer()->Present();
}

// Runs frames until the menu shows, ten seconds of them at the most, and shows it, as the game has
// by the time the player opens anything (the driver's first shaders are not any screen's cost).
inline void AdvanceToMenu(engine::Application& app) {
  for (int n = 0; n < 600 && !ScriptRunner::FindPanel("MenuPanel"); ++n) app.Advance(app.Options().FrameStep);
  ShowFrame(app);
  // A window opens the sound device once its first screen is up; headless, the first sound would,
  // and a screen that plays one as it opens would pay for loading the mixer's libraries.
  app.GetRuntime().Service<engine::AudioDevice>();
}

// Half a second of frames of the screen on show, drawn and shown as a window does, before the player's
// touch opens the next: nobody taps within a few frames of a screen coming up, and the engine does its
// idle work (the driver's warm-up) in such frames. Each is finished before the next, as a window's
// frames at 60 a second are when they take less than that: frames drawn back to back without a pause
// would leave the rasterisers a queue of them to work through during the opening.
inline void Linger(engine::Application& app) {
  for (int i = 0; i < 30; ++i) {
    app.Advance(app.Options().FrameStep);
    ShowFrame(app);
    Uint32 pixel = 0;
    SDL_Rect one{0, 0, 1, 1};
    SDL_RenderReadPixels(app.GetRenderer()->Sdl(), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
  }
}

// Runs script lines in turn; on the first that fails, `error` names it and says why.
inline bool RunLines(ScriptRunner& runner, std::initializer_list<std::string> lines, std::string& error) {
  for (const std::string& line : lines) {
    std::string why;
    if (!runner.RunLine(line, why)) {
      error = line + ": " + why;
      return false;
    }
  }
  return true;
}

// The game at its menu for a whole benchmark run; shut down and its folder removed at the end.
struct GameAtMenu {
  explicit GameAtMenu(const std::string& tag, const PlatformSwitches& switches = ExistingPlayer())
      : Folder(FreshFolder(tag)), App(Launch(Folder, switches)) {
    AdvanceToMenu(*App);
  }
  ~GameAtMenu() {
    App.reset();
    GameEnter::Shutdown();
    std::filesystem::remove_all(Folder);
  }
  GameAtMenu(const GameAtMenu&) = delete;
  GameAtMenu& operator=(const GameAtMenu&) = delete;
  void Frame() { App->Advance(App->Options().FrameStep); }

  std::filesystem::path Folder;
  std::unique_ptr<engine::Application> App;
};

// The median and the 90th percentile of per-frame times in milliseconds, as the benchmark's counters.
inline void SetPercentiles(benchmark::State& state, std::vector<double> ms) {
  if (ms.empty()) return;
  std::sort(ms.begin(), ms.end());
  state.counters["p50_ms"] = ms[ms.size() / 2];
  state.counters["p90_ms"] = ms[std::min(ms.size() - 1, ms.size() * 9 / 10)];
}

using Clock = std::chrono::steady_clock;
inline double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Opening a screen with `open` and showing it once, each iteration; `close` shuts it again outside the
// timing. The first opening (pictures decoded, texts rasterised) is reported apart, as the layout work
// and the first frame.
template <class OpenFn, class CloseFn>
void TimeOpening(benchmark::State& state, GameAtMenu& game, OpenFn open, CloseFn close) {
  double firstOpen = -1, firstFrame = -1;
  for (auto _ : state) {
    Clock::time_point start = Clock::now();
    open();
    Clock::time_point opened = Clock::now();
    ShowFrame(*game.App);
    if (firstOpen < 0) {
      firstOpen = Ms(opened - start);
      firstFrame = Ms(Clock::now() - opened);
    }
    state.PauseTiming();
    close();
    game.Frame();
    state.ResumeTiming();
  }
  state.counters["first_open_ms"] = firstOpen;
  state.counters["first_frame_ms"] = firstFrame;
}

}  // namespace gamebench
