// The sword-effect machinery: rack totals by effect, the effect actions at fixed moments and the walk
// over the rack, sword counts, the damage line and the description of a sword.
#include "support/game/RulesFixture.h"

namespace rulestest {
namespace {

// The arguments of AddSword run kind, grade, damage percent, effect, then up to two effect
// parameters. What the parameters mean depends on the effect: for AddAttribute they are attribute
// and amount, for Cultivate_AddDamage the first is the amount. Expected values in the tests below
// are computed from these rows, so changing a number here breaks several of them.
Content EffectContent() {
  Content c;
  c.AddSword(1, 1, 100, E::AddAttribute, 3, 2);           // comprehension +2
  c.AddSword(2, 1, 100, E::AddAttribute, 5, 4);           // luck +4
  c.AddSword(3, 1, 100, E::ReduceForgeCost, 2);
  c.AddSword(4, 1, 100, E::ReduceForgeCost, 3);
  c.AddSword(5, 1, 100, E::ReduceForgeCost, 1);
  c.AddSword(6, 1, 100, E::RockToDamage, 11, 20);
  c.AddSword(7, 1, 100, E::Reincarnation_AddDamage, 26, 20);
  c.AddSword(8, 1, 100, E::Attribute_AddAttack, 4, 5);    // fighting power × 5
  c.AddSword(9, 1, 100, E::Attribute_AddAttack, 10, 5);   // attack measured in attack
  c.AddSword(10, 1, 100, E::Sell_AddPrice, 5);
  c.AddSword(11, 1, 100, E::Cultivate_AddAttribyte, 9, 3);
  c.AddSword(12, 1, 100, E::Cultivate_AddDamage, 2);
  c.AddSword(13, 1, 100, E::LevelUP_AddAttribute, 1, 7);
  c.AddSword(14, 1, 100, E::Limit_AttackCount, 2);
  c.AddSword(15, 1, 100, E::KillAddLife, 3);
  c.AddSword(16, 1, 90, E::NoAttack_AddDamage, 30);
  c.AddSword(17, 1, 100, E::AttributeToDamage, 5, 10);
  c.AddSword(18, 1, 150, E::Sword_AddDamage, 204, 60);
  c.AddSword(19, 3, 240, E::Immolate, 15);
  c.AddSword(20, 1, 100, E::EasyHurt);
  c.AddSword(201, 2, 100);
  c.AddSword(204, 2, 100);
  c.AddSword(205, 2, 100);
  c.AddSword(206, 2, 100);
  c.AddSword(301, 3, 100);
  c.AddSword(305, 3, 100);
  c.AddSword(306, 3, 100);
  return c;
}

TEST(SwordEffectsTest, RackTotalsByEffect) {
  struct Case {
    const char* Name;
    std::initializer_list<int32_t> Rack;
    E Effect;
    int32_t Params;
    int32_t Total;
  };
  // ReduceForgeCost totals are products, not sums: divisors 2 and 3 give 6, where adding would
  // give 5. The pair 3 and 1 is tried in both orders because a divisor of 1 must leave the product
  // at 3 wherever it stands, and must not be mistaken for "no divisor yet".
  const Case cases[] = {
      {"attribute bonus of the named attribute", {1, 2, 1}, E::AddAttribute, 3, 4},
      {"attribute bonus of another attribute", {1, 2, 1}, E::AddAttribute, 5, 4},
      {"no bonus for fighting power", {1, 2}, E::AddAttribute, 4, 0},
      {"forge cost divisors multiply", {3, 4}, E::ReduceForgeCost, 0, 6},
      {"a divisor of 1 after 3", {4, 5}, E::ReduceForgeCost, 0, 3},
      {"a divisor of 1 first", {5, 4}, E::ReduceForgeCost, 0, 3},
      {"rock damage has no total", {6, 6}, E::RockToDamage, 0, 0},
      {"carried damage read per sword", {7, 7}, E::Reincarnation_AddDamage, 0, 50},
      {"attack per fighting power", {8}, E::Attribute_AddAttack, 0, 15},
      {"attack measured in attack adds nothing", {9, 8}, E::Attribute_AddAttack, 0, 15},
      {"any other effect sums EffectValue", {10, 10, 3}, E::Sell_AddPrice, 0, 10},
      {"none on the rack", {3}, E::Sell_AddPrice, 0, 0},
  };
  InLife(EffectContent(), [&](Life& life) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.Name);
      // The player is reset for each case, so neither the rack nor the attributes of one case leak
      // into the next total.
      life.Reset();
      // Sword 8 gives 5 per point of fighting power, so this 3 yields the expected 15.
      life.P().Fight = 3;
      // Each sword of kind 7 contributes this whole carried amount, not its own parameter of 20,
      // so two of them total 25 + 25 = 50.
      life.P().ReincarnationSwordDamage = 25;
      life.Rack(c.Rack);
      EXPECT_EQ(SwordManager::Instance().GetSwordEffectValue(c.Effect, c.Params), c.Total);
    }
  });
}

TEST(SwordEffectsTest, EffectActionsWalkTheRackInOrder) {
  InLife(EffectContent(), [](Life& life) {
    life.Reset();
    life.Rack({12, 11, 3, 12, 13});
    SwordManager& swords = SwordManager::Instance();
    swords.TriggerSwordEffect(0, {E::Cultivate_AddAttribyte, E::Cultivate_AddDamage});
    // The reported numbers are rack places in rack order. The requested effects are listed the
    // other way round, with the effect of place 2 first, so a walk that went effect by effect
    // would report 2, 1, 4.
    EXPECT_EQ(life.Seen.EffectIds, (std::vector<int32_t>{1, 2, 4}));
    EXPECT_EQ(life.P().SwordData.SwordList[0].ExValue, 2);
    EXPECT_EQ(life.P().SwordData.SwordList[3].ExValue, 2);
    EXPECT_EQ(life.P().Exp, 3);          // item 9 goes to its own field, silently
    EXPECT_TRUE(life.Seen.Rewards.empty());

    // The records of the first walk are dropped, so the exact lists below hold the second walk
    // alone.
    life.Seen.Clear();
    swords.TriggerSwordEffect(0, {E::LevelUP_AddAttribute});
    EXPECT_EQ(life.Seen.EffectIds, (std::vector<int32_t>{5}));
    // Unlike the experience above, item 1 is raised as a reward, and it is also added to the
    // player's items.
    EXPECT_EQ(life.Seen.Rewards, (std::vector<std::vector<ItemInfo>>{{{1, 7}}}));
    EXPECT_EQ(life.P().GetItemNum(1), 7);
  });
}

TEST(SwordEffectsTest, SwordsLeavingDuringTheWalkAreEachTreatedOnce) {
  InLife(EffectContent(), [](Life& life) {
    life.Reset();
    life.Rack({14, 14, 3, 14, 14});
    // Places 1 and 2 are neighbours on purpose. When the first leaves, the second moves into its
    // place, and a walk that simply stepped on to the next index would pass over it and leave it
    // on the rack.
    for (size_t i : {0u, 1u, 3u}) life.P().SwordData.SwordList[i].ExValue = 2;  // at their limit
    life.P().SwordData.SwordList[4].ExValue = 1;
    SwordManager::Instance().TriggerSwordEffect(0, {E::Limit_AttackCount});
    EXPECT_EQ(life.RackKinds(), (std::vector<int32_t>{3, 14}));
    EXPECT_EQ(life.RackIds(), (std::vector<int32_t>{1, 2}));
    // The last sword is one attack short of the limit of 2. The trigger checks the count without
    // raising it, so the sword stays with its count still at 1.
    EXPECT_EQ(life.P().SwordData.SwordList[1].ExValue, 1);
    EXPECT_TRUE(life.Seen.EffectIds.empty());  // leaving is not reported as an effect
  });
}

TEST(SwordEffectsTest, OneSwordsAction) {
  InLife(EffectContent(), [](Life& life) {
    life.Reset();
    life.Rack({16, 15, 20});
    SwordManager& swords = SwordManager::Instance();
    // This reference points into the rack's own list, so the calls below must not add or remove
    // swords while it is in use.
    SwordInfo& idle = life.P().SwordData.SwordList[0];
    // The second argument selects the action for this effect: 0 adds the parameter, so two calls
    // give 30 + 30 = 60, and 1 sets the stored bonus back to 0. Another value, such as 7, changes
    // nothing but still returns true.
    EXPECT_TRUE(swords.TriggerSwordEffect(idle, 0));
    EXPECT_TRUE(swords.TriggerSwordEffect(idle, 0));
    EXPECT_EQ(idle.ExValue, 60);
    EXPECT_TRUE(swords.TriggerSwordEffect(idle, 7));
    EXPECT_EQ(idle.ExValue, 60);
    EXPECT_TRUE(swords.TriggerSwordEffect(idle, 1));
    EXPECT_EQ(idle.ExValue, 0);
    EXPECT_TRUE(swords.TriggerSwordEffect(life.P().SwordData.SwordList[1], 0));
    // The sword's parameter of 3 is added to the 50 life the player has after Reset.
    EXPECT_EQ(life.P().Life, 53);
    EXPECT_TRUE(swords.TriggerSwordEffect(life.P().SwordData.SwordList[2], 0));  // nothing to do
    EXPECT_TRUE(life.Seen.EffectIds.empty());  // only the rack walk reports
  });
}

TEST(SwordEffectsTest, FinishingALifeGrantsTheCarriedDamageBeforeTheRackIsCleared) {
  InLife(EffectContent(), [](Life& life) {
    life.Reset();
    // The plain forge-cost sword in the middle shows that the walk passes over swords with other
    // effects and still reports the true places, 1 and 3.
    life.Rack({7, 3, 7});
    life.P().ReincarnationSwordDamage = 5;
    Client::Instance().FinishGame();
    // Each sword of kind 7 adds its second parameter: 5 + 20 + 20 = 45. If the rack were cleared
    // first, there would be nothing left to walk and the value would stay at 5.
    EXPECT_EQ(life.P().ReincarnationSwordDamage, 45);
    EXPECT_EQ(life.Seen.EffectIds, (std::vector<int32_t>{1, 3}));
    EXPECT_TRUE(life.P().SwordData.SwordList.empty());
    EXPECT_TRUE(life.Saved());
    // The saved copy must already contain the grant, so saving has to follow the effect walk;
    // otherwise the next life would start from 5.
    EXPECT_EQ(life.Stored().ReincarnationSwordDamage, 45);
  });
}

TEST(SwordEffectsTest, CountsAndLists) {
  InLife(EffectContent(), [](Life& life) {
    life.Reset();
    life.Rack({201, 206, 305, 306, 204, 12, 204, 301});
    SwordManager& swords = SwordManager::Instance();
    // Seven of the eight swords are of grade 2 or 3, yet the element count is five, so grade alone
    // does not decide whether a sword counts.
    EXPECT_EQ(swords.GetElementSwordNum(), 5);
    // The argument is a kind, not a rack number, and repeats are counted. A kind that is not on
    // the rack gives 0.
    EXPECT_EQ(swords.GetSwordNum(204), 2);
    EXPECT_EQ(swords.GetSwordNum(999), 0);
    PooledList<SwordInfo*> found = swords.GetEffectSword(E::Cultivate_AddDamage);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->ID, 6);
    EXPECT_EQ(swords.GetSwordEffect(*found[0], true), E::Cultivate_AddDamage);
  });
}

TEST(SwordEffectsTest, DamageLines) {
  struct Case {
    int32_t Kind;
    int32_t ExValue;
    std::string Line;
  };
  // The first figure is the table's damage plus the bonus, and the coloured second line repeats
  // the bonus alone: kind 19 with 45 stored shows 240 + 45 = 285. The line is left out when there
  // is no bonus. Kind 14 is different: its second line shows remaining attacks, the limit of 2
  // less the 1 used, and the damage stays at 100.
  const std::vector<Case> cases = {
      {201, 0, "伤害：100%"},
      {12, 14, "伤害：114%\n<color=#53FF17>(+14%)</color>"},
      {19, 45, "伤害：285%\n<color=#53FF17>(+45%)</color>"},
      {16, 30, "伤害：120%\n<color=#53FF17>(+30%)</color>"},
      {6, 0, "伤害：160%\n<color=#53FF17>(+60%)</color>"},   // 3 metal rocks × 20
      {17, 0, "伤害：140%\n<color=#53FF17>(+40%)</color>"},  // luck 4 × 10
      {7, 0, "伤害：125%\n<color=#53FF17>(+25%)</color>"},   // carried damage 25
      {18, 0, "伤害：210%\n<color=#53FF17>(+60%)</color>"},  // sword 204 on the rack
      {14, 1, "伤害：100%\n<color=#53FF17>(+剩余次数:1)</color>"},
  };
  InLife(EffectContent(), [&](Life& life) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.Kind);
      life.Reset();
      life.P().Lucky = 4;
      life.P().ReincarnationSwordDamage = 25;
      life.P().ItemData.ItemList.push_back({11, 3});
      // Sword 204 stands beside the tested sword in every case, but only kind 18 draws a bonus
      // from it.
      life.Rack({c.Kind, 204});
      life.P().SwordData.SwordList[0].ExValue = c.ExValue;
      EXPECT_EQ(SwordManager::Instance().GetSwordAttack(1), c.Line);
    }
    life.Rack({18});
    EXPECT_EQ(SwordManager::Instance().GetSwordAttack(1), "伤害：150%");  // its partner is missing
    // A rack number with no sword gives an empty line rather than an error.
    EXPECT_EQ(SwordManager::Instance().GetSwordAttack(9), "");
  });
}

TEST(SwordEffectsTest, DescriptionsFillTheEffectParameters) {
  Content content;
  content.AddSword(1, 1, 100, E::AddAttribute, 5, 2, {}, 10, "不用");
  content.AddSword(2, 1, 100, E::Cultivate_AddAttribyte, 9, 4, {}, 10, "每次修炼额外获得{1}点{0}。");
  content.AddSword(3, 1, 100, E::Beheaded, 25, 0, {}, 10, "气血不足{0}%时斩之");
  content.AddSword(4, 1, 100, E::Sword_AddDamage, 204, 60, {}, 10, "伤害+{0}%");
  content.AddSword(5, 1, 100, E::EasyHurt, 7, 8, {}, 10, "破防{0}");
  content.AddSword(6, 1, 100, E::RockToDamage, 11, 20, {}, 10, "每枚{0}+{1}%");
  InLife(content, [](Life& life) {
    const cfg::TbSword& table = Config::Table().TbSword();
    SwordManager& swords = SwordManager::Instance();
    // For an attribute bonus the table's own text is ignored and the line is built from the
    // attribute's name and the amount.
    EXPECT_EQ(swords.GetSwordDesc(table.Get(1)), "气运+2");
    // Here {0} becomes the name of item 9 and {1} the amount. They are matched by index, so the
    // text may use them in either order.
    EXPECT_EQ(swords.GetSwordDesc(table.Get(2)), "每次修炼额外获得4点修为。");
    EXPECT_EQ(swords.GetSwordDesc(table.Get(3)), "气血不足25%时斩之");
    // For this effect {0} is the second parameter, the bonus of 60, and not the partner kind 204.
    EXPECT_EQ(swords.GetSwordDesc(table.Get(4)), "伤害+60%");
    // Parameters are not filled in for EasyHurt, so the placeholder stays in the text although the
    // sword has 7 and 8.
    EXPECT_EQ(swords.GetSwordDesc(table.Get(5)), "破防{0}");
    EXPECT_EQ(swords.GetSwordDesc(table.Get(6)), "每枚金石+20%");
    // The number overload takes a rack place, not a kind. Place 2 holds kind 3 here, so treating
    // the number as a kind would return the text of kind 2 instead.
    life.Rack({6, 3});
    EXPECT_EQ(swords.GetSwordDesc(2), "气血不足25%时斩之");
    EXPECT_EQ(swords.GetSwordDesc(3), "");
  });
}

TEST(SwordEffectsTest, PooledListsAreReused) {
  size_t before = ListPool<int64_t>::IdleCount();
  {
    PooledList<int64_t> list = ListPool<int64_t>::Get();
    list->assign(100, 7);
  }
  // The count grows by one only if Get had to create a list. With an idle int64_t list already in
  // the pool, Get would take that one and the count would merely return to its old value.
  ASSERT_EQ(ListPool<int64_t>::IdleCount(), before + 1);
  PooledList<int64_t> again = ListPool<int64_t>::Get();
  EXPECT_TRUE(again.empty());
  EXPECT_GE(again->capacity(), 100u);  // the same storage, emptied
  PooledList<int64_t> moved = std::move(again);
  // Moving hands the list over, so it is returned through the new holder. The second Release has
  // nothing left to return; without that guard the same list would enter the pool twice and could
  // be handed to two users.
  moved.Release();
  moved.Release();
  EXPECT_EQ(ListPool<int64_t>::IdleCount(), before + 1);
}

}  // namespace
}  // namespace rulestest
