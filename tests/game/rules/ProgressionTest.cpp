// Progression: player values by item id, attack, cultivation, breakthroughs, item grants, the slot
// check, the turn's draw ids, and the titles and colours of attribute values.
#include "game/manager/AttributeManager.h"
#include "support/game/RulesFixture.h"
#include "game/data/DataSaveManager.h"

namespace rulestest {
namespace {

// Each kind carries one effect, so a test reads a rule by what it racks. In kinds 1 to 3 the first
// effect number is the item id of the attribute raised and the second the amount. Kind 4 gives 5
// per cent of attack for each point of fighting power, and kind 5 takes 20 per cent off the
// experience a breakthrough costs.
Content ProgressionContent() {
  Content c;
  c.AddSword(1, 1, 100, E::AddAttribute, 3, 3);   // comprehension +3
  c.AddSword(2, 1, 100, E::AddAttribute, 4, 2);   // fighting power +2
  c.AddSword(3, 1, 100, E::AddAttribute, 5, 1);   // luck +1
  c.AddSword(4, 1, 100, E::Attribute_AddAttack, 4, 5);
  c.AddSword(5, 1, 100, E::ReduceLevelUpNeed, 20);
  c.AddSword(6, 1, 100, E::LevelUP_AddAttribute, 11, 2);
  c.AddSword(7, 1, 100, E::Cultivate_AddAttribyte, 1, 3);
  c.AddSword(8, 1, 100, E::Cultivate_AddDamage, 2);
  c.AddLevel(901, 4, 5, 77, 1000);  // realm 4, grade 5
  return c;
}

TEST(ProgressionTest, ValuesByItemId) {
  InLife(ProgressionContent(), [](Life& life) {
    PlayerData& p = life.P();
    p.Life = 11;
    p.Talent = 2;
    p.Fight = 1;
    p.Lucky = 4;
    p.Time = 17;
    p.Reincarnation = 3;
    p.Exp = 500;
    p.ExtraAttack = 6;
    p.ReincarnationSwordDamage = 42;
    p.ItemData.ItemList = {{1, 250}, {6, 4}, {9, 8}, {27, 9}, {11, 2}};
    // Kind 1 is racked twice because bonuses add up per sword, not per kind: comprehension is 2 +
    // 3 + 3 = 8, fighting power 1 + 2 = 3 and luck 4 + 1 = 5.
    life.Rack({1, 2, 3, 1});
    // Ids such as 2, 7 and 26 are answered from fields of the record, 1, 6, 9, 27 and 11 from the
    // item list, and an item the player does not hold, such as 12, reads as 0.
    const std::pair<int32_t, int32_t> cases[] = {
        {2, 11},  {3, 8},   {4, 3},  {5, 5},  {7, 17}, {8, 3}, {10, 100 + 6 + 100 * 30 / 100},
        {20, 4},  {26, 42}, {1, 250}, {6, 4}, {9, 8},  {27, 9}, {11, 2}, {12, 0}, {16, 0},
    };
    for (auto [id, value] : cases) EXPECT_EQ(PlayerManager::Instance().GetValue(id), value) << "id " << id;

    AttributeManager& attributes = AttributeManager::Instance();
    // The rack's share alone, without the base comprehension of 2. A type outside the known
    // attributes must give 0 and not fail.
    EXPECT_EQ(attributes.GetExtraAttributeValue(AttributeType::Talent), 6);
    EXPECT_EQ(attributes.GetAttribute(static_cast<AttributeType>(3)), 0);
    EXPECT_EQ(attributes.GetExtraAttributeValue(static_cast<AttributeType>(-1)), 0);
  });
}

TEST(ProgressionTest, Attack) {
  struct Case {
    int32_t Attack, Extra, Fight;
    std::initializer_list<int32_t> Rack;
    int32_t Expected;
  };
  // The per cent part is 10 for each point of fighting power plus the rack's bonus, and it scales
  // base attack only. In the first row, scaling the extra 5 as well would give 136, and in the
  // last row a base of 0 leaves just the flat 9.
  const Case cases[] = {
      {100, 5, 3, {}, 135},      // 100 + 5 + 100 × 30 / 100
      {7, 0, 1, {}, 7},          // 70 / 100 is 0
      {100, 0, 3, {4}, 145},     // + 3 × 5 per cent from the rack
      {100, 0, 1, {2, 4}, 145},  // fighting power 3 with its bonus, both in the per cent part
      {0, 9, 5, {4}, 9},
  };
  InLife(ProgressionContent(), [&](Life& life) {
    for (const Case& c : cases) {
      life.Reset();
      life.P().Attack = c.Attack;
      life.P().ExtraAttack = c.Extra;
      life.P().Fight = c.Fight;
      life.Rack(c.Rack);
      EXPECT_EQ(PlayerManager::Instance().GetAttack(), c.Expected) << c.Attack << " " << c.Extra << " " << c.Fight;
    }
  });
}

TEST(ProgressionTest, Cultivating) {
  InLife(ProgressionContent(), [](Life& life) {
    PlayerData& p = life.P();
    // The last point of lifespan can still be spent, which also sets up the refusal further down.
    p.Life = 1;
    p.Talent = 2;
    life.Rack({1, 7, 8});
    // Zeroed first so that the jump checked at the end of this turn can only come from Cultivate.
    DataSaveManager::Instance()->Timer = 0;
    ASSERT_TRUE(PlayerManager::Instance().Cultivate());
    EXPECT_EQ(p.Life, 0);
    EXPECT_EQ(p.Time, 1);
    // Experience gained equals total comprehension, 2 of the player's own plus 3 from the first
    // sword.
    EXPECT_EQ(p.Exp, 5);
    EXPECT_EQ(p.GetItemNum(1), 3);  // silently: no reward flight
    EXPECT_TRUE(life.Seen.Rewards.empty());
    EXPECT_EQ(p.SwordData.SwordList[2].ExValue, 2);
    // These are the swords' own ids in the rack, numbered from 1, not their kinds 7 and 8. The
    // first sword raises an attribute passively and so reports no effect.
    EXPECT_EQ(life.Seen.EffectIds, (std::vector<int32_t>{2, 3}));
    EXPECT_EQ(life.Seen.Cultivations, 1);
    // A cultivated turn moves the save timer to NoticeSpace short of DataSaveTime instead of
    // letting it run the whole interval.
    EXPECT_EQ(DataSaveManager::Instance()->Timer, DataSaveManager::DataSaveTime - DataSaveManager::NoticeSpace);

    // No lifespan left: the shortage dialog, nothing changes.
    PlayerData before = p;
    EXPECT_FALSE(PlayerManager::Instance().Cultivate());
    EXPECT_EQ(life.Seen.NoLifeDialogs, 1);
    EXPECT_EQ(p, before);

    // During a heaven trial: the tip, nothing changes, even with lifespan.
    p.Life = 10;
    // Taken again because the lifespan was just raised; the older copy would differ for that
    // reason alone.
    before = p;
    CardManager::Instance().OnChallenge = true;
    EXPECT_FALSE(PlayerManager::Instance().Cultivate());
    EXPECT_EQ(life.Seen.Tips, (std::vector<std::string>{"天道试炼中，无法修炼"}));
    EXPECT_EQ(p, before);
    // Still the one success from the start: neither refusal may announce a cultivation.
    EXPECT_EQ(life.Seen.Cultivations, 1);
  });
}

TEST(ProgressionTest, Breakthrough) {
  struct Case {
    std::initializer_list<int32_t> Rack;
    int32_t ExpAfter;
  };
  // Discounts are summed before they are applied. Two swords take 40 per cent off 1000, leaving
  // 1200 - 600 = 600; compounding them would cost 640 and leave 560.
  const Case cases[] = {{{}, 1200 - 1000}, {{5}, 1200 - 800}, {{5, 5}, 1200 - 600}};
  InLife(ProgressionContent(), [&](Life& life) {
    for (const Case& c : cases) {
      life.Reset();
      life.Seen.Clear();
      life.P().Level = 3;
      life.P().LevelQulity = 1;
      life.P().Exp = 1200;
      life.Rack(c.Rack);
      // The argument is the grade to reach; the realm itself goes up by one, so realm 3 with grade
      // 5 finds the row added for realm 4, grade 5.
      PlayerManager::Instance().LevelUp(5);
      EXPECT_EQ(life.P().Level, 4);
      EXPECT_EQ(life.P().LevelQulity, 5);
      EXPECT_EQ(life.P().Attack, 100 + 77);
      EXPECT_EQ(life.P().Exp, c.ExpAfter);
      EXPECT_EQ(life.Seen.LevelUps, 1);
    }
    // The reward of a breakthrough sword, with its flight.
    life.Reset();
    life.Seen.Clear();
    life.P().Level = 3;
    life.Rack({6});
    PlayerManager::Instance().LevelUp(5);
    EXPECT_EQ(life.P().GetItemNum(11), 2);
    EXPECT_EQ(life.Seen.Rewards, (std::vector<std::vector<ItemInfo>>{{{11, 2}}}));
    // The order matters here: the sword's gift and its effect come before the breakthrough is
    // announced.
    EXPECT_EQ(life.Seen.Journal, (std::vector<std::string>{"Reward 11x2", "Effect 1", "LevelUp"}));

    // No such realm row: nothing at all.
    life.Reset();
    life.Seen.Clear();
    life.P().Level = 3;
    // The whole record is compared, so a partial change, such as experience spent before the row
    // is looked up, would show.
    PlayerData before = life.P();
    PlayerManager::Instance().LevelUp(7);
    EXPECT_EQ(life.P(), before);
    EXPECT_TRUE(life.Seen.Journal.empty());
  });
}

TEST(ProgressionTest, GrantsAndTheSlotCheck) {
  InLife(ProgressionContent(), [](Life& life) {
    PlayerManager& player = PlayerManager::Instance();
    player.AddItem(1, 40);
    player.AddItem(3, 2);
    // A negative amount takes items away through the same path, and it is still shown and reported
    // like a grant.
    player.AddItem(1, -15);
    EXPECT_EQ(life.P().GetItemNum(1), 25);
    // Item 3 is an attribute, so the grant lands in the player's own comprehension and not in the
    // item list.
    EXPECT_EQ(life.P().Talent, 2);
    EXPECT_EQ(life.Seen.Rewards, (std::vector<std::vector<ItemInfo>>{{{1, 40}}, {{3, 2}}, {{1, -15}}}));
    EXPECT_EQ(life.Seen.ChangedAttributes, (std::vector<int32_t>{1, 3, 1}));

    player.ShowGetItem(ItemInfo(12, 4));  // shows only
    EXPECT_EQ(life.P().GetItemNum(12), 0);
    EXPECT_EQ(life.Seen.Rewards.size(), 4u);

    // A rack that is exactly full is not over its limit; the fourth sword below is the first to
    // raise the notice.
    life.Rack({1, 2, 3});  // 3 swords, 3 slots
    player.CheckOverSlot();
    EXPECT_EQ(life.Seen.OverSlots, 0);
    life.Rack({1, 2, 3, 1});
    player.CheckOverSlot();
    EXPECT_EQ(life.Seen.OverSlots, 1);
  });
}

// Draw ids come from the turn and the caller's number, not from a running counter, so the same
// turn asks for the same draws after a reload.
TEST(ProgressionTest, DrawIdsOfTheTurn) {
  InLife(ProgressionContent(), [](Life& life) {
    life.P().Time = 12;
    EXPECT_EQ(PlayerManager::Instance().GetRandomParams(), 12);
    EXPECT_EQ(PlayerManager::Instance().GetRandomParams(4), 12 * 2000);
    life.P().Time = 3000000;  // wraps at 32 bits
    // The product 6,000,000,000 does not fit in 32 bits and becomes 1,705,032,704. The expected
    // value is multiplied unsigned because signed overflow is undefined in C++.
    EXPECT_EQ(PlayerManager::Instance().GetRandomParams(4), static_cast<int32_t>(static_cast<uint32_t>(3000000) * 2000u));
    // The row is given two cards before the card draw ids are checked. Unlike the player's
    // version, the card manager scales the turn even when called without a number.
    life.P().CardData.Cards.resize(2);
    life.P().Time = 5;
    EXPECT_EQ(CardManager::Instance().GetRandomParams(), 5 * 252);
    EXPECT_EQ(CardManager::Instance().GetRandomParams(39), 39 * 5 * 362);
  });
}

TEST(ProgressionTest, AttributeTitlesAndColours) {
  // Zero and below share the grey, 1 to 5 have a colour each, and anything above 5 falls back to
  // the white of 1.
  const std::pair<int32_t, const char*> colours[] = {{-2, "A4A3A3"}, {0, "A4A3A3"}, {1, "FFFFFF"}, {2, "62FF00"},
                                                     {3, "00FFFD"},  {4, "FF5600"}, {5, "FFD600"}, {6, "FFFFFF"},
                                                     {40, "FFFFFF"}};
  for (auto [quality, colour] : colours) EXPECT_EQ(AttributeManager::GetQualityColor(quality), colour) << quality;

  struct Case {
    AttributeType Type;
    int32_t Value;
    const char* Desc;
  };
  // A value below 0 takes the title of 0. One above 5 still gets a title but in the fallback
  // white, as luck 7 shows, and an unknown type gives an empty text without colour tags.
  const Case cases[] = {
      {AttributeType::Talent, 0, "<color=#A4A3A3>榆木尘心</color>"},
      {AttributeType::Talent, -1, "<color=#A4A3A3>榆木尘心</color>"},
      {AttributeType::Talent, 3, "<color=#00FFFD>过目不忘</color>"},
      {AttributeType::Talent, 5, "<color=#FFD600>仙帝转世</color>"},
      {AttributeType::Fight, 1, "<color=#FFFFFF>稳扎稳打</color>"},
      {AttributeType::Fight, 4, "<color=#FF5600>狂战血脉</color>"},
      {AttributeType::Lucky, 2, "<color=#62FF00>吉人天相</color>"},
      {AttributeType::Lucky, 7, "<color=#FFFFFF>天命之子</color>"},
      {static_cast<AttributeType>(3), 2, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(AttributeManager::GetDesc(c.Type, c.Value), c.Desc);
}

}  // namespace
}  // namespace rulestest
