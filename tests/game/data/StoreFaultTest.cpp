// Saving on storage that fails: every write of a save failing in turn (disk full, an I/O error, a write
// cut short), a disk that stays full, and the power cut with commits still unsynced. The game goes on,
// the last committed record always reads back whole, the player hears of a failing disk once, and the
// first save after the fault clears goes through.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "SaveFixture.h"
#include "engine/storage/KeyValueStore.h"
#include "game/data/Data.h"
#include "game/data/DataSaveManager.h"
#include "support/FaultVfs.h"

namespace {

using testing_support::FaultVfs;

class StoreFaultTest : public savetest::SaveFixture {
 protected:
  // Made before the fixture opens the store, so the store's files go through it.
  FaultVfs Vfs;

  // The record as a restarted game would load it: through a connection of its own.
  PlayerData FreshRecord() {
    engine::KeyValueStore fresh(SaveHelper::Store().Path());
    EXPECT_EQ(fresh.TypeOf("PlayerDataSaveKey"), engine::KeyValueStore::ValueType::Text);
    return PlayerData::FromJsonText(fresh.GetString("PlayerDataSaveKey"));
  }
  // Saves number `n`: the turn counter and the lifespan both tell it, so a torn record shows.
  static void Mark(int32_t n) {
    Data::PlayerData->Time = n;
    Data::PlayerData->Life = 100000 - n;
  }
  static void ExpectWhole(const PlayerData& p, int32_t n) {
    EXPECT_EQ(p.Time, n);
    EXPECT_EQ(p.Life, 100000 - n);
  }
};

TEST_F(StoreFaultTest, EveryWriteOfASaveFailingInTurnLeavesTheLastRecordWholeAndTheNextSaveGoesThrough) {
  Data::Init("");
  Mark(1);
  ASSERT_TRUE(Data::SaveData());
  long long before = Vfs.Writes();
  Mark(2);
  ASSERT_TRUE(Data::SaveData());
  const long long perSave = Vfs.Writes() - before;
  ASSERT_GT(perSave, 0);

  int32_t committed = 2;
  int injected = 0;
  for (FaultVfs::Fault fault : {FaultVfs::Fault::DiskFull, FaultVfs::Fault::IoError, FaultVfs::Fault::ShortWrite}) {
    for (long long k = 0; k < perSave; ++k) {
      SCOPED_TRACE("fault " + std::to_string(static_cast<int>(fault)) + " at write " + std::to_string(k));
      Vfs.FailWrite(static_cast<int>(k), fault);
      Mark(committed + 1);
      EXPECT_FALSE(Data::SaveData()) << "a save whose write failed is not reported done";
      ExpectWhole(FreshRecord(), committed);
      Vfs.Heal();
      ASSERT_TRUE(Data::SaveData());
      ++committed;
      ExpectWhole(FreshRecord(), committed);
      ++injected;
    }
  }
  EXPECT_EQ(injected, 3 * perSave);
}

TEST_F(StoreFaultTest, ADiskThatStaysFullIsToldOnceAndTheFirstSaveAfterItClearsGoesThrough) {
  DataSaveManager* saver = DataSaveManager::Instance();
  ASSERT_NE(saver, nullptr);
  std::vector<std::string> tips;
  EventManger::Instance().Register<ShowTipEvent>(
      Listener, EventManger::CallBackType<ShowTipEvent>::Keyed(&tips, [&](const ShowTipEvent& e) { tips.push_back(e.Tip); }));
  Data::Init("");
  Mark(1);
  ASSERT_TRUE(Data::SaveData());

  for (int streak = 1; streak <= 2; ++streak) {
    SCOPED_TRACE(streak);
    Vfs.FailEveryWrite(FaultVfs::Fault::DiskFull);
    Mark(streak + 1);
    saver->NoticeSave();
    for (int i = 0; i < 150; ++i) Engine.Step(0.02);  // three seconds of retries, the game running on
    EXPECT_EQ(tips, std::vector<std::string>(streak, Data::SaveFailingTip)) << "told once per run of failures";
    ExpectWhole(FreshRecord(), streak);
    Vfs.Heal();
    for (int i = 0; i < 20; ++i) Engine.Step(0.02);
    ExpectWhole(FreshRecord(), streak + 1);
  }
}

TEST_F(StoreFaultTest, APowerCutDropsOnlyUnsyncedSavesAndTheStoreReopensWithAWholeRecord) {
  const std::string path = SaveHelper::Store().Path();
  Data::Init("");
  std::mt19937 random(20241224);
  // Past a thousand pages of log the store syncs at a checkpoint: some rounds cut after one, some before.
  std::uniform_int_distribution<int> saves(10, 1400);
  int32_t n = 0;
  int cutsThatDropped = 0;
  for (int round = 0; round < 6; ++round) {
    SCOPED_TRACE(round);
    int32_t durable = n;
    for (int i = saves(random); i > 0; --i) {
      Mark(++n);
      long long syncs = Vfs.Syncs();
      ASSERT_TRUE(Data::SaveData());
      // A sync inside a save makes every earlier save durable; this one only if its frames came before
      // the sync (the first write after a checkpoint syncs the new log header, then writes the frames).
      if (Vfs.Syncs() != syncs) durable = n - 1;
    }
    Vfs.PowerCut();
    SaveHelper::Close();
    Vfs.PowerOn();
    SaveHelper::Open(path);
    Data::PlayerData.reset();
    Data::InitPlayerData("");
    EXPECT_TRUE(Log.ErrorLines().empty()) << Log.ErrorLines().front();
    EXPECT_TRUE(Data::KeptUnreadableRecord().empty());
    int32_t back = Data::PlayerData->Time;
    EXPECT_GE(back, durable) << "a synced save was lost";
    EXPECT_LE(back, n);
    // Nothing synced yet may mean no record at all: then the game starts a new one.
    if (back > 0) ExpectWhole(*Data::PlayerData, back);
    cutsThatDropped += back < n;
    n = back;
  }
  EXPECT_GT(cutsThatDropped, 0) << "no cut dropped an unsynced save: the power cut did nothing";
}

}  // namespace
