// One committed save of a record-sized (20 KB) string into the key/value store, on the real disk of the
// temp folder (the median and the 99th percentile of single writes beside the mean); and one open.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/storage/KeyValueStore.h"

namespace {

void BM_SetString20KB(benchmark::State& state) {
  engine::log::SetConsoleEnabled(false);
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("jx-kvbench-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  std::vector<double> micros;
  {
    engine::KeyValueStore store((dir / "store.db").string());
    std::string record(20 * 1024, 'x');
    size_t n = 0;
    for (auto _ : state) {
      record[n % record.size()] = static_cast<char>('a' + n % 26);  // every save writes new bytes
      ++n;
      auto t0 = std::chrono::steady_clock::now();
      bool ok = store.SetString("PlayerDataSaveKey", record);
      auto t1 = std::chrono::steady_clock::now();
      benchmark::DoNotOptimize(ok);
      micros.push_back(std::chrono::duration<double, std::micro>(t1 - t0).count());
    }
  }
  fs::remove_all(dir);
  std::sort(micros.begin(), micros.end());
  if (!micros.empty()) {
    state.counters["median_us"] = micros[micros.size() / 2];
    state.counters["p99_us"] = micros[micros.size() * 99 / 100];
  }
}
BENCHMARK(BM_SetString20KB)->Unit(benchmark::kMicrosecond);

// Opening the store as the game does at start-up, integrity check included, over a store that holds a
// record, its kept copies and the settings.
void BM_OpenCheckedStore(benchmark::State& state) {
  engine::log::SetConsoleEnabled(false);
  namespace fs = std::filesystem;
  fs::path dir = fs::temp_directory_path() / ("jx-kvopen-" + std::to_string(std::random_device{}()));
  fs::create_directories(dir);
  std::string path = (dir / "store.db").string();
  {
    engine::KeyValueStore store(path);
    std::string record(20 * 1024, 'x');
    store.SetString("PlayerDataSaveKey", record);
    for (int i = 1; i <= 5; ++i) store.SetString("PlayerDataSaveKey.corrupt." + std::to_string(i), record);
    store.SetInt("Save_BSoundMute", 1);
  }
  for (auto _ : state) {
    engine::KeyValueStore store(path);
    benchmark::DoNotOptimize(store.GetInt("Save_BSoundMute", 0));
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_OpenCheckedStore)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
