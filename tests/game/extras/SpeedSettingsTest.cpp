// The game speed and the skipped-fight setting: stored beside the other settings, read back at start,
// and the speed reaching the game clock, so a scheduled wait passes in a quarter of the frames at ×4.
#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "game/data/Data.h"
#include "game/data/SaveFixture.h"

namespace {

class SpeedSettings : public savetest::SaveFixture {
 protected:
  void SetUp() override {
    SaveFixture::SetUp();
    Data::SetGameSpeed(1);
    Data::SetBSkipFight(false);
  }
  void TearDown() override {
    Data::SetGameSpeed(1);
    Data::SetBSkipFight(false);
    SaveFixture::TearDown();
  }
};

TEST_F(SpeedSettings, EachSpeedIsStoredAndSetsTheClockAnythingElseIsOne) {
  const struct {
    int32_t Asked, Kept;
  } cases[] = {{2, 2}, {4, 4}, {1, 1}, {3, 1}, {0, 1}, {-4, 1}, {8, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Asked);
    Data::SetGameSpeed(4);
    Data::SetGameSpeed(c.Asked);
    EXPECT_EQ(Data::GameSpeed(), c.Kept);
    EXPECT_EQ(SaveHelper::GetInt("Save_GameSpeed", -1), c.Kept);
    EXPECT_DOUBLE_EQ(engine::Time::TimeScale(), c.Kept);
  }
  // Speed is not a sound or vibration option: nothing announced.
  EXPECT_TRUE(Settings.empty());
}

TEST_F(SpeedSettings, SkippingFightsIsStoredAsOneOrZero) {
  Data::SetBSkipFight(true);
  EXPECT_TRUE(Data::BSkipFight());
  EXPECT_EQ(SaveHelper::GetInt("Save_BSkipFight", -1), 1);
  Data::SetBSkipFight(false);
  EXPECT_FALSE(Data::BSkipFight());
  EXPECT_EQ(SaveHelper::GetInt("Save_BSkipFight", -1), 0);
}

TEST_F(SpeedSettings, InitReadsBothBackAndPutsTheSpeedOnTheClock) {
  SaveHelper::SetInt("Save_GameSpeed", 4);
  SaveHelper::SetInt("Save_BSkipFight", 1);
  Data::Init("");
  EXPECT_EQ(Data::GameSpeed(), 4);
  EXPECT_TRUE(Data::BSkipFight());
  EXPECT_DOUBLE_EQ(engine::Time::TimeScale(), 4.0);

  // A store from before these settings, or with a value this version does not know: ×1, not skipped.
  SaveHelper::SetInt("Save_GameSpeed", 7);
  SaveHelper::Store().DeleteKey("Save_BSkipFight");
  Data::Init("");
  EXPECT_EQ(Data::GameSpeed(), 1);
  EXPECT_FALSE(Data::BSkipFight());
  EXPECT_DOUBLE_EQ(engine::Time::TimeScale(), 1.0);
}

TEST_F(SpeedSettings, AWaitOfTheGameTakesAQuarterOfTheFramesAtFourTimes) {
  auto framesFor = [this](int32_t speed) {
    Data::SetGameSpeed(speed);
    bool fired = false;
    Engine.GetScheduler().Delay(2.9, [&fired] { fired = true; });
    int frames = 0;
    while (!fired && frames < 1000) {
      Engine.Step(1.0 / 60);
      ++frames;
    }
    return frames;
  };
  const int once = framesFor(1);
  const int fourTimes = framesFor(4);
  EXPECT_EQ(once, 174);
  EXPECT_EQ(fourTimes, 44);  // 43.5 frames, so the 44th
}

}  // namespace
