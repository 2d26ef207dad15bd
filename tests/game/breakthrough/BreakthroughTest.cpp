// A breakthrough's cost and its reward, where the player's progress was at stake: reductions of the
// whole need, and a reward left untaken when the game went away before the choice.
#include "game/panels/LevelUpPanel.h"
#include "game/panels/LevelUpRewardPanel.h"
#include "support/game/RulesFixture.h"

namespace rulestest {
namespace {

Content BreakthroughContent() {
  Content c;
  c.AddSword(1, 1, 100, E::ReduceLevelUpNeed, 50);
  c.AddSword(2, 1, 100, E::ReduceLevelUpNeed, 100);
  c.AddSword(3, 1, 100, E::ReduceLevelUpNeed, 150);
  c.AddLevel(901, 4, 5, 77, 1000);  // realm 4, grade 5
  return c;
}

TEST(Breakthrough, ExperienceSpentIsWhatTheScreenAsksAndNeverBelowNothing) {
  struct Case {
    std::initializer_list<int32_t> Rack;
    int32_t Exp, Spent;
  };
  const Case cases[] = {
      {{}, 1200, 1000},      // the whole need
      {{1}, 1200, 500},      // half of it off
      {{2}, 1200, 0},        // all of it off: free
      {{1, 2}, 1200, 0},     // more than all of it: still free, no experience paid out
      {{3, 3}, 40, 0},       // three times the need off, with little experience at hand
  };
  InLife(BreakthroughContent(), [&](Life& life) {
    for (const Case& c : cases) {
      life.Reset();
      life.P().Level = 3;
      life.P().LevelQulity = 4;
      life.P().Exp = c.Exp;
      life.Rack(c.Rack);
      const int32_t asked = LevelUpPanel::Requirement(5);
      PlayerManager::Instance().LevelUp(5);
      EXPECT_EQ(life.P().Level, 4);
      EXPECT_EQ(c.Exp - life.P().Exp, c.Spent) << "rack of " << c.Rack.size() << ", experience " << c.Exp;
      EXPECT_EQ(asked, c.Spent);
    }
  });
}

TEST(Breakthrough, AnUntakenRewardIsStoredWithTheBreakthroughAndOfferedAgainOnTheNextStart) {
  InLife(BreakthroughContent(), [](Life& life) {
    int offered = 0;
    LevelUpRewardPanel::OpenHook = [&offered] { ++offered; };
    life.P().Level = 3;
    life.P().Exp = 1200;
    PlayerManager::Instance().LevelUp(5);
    life.Run(1);  // the breakthrough's save
    ASSERT_TRUE(life.Saved());
    EXPECT_TRUE(life.Stored().LevelUpRewardDue);
    EXPECT_EQ(life.Stored().Level, 4);

    // The game went away before the choice: the next start loads the stored record.
    Data::PlayerData = std::make_unique<PlayerData>(life.Stored());
    life.Enter();
    EXPECT_EQ(offered, 1);
    const std::vector<ItemInfo> offers = LevelUpRewardPanel::DrawOffers(life.P().Level);
    ASSERT_FALSE(offers.empty());
    const int32_t before = PlayerManager::Instance().GetValue(offers[0].ItemId);
    PlayerManager::Instance().TakeLevelUpReward(offers[0]);
    life.Run(1);
    EXPECT_FALSE(life.Stored().LevelUpRewardDue);
    EXPECT_EQ(PlayerManager::Instance().GetValue(offers[0].ItemId), before + offers[0].ItemNum);

    // Taken once: the start after that offers nothing.
    Data::PlayerData = std::make_unique<PlayerData>(life.Stored());
    life.Enter();
    EXPECT_EQ(offered, 1);

    // A life that ends owes nothing to the next one.
    life.P().LevelUpRewardDue = true;
    Client::Instance().FinishGame();
    EXPECT_FALSE(life.Stored().LevelUpRewardDue);
  });
}

TEST(Breakthrough, TheDueRewardIsALastKeyWrittenOnlyWhileDue) {
  PlayerData p;
  const std::string plain = p.ToJsonText();
  EXPECT_EQ(plain.find("LevelUpRewardDue"), std::string::npos);
  p.LevelUpRewardDue = true;
  const std::string due = p.ToJsonText();
  EXPECT_EQ(due, plain.substr(0, plain.size() - 1) + R"(,"LevelUpRewardDue":true})");
  EXPECT_TRUE(PlayerData::FromJsonText(due).LevelUpRewardDue);
  EXPECT_FALSE(PlayerData::FromJsonText(plain).LevelUpRewardDue);  // a record from before
  EXPECT_FALSE(PlayerData::FromJsonText(R"({"LevelUpRewardDue":false})").LevelUpRewardDue);
  EXPECT_THROW(PlayerData::FromJsonText(R"({"LevelUpRewardDue":1})"), PlayerDataFormatError);
}

}  // namespace
}  // namespace rulestest
