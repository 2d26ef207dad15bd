// The screen manager: layers and drawing orders, the one-per-class rule, a failing set-up, closing
// per layer and at the end of the frame, layouts that cannot make a screen.
#include <gtest/gtest.h>

#include <algorithm>

#include "Panels.h"
#include "engine/ui/Canvas.h"
#include "framework/events/EventManger.h"
#include "framework/ui/UIRoot.h"
#include "support/Approx.h"

namespace fwtest {
namespace {

using Layer_ = UIManager::UILayer;

class UIManagerTest : public PanelTest {
 protected:
  UIManagerTest() { Ui().InitRoot(); }

  // Drawing order, canvas order and local depth of an open screen, and whether it sits on `layer`.
  static void ExpectOrder(BasePanel* p, int order) {
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->SortLayer, order);
    auto* canvas = p->GetGameObject()->GetComponent<engine::Canvas>();
    ASSERT_NE(canvas, nullptr);
    EXPECT_TRUE(canvas->OverrideSorting);
    EXPECT_EQ(canvas->SortingOrder, order);
    EXPECT_FLOAT_EQ(p->Transform().LocalZ(), -10.0f * order);
    EXPECT_TRUE(testing_support::Near(p->Transform().LocalPosition(), {0, 0}));
  }
};

TEST_F(UIManagerTest, ScreensGetTheirLayersBaseOrderPlusAHundredPerOpenScreen) {
  struct Case {
    BasePanel* (*Open)();
    Layer_ Layer;
    int Order;
  };
  const Case cases[] = {
      {[]() -> BasePanel* { return UIManager::Instance().Show<PanelA>(); }, Layer_::Normal, 0},
      {[]() -> BasePanel* { return UIManager::Instance().Show<PanelB>(); }, Layer_::Normal, 100},
      {[]() -> BasePanel* { return UIManager::Instance().Show<HighPanel>(); }, Layer_::High, 1},
      {[]() -> BasePanel* { return UIManager::Instance().Show<LowPanel>(); }, Layer_::Low, -10000},
      {[]() -> BasePanel* { return UIManager::Instance().Show<SharedHigh>(); }, Layer_::High, 101},
  };
  for (const Case& c : cases) {
    BasePanel* p = c.Open();
    SCOPED_TRACE(p ? p->GetGameObject()->Name : "null");
    ExpectOrder(p, c.Order);
    EXPECT_EQ(p->GetGameObject()->Parent(), Layer(c.Layer));
  }
  // Low sits in front of nothing: +100000 deep. High's first screen is one above Normal's first.
  EXPECT_FLOAT_EQ(Ui().Get<LowPanel>()->Transform().LocalZ(), 100000.0f);
  EXPECT_FLOAT_EQ(Ui().Get<HighPanel>()->Transform().LocalZ(), -10.0f);
}

TEST_F(UIManagerTest, AReopenedSlotCountsOnlyTheScreensStillOpen) {
  Ui().Show<PanelA>();
  PanelB* b = Ui().Show<PanelB>();
  Ui().Close<PanelA>();
  PanelC* c = Ui().Show<PanelC>();
  ExpectOrder(c, 100);
  EXPECT_EQ(b->SortLayer, 100);  // left as it was
}

TEST_F(UIManagerTest, AScreenWithoutCanvasOnlyStoresItsOrder) {
  PlainPanel* p = Ui().Show<PlainPanel>();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->SortLayer, 0);
  EXPECT_FLOAT_EQ(p->Transform().LocalZ(), 0);
  EXPECT_TRUE(testing_support::Near(p->Transform().AnchoredPosition(), {30, 40}));
}

TEST_F(UIManagerTest, ASecondScreenOfOneClassIsRefusedAndTheFirstUntouched) {
  PanelA* first = Ui().Show<PanelA>();
  ASSERT_NE(first, nullptr);
  Journal.clear();
  Logs.Clear();
  EXPECT_EQ(Ui().Show<PanelA>(), nullptr);
  EXPECT_EQ(Logs.ErrorLines(), std::vector<std::string>{"PanelA界面已存在"});
  EXPECT_TRUE(Journal.empty());
  EXPECT_EQ(Ui().Get<PanelA>(), first);
  EXPECT_EQ(Layer(Layer_::Normal)->ChildCount(), 1);
  // Closed, the class opens again as a fresh instance.
  Ui().Close<PanelA>();
  PanelA* again = Ui().Show<PanelA>();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Ui().Get<PanelA>(), again);
}

TEST_F(UIManagerTest, AThrowingSetUpIsLoggedAndTheScreenStillOpens) {
  Thrower* t = Ui().Show<Thrower>();
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(Ui().Get<Thrower>(), t);
  ASSERT_NE(t->Title, nullptr);  // what ran before the exception stays done
  EXPECT_EQ(t->Title->Name, "F_Title");
  EXPECT_EQ(Logs.Errors("配置缺失"), 1);
  // It counts as open for the orders of later screens.
  ExpectOrder(Ui().Show<PanelA>(), 100);
}

TEST_F(UIManagerTest, GetSearchesLowThenNormalThenHighInOpeningOrder) {
  Ui().Show<SharedHigh>();
  Ui().Show<SharedNormal1>();
  Ui().Show<SharedLow>();
  EXPECT_EQ(Ui().Get<SharedBase>(), Ui().Get<SharedLow>());
  Ui().Close<SharedLow>();
  EXPECT_EQ(Ui().Get<SharedBase>(), Ui().Get<SharedNormal1>());
  EXPECT_EQ(Ui().Get<PanelA>(), nullptr);
}

TEST_F(UIManagerTest, CloseOfABaseClassClosesTheEarliestMatchInEachLayer) {
  Ui().Show<SharedNormal1>();
  Ui().Show<SharedNormal2>();
  Ui().Show<SharedLow>();
  Ui().Show<SharedHigh>();
  Ui().Show<PanelA>();
  Journal.clear();
  Ui().Close<SharedBase>();
  // OnClose, then the object is gone at once (its OnClear runs before Close returns).
  EXPECT_EQ(Journal, (std::vector<std::string>{"SharedLow.Close", "SharedLow.Clear", "SharedNormal1.Close",
                                               "SharedNormal1.Clear", "SharedHigh.Close", "SharedHigh.Clear"}));
  EXPECT_EQ(Ui().Get<SharedNormal1>(), nullptr);
  EXPECT_NE(Ui().Get<SharedNormal2>(), nullptr);
  EXPECT_NE(Ui().Get<PanelA>(), nullptr);
  EXPECT_EQ(Layer(Layer_::Low)->ChildCount(), 0);
  EXPECT_EQ(Layer(Layer_::High)->ChildCount(), 0);
}

TEST_F(UIManagerTest, ClosingAScreenDestroysItAtOnceAndAnUnlistedOneIsIgnored) {
  PanelA* a = Ui().Show<PanelA>();
  engine::Ref<PanelA> handle(a);
  a->CloseSelf();
  EXPECT_FALSE(handle);
  Journal.clear();
  Ui().Close(static_cast<BasePanel*>(nullptr));
  // A screen object that no group lists (made straight from its layout) is left alone.
  engine::GameObject* loose = World().Instantiate(*Assets.LoadLayout("UIPanel/PanelB"), nullptr);
  Ui().Close(loose->GetComponent<PanelB>());
  EXPECT_TRUE(Journal.empty());
  EXPECT_NE(loose->GetComponent<PanelB>(), nullptr);
}

TEST_F(UIManagerTest, CloseAllClosesEveryLayerNowAndDestroysAtTheEndOfTheFrame) {
  Ui().Show<HighPanel>();
  Ui().Show<PanelA>();
  Ui().Show<LowPanel>();
  Ui().Show<PanelB>();
  engine::Ref<BasePanel> a(Ui().Get<PanelA>());
  Journal.clear();
  Ui().CloseAll();
  EXPECT_EQ(Journal, (std::vector<std::string>{"LowPanel.Close", "PanelA.Close", "PanelB.Close", "HighPanel.Close"}));
  EXPECT_EQ(Ui().Get<PanelA>(), nullptr);
  EXPECT_TRUE(a);  // still there until the frame ends
  // A screen opened in the same frame is counted from an empty layer and survives the frame.
  PanelC* c = Ui().Show<PanelC>();
  ExpectOrder(c, 0);
  Journal.clear();
  Frame();
  EXPECT_FALSE(a);
  EXPECT_EQ(Journal, (std::vector<std::string>{"LowPanel.Clear", "PanelA.Clear", "PanelB.Clear", "HighPanel.Clear"}));
  EXPECT_EQ(Ui().Get<PanelC>(), c);
  EXPECT_EQ(Layer(Layer_::Normal)->ChildCount(), 1);
}

// Every screen's OnClose runs while its layer's list still holds it and its neighbours, so a screen
// can find itself and the others; a screen opened from an OnClose stays open, and one that closes
// itself there is closed once, with the rest.
TEST_F(UIManagerTest, CloseAllCallsEveryOnCloseBeforeItEmptiesTheList) {
  Ui().Show<PanelA>();
  Ui().Show<PanelB>();
  Ui().Show<PanelC>();
  Ui().Show<HighPanel>();
  std::vector<std::string> seen;
  OnCloseHook = [&](BasePanel& closing) {
    std::string name = closing.GetGameObject()->Name;
    seen.push_back(name + (Ui().Get<PanelA>() ? " A" : "") + (Ui().Get<PanelB>() ? " B" : "") +
                   (Ui().Get<PanelC>() ? " C" : "") + (Ui().Get<HighPanel>() ? " High" : ""));
    if (name == "PanelB") closing.CloseSelf();
    if (name == "HighPanel") Ui().Show<LowPanel>();
  };
  Ui().CloseAll();
  OnCloseHook = nullptr;
  EXPECT_EQ(seen, (std::vector<std::string>{"PanelA A B C High", "PanelB A B C High", "PanelC A B C High", "HighPanel High"}));
  EXPECT_EQ(std::count(Journal.begin(), Journal.end(), "PanelB.Close"), 1);
  EXPECT_EQ(Ui().Get<PanelA>(), nullptr);
  EXPECT_EQ(Ui().Get<PanelC>(), nullptr);
  EXPECT_EQ(Ui().Get<HighPanel>(), nullptr);
  LowPanel* low = Ui().Get<LowPanel>();
  ASSERT_NE(low, nullptr) << "a screen opened from an OnClose stays open";
  Frame();
  EXPECT_EQ(Ui().Get<LowPanel>(), low);
  EXPECT_EQ(Layer(Layer_::Normal)->ChildCount(), 0);
  EXPECT_EQ(Layer(Layer_::High)->ChildCount(), 0);
}

TEST_F(UIManagerTest, LayoutsThatCannotMakeTheScreenGiveNull) {
  struct Missing : engine::ComponentOf<Missing, BasePanel> {};
  Logs.Clear();
  EXPECT_EQ(Ui().Show<Missing>(), nullptr);  // no layout at "UIPanel/Missing.prefab"
  EXPECT_EQ(Logs.Errors(), 0);
  // A layout without a screen component leaves nothing behind.
  Write("UIPanel/Bare.prefab", R"({"name": "Bare", "components": [{"type": "FUniversalPanel"}]})");
  EXPECT_EQ(Ui().Show<PanelA>("UIPanel/Bare.prefab"), nullptr);
  // A layout whose screen is of another class is refused too: it could never be found as PanelA.
  EXPECT_EQ(Ui().Show<PanelA>("UIPanel/PanelB.prefab"), nullptr);
  EXPECT_EQ(Layer(Layer_::Normal)->ChildCount(), 0);
  EXPECT_EQ(Journal, std::vector<std::string>{"PanelB.Clear"});  // destroyed without ever being set up
  // An explicit path is used unchanged.
  EXPECT_NE(Ui().Show<PanelB>("UIPanel/PanelB.prefab"), nullptr);
}

TEST_F(UIManagerTest, OwnedSubscriptionsEndWithTheScreen) {
  PanelA* a = Ui().Show<PanelA>();
  int heard = 0;
  a->SubEvent<InitFinish>([&heard](const InitFinish&) { ++heard; });
  a->SubEvent<InitFinish>([&heard](const InitFinish&) { heard += 100; });  // refused: one per type
  EXPECT_EQ(Logs.Errors("PanelA重复添加事件InitFinish"), 1);
  EventManger::Instance().Excute(InitFinish{});
  EXPECT_EQ(heard, 1);
  a->CloseSelf();
  EventManger::Instance().Excute(InitFinish{});
  EXPECT_EQ(heard, 1);
}

TEST(UIManagerNoRoot, OpeningBeforeTheRootExistsGivesNull) {
  LogLines logs;
  engine::Runtime rt;  // a fresh runtime: any root of an earlier one is gone
  EXPECT_EQ(UIManager::Instance().Show<PanelA>(), nullptr);
  EXPECT_EQ(logs.Errors("UIRoot"), 1);
}

}  // namespace
}  // namespace fwtest
