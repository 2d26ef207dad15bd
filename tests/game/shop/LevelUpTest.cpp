// The breakthrough screens: the grades offered, what each asks and when it can be chosen, the
// breakthrough with its reward, the offers drawn for a life and realm, and the end-of-realms check.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "ShopFixture.h"
#include "game/manager/PlayerManager.h"
#include "game/panels/EventPanel.h"
#include "game/panels/LevelUpPanel.h"
#include "game/panels/LevelUpRewardPanel.h"

namespace shoptest {
namespace {

// Level and Quality describe the player before the breakthrough, while Grades and Names belong to
// the next realm. An empty Names skips the comparison of the texts.
struct GradeCase {
  const char* Name;
  int32_t Level, Quality;
  bool HighGrade;
  std::vector<int32_t> Grades;
  std::vector<std::string> Names;
};

TEST(LevelUp, TheGradesOfferedFollowTheGradeReachedAndTheRack) {
  // The range runs from one grade below the current one to one above, cut to 1 through 5; the
  // high-grade sword moves the upper end to 5. A mortal with grade 0 would get -1 to 1, of which
  // only 1 remains. From realm 8 the next realm has the single grade 0, so neither the current
  // grade nor the sword matters.
  const GradeCase cases[] = {
      {"first grade: itself and the next", 1, 1, false, {1, 2}, {"下品-筑基", "中品-筑基"}},
      {"middle grade: one either side", 1, 3, false, {2, 3, 4}, {"中品-筑基", "上品-筑基", "极品-筑基"}},
      {"middle grade with the high sword: up to the top", 1, 3, true, {2, 3, 4, 5}, {}},
      {"first grade with the high sword: every grade", 1, 1, true, {1, 2, 3, 4, 5}, {}},
      {"top grade: no grade above the top", 2, 5, false, {4, 5}, {"极品-金丹", "圆满-金丹"}},
      {"mortal: the first grade alone", 0, 0, false, {1}, {"下品-炼气"}},
      {"realm 8: the ungraded last realm", 8, 3, false, {0}, {"渡劫"}},
      {"realm 8 with the high sword", 8, 5, true, {0}, {"渡劫"}},
  };
  for (const GradeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // The panels and managers are singletons that live as long as the process, so each case runs
    // in a process of its own and cannot see a panel or rack left by another.
    InFreshProcess([&c] {
      Play game;
      game.Start();
      game.P().Level = c.Level;
      game.P().LevelQulity = c.Quality;
      if (c.HighGrade) game.Rack({PlainSword, HighGradeSword});
      game.OpenWith(&LevelUpPanel::Open);
      auto* panel = UIManager::Instance().Get<LevelUpPanel>();
      ASSERT_NE(panel, nullptr);
      EXPECT_EQ(panel->SelectQuality(), c.Grades);
      // The panel's list and the rows on screen are checked separately, so a grade that is listed
      // but not drawn is noticed.
      EXPECT_EQ(game.Texts("LevelUpPanel", "S_Txt").size(), c.Grades.size());
      if (!c.Names.empty()) {
        EXPECT_EQ(game.Texts("LevelUpPanel", "S_Txt"), c.Names);
      }
      EXPECT_EQ(game.Find("LevelUpPanel/F_Empty"), nullptr);
      EXPECT_NE(game.Find("LevelUpPanel/F_Hint"), nullptr);
    });
  }
}

TEST(LevelUp, AtTheHighestRealmNothingIsOfferedAndTheScreenSaysSo) {
  InFreshProcess([] {
    Play game;
    game.Start();
    // There is no realm above this one, so the list is empty and the empty notice takes the place
    // of the hint. Closing the screen must leave the realm as it was.
    game.P().Level = Config::MaxLevel();
    game.P().LevelQulity = 0;
    game.OpenWith(&LevelUpPanel::Open);
    EXPECT_TRUE(game.Texts("LevelUpPanel", "S_Txt").empty());
    EXPECT_NE(game.Find("LevelUpPanel/F_Empty"), nullptr);
    EXPECT_EQ(game.Find("LevelUpPanel/F_Hint"), nullptr);
    game.Click("LevelUpPanel/F_CloseBtn");
    EXPECT_EQ(game.Open("LevelUpPanel"), nullptr);
    EXPECT_EQ(game.P().Level, Config::MaxLevel());
  });
}

TEST(LevelUp, AGradeAskingMoreThanTheExperienceIsShownButCannotBeChosen) {
  InFreshProcess([] {
    Play game;
    game.Start();
    // 40 lies between the two needs, so one screen shows both a grade that can be chosen and one
    // that cannot.
    game.P().Exp = 40;  // realm 2 asks 34 for its first grade and 42 for its second
    game.OpenWith(&LevelUpPanel::Open);
    EXPECT_EQ(game.Texts("LevelUpPanel", "S_Need"), (std::vector<std::string>{"修为需求：34", "修为需求：42"}));
    EXPECT_TRUE(game.Clickable("LevelUpPanel/F_Select[0]"));
    EXPECT_FALSE(game.Clickable("LevelUpPanel/F_Select[1]"));
    std::string error;
    // The click is sent as a script line and its error text is not examined; the test judges by
    // the state afterwards, where realm, experience and the open panel must all be unchanged.
    game.Runner.RunLine(R"({"click": "LevelUpPanel/F_Select[1]"})", error);
    game.Advance(0.5);
    EXPECT_EQ(game.P().Level, 1);
    EXPECT_EQ(game.P().Exp, 40);
    EXPECT_NE(game.Open("LevelUpPanel"), nullptr);
    EXPECT_EQ(game.Open("LevelUpRewardPanel"), nullptr);
  });
}

TEST(LevelUp, TheRackReductionLowersWhatIsAskedAndWhatIsTaken) {
  InFreshProcess([] {
    Play game;
    game.Start();
    game.Rack({PlainSword, ReduceNeedSword});
    // 33 would not pay the full 34, so the first grade can be chosen only if the reduction also
    // applies to the check.
    game.P().Exp = 33;  // 34 less 15% (5, truncated) is 29; 42 less 6 is 36
    game.OpenWith(&LevelUpPanel::Open);
    EXPECT_EQ(game.Texts("LevelUpPanel", "S_Need"), (std::vector<std::string>{"修为需求：29", "修为需求：36"}));
    EXPECT_TRUE(game.Clickable("LevelUpPanel/F_Select[0]"));
    EXPECT_FALSE(game.Clickable("LevelUpPanel/F_Select[1]"));
    game.Click("LevelUpPanel/F_Select[0]");
    // The reduced need is what is taken: 33 - 29 = 4. Charging the full 34 would leave -1.
    EXPECT_EQ(game.P().Exp, 4);
  });
}

TEST(LevelUp, AReductionPastTheWholeNeedAsksNothingRatherThanANegativeAmount) {
  InFreshProcess([] {
    Play game;
    game.Start();
    // Seven swords of 15% take 105% off.
    game.Rack({ReduceNeedSword, ReduceNeedSword, ReduceNeedSword, ReduceNeedSword, ReduceNeedSword, ReduceNeedSword,
               ReduceNeedSword});
    game.OpenWith(&LevelUpPanel::Open);
    // At 105% the reduction of 34 is 35 and that of 42 is 44, which would give -1 and -2. Both are
    // held at 0; a negative need would add experience on a breakthrough.
    EXPECT_EQ(game.Texts("LevelUpPanel", "S_Need"), (std::vector<std::string>{"修为需求：0", "修为需求：0"}));
    EXPECT_TRUE(game.Clickable("LevelUpPanel/F_Select[1]"));
  });
}

TEST(LevelUp, AGradeTheRealmTableLacksIsNotOffered) {
  // Realm 2 has grades 1 and 3 only: from grade 2 the screen would offer 1 to 3.
  nlohmann::json levels = nlohmann::json::parse(R"([
    {"id": 1, "levelNum": 1, "levelName": "炼气", "quality": 2, "qualityName": "中品", "attack": 10, "need": 10},
    {"id": 2, "levelNum": 2, "levelName": "筑基", "quality": 1, "qualityName": "下品", "attack": 16, "need": 45},
    {"id": 3, "levelNum": 2, "levelName": "筑基", "quality": 3, "qualityName": "上品", "attack": 24, "need": 68}])");
  InFreshProcess([&levels] {
    Play game;
    // The realm table is replaced for this run by the rows above; the pair names the table and
    // gives its JSON text.
    game.Start({{"tblevel", levels.dump()}});
    // Grade 2 makes the candidates 1, 2 and 3, so the grade missing from the table falls in the
    // middle of the range.
    game.P().LevelQulity = 2;
    game.P().Exp = 100;
    game.OpenWith(&LevelUpPanel::Open);
    EXPECT_EQ(UIManager::Instance().Get<LevelUpPanel>()->SelectQuality(), (std::vector<int32_t>{1, 3}));
    EXPECT_EQ(game.Texts("LevelUpPanel", "S_Txt"), (std::vector<std::string>{"下品-筑基", "上品-筑基"}));
    // The index counts the rows shown, not the grades. Row 1 is grade 3 here, so working out the
    // grade from the lowest candidate plus the index would wrongly give 2. The 100 experience
    // covers its need of 68.
    game.Click("LevelUpPanel/F_Select[1]");
    EXPECT_EQ(game.P().LevelQulity, 3);
    EXPECT_EQ(game.TextOf("LevelUpRewardPanel/F_Desc"), "上品-筑基");
  });
}

TEST(LevelUp, ChoosingAGradeBreaksThroughAndOpensTheRewardWhichClosesOnceOneIsTaken) {
  InFreshProcess([] {
    Play game;
    game.Start();
    game.P().Exp = 100;
    // The recorders must exist before the click, as they can hold only events raised while they
    // are alive.
    Raised<LevelUpEvent> levelUps;
    Raised<ShowRewardEvent> rewards;
    game.OpenWith(&LevelUpPanel::Open);
    game.Click("LevelUpPanel/F_Select[1]");
    EXPECT_EQ(game.Open("LevelUpPanel"), nullptr);
    EXPECT_EQ(game.P().Level, 2);
    EXPECT_EQ(game.P().LevelQulity, 2);
    EXPECT_EQ(game.P().Exp, 58);  // 100 less the second grade's 42
    EXPECT_EQ(levelUps.Events.size(), 1u);

    auto* reward = UIManager::Instance().Get<LevelUpRewardPanel>();
    ASSERT_NE(reward, nullptr);
    EXPECT_EQ(game.TextOf("LevelUpRewardPanel/F_Title"), "突破成功");
    EXPECT_EQ(game.TextOf("LevelUpRewardPanel/F_Desc"), "中品-筑基");
    // The wait is for the rows and the click that follow; OffersByRealm reads Offers() straight
    // after opening, without one.
    game.Advance(0.5);
    // The offers are copied because taking one closes the panel, after which the panel pointer
    // must not be used.
    const std::vector<ItemInfo> offers = reward->Offers();
    ASSERT_EQ(offers.size(), 3u);
    std::vector<std::string> shown = game.Texts("LevelUpRewardPanel", "S_Txt");
    ASSERT_EQ(shown.size(), 3u);
    for (size_t i = 0; i < 3; ++i) EXPECT_EQ(shown[i], LevelUpRewardPanel::GetDesc(offers[i]));

    const ItemInfo taken = offers[1];
    // The value is read before the click because the reward is added to whatever the player
    // already has, including any change the breakthrough made.
    const int32_t before = PlayerManager::Instance().GetValue(taken.ItemId);
    // This recorder starts after the breakthrough, so an attribute change it holds comes from
    // taking the reward.
    Raised<ChangeAttributeEvent> changes;
    game.Click("LevelUpRewardPanel/F_Select[1]");
    EXPECT_EQ(game.Open("LevelUpRewardPanel"), nullptr);
    EXPECT_EQ(PlayerManager::Instance().GetValue(taken.ItemId), before + taken.ItemNum);
    // Recording began before the breakthrough, so a count of one also shows that the breakthrough
    // itself raises no reward event.
    ASSERT_EQ(rewards.Events.size(), 1u);
    EXPECT_EQ(rewards.Events[0].RewardList, std::vector<ItemInfo>{taken});
    EXPECT_FALSE(changes.Events.empty());
  });
}

// The offers of each realm reached, for one seed, opening the reward screen once per realm.
std::vector<std::vector<ItemInfo>> OffersByRealm(Play& game, int32_t seed) {
  std::vector<std::vector<ItemInfo>> out;
  DeterministicRandomUtil::SetBaseSeed(seed);
  for (int32_t level = 1; level <= Config::MaxLevel(); ++level) {
    game.P().Level = level;
    LevelUpRewardPanel::Open();
    auto* panel = UIManager::Instance().Get<LevelUpRewardPanel>();
    // If the panel does not open, a shorter list is returned, which the caller's size check
    // catches.
    if (!panel) return out;
    out.push_back(panel->Offers());
    // The panel is closed before the next realm, so that each round opens it anew and draws for
    // the realm just set.
    UIManager::Instance().Close<LevelUpRewardPanel>();
  }
  return out;
}

TEST(LevelUp, TheOffersDependOnlyOnTheSeedAndTheRealmReached) {
  InFreshProcess([] {
    Play game;
    game.Start();
    const std::vector<ItemInfo> pool = LevelUpRewardPanel::RewardPool();
    const auto first = OffersByRealm(game, 20240310);
    ASSERT_EQ(first.size(), static_cast<size_t>(Config::MaxLevel()));
    game.P().Time = 300;  // the turn plays no part
    // The second run sets the same seed again, so it must give identical offers although the turn
    // has changed and the first run has already made its draws.
    EXPECT_EQ(OffersByRealm(game, 20240310), first);
    for (const auto& offers : first) {
      ASSERT_EQ(offers.size(), 3u);
      // A set drops repeated ids, so its size stays at 3 only if all three offers are different
      // items.
      std::set<int32_t> ids;
      for (const ItemInfo& o : offers) {
        ids.insert(o.ItemId);
        EXPECT_NE(std::find(pool.begin(), pool.end(), o), pool.end());
      }
      EXPECT_EQ(ids.size(), 3u) << "offers repeat an item";
    }
    // It is enough that one realm differs from the first. The cast makes the size signed, like the
    // result of std::count.
    EXPECT_NE(std::count(first.begin(), first.end(), first[0]), static_cast<long>(first.size())) << "every realm offers alike";
    // This holds for these two fixed seeds; it is not a promise that any two seeds differ.
    EXPECT_NE(OffersByRealm(game, 77), first);
  });
}

TEST(LevelUp, TakingTheRewardOfTheHighestRealmRunsTheEndOfRealmsCheck) {
  InFreshProcess([] {
    Play game;
    game.Start();
    // Realm 8 is the last step before the highest realm, so a single breakthrough gets there. The
    // experience is set high enough for its one ungraded row to be chosen.
    game.P().Level = 8;
    game.P().LevelQulity = 5;
    game.P().Exp = 4000;
    std::vector<int32_t> shown;
    // The hook records the ids of the events shown, so the test can tell when the check runs as
    // well as its result.
    EventPanel::ShowEventHook = [&shown](int32_t id) { shown.push_back(id); };
    game.OpenWith(&LevelUpPanel::Open);
    game.Click("LevelUpPanel/F_Select[0]");
    EXPECT_EQ(game.P().Level, Config::MaxLevel());
    EXPECT_EQ(game.TextOf("LevelUpRewardPanel/F_Desc"), "渡劫");
    EXPECT_TRUE(shown.empty()) << "the check waits for the reward";
    game.Advance(0.5);
    // Which offer is taken makes no difference here: taking a reward closes the screen, and at the
    // highest realm that is when the check runs.
    game.Click("LevelUpRewardPanel/F_Select[0]");
    EXPECT_EQ(shown, std::vector<int32_t>{900100});  // the heavenly tribulation, certain at the last realm
  });
}

}  // namespace
}  // namespace shoptest
