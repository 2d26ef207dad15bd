// The furnace screen: which furnace shows and its arrows, the cost with its reduction, the lock, the
// slot pickers with what is left to pick and their notice, the forge button, the jade check, and a
// forge that pays and shows its result.
#include <gtest/gtest.h>

#include "ForgeFixture.h"
#include "engine/render/Renderer.h"
#include "framework/controls/XButton.h"
#include "game/panels/MenuPanel.h"
#include "game/panels/SecondPanel.h"

namespace forgetest {
namespace {

// Drives the live forge screen in a headless game and checks what it shows against the state
// behind it. Each case runs through AtMenu in a fresh process, so statics such as
// ForgePanel::_SelectStove and the hooks start clean. Inside, Life comes before Open because it
// writes the record and enters the game; a furnace other than the first is preset in _SelectStove
// between the two. Taps then go through the script runner, and results are read from element
// texts, the panel's getters, the player's items and the rack.
constexpr int32_t JadeId = ConstDef::JadeId, LawRockId = ConstDef::LawRockId, MetalRockId = ConstDef::MetalRockId,
                  WoodRockId = ConstDef::WoodRockId;

TEST(ForgeScreen, OpensOnTheFirstFurnaceAndKeepsTheOneChosenLastWhileTheGameRuns) {
  AtMenu([](Game& game, Forge& forge) {
    forge.Life(100, {}, {101});
    ASSERT_NE(forge.Open(), nullptr);
    EXPECT_EQ(game.TextOf("ForgePanel/F_StoveTxt"), "灵剑炉");
    EXPECT_FALSE(forge.Shown("ForgePanel/F_LeftBtn"));
    EXPECT_TRUE(forge.Shown("ForgePanel/F_RightBtn"));
    // Three taps walk from furnace 1 to 2, 3 and 4, so each name proves one step and the last
    // leaves the screen at the right end.
    for (const char* name : {"圣剑炉", "帝剑炉", "仙剑炉"}) {
      forge.Tap("ForgePanel/F_RightBtn");
      EXPECT_EQ(game.TextOf("ForgePanel/F_StoveTxt"), name);
    }
    EXPECT_TRUE(forge.Shown("ForgePanel/F_LeftBtn"));
    EXPECT_FALSE(forge.Shown("ForgePanel/F_RightBtn"));
    // Called directly because the right arrow is hidden at furnace 4 and no tap could reach it.
    forge.Panel()->ChangeStove(true);  // past the last furnace: refused
    EXPECT_EQ(ForgePanel::_SelectStove, 4);

    // The choice lives in a static, not in the panel, so closing and reopening must come back to
    // furnace 4 and not to the first.
    forge.Tap("ForgePanel/F_BackBtn");
    EXPECT_EQ(forge.Panel(), nullptr);
    forge.Open();
    EXPECT_EQ(game.TextOf("ForgePanel/F_StoveTxt"), "仙剑炉");
    forge.Tap("ForgePanel/F_LeftBtn");
    EXPECT_EQ(game.TextOf("ForgePanel/F_StoveTxt"), "帝剑炉");
  });
}

// The real cost is a whole number rounded down, and the amount taken off is the base minus that.
// Furnace 3 costs 30: 30 / 4 gives 7, shown with -23. Furnace 4 costs 50: 50 / 2 gives 25, shown
// with -25. With nothing taken off, the bare number stands alone.
TEST(ForgeScreen, TheCostIsDividedByTheRacksReductionAndShowsWhatWasTakenOff) {
  // Kind 109 divides forging costs by 2; two of them by 4.
  struct Case {
    std::initializer_list<int32_t> Rack;
    int32_t Furnace;
    const char* Text;
    int32_t Real;
  } cases[] = {
      {{101}, 1, "10", 10},
      {{101, 109}, 4, "25<color=#6A1010>(-25</color>)", 25},
      {{109, 109}, 3, "7<color=#6A1010>(-23</color>)", 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Text);
    AtMenu([&](Game& game, Forge& forge) {
      forge.Life(100, {}, c.Rack);
      // Set before Open, so the panel comes up on this furnace without any arrow taps.
      ForgePanel::_SelectStove = c.Furnace;
      ForgePanel* panel = forge.Open();
      ASSERT_NE(panel, nullptr);
      EXPECT_EQ(game.TextOf("ForgePanel/F_Cost"), c.Text);
      EXPECT_EQ(panel->CalRealCost(), c.Real);
    });
  }
}

TEST(ForgeScreen, ALockedFurnaceShowsItsNoticeAndNoForgeButton) {
  // Nine kinds against ten puts the two runs on either side of the limit. This holds only while
  // rack sword 101 adds no tenth grade-1 kind to the nine.
  for (bool opened : {false, true}) {
    SCOPED_TRACE(opened);
    AtMenu([&](Game& game, Forge& forge) {
      // The second furnace opens with ten grade-1 kinds obtained.
      forge.Life(100, {}, {101}, Forge::KindsOf(1, opened ? 10 : 9));
      ForgePanel::_SelectStove = 2;
      forge.Open();
      EXPECT_EQ(forge.Shown("ForgePanel/F_StoveLock"), !opened);
      EXPECT_EQ(forge.Shown("ForgePanel/F_ForgeBtn"), opened);
      engine::Image* stove = game.Find("ForgePanel/F_StoveImg")->GetComponent<engine::Image>();
      // A locked furnace is dimmed in all four channels, alpha included, but must still have its
      // picture, which the sprite check covers.
      EXPECT_EQ(stove->GetColor(), opened ? engine::Color::White() : engine::Color(0.65f, 0.65f, 0.65f, 0.65f));
      ASSERT_NE(stove->GetSprite(), nullptr);
      if (!opened) {
        EXPECT_EQ(game.TextOf("ForgePanel/F_LockDesc"), "需解锁10把灵剑");
      }
    });
  }
}

TEST(ForgeScreen, ARockInOneSlotIsNotOfferedTwiceAndIsFreedWhenTheSlotTakesAnother) {
  AtMenu([](Game&, Forge& forge) {
    // One metal and two wood: metal can run out after a single pick while wood still has some
    // left, which separates the two entries below.
    forge.Life(100, {{MetalRockId, 1}, {WoodRockId, 2}}, {101});
    ForgePanel* panel = forge.Open();
    EXPECT_TRUE(forge.ShownInItem("F_ForgeItem", 0, "S_Add"));
    forge.Put(0, 0);  // metal
    EXPECT_EQ(panel->Selected().at(0), MetalRockId);
    EXPECT_FALSE(forge.ShownInItem("F_ForgeItem", 0, "S_Add"));
    EXPECT_FALSE(forge.Shown("ForgePanel/F_ItemContent"));

    // The picker shows what is owned less what the slots already hold: metal 1 - 1 = 0 and greyed,
    // wood 2 - 0 = 2. The used-up metal stays listed, so wood keeps index 1.
    forge.Tap("ForgePanel/F_ForgeItem[1]");
    EXPECT_TRUE(forge.ShownInItem("F_ForgeItem", 1, "S_Select"));
    EXPECT_EQ(forge.TextInItem("F_SelectItem", 0, "S_Name"), "庚金石");
    EXPECT_EQ(forge.TextInItem("F_SelectItem", 0, "S_Num"), "0");
    EXPECT_TRUE(forge.ShownInItem("F_SelectItem", 0, "S_Grey"));
    EXPECT_EQ(forge.TextInItem("F_SelectItem", 1, "S_Num"), "2");
    EXPECT_FALSE(forge.ShownInItem("F_SelectItem", 1, "S_Grey"));
    EXPECT_FALSE(forge.Shown("ForgePanel/F_NoneTip"));
    forge.Tap("ForgePanel/F_SelectItem[0]");  // greyed: nothing happens
    // A refused pick leaves slot 1 without an entry in the selection and the picker still open on
    // it, so the player can choose again.
    EXPECT_EQ(panel->Selected().count(1), 0u);
    EXPECT_EQ(panel->OpenSlot(), 1);
    forge.Tap("ForgePanel/F_CloseItemBtn");
    EXPECT_EQ(panel->OpenSlot(), -1);
    EXPECT_FALSE(forge.ShownInItem("F_ForgeItem", 1, "S_Select"));

    // The replaced rock has to go back to the pool: metal returns to 1 - 0 = 1 and loses its grey,
    // while wood drops to 2 - 1 = 1.
    forge.Put(0, 1);  // wood replaces metal in slot 0
    forge.Tap("ForgePanel/F_ForgeItem[1]");
    EXPECT_EQ(forge.TextInItem("F_SelectItem", 0, "S_Num"), "1");
    EXPECT_FALSE(forge.ShownInItem("F_SelectItem", 0, "S_Grey"));
    EXPECT_EQ(forge.TextInItem("F_SelectItem", 1, "S_Num"), "1");
  });
}

TEST(ForgeScreen, APickerWithNothingLeftShowsItsNoticeAboveTheEntries) {
  // Furnace 2 with its only sword already in the other slot; furnace 4's law rock already in its slot.
  struct Case {
    int32_t Furnace;
    // In the furnace 4 case both slots are 1: the slot is filled and then its own picker is
    // reopened, so a rock counts as used even for the slot that holds it.
    int FirstSlot, SecondSlot;
  } cases[] = {{2, 0, 1}, {4, 1, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Furnace);
    AtMenu([&](Game& game, Forge& forge) {
      // One law rock and one sword, so a single Put uses up whatever the picker offers. The ten
      // grade-1 kinds open furnace 2.
      forge.Life(100, {{LawRockId, 1}}, {101}, Forge::KindsOf(1, 10));
      ForgePanel::_SelectStove = c.Furnace;
      forge.Open();
      forge.Put(c.FirstSlot, 0);
      forge.Tap("ForgePanel/F_ForgeItem[" + std::to_string(c.SecondSlot) + "]");
      engine::GameObject* tip = game.Find("ForgePanel/F_NoneTip");
      ASSERT_NE(tip, nullptr);
      // Being the last child puts the notice above the entries. Entries added after it would take
      // that place and cover it.
      EXPECT_EQ(tip->SiblingIndex(), tip->Parent()->ChildCount() - 1);
      EXPECT_TRUE(forge.ShownInItem("F_SelectItem", 0, "S_Grey"));
      // Only rocks carry a count. A sword entry is one single sword, so its number text stays
      // empty even when it is greyed.
      EXPECT_EQ(forge.TextInItem("F_SelectItem", 0, "S_Num"), c.Furnace == 4 ? "0" : "");
    });
  }
}

TEST(ForgeScreen, TheForgeButtonTakesClicksOnlyOnceEverySlotIsFilled) {
  AtMenu([](Game& game, Forge& forge) {
    // Two metal rocks let entry 0 serve both slots: after the first pick one is left, so the same
    // entry can be tapped again.
    forge.Life(100, {{MetalRockId, 2}}, {101});
    forge.Open();
    auto* button = game.Find("ForgePanel/F_ForgeBtn")->GetComponent<XButton>();
    EXPECT_FALSE(button->Interactable);
    forge.Put(0, 0);
    EXPECT_FALSE(button->Interactable);
    forge.Put(1, 0);
    EXPECT_TRUE(button->Interactable);
  });
}

TEST(ForgeScreen, TooLittleJadeOpensTheShortageDialogAndForgesNothing) {
  AtMenu([](Game& game, Forge& forge) {
    int dialogs = 0;
    // The hook counts how often the dialog is asked for, so the test needs no dialog on screen.
    SecondPanel::ShowNoEnoughJadeHook = [&] { ++dialogs; };
    // Nine jade is one short of the first furnace's cost of 10, the closest amount that must be
    // refused.
    forge.Life(9, {{MetalRockId, 2}}, {101});
    ForgePanel* panel = forge.Open();
    forge.Put(0, 0);
    forge.Put(1, 0);
    forge.Tap("ForgePanel/F_ForgeBtn");
    EXPECT_EQ(dialogs, 1);
    EXPECT_EQ(game.Open("ForgeResultPanel"), nullptr);
    EXPECT_EQ(forge.Owned(JadeId), 9);
    EXPECT_EQ(forge.Owned(MetalRockId), 2);
    EXPECT_EQ(SwordManager::Instance().GetSwordList().size(), 1u);
    EXPECT_EQ(panel->Selected().size(), 2u);  // the chosen rocks stay for another try
  });
}

TEST(ForgeScreen, AForgePaysTakesTheMaterialsShowsTheSwordAndEmptiesTheSlots) {
  AtMenu([](Game& game, Forge& forge) {
    // The rack starts with 102 so that the forged 101 can be told apart from it. Jade goes from 30
    // to 20, the first furnace's cost of 10.
    forge.Life(30, {{MetalRockId, 2}}, {102});
    ForgePanel* panel = forge.Open();
    forge.Put(0, 0);
    forge.Put(1, 0);
    forge.Tap("ForgePanel/F_ForgeBtn");
    ASSERT_NE(game.Open("ForgeResultPanel"), nullptr);
    EXPECT_TRUE(game.Find("ForgeResultPanel/F_SwordContent"));
    EXPECT_FALSE(game.Find("ForgeResultPanel/F_FaildContent"));
    EXPECT_EQ(game.TextOf("ForgeResultPanel/F_SwordName"), "精金剑");
    EXPECT_EQ(game.TextOf("ForgeResultPanel/F_Attack"), "伤害：110%");
    EXPECT_EQ(Forge::Playing("SwordSound"), 1);
    EXPECT_EQ(forge.Owned(JadeId), 20);
    EXPECT_EQ(forge.Owned(MetalRockId), 0);
    ASSERT_EQ(SwordManager::Instance().GetSwordList().size(), 2u);
    // The new sword goes to the end of the rack, behind the 102 that was there before.
    EXPECT_EQ(SwordManager::Instance().GetSwordList()[1].ProID, 101);
    EXPECT_TRUE(panel->Selected().empty());
    EXPECT_TRUE(forge.ShownInItem("F_ForgeItem", 0, "S_Add"));
    // Confirming closes only the result. The forge was open beneath it all along and is ready for
    // the next try.
    forge.Tap("ForgeResultPanel/F_ComfirmBtn");
    EXPECT_EQ(game.Open("ForgeResultPanel"), nullptr);
    EXPECT_NE(forge.Panel(), nullptr);
  });
}

TEST(ForgeScreen, ChangingFurnaceWhileAPickerIsOpenClosesIt) {
  // Otherwise a rack number picked for the old furnace's sword slot would land in the new furnace's
  // rock slot and be forged as an item id.
  AtMenu([](Game& game, Forge& forge) {
    // With just two kinds obtained furnace 2 is still locked, yet its slot opens a picker all the
    // same, so the furnace change has to deal with an open picker here too.
    forge.Life(100, {{MetalRockId, 1}}, {101, 102});
    ForgePanel::_SelectStove = 2;
    ForgePanel* panel = forge.Open();
    forge.Tap("ForgePanel/F_ForgeItem[0]");
    ASSERT_EQ(panel->OpenSlot(), 0);
    // Furnace 2's slot takes a sword and furnace 1's takes a rock, so this one step changes what a
    // pick would mean.
    forge.Tap("ForgePanel/F_LeftBtn");
    EXPECT_EQ(panel->OpenSlot(), -1);
    EXPECT_FALSE(forge.Shown("ForgePanel/F_ItemContent"));
    EXPECT_FALSE(forge.ShownInItem("F_ForgeItem", 0, "S_Select"));
    EXPECT_TRUE(panel->Selected().empty());
    EXPECT_EQ(game.TextOf("ForgePanel/F_StoveTxt"), "灵剑炉");
  });
}

TEST(ForgeScreen, TheSwordButtonOpensTheCollectionOverTheForge) {
  AtMenu([](Game& game, Forge& forge) {
    int collections = 0;
    // Counts the call and returns true in one expression, since the count is above zero after the
    // increment.
    MenuPanel::ShowSwordPanel = [&] { return ++collections > 0; };
    forge.Life(100, {}, {101});
    forge.Open();
    forge.Tap("ForgePanel/F_SwordBtn");
    EXPECT_EQ(collections, 1);
    EXPECT_NE(forge.Panel(), nullptr);
  });
}

TEST(ForgeScreen, ThePickersShadeLooksAsOneRectangleUnderTheWholeFrame) {
  // The shade is strips around the frame's opaque middle; a hole reaching under the frame's rounded
  // rim, or strips that overlap or leave a gap, would show against the shade drawn whole. The first
  // furnace's rock picker on one row and the second's sword picker, seven swords, on two.
  AtMenu([](Game& game, Forge& forge) {
    // Ten grade-1 kinds open furnace 2, and the seven swords are what fill its picker's second
    // row.
    forge.Life(100, {{MetalRockId, 2}}, {101, 102, 103, 104, 105, 106, 107}, Forge::KindsOf(1, 10));
    ForgePanel::_SelectStove = 1;
    forge.Open();
    engine::Renderer* renderer = game.App.GetRenderer();
    ASSERT_NE(renderer, nullptr);
    std::vector<float> topHeights;
    for (int stove : {1, 2}) {
      // Furnace 2 is reached by the arrow in the same open panel, so its frame must be laid out
      // anew after the first picker was shown and closed.
      if (stove == 2) forge.Tap("ForgePanel/F_RightBtn");
      ASSERT_EQ(ForgePanel::_SelectStove, stove);
      forge.Tap("ForgePanel/F_ForgeItem[0]");
      engine::GameObject* shade = game.Find("ForgePanel/F_Shade");
      engine::GameObject* top = game.Find("ForgePanel/F_ShadeTop");
      ASSERT_TRUE(shade && top);
      game.App.RenderFrame();
      // The strips must be read back before anything is moved, as this picture is the one under
      // test.
      const engine::PixelImage strips = renderer->ReadPixels();
      const engine::Vec2 topSize = top->Transform().SizeDelta();
      topHeights.push_back(topSize.Y);
      // Stretched to the height of the whole shade, the top strip alone covers the full area. With
      // the other three hidden, the next frame is the reference without any seams.
      top->Transform().SetSizeDelta({0, shade->Transform().SizeDelta().Y});
      std::vector<engine::GameObject*> others;
      for (const char* name : {"F_ShadeBottom", "F_ShadeLeft", "F_ShadeRight"})
        if (engine::GameObject* o = game.Find(std::string("ForgePanel/") + name)) others.push_back(o), o->SetActive(false);
      // All three have to be found and hidden. One left showing would lie over the stretched strip
      // and spoil the reference.
      ASSERT_EQ(others.size(), 3u);
      game.App.RenderFrame();
      const engine::PixelImage whole = renderer->ReadPixels();
      // Two failed reads would both be empty and compare equal, so an empty picture must fail
      // first.
      ASSERT_FALSE(strips.Bytes.empty());
      EXPECT_TRUE(strips.Bytes == whole.Bytes) << "furnace " << stove;
      // The size and the three strips are put back before the next round, so furnace 2 does not
      // start from the layout forced here.
      top->Transform().SetSizeDelta(topSize);
      for (engine::GameObject* o : others) o->SetActive(true);
      forge.Tap("ForgePanel/F_CloseItemBtn");
    }
    // Equal heights would mean that both rounds tested the same frame and the two-row case was
    // never reached.
    EXPECT_NE(topHeights[0], topHeights[1]) << "a frame of one row and one of two";
  });
}

}  // namespace
}  // namespace forgetest
