// Cost of one save of a record late in a life: serialise it to JSON and commit it to the
// key/value store on disk, the work the saver does on every notice, tick and pause.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "framework/save/SaveHelper.h"
#include "game/data/Data.h"

namespace {

// A long life: a full row, every kind of rock and most other items, a full rack, many flags,
// events and unlocked swords.
PlayerData LateLifeRecord() {
  PlayerData p;
  p.AchievementData.AchievementList = {1, 2, 3, 5, 8};
  p.CardData.Cards = {{CardType::Monster, 3012, 184'000, 3}, {CardType::Event, 2041, 0, 0}, {CardType::Shop, 0, 0, 0}};
  for (int32_t i = 0; i < 12; ++i) p.EventData.FlagList.push_back({i + 1, i % 3});
  for (int32_t i = 0; i < 60; ++i) p.EventData.TriggedEventList.push_back(2000 + i * 3);
  for (int32_t id : {1, 6, 8, 10, 11, 12, 13, 14, 15, 16, 20, 25}) p.ItemData.ItemList.emplace_back(id, 1000 + id);
  p.GameStart = true;
  p.Talent = 38;
  p.Fight = 41;
  p.Lucky = 27;
  p.Life = 212;
  p.Exp = 96'500;
  p.Level = 6;
  p.LevelQulity = 3;
  p.Attack = 18'400;
  p.ExtraAttack = 950;
  p.Reincarnation = 14;
  p.MonsterLevel = 5;
  p.MonsterQuality = 7;
  p.ChallengeNum = 1;
  p.Time = 688;
  p.RandomSeed = -1'294'031'117;
  p.TodayAdNum = 3;
  p.AdLifeNum = 2;
  p.AdJadeNum = 1;
  for (int32_t i = 0; i < 10; ++i) p.SwordData.SwordList.push_back({i + 1, 101 + i * 7, i * 11, 0});
  for (int32_t i = 0; i < 48; ++i) p.SwordData.UnlockList.push_back(101 + i);
  p.ReincarnationSwordDamage = 4'200;
  return p;
}

void BM_SaveRecord(benchmark::State& state) {
  engine::log::SetConsoleEnabled(false);
  std::filesystem::path folder = std::filesystem::temp_directory_path() / ("jx-savebench-" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  SaveHelper::Open((folder / "store.db").string());
  Data::PlayerData = std::make_unique<PlayerData>(LateLifeRecord());
  state.SetLabel(std::to_string(Data::PlayerData->ToJsonText().size()) + " bytes");
  for (auto _ : state) {
    ++Data::PlayerData->Time;  // a different record each time, as in play
    Data::SaveData();
  }
  SaveHelper::Close();
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveRecord)->Unit(benchmark::kMicrosecond)->Repetitions(9)->ReportAggregatesOnly(true);

}  // namespace

BENCHMARK_MAIN();
