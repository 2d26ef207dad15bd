// The shop: the goods of a turn and of each refresh, the free goods and free refreshes of the rack,
// the refresh prices against the purse, the purchase question answered either way, and a goods
// table shorter than the draw.
#include <gtest/gtest.h>

#include <set>

#include "ShopFixture.h"
#include "game/manager/PlayerManager.h"
#include "game/panels/SecondPanel.h"
#include "game/panels/ShopPanel.h"

namespace shoptest {
namespace {

// Null once the panel is closed, which the tests use to check that the close button worked. Look
// it up anew after each close instead of keeping the pointer.
ShopPanel* Shop() { return UIManager::Instance().Get<ShopPanel>(); }

// Ids in the order the panel holds them, so comparing two results notices a changed order as well
// as changed goods. With no shop open the list is empty, and the size checks fail instead of a
// null pointer being read.
std::vector<int32_t> GoodsIds() {
  std::vector<int32_t> ids;
  if (ShopPanel* shop = Shop())
    for (const cfg::Goods* g : shop->Goods()) ids.push_back(g->Id);
  return ids;
}

TEST(Shop, ATurnShowsThreeOrFourDistinctGoodsAndReopeningShowsTheFirstSetAgain) {
  InFreshProcess([] {
    Play game;
    game.Start();
    // Each of the six turns pays for one refresh, since the rack from Start holds only the plain
    // sword and nothing is free.
    game.SetJade(1000);
    std::set<std::vector<int32_t>> sets;
    for (int32_t time : {12, 13, 14, 15, 16, 17}) {
      game.P().Time = time;
      game.OpenWith(&ShopPanel::Open);
      const std::vector<int32_t> ids = GoodsIds();
      EXPECT_GE(ids.size(), 3u);
      EXPECT_LE(ids.size(), 4u);
      EXPECT_EQ(std::set<int32_t>(ids.begin(), ids.end()).size(), ids.size()) << "a goods twice in one set";
      // One shown text per goods ties what is on screen to the panel's own list.
      EXPECT_EQ(game.Texts("ShopPanel", "S_Txt").size(), ids.size());
      sets.insert(ids);
      game.Click("ShopPanel/F_RefreshBtn");
      EXPECT_NE(GoodsIds(), ids);
      game.Click("ShopPanel/F_CloseBtn");
      EXPECT_EQ(Shop(), nullptr);
      game.OpenWith(&ShopPanel::Open);
      // ids was read before the refresh, so this fails if reopening keeps the refreshed set or
      // draws a new one.
      EXPECT_EQ(GoodsIds(), ids) << "turn " << time;
      game.Click("ShopPanel/F_CloseBtn");
    }
    // The seed stays as Start set it and only Time moves. If the draw ignored Time, all six
    // entries would be equal and the set would hold one.
    EXPECT_GT(sets.size(), 1u) << "every turn sells alike";
  });
}

TEST(Shop, TheRacksFreeGoodsShowPriceZeroAndTakeNoJade) {
  InFreshProcess([] {
    Play game;
    game.Start();
    // Two swords of the same kind add up: goods 0 and 1 become free, and from index 2 on the table
    // price holds.
    game.Rack({PlainSword, FreeGoodsSword, FreeGoodsSword});
    game.SetJade(0);
    int shortages = 0;
    // The hook stands in for the shortage dialog, so a refusal is counted and no SecondPanel
    // opens. It captures a local by reference, which is harmless to other tests because this
    // process runs only this one.
    SecondPanel::ShowNoEnoughJadeHook = [&shortages] { ++shortages; };
    game.OpenWith(&ShopPanel::Open);
    const std::vector<const cfg::Goods*> goods = Shop()->Goods();
    std::vector<std::string> prices = game.Texts("ShopPanel", "S_Price");
    ASSERT_EQ(prices.size(), goods.size());
    for (size_t i = 0; i < goods.size(); ++i)
      EXPECT_EQ(prices[i], i < 2 ? "0" : std::to_string(goods[i]->Price)) << i;

    const cfg::item::ItemNum first = goods[0]->Item;
    const int32_t before = PlayerManager::Instance().GetValue(first.Id);
    game.Click("ShopPanel/F_Select[0]");
    // The confirm button takes clicks only after the dialog's frame has grown in.
    game.Advance(0.5);
    EXPECT_EQ(game.TextOf("SecondPanel/F_Txt"), "是否确认购买？");
    game.Click("SecondPanel/F_ComfirmBtn");
    EXPECT_EQ(PlayerManager::Instance().GetValue(first.Id), before + first.Num);
    EXPECT_EQ(game.Jade(), 0);

    // A paid one with an empty purse asks for jade and sells nothing.
    game.Advance(0.5);
    // Index 2 is the first goods past the two free ones, and it exists because a set has at least
    // three. The purse still holds 0.
    game.Click("ShopPanel/F_Select[2]");
    EXPECT_EQ(shortages, 1);
    EXPECT_EQ(game.Open("SecondPanel"), nullptr);
    EXPECT_TRUE(game.Clickable("ShopPanel/F_Select[2]"));
  });
}

TEST(Shop, TheRacksFreeRefreshCostsNothingAndTheNextCostsTwenty) {
  InFreshProcess([] {
    Play game;
    game.Start();
    game.Rack({PlainSword, FreeRefreshSword});
    game.SetJade(0);
    game.OpenWith(&ShopPanel::Open);
    EXPECT_EQ(game.TextOf("ShopPanel/Cost"), "0");
    const std::vector<int32_t> first = GoodsIds();
    game.Click("ShopPanel/F_RefreshBtn");
    EXPECT_NE(GoodsIds(), first);
    EXPECT_EQ(game.Jade(), 0);
    EXPECT_EQ(game.TextOf("ShopPanel/Cost"), "20");
    // The free refresh does not move the price ladder: the next one costs 20, the first paid
    // price, and not 40.
    EXPECT_EQ(Shop()->RefreshCost(), 20);
  });
}

TEST(Shop, ThirtyJadePayForARefreshOfTwentyButNotTheNextOfForty) {
  InFreshProcess([] {
    Play game;
    game.Start();
    // 30 - 20 leaves 10, which is short of the 40 asked next, so one purse covers both the paid
    // and the refused refresh.
    game.SetJade(30);
    Raised<ChangeAttributeEvent> changes;
    game.OpenWith(&ShopPanel::Open);
    EXPECT_EQ(game.TextOf("ShopPanel/Cost"), "20");
    EXPECT_EQ(game.TextOf("ShopPanel/F_Jade"), "30");
    game.Click("ShopPanel/F_RefreshBtn");
    EXPECT_EQ(game.Jade(), 10);
    EXPECT_EQ(game.TextOf("ShopPanel/Cost"), "40");
    EXPECT_EQ(game.TextOf("ShopPanel/F_Jade"), "10");
    EXPECT_FALSE(changes.Events.empty());
    const std::vector<int32_t> second = GoodsIds();

    game.Advance(0.5);
    game.Click("ShopPanel/F_RefreshBtn");
    // rfind from position 0 is a starts-with check. Only the opening words are compared, because
    // the rest of the message carries ad counts.
    EXPECT_EQ(game.TextOf("SecondPanel/F_Txt").rfind("仙玉不足", 0), 0u) << game.TextOf("SecondPanel/F_Txt");
    EXPECT_EQ(game.Jade(), 10);
    // A refused refresh must leave the goods, the purse and the price as they were.
    EXPECT_EQ(GoodsIds(), second);
    EXPECT_EQ(game.TextOf("ShopPanel/Cost"), "40");
  });
}

TEST(Shop, ACancelledPurchaseChangesNothingAndABoughtGoodsSellsOnce) {
  InFreshProcess([] {
    Play game;
    game.Start();
    game.SetJade(500);
    Raised<ShowRewardEvent> rewards;
    game.OpenWith(&ShopPanel::Open);
    const cfg::Goods& goods = *Shop()->Goods()[1];
    const int32_t before = PlayerManager::Instance().GetValue(goods.Item.Id);

    game.Click("ShopPanel/F_Select[1]");
    game.Advance(0.5);
    game.Click("SecondPanel/F_CancelBtn");
    EXPECT_EQ(game.Jade(), 500);
    EXPECT_EQ(PlayerManager::Instance().GetValue(goods.Item.Id), before);
    EXPECT_TRUE(game.Clickable("ShopPanel/F_Select[1]"));
    EXPECT_EQ(game.Find("ShopPanel/S_Sold"), nullptr);
    // No reward may be announced for a cancelled purchase. This also makes the count of one
    // further down belong to the confirmed purchase alone.
    EXPECT_TRUE(rewards.Events.empty());

    game.Advance(0.5);
    game.Click("ShopPanel/F_Select[1]");
    game.Advance(0.5);
    game.Click("SecondPanel/F_ComfirmBtn");
    EXPECT_EQ(game.Jade(), 500 - goods.Price);
    EXPECT_EQ(PlayerManager::Instance().GetValue(goods.Item.Id), before + goods.Item.Num);
    ASSERT_EQ(rewards.Events.size(), 1u);
    EXPECT_EQ(rewards.Events[0].RewardList, (std::vector<ItemInfo>{{goods.Item.Id, goods.Item.Num}}));
    EXPECT_FALSE(game.Clickable("ShopPanel/F_Select[1]"));
    EXPECT_NE(game.Find("ShopPanel/S_Sold"), nullptr);
    EXPECT_EQ(game.TextOf("ShopPanel/F_Jade"), std::to_string(500 - goods.Price));

    // A refresh puts a new set up, every goods for sale again.
    game.Advance(0.5);
    // What the purchase left of the 500 must still cover this refresh of 20, or the shortage
    // dialog would open instead.
    game.Click("ShopPanel/F_RefreshBtn");
    EXPECT_TRUE(game.Clickable("ShopPanel/F_Select[1]"));
    EXPECT_EQ(game.Find("ShopPanel/S_Sold"), nullptr);
  });
}

TEST(Shop, AGoodsTableShorterThanTheDrawSellsEveryRow) {
  const std::string twoRows = R"([
    {"id": 1, "item": {"id": 11, "num": 1}, "weight": 10, "price": 20},
    {"id": 2, "item": {"id": 12, "num": 2}, "weight": 10, "price": 35}])";
  InFreshProcess([&twoRows] {
    Play game;
    // Only the goods table is replaced; item names still come from the built tables. A set
    // normally has three or four goods, so two rows cannot fill it.
    game.Start({{"tbgoods", twoRows}});
    game.OpenWith(&ShopPanel::Open);
    std::vector<int32_t> ids = GoodsIds();
    // The draw may return the rows in either order, so both lists are sorted before comparing.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int32_t>{1, 2}));
    std::vector<std::string> texts = game.Texts("ShopPanel", "S_Txt");
    std::sort(texts.begin(), texts.end());
    // Sorted by UTF-8 bytes, which puts item 12 with its +2 ahead of item 11 with its +1.
    EXPECT_EQ(texts, (std::vector<std::string>{"乙木石\n+2", "庚金石\n+1"}));
  });
}

}  // namespace
}  // namespace shoptest
