// The sword choice screen: the must-sell use over a full rack (no way out but selling, nothing done
// without a pick, the pick sold), the devouring use (its victim list, closing, the devour itself),
// and a full rack taking over an open devouring choice.
#include <gtest/gtest.h>

#include "SwordsFixture.h"
#include "framework/events/Events.h"
#include "game/data/Data.h"
#include "game/manager/PlayerManager.h"
#include "game/panels/ChooseSwordPanel.h"

namespace swordstest {
namespace {

// Opens the sword choice over a rack set up by Record, picks entries through script clicks and
// compares the rack afterwards. Three numberings meet here: the kind of a sword such as 101, its
// ID, which counts from 1 in the order of the record, and its place in the list, which counts from
// 0. ShowImmolate and RemoveSword take the ID, while F_Item uses the place. After opening, the
// clock is advanced before anything is clicked.
std::vector<int> ListedKinds(const ChooseSwordPanel& panel) {
  std::vector<int> kinds;
  for (const SwordInfo& s : panel.Listed()) kinds.push_back(s.ProID);
  return kinds;
}

// Whether entry k of the list shows the pick's mark.
bool Marked(Game& game, int k) {
  engine::GameObject* entry = game.Find("ChooseSwordPanel/F_Item[" + std::to_string(k) + "]");
  engine::GameObject* mark = entry ? entry->Find("S_Select") : nullptr;
  // An entry that is not found counts as unmarked. The mark must be active together with its
  // parents, so a mark inside a hidden entry does not count.
  return mark && mark->ActiveInHierarchy();
}

TEST(ChooseSword, AFullRackMustSellOneAndNothingHappensWithoutAPick) {
  // Four swords over three slots, so exactly one has to go.
  WithGame(Record({101, 102, 103, 112}, {}, 3), [](Game& game) {
    PlayerManager::Instance().CheckOverSlot();
    game.Advance(0.5);
    ChooseSwordPanel* panel = OpenPanel<ChooseSwordPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(game.TextOf("ChooseSwordPanel/F_Title"), "剑槽已满，选择售出剑");
    EXPECT_EQ(ListedKinds(*panel), (std::vector<int>{101, 102, 103, 112}));
    EXPECT_EQ(game.TextOf("ChooseSwordPanel/S_Txt[3]"), "青钢剑");
    EXPECT_EQ(game.Find("ChooseSwordPanel/F_CloseBtn"), nullptr) << "no way out but selling";
    UIManager::Instance().Back();
    game.Advance(0.4);
    // Comparing the pointer shows that the same panel stayed open, not that it closed and came
    // back.
    EXPECT_EQ(OpenPanel<ChooseSwordPanel>(), panel) << "not even the back key";

    game.Run({R"({"click": "ChooseSwordPanel/F_Btn"})"});
    EXPECT_EQ(OpenPanel<ChooseSwordPanel>(), panel) << "confirming without a pick keeps the screen";
    EXPECT_EQ(RackKinds().size(), 4u);

    game.Run({R"({"click": "ChooseSwordPanel/F_Item[1]"})"});
    EXPECT_TRUE(Marked(game, 1));
    game.Run({R"({"click": "ChooseSwordPanel/F_Item[2]"})"});
    EXPECT_FALSE(Marked(game, 1)) << "the mark moves to the new pick";
    EXPECT_TRUE(Marked(game, 2));
    ASSERT_TRUE(panel->Picked().has_value());
    // Place 2 is the third sword, kind 103, and so has the ID 3.
    EXPECT_EQ(panel->Picked()->ID, 3);

    game.Run({R"({"advance": 0.4})", R"({"click": "ChooseSwordPanel/F_Btn"})"});
    EXPECT_EQ(OpenPanel<ChooseSwordPanel>(), nullptr);
    // 103 is gone and the others keep their order.
    EXPECT_EQ(RackKinds(), (std::vector<int>{101, 102, 112}));
    EXPECT_EQ(Data::PlayerData->GetItemNum(1), 8 + 5) << "the rack's sale bonus is paid too";
  });
}

TEST(ChooseSword, TheDevouringChoiceListsTheOthersClosesAndDevoursThePick) {
  WithGame(Record({101, 308, 201}), [](Game& game) {
    // The 2 is the ID of the sword that devours, here kind 308. It must not be offered as its own
    // victim.
    ChooseSwordPanel::ShowImmolate(2);
    game.Advance(0.5);
    ChooseSwordPanel* panel = OpenPanel<ChooseSwordPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(ListedKinds(*panel), (std::vector<int>{101, 201}));
    game.Run({R"({"click": "ChooseSwordPanel/F_CloseBtn"})"});
    EXPECT_EQ(OpenPanel<ChooseSwordPanel>(), nullptr);
    // Closing without a pick must leave the rack as it was.
    EXPECT_EQ(RackKinds().size(), 3u);
    ChooseSwordPanel::ShowImmolate(2);
    game.Advance(0.5);
    UIManager::Instance().Back();
    EXPECT_EQ(OpenPanel<ChooseSwordPanel>(), nullptr) << "the back key leaves a devouring choice";

    // Registered before the devouring, so that the tip it raises is caught.
    startuptest::Raised<ShowTipEvent> tips;
    ChooseSwordPanel::ShowImmolate(2);
    // Place 1 counts within the list of victims {101, 201}, so it means 201. In the rack the same
    // place would be 308.
    game.Run({R"({"advance": 0.5})", R"({"click": "ChooseSwordPanel/F_Item[1]"})",
              R"({"click": "ChooseSwordPanel/F_Btn"})"});
    EXPECT_EQ(OpenPanel<ChooseSwordPanel>(), nullptr);
    EXPECT_EQ(RackKinds(), (std::vector<int>{101, 308}));
    // The experience goes to the sword with the ID 2, which gains 30.
    EXPECT_EQ(SwordManager::Instance().GetSword(2)->ExValue, 15 * 2) << "15 per grade of the grade-2 victim";
    ASSERT_FALSE(tips.Events.empty());
    EXPECT_EQ(tips.Events.back().Tip, "吞噬成功");
  });
}

TEST(ChooseSword, AFullRackTakesOverAnOpenDevouringChoice) {
  // Three swords over two slots, so the forced sale is due while the devouring choice is still
  // open.
  WithGame(Record({101, 308, 102}, {}, 2), [](Game& game) {
    ChooseSwordPanel::ShowImmolate(2);
    game.Advance(0.2);
    // Called while the panel is already open. It has to switch that panel to the sale and not open
    // a second one.
    ChooseSwordPanel::ShowOverSolt();
    game.Advance(0.2);
    ChooseSwordPanel* panel = OpenPanel<ChooseSwordPanel>();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(game.TextOf("ChooseSwordPanel/F_Title"), "剑槽已满，选择售出剑");
    // 308 is back in the list: the sale offers every sword, also the one that was about to devour.
    EXPECT_EQ(ListedKinds(*panel), (std::vector<int>{101, 308, 102}));
    EXPECT_EQ(game.Find("ChooseSwordPanel/F_CloseBtn"), nullptr);
    // Opening a panel that already exists would log this error, so a count of zero shows that the
    // switch took the proper way.
    EXPECT_EQ(game.Logs.Errors("界面已存在"), 0);
  });
}

TEST(ChooseSword, ARackChangingUnderTheListRelistsTheSaleAndEndsTheDevouring) {
  // Four swords over two slots, so two have to go before the screen may close.
  WithGame(Record({101, 308, 102, 103}, {}, 2), [](Game& game) {
    ChooseSwordPanel::ShowOverSolt();
    game.Advance(0.2);
    // Takes out 103, which leaves three swords. The list must follow at once, with no frame in
    // between.
    SwordManager::Instance().RemoveSword(4);  // still one over
    ASSERT_NE(OpenPanel<ChooseSwordPanel>(), nullptr);
    EXPECT_EQ(ListedKinds(*OpenPanel<ChooseSwordPanel>()), (std::vector<int>{101, 308, 102}));
    // Takes out 102. The two remaining swords fill the two slots exactly, so the sale has no
    // reason left.
    SwordManager::Instance().RemoveSword(3);  // the rack fits its slots again
    EXPECT_EQ(OpenPanel<ChooseSwordPanel>(), nullptr);

    ChooseSwordPanel::ShowImmolate(2);
    game.Advance(0.2);
    // In the devouring use a change of the rack closes the screen, where the sale would list
    // again.
    SwordManager::Instance().AddSword(104);
    EXPECT_EQ(OpenPanel<ChooseSwordPanel>(), nullptr);
  });
}

}  // namespace
}  // namespace swordstest
