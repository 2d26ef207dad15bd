// The tip layer: one tip at a time (rising and fading over 2 s, never queued), rewards that pop up and
// fly to where the main screen says, and rewards that are not shown.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "StartupFixture.h"
#include "engine/assets/AssetStore.h"
#include "engine/tween/Ease.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "framework/ui/UIRoot.h"
#include "game/config/Config.h"
#include "game/data/ConstDef.h"
#include "game/panels/AutoTipPanel.h"
#include "support/Approx.h"

namespace startuptest {
namespace {

// Shows tips and rewards through the static calls of AutoTipPanel, advances the clock and reads
// the result back from the scene objects. Every test calls LaunchToMenu first, because the tip
// layer opens along with the menu and the helpers here do not check for null. Time adds up over
// the Advance calls of a test, so each check depends on the ones before it. Tests that need a
// place for rewards to fly to open FlyTarget as a main screen.
AutoTipPanel* Tips(Game& game) { return static_cast<AutoTipPanel*>(game.Open("AutoTipPanel")); }

// The alpha sits on the CanvasGroup of the tip's content, so it fades background and text
// together. The tip layer must be open.
float TipAlpha(Game& game) {
  return game.Find("AutoTipPanel/F_TipContent")->GetComponent<engine::CanvasGroup>()->Alpha;
}
// Height above the resting place, which is 0 when a tip starts.
float TipRise(Game& game) { return game.Find("AutoTipPanel/F_TipContent")->Transform().AnchoredPosition().Y; }

TEST(TipLayer, ATipWithinTwoSecondsOfAnotherIsDroppedNotQueued) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    AutoTipPanel::ShowTip("仙玉不足");
    EXPECT_TRUE(Tips(game)->IsTipShowing());
    game.Advance(1.0);
    AutoTipPanel::ShowTip("吞噬成功");
    EXPECT_EQ(game.TextOf("AutoTipPanel/F_TipTxt"), "仙玉不足");
    // The clock is now about 2.033 s past the first tip, two frames beyond its end.
    game.Advance(1.0 + 2.0 / 60);
    EXPECT_FALSE(Tips(game)->IsTipShowing());
    EXPECT_FLOAT_EQ(TipAlpha(game), 0.0f);
    // Nothing was kept back: the dropped tip does not appear now.
    game.Advance(1.0);
    EXPECT_EQ(game.TextOf("AutoTipPanel/F_TipTxt"), "仙玉不足");
    // Once the first tip is over a new one is accepted at once, so the layer is free again and not
    // blocked for good.
    AutoTipPanel::ShowTip("寿元不足");
    EXPECT_EQ(game.TextOf("AutoTipPanel/F_TipTxt"), "寿元不足");
    // An empty tip raises nothing.
    Raised<ShowTipEvent> raised;
    AutoTipPanel::ShowTip("");
    EXPECT_TRUE(raised.Events.empty());
  });
}

TEST(TipLayer, ATipRisesThreeHundredTwentyUnitsAndFadesInItsLastThird) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    AutoTipPanel::ShowTip("仙玉不足");
    EXPECT_FLOAT_EQ(TipRise(game), 0.0f);
    EXPECT_FLOAT_EQ(TipAlpha(game), 1.0f);
    // Sampled where the eased progress p is known: p = out-quadratic(t / 2 s).
    for (double t : {0.5, 1.0, 1.5}) {
      // Each pass adds half a second, so t is the total time since the tip appeared.
      game.Advance(0.5);
      // With x = t / 2, p is 1 - (1 - x)². That gives 0.4375, 0.75 and 0.9375 at the three
      // samples, so rises of 140, 240 and 300 units.
      float p = engine::Evaluate(engine::Ease::OutQuad, static_cast<float>(t / 2.0));
      EXPECT_NEAR(TipRise(game), 320.0f * p, 0.5f) << t;
      // The fade depends on the eased progress and not on time: p passes 0.66 after about 0.83 s.
      // The expected alpha is 1 at the first sample, about 0.73 at the second and 0.16 at the
      // third.
      float alpha = p > 0.66f ? 1.0f - (p - 0.66f) / 0.33f : 1.0f;
      // The formula dips slightly below zero near p = 1, where 1 - 0.34 / 0.33 is about -0.03,
      // hence the clamp.
      EXPECT_NEAR(TipAlpha(game), std::max(alpha, 0.0f), 1e-3f) << t;
    }
  });
}

// Stands for the main play screen: where rewards fly to.
class FlyTarget : public engine::ComponentOf<FlyTarget, BasePanel>, public IRewardFlyTarget {
 public:
  engine::Vec3 GetPos(int32_t id) override {
    if (id == ConstDef::JadeId) return {100, 1800, 0};
    // Both ends of the range count, and all ids within it share one counter. Any other id gets the
    // zero vector, which the tip layer must treat as having no counter.
    if (id >= ConstDef::MetalRockId && id <= ConstDef::LawRockId) return {900, 300, 0};
    return {0, 0, 0};
  }
};

// Puts the screen together by hand and passes it to the Normal group, so that the manager counts
// it as open. Needs the UI root, and so a launched game.
FlyTarget* OpenFlyTarget() {
  engine::GameObject* object = engine::Runtime::Current().GetScene().CreateObject("MainPanel");
  object->SetParent(UIRoot::Instance()->GetLayerParent(UIManager::UILayer::Normal), false);
  auto* panel = object->AddComponent<FlyTarget>();
  UIManager::Instance().GetGroup(UIManager::UILayer::Normal)->OpenPanel(*panel);
  return panel;
}

TEST(TipLayer, RewardsPopUpThenTheirFiveIconsFlyToTheirCounter) {
  struct Case {
    int32_t ItemId;
    engine::Vec2 Target;
    // False leaves the main screen closed, so even an item that normally has a counter must fly to
    // the middle.
    bool MainOpen = true;
  };
  // Without a counter to fly to, the icons go to the middle of the 1080 × 1920 screen.
  for (Case c : {Case{ConstDef::MetalRockId, {900, 300}}, Case{ConstDef::JadeId, {100, 1800}},
                 Case{ConstDef::TalentId, {540, 960}}, Case{ConstDef::JadeId, {540, 960}, false}}) {
    SCOPED_TRACE(c.ItemId);
    InFreshProcess([c] {
      Game game;
      game.LaunchToMenu();
      if (c.MainOpen) OpenFlyTarget();
      AutoTipPanel::ShowReward({ItemInfo(c.ItemId, 5)});
      // The targets are collected when the reward is shown. Without a main screen there is nothing
      // to collect and the map stays empty.
      EXPECT_EQ(Tips(game)->FlyPositions().size(), c.MainOpen ? 7u : 0u);
      EXPECT_EQ(game.TextOf("AutoTipPanel/S_Num"), "+5");
      engine::GameObject* pop = game.Find("AutoTipPanel/S_ShowItem");
      EXPECT_FLOAT_EQ(pop->Transform().LocalScale().X, 0.0f);
      // The pop-up grows from scale 0 to 1 in 0.8 s, and the extra frame makes sure the tween has
      // ended.
      game.Advance(0.8 + 1.0 / 60);
      EXPECT_NEAR(pop->Transform().LocalScale().X, 1.0f, 1e-3f);
      EXPECT_EQ(game.Find("AutoTipPanel/S_Item1"), nullptr);  // the icons wait for the pop-up
      // About 1.33 s after the reward the pop-up has shrunk to nothing again and the icons have
      // begun to leave.
      game.Advance(0.5 + 1.0 / 60);
      EXPECT_FLOAT_EQ(pop->Transform().LocalScale().X, 0.0f);
      // The first icon is on its way; the last leaves about half a second later.
      EXPECT_NE(game.Find("AutoTipPanel/S_Item1"), nullptr);
      EXPECT_EQ(game.Find("AutoTipPanel/S_Item5"), nullptr);
      // Brings the total to about 2.53 s, enough for the last icon to leave and land.
      game.Advance(1.2);
      const std::string icon = "Image/Item/" + Config::Table().TbItem().Get(c.ItemId).IconRes;
      // The icons hang beside the pop-up in the same reward entry, so they are looked up from its
      // parent.
      engine::GameObject* entry = pop->Parent();
      for (int k = 1; k <= 5; ++k) {
        // The search has to find the icon although it is inactive by now.
        engine::GameObject* image = entry->Find("S_Item" + std::to_string(k));
        ASSERT_NE(image, nullptr);
        EXPECT_FALSE(image->ActiveSelf()) << k;  // landed and hidden
        engine::Vec2 at = image->Transform().Position();
        EXPECT_NEAR(at.X, c.Target.X, 0.5f) << k;
        EXPECT_NEAR(at.Y, c.Target.Y, 0.5f) << k;
        // The icons shrink on their way and arrive at 0.4 of their size.
        EXPECT_NEAR(image->Transform().LocalScale().X, 0.4f, 1e-3f) << k;
        engine::AssetStore& store = engine::Runtime::Current().Service<engine::AssetStore>();
        // Compares sprite pointers, which works because the store hands out the same sprite for
        // the same path.
        EXPECT_EQ(image->GetComponent<engine::Image>()->GetSprite(), store.LoadSprite(icon)) << k;
      }
    });
  }
}

TEST(TipLayer, FlyTargetsAreTakenFromTheFirstRewardAfterTheMainScreenOpens) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    // An empty result must not be remembered: the second reward has to look for the main screen
    // again.
    AutoTipPanel::ShowReward({ItemInfo(ConstDef::JadeId, 1)});
    EXPECT_TRUE(Tips(game)->FlyPositions().empty());
    OpenFlyTarget();
    AutoTipPanel::ShowReward({ItemInfo(ConstDef::JadeId, 1)});
    const auto& positions = Tips(game)->FlyPositions();
    ASSERT_EQ(positions.size(), 7u);
    EXPECT_EQ(positions.at(ConstDef::JadeId), (engine::Vec2{100, 1800}));
    // Includes the last id, so every rock must have found the shared counter.
    for (int32_t id = ConstDef::MetalRockId; id <= ConstDef::LawRockId; ++id)
      EXPECT_EQ(positions.at(id), (engine::Vec2{900, 300}));
  });
}

TEST(TipLayer, RewardsOfNothingOrWithoutAnIconAreNotShown) {
  InFreshProcess([] {
    // The shipped items, and one that has no picture.
    Config::SetTextSource([](const std::string& path) -> std::optional<std::string> {
      std::ifstream in(std::string(JX_ASSET_DIR) + "/" + path);
      if (!in) return std::nullopt;
      std::stringstream text;
      text << in.rdbuf();
      std::string body = text.str();
      // The extra row goes in just before the last closing bracket of the table. Its leading comma
      // follows the last shipped row, so the array must not be empty.
      if (path == "Config/tbitem.json") body.insert(body.rfind(']'), R"(,{"id": 90, "name": "无形之物", "iconRes": ""})");
      return body;
    });
    // The game is started only after the text source is replaced, because the tables are loaded
    // during start-up.
    Game game;
    game.LaunchToMenu();
    Raised<ShowRewardEvent> raised;
    AutoTipPanel::ShowReward(std::vector<ItemInfo>{});
    EXPECT_TRUE(raised.Events.empty());

    // Only the last of the four can be shown: the others have an amount of zero, no picture and a
    // negative amount.
    AutoTipPanel::ShowReward({ItemInfo(ConstDef::JadeId, 0), ItemInfo(90, 3), ItemInfo(ConstDef::MetalRockId, -2),
                              ItemInfo(ConstDef::FireRockId, 4)});
    // The whole list travels in a single event. The unfit rewards are sorted out when it is
    // displayed.
    ASSERT_EQ(raised.Events.size(), 1u);
    game.Advance(1.0 / 60);
    std::vector<std::string> shown;
    int entries = 0;
    engine::GameObject* layer = game.Open("AutoTipPanel")->GetGameObject();
    for (const auto& child : layer->Children()) {
      // The template and its copies share one name, so they are counted by name among the layer's
      // children.
      if (child->Name != "F_RewardItem") continue;
      ++entries;
      // An entry that stays inactive still counts towards the total, but its text is not
      // collected.
      if (child->ActiveSelf())
        shown.push_back(child->Find("S_ShowItem/S_Num")->GetComponent<engine::Text>()->GetText());
    }
    EXPECT_EQ(entries, 5);  // the hidden template and one copy per reward
    EXPECT_EQ(shown, std::vector<std::string>{"+4"});
  });
}

}  // namespace
}  // namespace startuptest
