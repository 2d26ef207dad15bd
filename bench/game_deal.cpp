// Cost of dealing one row of three cards: the kind draws, the monster and event candidate walks and
// their draws; the work a cultivation turn triggers on the board.
#include <benchmark/benchmark.h>

#include "RulesBenchWorld.h"
#include "game/manager/CardManager.h"

namespace {

void BM_DealARow(benchmark::State& state) {
  PlayerData& p = rulesbench::EnterLife();
  p.SwordData.SwordList.push_back({1, 115, 0, 0});  // a monster-grade effect on the rack
  CardManager& cards = CardManager::Instance();
  int32_t time = 40;
  for (auto _ : state) {
    p.Time = time++;
    cards.GenerateRandomCards();
    benchmark::DoNotOptimize(p.CardData.Cards.data());
  }
}
BENCHMARK(BM_DealARow);

}  // namespace

BENCHMARK_MAIN();
