// Cost of one deterministic draw (seed text + SHA-256 + fresh generator + first value), the path
// every random decision of a turn takes.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "framework/util/DeterministicRandomUtil.h"

namespace {

void BM_NextIntById(benchmark::State& state) {
  DeterministicRandomUtil::SetBaseSeed(1'234'567'891);
  std::int32_t id = 100'000;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DeterministicRandomUtil::NextInt(0, 100, id));
    ++id;
  }
}
BENCHMARK(BM_NextIntById);

void BM_NextIntByKeyAndId(benchmark::State& state) {
  DeterministicRandomUtil::SetBaseSeed(-42);
  std::int32_t id = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(DeterministicRandomUtil::NextInt(0, 1000, "forge", id, true));
    ++id;
  }
}
BENCHMARK(BM_NextIntByKeyAndId);

}  // namespace

BENCHMARK_MAIN();
