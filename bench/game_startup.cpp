// Cold start, headless: each iteration spawns a fresh game process and times it from the spawn to its
// start-up line (the first interactive menu frame drawn, --log-startup), its logged start-up waits left
// out; the floor program (bench/floor) is spawned the same way. Shutdown is not counted: the process is
// killed once its line is read. bench/startup.py prints the same in a window too, as table rows.
// And the largest single piece of the start: decoding the background the splash and the menu share.
#include <benchmark/benchmark.h>

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;
const std::filesystem::path Build = std::filesystem::path(JX_ASSET_DIR).parent_path();

// Spawns `args` with stdout and stderr on a pipe; returns the milliseconds to the first line that
// matches `ready` (that line in `found`), or a negative number when the process ended without one.
double SpawnUntil(std::vector<std::string> args, const std::regex& ready, std::string& found) {
  int fds[2];
  if (pipe(fds) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 1);
  posix_spawn_file_actions_adddup2(&actions, fds[1], 2);
  posix_spawn_file_actions_addclose(&actions, fds[0]);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  const Clock::time_point start = Clock::now();
  pid_t pid = 0;
  const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  close(fds[1]);
  double ms = -1;
  if (rc == 0) {
    FILE* out = fdopen(fds[0], "r");
    char line[1024];
    while (std::fgets(line, sizeof line, out)) {
      if (std::regex_search(line, ready)) {
        ms = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        found = line;
        break;
      }
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
    std::fclose(out);
  } else {
    close(fds[0]);
  }
  return ms;
}

void BM_ColdStartHeadless(benchmark::State& state) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  const std::filesystem::path data =
      std::filesystem::temp_directory_path() / ("jx-bench-coldstart-" + std::to_string(getpid()));
  std::filesystem::remove_all(data);
  const std::regex line(R"(startup: interactive after [0-9.]+ ms, start-up waits ([0-9.]+) ms)");
  const std::vector<std::string> game = {(Build / "src" / "jianxiu").string(), "--headless", "--log-startup",
                                         "--seconds", "30", "--data", data.string(), "--login=existing"};
  std::string found;
  std::smatch m;
  if (SpawnUntil(game, line, found) < 0) {  // the first run makes the store of a returning player
    state.SkipWithError("the game logged no start-up line");
    return;
  }
  double waits = 0, floor = 0;
  for (auto _ : state) {
    const double ms = SpawnUntil(game, line, found);
    if (ms < 0 || !std::regex_search(found, m, line)) {
      state.SkipWithError("the game logged no start-up line");
      break;
    }
    const double wait = std::stod(m[1]);
    state.SetIterationTime((ms - wait) / 1000);
    waits += wait;
    std::string ready;
    floor += SpawnUntil({(Build / "bench" / "jx_floor").string(), "--headless"}, std::regex("^ready"), ready);
  }
  std::filesystem::remove_all(data);
  const double runs = static_cast<double>(state.iterations());
  state.counters["waits_ms"] = waits / runs;
  state.counters["floor_ms"] = floor / runs;
}
BENCHMARK(BM_ColdStartHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(8);

// The menu background at the reference size and as the half-size variant a 540 x 960 phone takes.
void BM_MenuBackgroundDecode(benchmark::State& state) {
  engine::log::SetConsoleEnabled(false);
  const float scale = static_cast<float>(state.range(0)) / 100;
  for (auto _ : state) {
    engine::AssetStore store;
    store.SetRoot(JX_ASSET_DIR);
    store.SetPictureScale(scale);
    benchmark::DoNotOptimize(store.LoadSprite("Image/Background/Menu"));
  }
}
BENCHMARK(BM_MenuBackgroundDecode)->Arg(100)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(10);

}  // namespace

BENCHMARK_MAIN();
