// The saver on the engine's fixed step: a notice saves 0.2 s later and a burst of notices once, the
// record is saved every 30 s in any case, and at once when the application is paused.
#include <gtest/gtest.h>

#include <string>

#include "SaveFixture.h"
#include "game/data/ConstDef.h"
#include "game/data/Data.h"
#include "game/data/DataSaveManager.h"

namespace {

class DataSaveManagerTest : public savetest::SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    Data::Init("");
    Saver = DataSaveManager::Instance();
    ASSERT_NE(Saver, nullptr);
    Saver->Init();
  }
  // Runs `ticks` frames of exactly one fixed step each.
  void Ticks(int ticks) {
    for (int i = 0; i < ticks; ++i) Engine.Step(0.02);
  }
  bool Saved() const { return Stored("PlayerDataSaveKey").has_value(); }

  DataSaveManager* Saver = nullptr;
};

TEST_F(DataSaveManagerTest, TwoNoticesATenthApartGiveOneSaveAFifthAfterTheFirst) {
  Data::PlayerData->AddItem(ConstDef::JadeId, 5);
  Ticks(5);
  Data::PlayerData->AddItem(ConstDef::JadeId, 5);
  Ticks(4);
  EXPECT_FALSE(Saved()) << "saved before 0.2 s";
  Ticks(1);
  ASSERT_TRUE(Saved()) << "not saved 0.2 s after the first notice";
  EXPECT_EQ(StoredRecord().GetItemNum(ConstDef::JadeId), 10);
  EXPECT_DOUBLE_EQ(Saver->Timer, 0);

  // The second notice did not open a window of its own: nothing more is written before the 30 s tick.
  Data::PlayerData->Time = 42;
  Ticks(20);
  EXPECT_EQ(StoredRecord().Time, 0);
}

TEST_F(DataSaveManagerTest, ANoticeNeverMovesASaveThatIsAlreadyCloserLater) {
  struct Case {
    double Timer;
    int TicksToSave;
  };
  const Case cases[] = {{0, 10}, {17.5, 10}, {29.79, 10}, {29.8, 10}, {29.9, 5}, {29.98, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Timer);
    SaveHelper::Store().DeleteKey("PlayerDataSaveKey");
    Saver->Timer = c.Timer;
    Saver->NoticeSave();
    if (c.Timer > 29.8 - 1e-9) {
      EXPECT_DOUBLE_EQ(Saver->Timer, c.Timer);  // already inside the window: untouched
    }
    Ticks(c.TicksToSave - 1);
    EXPECT_FALSE(Saved());
    Ticks(1);
    EXPECT_TRUE(Saved());
  }
}

TEST_F(DataSaveManagerTest, TheNoticeEventWorksAsANotice) {
  EventManger::Instance().Excute(NoticeDataSave{});
  EXPECT_DOUBLE_EQ(Saver->Timer, DataSaveManager::DataSaveTime - DataSaveManager::NoticeSpace);
  Ticks(10);
  EXPECT_TRUE(Saved());
}

TEST_F(DataSaveManagerTest, WithoutNoticesTheRecordIsSavedEveryThirtySeconds) {
  // A first start writes nothing by itself until the 30 s tick.
  Ticks(1499);
  EXPECT_FALSE(Saved());
  Ticks(1);
  ASSERT_TRUE(Saved());
  Data::PlayerData->Exp = 77;
  Ticks(1499);
  EXPECT_EQ(StoredRecord().Exp, 0);
  Ticks(1);
  EXPECT_EQ(StoredRecord().Exp, 77);
}

TEST_F(DataSaveManagerTest, PausingSavesAtOnceResumingDoesNothing) {
  Saver->Timer = 12;
  Data::PlayerData->Exp = 5;
  SceneSingletonBase::SendApplicationPause(true);
  ASSERT_TRUE(Saved());
  EXPECT_EQ(StoredRecord().Exp, 5);
  EXPECT_DOUBLE_EQ(Saver->Timer, 0);

  Data::PlayerData->Exp = 6;
  Saver->OnApplicationPause(false);
  EXPECT_EQ(StoredRecord().Exp, 5);
  Saver->OnApplicationPause(true);
  EXPECT_EQ(StoredRecord().Exp, 6);
}

TEST_F(DataSaveManagerTest, CheckSaveDataSavesOnlyWhenDue) {
  Saver->Timer = 29.5;
  Saver->CheckSaveData();
  EXPECT_FALSE(Saved());
  Saver->Timer = 30;
  Saver->CheckSaveData();
  EXPECT_TRUE(Saved());
  EXPECT_DOUBLE_EQ(Saver->Timer, 0);
}

}  // namespace
