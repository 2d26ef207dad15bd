// Whole fights: who strikes and when the fight stops, realm suppression first, drops and their two
// draws, monster-grade tracking, kill life, the heaven trial's pass and fail, the playback on the
// engine clock, the end of a fight and the swords that leave with it.
#include "framework/save/SaveHelper.h"
#include "support/game/RulesFixture.h"

namespace rulestest {
namespace {

// Sword kinds (player attack 200 in these fights).
constexpr int32_t Plain = 100;       // 150 %: 300 a strike
constexpr int32_t Strong = 101;      // 2500 %: 5000
constexpr int32_t Dud = 102;         // 0 %
constexpr int32_t Big = 103;         // 2000 %: 4000
constexpr int32_t Almost = 104;      // 2495 %: 4990
constexpr int32_t Suppress = 110;    // realm suppression, 200 %
constexpr int32_t Waiting = 111;     // missed-turn bonus 20
constexpr int32_t Limited = 112;     // leaves after 1 strike
constexpr int32_t Lifegiver = 113;   // +2 lifespan a won fight
constexpr int32_t TrialGift = 114;   // +30 jade a passed trial
constexpr int32_t DropSeeker = 115;  // +50 points of drop chance
// Monsters, tier 3 unless said otherwise.
constexpr int32_t Rat = 601;        // grade 3, 1000 health
constexpr int32_t Tiny = 602;       // grade 3, 250 health
constexpr int32_t Wall = 603;       // grade 999, 100000 health
constexpr int32_t Dropper = 604;    // grade 2, 1 health, drops 50 % of the time
constexpr int32_t RockDrop = 605;   // grade 2, 1 health, always one random element rock ×2
constexpr int32_t TrialGate = 606;  // tier 3 trial: grade 99, 5000 health
constexpr int32_t Story = 607;      // grade 3, 1 health, follow-ups 7001 / 7002
constexpr int32_t Hollow = 608;     // tier 2 trial with no health at all
constexpr int32_t Grade[] = {611, 612, 613, 614, 617};  // grades 1, 2, 3, 4, 7; 1 health

Content FightContent() {
  Content c;
  c.AddSword(Plain, 1, 150);
  c.AddSword(Strong, 1, 2500);
  c.AddSword(Dud, 1, 0);
  c.AddSword(Big, 1, 2000);
  c.AddSword(Almost, 1, 2495);
  c.AddSword(Suppress, 4, 200, E::LevelKill, 1);
  c.AddSword(Waiting, 1, 150, E::NoAttack_AddDamage, 20);
  c.AddSword(Limited, 2, 150, E::Limit_AttackCount, 1);
  c.AddSword(Lifegiver, 4, 150, E::KillAddLife, 2);
  c.AddSword(TrialGift, 3, 100, E::Challenge_AddAttribute, 1, 30);
  c.AddSword(DropSeeker, 1, 150, E::AddDropRock, 50);
  c.AddMonster(Rat, 3, 3, 1000);
  c.AddMonster(Tiny, 3, 3, 250);
  c.AddMonster(Wall, 3, 999, 100000);
  c.AddMonster(Dropper, 3, 2, 1,
               Json::array({Content::Drop(11, 2, 50), Content::Drop(999, 1, 30), Content::Drop(16, 1, 20)}), 50);
  c.AddMonster(RockDrop, 3, 2, 1, Json::array({Content::Drop(999, 2, 100)}), 100);
  c.AddMonster(TrialGate, 3, 99, 5000);
  c.AddMonster(Hollow, 2, 99, 0);
  c.AddMonster(Story, 3, 3, 1, Json::array(), 0, 7001, 7002);
  const int32_t grades[] = {1, 2, 3, 4, 7};
  for (int i = 0; i < 5; ++i) c.AddMonster(Grade[i], 3, grades[i], 1);
  c.AddEvent(7001, 1, 10);
  c.AddEvent(7002, 1, 10);
  return c;
}

// A life at realm 3 against tier 3 monsters, attack 200, the given rack.
void Prepare(Life& life, std::initializer_list<int32_t> rack) {
  life.Reset();
  life.P().Attack = 200;
  life.P().Level = 3;
  life.P().MonsterLevel = 3;
  life.P().Time = 7;
  life.Rack(rack);
  CardManager::Instance().OnChallenge = false;
  life.Seen.Clear();
}

// Puts one card of the monster in the row and picks it, then lets the playback run out.
void FightAgainst(Life& life, int32_t monster) {
  const cfg::Monster& row = Config::Table().TbMonster().Get(monster);
  life.P().CardData.Cards = {CardInfo{CardType::Monster, monster, row.Hp, 0}};
  CardManager::Instance().SelectCard(life.P().CardData.Cards[0]);
  life.Run(30);
}

std::vector<int32_t> StrikerIds(const Recorder& seen) {
  std::vector<int32_t> out;
  for (const SwordAttackEvent& s : seen.Strikes) out.push_back(s.SwrodId);
  return out;
}

TEST(FightTest, RealmSuppressionStrikesFirstAndKills) {
  InLife(FightContent(), [](Life& life) {
    Prepare(life, {Plain, Plain, Suppress});
    life.P().Level = 5;
    FightAgainst(life, Rat);
    EXPECT_EQ(StrikerIds(life.Seen), (std::vector<int32_t>{3}));
    ASSERT_EQ(life.Seen.Strikes.size(), 1u);
    EXPECT_TRUE(life.Seen.Strikes[0].IsLevelKill);
    EXPECT_EQ(life.Seen.Strikes[0].Damage, 1000);
    EXPECT_EQ(life.Seen.Strikes[0].CardValue, 0);
    ASSERT_EQ(life.Seen.Ends.size(), 1u);
    EXPECT_TRUE(life.Seen.Ends[0].IsWin);
  });
}

TEST(FightTest, SuppressionOpensAsAnOrdinaryStrikeAgainst999AndOnlyBelowTheRealm) {
  InLife(FightContent(), [](Life& life) {
    Prepare(life, {Plain, Suppress});
    life.P().Level = 5;
    FightAgainst(life, Wall);
    EXPECT_EQ(StrikerIds(life.Seen), (std::vector<int32_t>{2, 1, 2}));
    EXPECT_EQ(life.Seen.Strikes[0].Damage, 400);
    EXPECT_FALSE(life.Seen.Strikes[0].IsLevelKill);
    EXPECT_EQ(life.Seen.Strikes[2].CardValue, 100000 - 1100);

    // Same realm as the tier: no opening strike, the rack strikes in order.
    Prepare(life, {Plain, Suppress});
    FightAgainst(life, Rat);
    EXPECT_EQ(StrikerIds(life.Seen), (std::vector<int32_t>{1, 2}));
  });
}

TEST(FightTest, AFightStopsAtTheKillAndTheFirstIdleSwordStoresItsBonus) {
  InLife(FightContent(), [](Life& life) {
    Prepare(life, {Plain, Waiting, Waiting});
    FightAgainst(life, Tiny);
    EXPECT_EQ(StrikerIds(life.Seen), (std::vector<int32_t>{1}));
    EXPECT_EQ(life.P().SwordData.SwordList[1].ExValue, 20);
    EXPECT_EQ(life.P().SwordData.SwordList[2].ExValue, 0);  // only the first idle sword counts

    // The stored bonus goes into its next strike and is spent there.
    life.Seen.Clear();
    FightAgainst(life, Rat);
    EXPECT_EQ(StrikerIds(life.Seen), (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(life.Seen.Strikes[1].Damage, 340);
    EXPECT_EQ(life.P().SwordData.SwordList[1].ExValue, 0);

    // An idle sword that is not the first after the kill gains nothing.
    Prepare(life, {Plain, Plain, Waiting});
    FightAgainst(life, Tiny);
    EXPECT_EQ(life.P().SwordData.SwordList[2].ExValue, 0);
  });
}

// r = NextInt(0, 100, Time) against the drop chance (+ the rack's bonus), then
// k = NextInt(0, total weight, Time × total weight) picks the drop by weight.
TEST(FightTest, DropsUseTheirTwoDraws) {
  InLife(FightContent(), [](Life& life) {
    bool sawDrop = false, sawNone = false;
    for (int32_t time = 1; time <= 60 && !(sawDrop && sawNone); ++time) {
      Prepare(life, {Plain});
      life.P().Time = time;
      FightAgainst(life, Dropper);
      ASSERT_EQ(life.Seen.Ends.size(), 1u);
      const EndAttackEvent& end = life.Seen.Ends[0];
      bool drops = DeterministicRandomUtil::NextInt(0, 100, time) < 50;
      ASSERT_EQ(end.DropItems.has_value(), drops) << "turn " << time;
      if (!drops) {
        sawNone = true;
        EXPECT_TRUE(life.P().ItemData.ItemList.size() == 1);  // only the sword slots
        continue;
      }
      sawDrop = true;
      int32_t k = DeterministicRandomUtil::NextInt(0, 100, time * 100);
      ItemInfo expected = k < 50 ? ItemInfo(11, 2) : k < 80 ? ItemInfo(11 + (k - 50) % 5, 1) : ItemInfo(16, 1);
      ASSERT_EQ(end.DropItems->size(), 1u);
      EXPECT_EQ((*end.DropItems)[0], expected) << "turn " << time << " k " << k;
      EXPECT_EQ(life.P().GetItemNum(expected.ItemId), expected.ItemNum);
    }
    EXPECT_TRUE(sawDrop && sawNone);
  });
}

TEST(FightTest, DropBonusAndTheRandomElementRock) {
  InLife(FightContent(), [](Life& life) {
    for (int32_t time = 1; time <= 12; ++time) {
      // +50 points: a 50 % drop always drops.
      Prepare(life, {DropSeeker});
      life.P().Time = time;
      FightAgainst(life, Dropper);
      EXPECT_TRUE(life.Seen.Ends[0].DropItems.has_value()) << "turn " << time;

      Prepare(life, {Plain});
      life.P().Time = time;
      FightAgainst(life, RockDrop);
      int32_t k = DeterministicRandomUtil::NextInt(0, 100, time * 100);
      ASSERT_TRUE(life.Seen.Ends[0].DropItems.has_value());
      EXPECT_EQ((*life.Seen.Ends[0].DropItems)[0], ItemInfo(11 + k % 5, 2));
      EXPECT_TRUE(life.Seen.Rewards.empty());  // the main screen shows drops, not a reward flight
    }
  });
}

TEST(FightTest, MonsterGradeFollowsWinsAndLosses) {
  struct Case {
    int32_t Monster;
    int32_t Before;
    bool Win;
    int32_t After;
  };
  const Case cases[] = {
      {Grade[2], 1, true, 3},   // a win at a higher grade raises it
      {Grade[1], 3, true, 3},   // a win below keeps it
      {Grade[3], 3, false, 3},  // a loss at grade 4 brings it to at most 3
      {Grade[1], 3, false, 1},  // a loss at grade 2 brings it to 1
      {Grade[0], 0, false, 0},  // at most grade − 1
      {Grade[4], 3, true, 3},   // grade 7 is above the highest dealt grade: untouched
      {Grade[4], 3, false, 3},
  };
  InLife(FightContent(), [&](Life& life) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "monster " << c.Monster << " win " << c.Win);
      Prepare(life, {c.Win ? Plain : Dud});
      life.P().MonsterQuality = c.Before;
      FightAgainst(life, c.Monster);
      ASSERT_EQ(life.Seen.Ends.size(), 1u);
      EXPECT_EQ(life.Seen.Ends[0].IsWin, c.Win);
      EXPECT_EQ(life.P().MonsterQuality, c.After);
    }
  });
}

TEST(FightTest, AWonNormalFightGrantsKillLife) {
  InLife(FightContent(), [](Life& life) {
    Prepare(life, {Lifegiver});
    FightAgainst(life, Tiny);
    EXPECT_EQ(life.P().Life, 52);
    EXPECT_EQ(life.Seen.EffectIds, (std::vector<int32_t>{1}));
    ASSERT_EQ(life.Seen.Rewards.size(), 1u);
    EXPECT_EQ(life.Seen.Rewards[0], (std::vector<ItemInfo>{{2, 2}}));

    Prepare(life, {Dud, Lifegiver});  // 300 against 1000: lost
    FightAgainst(life, Rat);
    EXPECT_EQ(life.P().Life, 50);
  });
}

// The trial row of the tier, then the fight: Value counts the damage up from 0.
void TrialAgainstGate(Life& life) {
  CardManager::Instance().ChallengeLawCard();
  ASSERT_TRUE(CardManager::Instance().OnChallenge);
  CardManager::Instance().SelectCard(life.P().CardData.Cards[0]);
}

TEST(FightTest, TrialOutcomes) {
  struct Case {
    const char* Name;
    std::vector<int32_t> Rack;
    int32_t ChallengeNumBefore;
    bool Passed;
    int32_t StrikesSeen;
    bool GameStartAfter;
  };
  const std::vector<Case> cases = {
      {"4990 damage fails", {Almost}, 0, false, 1, true},
      {"5000 damage passes", {Strong}, 0, true, 1, true},
      {"every sword strikes: 0 + 4000 + 4 × 300", {Dud, Big, Plain, Plain, Plain, Plain}, 0, true, 6, true},
      {"a first strike of no damage does not end the trial", {Dud, Big}, 0, false, 2, true},
      {"no damage at all fails", {Dud, Dud}, 0, false, 2, true},
      {"the last attempt lost ends the life", {Almost}, 2, false, 1, false},
  };
  InLife(FightContent(), [&](Life& life) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.Name);
      Prepare(life, {});
      for (int32_t kind : c.Rack) life.P().SwordData.SwordList.push_back({static_cast<int32_t>(life.P().SwordData.SwordList.size()) + 1, kind, 0, 0});
      life.P().MonsterQuality = 4;
      life.P().ChallengeNum = c.ChallengeNumBefore;
      SaveHelper::Store().DeleteKey("PlayerDataSaveKey");

      TrialAgainstGate(life);
      // Settled before the playback: the outcome is in the record, and a lost attempt saved.
      EXPECT_FALSE(CardManager::Instance().OnChallenge);
      EXPECT_TRUE(life.P().CardData.Cards.empty());
      if (c.Passed) {
        EXPECT_EQ(life.P().Life, 50);  // "20_25_35" has no lifespan for tier 3
        EXPECT_EQ(life.P().MonsterLevel, 4);
        EXPECT_EQ(life.P().MonsterQuality, 0);
        EXPECT_EQ(life.P().ChallengeNum, 0);
        EXPECT_FALSE(life.Saved());
      } else {
        EXPECT_EQ(life.P().MonsterLevel, 3);
        EXPECT_EQ(life.P().MonsterQuality, 4);
        EXPECT_EQ(life.P().ChallengeNum, c.ChallengeNumBefore + 1);
        ASSERT_TRUE(life.Saved());
        EXPECT_EQ(life.Stored().ChallengeNum, c.ChallengeNumBefore + 1);
        EXPECT_EQ(life.Stored().GameStart, c.GameStartAfter);
      }
      EXPECT_EQ(life.P().GameStart, c.GameStartAfter);

      life.Run(30);
      EXPECT_EQ(static_cast<int32_t>(life.Seen.Strikes.size()), c.StrikesSeen);
      ASSERT_EQ(life.Seen.Ends.size(), 1u);
      EXPECT_EQ(life.Seen.Ends[0].IsWin, c.Passed);
      EXPECT_TRUE(life.Seen.Ends[0].IsChallenge);
      EXPECT_EQ(life.Seen.TrialFinishes, 1);
    }
  });
}

TEST(FightTest, ATrialWithoutDamageFailsEvenAgainstNoHealth) {
  InLife(FightContent(), [](Life& life) {
    Prepare(life, {Dud, Dud});
    life.P().MonsterLevel = 2;
    TrialAgainstGate(life);
    EXPECT_EQ(life.P().ChallengeNum, 1);
    EXPECT_EQ(life.P().MonsterLevel, 2);
    life.Run(30);
    Prepare(life, {Dud, Plain});
    life.P().MonsterLevel = 2;
    TrialAgainstGate(life);
    EXPECT_EQ(life.P().MonsterLevel, 3);
    life.Run(30);
  });
}

TEST(FightTest, APassedTrialGrantsTheTiersLifespanAndTheTrialGiftSwords) {
  Content content = FightContent();
  content.SetGlobal(8, "20_25_35_40");  // tier 3: 40
  InLife(content, [](Life& life) {
    Prepare(life, {Strong, TrialGift, TrialGift});
    life.P().ItemData.ItemList.push_back({1, 5});
    TrialAgainstGate(life);
    life.Run(30);
    EXPECT_EQ(life.P().Life, 90);
    EXPECT_EQ(life.Seen.Ends[0].AddLife, 40);
    EXPECT_EQ(life.P().GetItemNum(1), 65);
    EXPECT_EQ(life.Seen.EffectIds, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(life.Seen.Rewards, (std::vector<std::vector<ItemInfo>>{{{1, 30}}, {{1, 30}}}));

    Prepare(life, {Dud, TrialGift});  // 200 of 5000: a failed trial gives nothing
    TrialAgainstGate(life);
    life.Run(30);
    EXPECT_EQ(life.P().GetItemNum(1), 0);
    EXPECT_TRUE(life.Seen.Rewards.empty());
  });
}

TEST(FightTest, PlaybackRunsOnTheEngineClock) {
  InLife(FightContent(), [](Life& life) {
    Prepare(life, {Plain, Plain, Plain, Plain});
    const cfg::Monster& wall = Config::Table().TbMonster().Get(Wall);
    life.P().CardData.Cards = {CardInfo{CardType::Monster, Wall, wall.Hp, 0}, CardInfo{CardType::Shop, 0, 0, 0}};
    CardManager::Instance().SelectCard(life.P().CardData.Cards[0]);

    // Settled at once; nothing shown yet but the start and the chosen card.
    EXPECT_EQ(life.Seen.Journal, (std::vector<std::string>{"Begin", "Select 0"}));
    EXPECT_TRUE(PlayerManager::Instance().IsPlayingBack());
    life.Run(0.45);
    EXPECT_TRUE(life.Seen.Strikes.empty());
    life.Run(10);
    ASSERT_EQ(life.Seen.StrikeTimes.size(), 4u);
    const double expected[] = {0.5, 1.7, 2.9, 4.1};
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(life.Seen.StrikeTimes[static_cast<size_t>(i)], expected[i], 1e-6);
    ASSERT_EQ(life.Seen.EndTimes.size(), 1u);
    EXPECT_NEAR(life.Seen.EndTimes[0], 5.3, 1e-6);
    EXPECT_FALSE(PlayerManager::Instance().IsPlayingBack());
    EXPECT_EQ(life.Seen.Strikes[3].CardValue, 100000 - 1200);
  });
}

TEST(FightTest, TheEndOfAFightRunsTheFollowUpEventAndReturnsTheStrikeList) {
  InLife(FightContent(), [](Life& life) {
    EventMgr::Instance().InitMgr();
    Prepare(life, {Plain});
    FightAgainst(life, Story);
    std::vector<std::string> tail(life.Seen.Journal.end() - 2, life.Seen.Journal.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"ShowEvent 7001", "End win"}));
    EXPECT_EQ(life.Seen.Ends[0].EventId, 7001);
    EXPECT_GE(ListPool<SwordAttackEvent>::IdleCount(), 1u);

    Prepare(life, {Dud});
    FightAgainst(life, Story);
    EXPECT_EQ(life.Seen.ShownEvents, (std::vector<int32_t>{7002}));
  });
}

TEST(FightTest, StrikeLimitedSwordsLeaveTogetherAtTheEnd) {
  InLife(FightContent(), [](Life& life) {
    Prepare(life, {Limited, Plain, Limited, Plain});
    const cfg::Monster& wall = Config::Table().TbMonster().Get(Wall);
    life.P().CardData.Cards = {CardInfo{CardType::Monster, Wall, wall.Hp, 0}};
    CardManager::Instance().SelectCard(life.P().CardData.Cards[0]);
    life.Run(3);
    EXPECT_EQ(life.RackKinds(), (std::vector<int32_t>{Limited, Plain, Limited, Plain}));  // still there
    life.Run(30);
    EXPECT_EQ(life.RackKinds(), (std::vector<int32_t>{Plain, Plain}));
    EXPECT_EQ(life.RackIds(), (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(SwordManager::Instance().MaxId, 2);
  });
}

}  // namespace
}  // namespace rulestest
