// A breakthrough's cost, where the player's progress was at stake: reductions of the whole need.
#include "game/panels/LevelUpPanel.h"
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

}  // namespace
}  // namespace rulestest
