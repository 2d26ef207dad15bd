// Cost of settling one fight of eight swords (every strike with its effects and crit draws, the
// outcome and its bookkeeping), without the timed playback; the work done when a monster card is picked.
#include <benchmark/benchmark.h>

#include "RulesBenchWorld.h"
#include "game/manager/PlayerManager.h"

namespace {

void BM_FightOfEightSwords(benchmark::State& state) {
  PlayerData& p = rulesbench::EnterLife();
  int32_t id = 0;
  for (int32_t kind : {101, 108, 204, 107, 203, 211, 301, 309}) p.SwordData.SwordList.push_back({++id, kind, 0, 0});
  PlayerManager& player = PlayerManager::Instance();
  int32_t time = 40;
  for (auto _ : state) {
    p.Time = time++;  // a new turn: new crit draws
    PlayerManager::FightRecord fight;
    fight.Card = CardInfo{CardType::Monster, 1303, 1000000000, 0};
    benchmark::DoNotOptimize(player.SettleAttack(fight));
    benchmark::DoNotOptimize(fight.Strikes.size());
  }
  state.counters["strikes"] = 8;
}
BENCHMARK(BM_FightOfEightSwords);

}  // namespace

BENCHMARK_MAIN();
