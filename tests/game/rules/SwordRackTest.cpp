// The sword rack outside combat: adding and removing with renumbering, swapping, selling, devouring,
// unlocks and furnaces, recipe comparison, and forging (recipes, random forging, what is used up and
// in which order, and the jade a forge costs).
#include "support/game/RulesFixture.h"

namespace rulestest {
namespace {

// A recipe mixes two kinds of number: small ones such as 11 to 16 are items, and those from 101 up
// are sword kinds. The argument after the recipe is the cost, on which selling is based. Tests
// rely on the order of rows and on the five grade-1 kinds having consecutive numbers.
Content RackContent() {
  Content c;
  c.AddSword(101, 1, 100, static_cast<E>(0), 0, 0, {11, 11});
  c.AddSword(102, 1, 100, static_cast<E>(0), 0, 0, {11, 12});
  c.AddSword(103, 1, 100, static_cast<E>(0), 0, 0, {12, 11});  // same recipe as 102, later in the table
  c.AddSword(104, 1, 100, E::Sell_AddPrice, 5, 0, {13, 13}, 30);
  c.AddSword(105, 1, 100, static_cast<E>(0), 0, 0, {14}, 30);
  // The recipes follow the kind: 201 takes 101 twice, 202 takes 101 and 102, and so on. Eight
  // grade-2 kinds are enough to cross the furnace threshold of seven.
  for (int32_t id = 201; id <= 208; ++id) c.AddSword(id, 2, 150, static_cast<E>(0), 0, 0, {101, 100 + id - 200}, 40);
  c.AddSword(301, 3, 200, static_cast<E>(0), 0, 0, {201, 203}, 80);
  c.AddSword(308, 3, 240, E::Immolate, 5, 0, {202, 204}, 85);
  c.AddSword(312, 3, 230, E::RandomForge, 1, 0, {205, 206}, 90);
  c.AddSword(401, 4, 400, static_cast<E>(0), 0, 0, {301, 16}, 200);
  return c;
}

// Both the player and the recorded events start empty, so tests can compare event counts and lists
// exactly.
void Fresh(Life& life) {
  life.Reset();
  life.Seen.Clear();
}

TEST(SwordRackTest, AddingNumbersByPlaceAndUnlocksOnce) {
  InLife(RackContent(), [](Life& life) {
    Fresh(life);
    SwordManager& swords = SwordManager::Instance();
    for (int32_t kind : {101, 102, 101, 201}) ASSERT_NE(swords.AddSword(kind), nullptr);
    EXPECT_EQ(life.RackIds(), (std::vector<int32_t>{1, 2, 3, 4}));
    // Kind 101 is added twice but unlocked once, and kinds stand in the order of their first
    // arrival.
    EXPECT_EQ(life.P().SwordData.UnlockList, (std::vector<int32_t>{101, 102, 201}));
    EXPECT_EQ(swords.MaxId, 4);
    EXPECT_EQ(life.Seen.SwordChanges, 4);
    // Lookup is by rack number. The third sword is the second one of kind 101, so equal kinds keep
    // separate numbers.
    EXPECT_EQ(swords.GetSword(3)->ProID, 101);
    EXPECT_EQ(swords.GetSword(5), nullptr);

    // A kind the table does not know: nothing changes, nothing is raised.
    EXPECT_EQ(swords.AddSword(999), nullptr);
    EXPECT_EQ(life.RackIds().size(), 4u);
    EXPECT_EQ(life.Seen.SwordChanges, 4);
  });
}

TEST(SwordRackTest, RemovingRenumbersTheSwordsBehind) {
  struct Case {
    int32_t Remove;
    std::vector<int32_t> Kinds;
  };
  const Case cases[] = {
      {2, {101, 103, 104}},
      {1, {102, 103, 104}},
      {4, {101, 102, 103}},
      {9, {101, 102, 103, 104}},  // not on the rack: nothing moves
      {0, {101, 102, 103, 104}},  // nor does a number below the first
      {-3, {101, 102, 103, 104}},
  };
  InLife(RackContent(), [&](Life& life) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "remove " << c.Remove);
      Fresh(life);
      life.Rack({101, 102, 103, 104});
      // Numbers must always run from 1 without gaps, because they double as places. Removing 2
      // from four swords turns the old 3 and 4 into 2 and 3, so a number kept from before a
      // removal may mean another sword afterwards.
      SwordManager::Instance().RemoveSword(c.Remove);
      EXPECT_EQ(life.RackKinds(), c.Kinds);
      std::vector<int32_t> ids;
      for (size_t i = 1; i <= c.Kinds.size(); ++i) ids.push_back(static_cast<int32_t>(i));
      EXPECT_EQ(life.RackIds(), ids);
      // The highest number follows the rack down, so the next sword added gets the number right
      // after the last one.
      EXPECT_EQ(SwordManager::Instance().MaxId, static_cast<int32_t>(c.Kinds.size()));
      // The count is one in every case, including those where the number is not on the rack and
      // nothing leaves.
      EXPECT_EQ(life.Seen.SwordChanges, 1);
    }
  });
}

TEST(SwordRackTest, SwappingExchangesNumbersAndReorders) {
  InLife(RackContent(), [](Life& life) {
    Fresh(life);
    life.Rack({101, 102, 103});
    SwordManager::Instance().SwapCard(1, 3);
    EXPECT_EQ(life.RackKinds(), (std::vector<int32_t>{103, 102, 101}));
    // Exchanging the numbers alone would leave the list as 3, 2, 1. The list is reordered as well,
    // so that number and place agree again.
    EXPECT_EQ(life.RackIds(), (std::vector<int32_t>{1, 2, 3}));
    ASSERT_EQ(life.Seen.Swaps.size(), 1u);
    EXPECT_EQ(life.Seen.Swaps[0].Id, 1);
    EXPECT_EQ(life.Seen.Swaps[0].OtherId, 3);

    // This overload takes the swords themselves. Both are looked up before anything moves, so the
    // numbers 2 and 1 refer to the rack as the first swap left it.
    SwordManager::Instance().SwapCard(*SwordManager::Instance().GetSword(2), *SwordManager::Instance().GetSword(1));
    EXPECT_EQ(life.RackKinds(), (std::vector<int32_t>{102, 103, 101}));
    // The event carries the number the first sword had before the exchange; after it, that sword
    // is number 1.
    EXPECT_EQ(life.Seen.Swaps[1].Id, 2);

    // Swapping a sword with itself or with an absent number neither changes the order nor raises
    // an event.
    SwordManager::Instance().SwapCard(2, 2);
    SwordManager::Instance().SwapCard(1, 7);
    EXPECT_EQ(life.Seen.Swaps.size(), 2u);
    EXPECT_EQ(life.RackKinds(), (std::vector<int32_t>{102, 103, 101}));
  });
}

TEST(SwordRackTest, SellingPaysTheCostWithTheRacksBonus) {
  struct Case {
    const char* Name;
    std::initializer_list<int32_t> Rack;
    int32_t Sell;
    int32_t Jade;
    std::vector<int32_t> KindsAfter;
  };
  // The price is the sold sword's cost plus the bonus of all Sell_AddPrice swords on the rack. In
  // the third case sword 104 earns its own bonus, 30 + 5 = 35, so the bonus has to be read before
  // the sword leaves. Two bonus swords add up: 30 + 5 + 5 = 40.
  const Case cases[] = {
      {"no bonus sword", {105, 101}, 1, 30, {101}},
      {"another sword's bonus", {105, 104}, 1, 35, {104}},
      {"the sold sword's own bonus", {101, 104}, 2, 35, {101}},
      {"two bonus swords", {104, 104, 105}, 3, 40, {104, 104}},
  };
  InLife(RackContent(), [&](Life& life) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.Name);
      Fresh(life);
      life.Rack(c.Rack);
      // The price is asked before the sale, since the sword is gone afterwards, and the sale must
      // then pay exactly what was shown.
      EXPECT_EQ(SwordManager::Instance().GetSellPrice(c.Sell), c.Jade);
      SwordManager::Instance().SellSword(c.Sell);
      EXPECT_EQ(life.P().GetItemNum(1), c.Jade);
      EXPECT_EQ(life.RackKinds(), c.KindsAfter);
      EXPECT_EQ(life.Seen.Rewards, (std::vector<std::vector<ItemInfo>>{{{1, c.Jade}}}));
    }
    // The last sword is never sold; an absent one is ignored.
    Fresh(life);
    life.Rack({105});
    SwordManager::Instance().SellSword(1);
    EXPECT_EQ(life.RackKinds(), (std::vector<int32_t>{105}));
    EXPECT_EQ(life.Seen.Tips, (std::vector<std::string>{"无法出售，至少持有一把剑"}));
    life.Rack({105, 101});
    SwordManager::Instance().SellSword(5);
    EXPECT_EQ(life.RackKinds().size(), 2u);
    // Jade is still 0 after both refusals, so neither the last sword nor the absent one paid
    // anything.
    EXPECT_EQ(life.P().GetItemNum(1), 0);
  });
}

TEST(SwordRackTest, DevouringAddsByTheVictimsGrade) {
  InLife(RackContent(), [](Life& life) {
    Fresh(life);
    life.Rack({301, 101, 308});
    life.P().SwordData.SwordList[2].ExValue = 4;
    SwordManager::Instance().ImmolateSword(3, 1);  // devours the grade-3 sword in front of it
    EXPECT_EQ(life.RackKinds(), (std::vector<int32_t>{101, 308}));
    // The gain is the devourer's parameter times the victim's grade, added to what it had: 4 + 5 ×
    // 3 = 19. The victim stood in front, so the devourer moves from number 3 to 2 during the call,
    // and the gain must still reach that sword.
    EXPECT_EQ(SwordManager::Instance().GetSword(2)->ExValue, 4 + 5 * 3);
    EXPECT_EQ(life.Seen.Tips, (std::vector<std::string>{"吞噬成功"}));

    // The devourer is now addressed by its new number. A grade-1 victim adds 5, which takes 19 to
    // 24, and the devourer moves to number 1.
    SwordManager::Instance().ImmolateSword(2, 1);  // a grade-1 sword
    EXPECT_EQ(SwordManager::Instance().GetSword(1)->ExValue, 24);
    EXPECT_EQ(life.RackKinds(), (std::vector<int32_t>{308}));

    // Refused: a devourer without the effect, an absent sword, and a sword devouring itself.
    life.Rack({101, 308});
    SwordManager::Instance().ImmolateSword(1, 2);
    SwordManager::Instance().ImmolateSword(2, 5);
    SwordManager::Instance().ImmolateSword(2, 2);
    EXPECT_EQ(life.RackKinds(), (std::vector<int32_t>{101, 308}));
    EXPECT_EQ(life.P().SwordData.SwordList[1].ExValue, 0);
  });
}

TEST(SwordRackTest, FurnacesOpenByUnlockedKindsOfTheGradeBelow) {
  InLife(RackContent(), [](Life& life) {
    Fresh(life);
    SwordManager& swords = SwordManager::Instance();
    // These are the numbers of unlocked kinds each furnace asks for. A requirement of 0 means the
    // furnace is open from the start, as furnace 1 shows.
    EXPECT_EQ(swords.GetStoveUnlockNum(1), 0);
    EXPECT_EQ(swords.GetStoveUnlockNum(2), 10);
    EXPECT_EQ(swords.GetStoveUnlockNum(3), 7);
    EXPECT_EQ(swords.GetStoveUnlockNum(4), 12);
    EXPECT_EQ(swords.GetStoveUnlockNum(5), 0);
    EXPECT_TRUE(swords.IsStoveUnlock(1));
    // The list has eight entries, more than the seven needed, but 101 and 301 are of other grades.
    // Counting the whole list would open furnace 3 too early.
    life.P().SwordData.UnlockList = {201, 202, 203, 204, 205, 206, 101, 301};
    EXPECT_FALSE(swords.IsStoveUnlock(3));  // six grade-2 kinds
    // The fixture's Rack places swords without unlocking their kinds, unlike AddSword, which is
    // what makes this check possible.
    life.Rack({207, 208});                   // owning them is not unlocking them
    EXPECT_FALSE(swords.IsStoveUnlock(3));
    swords.CheckUnlcokSword(207);
    // The repeated call must not add a second entry, because a duplicate would count as another
    // kind towards the threshold.
    swords.CheckUnlcokSword(207);
    EXPECT_TRUE(swords.IsStoveUnlock(3));  // seven
    EXPECT_EQ(std::count(life.P().SwordData.UnlockList.begin(), life.P().SwordData.UnlockList.end(), 207), 1);
    // Furnace 2 asks for ten grade-1 kinds and just one, 101, is unlocked.
    EXPECT_FALSE(swords.IsStoveUnlock(2));
    EXPECT_TRUE(swords.IsUnlockSword(101));
    EXPECT_FALSE(swords.IsUnlockSword(102));
  });
}

TEST(SwordRackTest, RecipesCompareAsSets) {
  using V = std::vector<int32_t>;
  struct Case {
    std::optional<V> A, B;
    bool Equal;
  };
  // Repeats and order are ignored, but the distinct values must match both ways, so 11 and 12 do
  // not equal 11 alone. A missing list equals another missing list, yet it differs from an empty
  // one.
  const Case cases[] = {
      {V{11, 11, 12}, V{12, 11}, true},
      {V{11, 11, 12}, V{11, 12, 12, 12}, true},
      {V{11, 11, 12}, V{11, 13}, false},
      {V{11, 12}, V{11}, false},
      {V{}, V{}, true},
      {std::nullopt, std::nullopt, true},
      {V{11}, std::nullopt, false},
      {std::nullopt, V{}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SwordManager::IsArraysEquivalent(c.A ? &*c.A : nullptr, c.B ? &*c.B : nullptr), c.Equal);
}

TEST(SwordRackTest, ForgingByRecipe) {
  InLife(RackContent(), [](Life& life) {
    // A slot type tells how the chosen number is read: type 0 is a rock, so the number is an item
    // id.
    const std::vector<int32_t> rocks = {0, 0};
    SwordManager& swords = SwordManager::Instance();

    // Two slots of one rock use up two of that rock.
    Fresh(life);
    life.Rack({105});
    life.P().ItemData.ItemList = {{1, 50}, {11, 3}, {12, 1}};
    std::vector<int32_t> metal = {11, 11};
    ForgeResult made = swords.ForgeSword(1, rocks, &metal, 10);
    ASSERT_TRUE(made.swordInfo.has_value());
    EXPECT_EQ(made.swordInfo->ProID, 101);
    EXPECT_EQ(made.swordInfo->ID, 2);
    EXPECT_EQ(made.lostNum, 10);
    EXPECT_EQ(life.P().GetItemNum(11), 1);
    // The price passed in is taken from item 1, 50 - 10 = 40, and reported as a reward with a
    // negative amount.
    EXPECT_EQ(life.P().GetItemNum(1), 40);
    EXPECT_EQ(life.RackKinds(), (std::vector<int32_t>{105, 101}));
    EXPECT_EQ(life.Seen.Rewards.back(), (std::vector<ItemInfo>{{1, -10}}));

    // Two kinds with the same recipe: the earlier in the table is made, order of slots aside.
    std::vector<int32_t> mixed = {12, 11};
    // The first forging left exactly one rock 11 and one rock 12, just enough for this one.
    EXPECT_EQ(swords.ForgeSword(1, rocks, &mixed, 10).swordInfo->ProID, 102);

    // No recipe: nothing used up, no sword, the jade is charged all the same.
    life.P().ItemData.ItemList = {{1, 50}, {13, 1}, {14, 1}};
    std::vector<int32_t> odd = {13, 14};
    // The materials are valid but match no recipe, so this counts as a failed attempt and costs
    // 20. The refused calls in RefusedForgesChargeNothing never get that far and cost nothing.
    ForgeResult failed = swords.ForgeSword(1, rocks, &odd, 20);
    EXPECT_FALSE(failed.swordInfo.has_value());
    EXPECT_EQ(failed.lostNum, 20);
    EXPECT_EQ(life.P().GetItemNum(1), 30);
    EXPECT_EQ(life.P().GetItemNum(13), 1);
    EXPECT_EQ(life.P().GetItemNum(14), 1);

    // A recipe of the right materials in the wrong furnace makes nothing.
    std::vector<int32_t> metal2 = {11, 11};
    life.P().ItemData.ItemList = {{1, 50}, {11, 2}};
    // The furnace number limits the search to kinds of that grade. Two of rock 11 make 101, which
    // is of grade 1, so furnace 2 finds nothing and both rocks stay.
    EXPECT_FALSE(swords.ForgeSword(2, rocks, &metal2, 20).swordInfo.has_value());
    EXPECT_EQ(life.P().GetItemNum(11), 2);
  });
}

TEST(SwordRackTest, SwordMaterialsAreUsedUpHighestNumberFirst) {
  InLife(RackContent(), [](Life& life) {
    Fresh(life);
    life.Rack({201, 202, 203, 204});
    life.P().ItemData.ItemList = {{1, 100}};
    // In slots of type 1 the chosen numbers are rack numbers. They are turned into kinds for
    // comparing with the recipe, but the swords themselves are removed by number.
    const std::vector<int32_t> swordSlots = {1, 1};
    std::vector<int32_t> chosen = {1, 3};  // kinds 201 and 203: the recipe of 301
    ForgeResult made = SwordManager::Instance().ForgeSword(3, swordSlots, &chosen, 30);
    ASSERT_TRUE(made.swordInfo.has_value());
    EXPECT_EQ(made.swordInfo->ProID, 301);
    // Number 3 has to be removed before number 1. The other way round, sword 204 would have moved
    // up to number 3 and been used up in place of 203.
    EXPECT_EQ(life.RackKinds(), (std::vector<int32_t>{202, 204, 301}));
    EXPECT_EQ(life.RackIds(), (std::vector<int32_t>{1, 2, 3}));

    // A sword and the law rock.
    life.P().ItemData.ItemList = {{1, 300}, {16, 1}};
    const std::vector<int32_t> lawSlots = {1, 2};
    // The two numbers are read differently: 3 is the rack number of the 301 just made, while 16 is
    // an item id, as its slot has type 2.
    std::vector<int32_t> law = {3, 16};
    EXPECT_EQ(SwordManager::Instance().ForgeSword(4, lawSlots, &law, 50).swordInfo->ProID, 401);
    EXPECT_EQ(life.RackKinds(), (std::vector<int32_t>{202, 204, 401}));
    EXPECT_EQ(life.P().GetItemNum(16), 0);
  });
}

TEST(SwordRackTest, RefusedForgesChargeNothing) {
  InLife(RackContent(), [](Life& life) {
    Fresh(life);
    life.Rack({201, 203});
    life.P().ItemData.ItemList = {{1, 100}};
    const std::vector<int32_t> swordSlots = {1, 1};
    SwordManager& swords = SwordManager::Instance();
    // The three bad selections are a number past the end of the rack, one sword chosen for both
    // slots, and one material for two slots. The fourth case is a null list.
    std::vector<int32_t> missing = {1, 3};
    std::vector<int32_t> twice = {1, 1};
    std::vector<int32_t> shortList = {1};
    const std::vector<int32_t>* absent = nullptr;
    // The elements of a braced list in a range-for must share one type, so as_const turns the
    // other pointers into pointers to const, like the null one.
    for (const std::vector<int32_t>* materials : {absent, &std::as_const(missing), &std::as_const(twice), &std::as_const(shortList)}) {
      ForgeResult result = swords.ForgeSword(3, swordSlots, materials, 30);
      EXPECT_FALSE(result.swordInfo.has_value());
      EXPECT_EQ(result.lostNum, 0);
    }
    EXPECT_EQ(life.P().GetItemNum(1), 100);
    EXPECT_EQ(life.RackKinds(), (std::vector<int32_t>{201, 203}));
    EXPECT_TRUE(life.Seen.Rewards.empty());
  });
}

TEST(SwordRackTest, RandomForgingDrawsTheKindWhateverTheMaterials) {
  InLife(RackContent(), [](Life& life) {
    const std::vector<int32_t> rocks = {0, 0};
    for (int32_t time = 1; time <= 20; ++time) {
      Fresh(life);
      // The sword with the RandomForge effect only has to be on the rack; it is not one of the
      // materials.
      life.Rack({312});
      life.P().Time = time;
      life.P().ItemData.ItemList = {{1, 500}, {13, 2}, {15, 1}};
      // Furnace 4 has one kind: always that one.
      std::vector<int32_t> junk = {13, 15};
      EXPECT_EQ(SwordManager::Instance().ForgeSword(4, rocks, &junk, 50).swordInfo->ProID, 401);
      // A random forge still uses up its materials: one of the two 13s and the single 15 are gone.
      EXPECT_EQ(life.P().GetItemNum(13), 1);
      EXPECT_EQ(life.P().GetItemNum(15), 0);
      // Furnace 1 has five kinds, drawn with the turn as the id.
      std::vector<int32_t> again = {13, 13};
      // The test repeats the draw with the same range and id, which works because the result
      // depends on those and not on how many draws came before. An index of 2 means the third
      // grade-1 kind, 103. The materials 13 and 13 are the recipe of 104, but the draw overrides
      // it.
      int32_t index = DeterministicRandomUtil::NextInt(0, 5, time);
      EXPECT_EQ(SwordManager::Instance().ForgeSword(1, rocks, &again, 10).swordInfo->ProID, 101 + index);
    }
  });
}

}  // namespace
}  // namespace rulestest
