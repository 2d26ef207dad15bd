// The game's root layout: three layers in drawing order, the scaler's match rule by screen shape,
// survival across scene changes and the post-processing object of the hit effect.
#include <gtest/gtest.h>

#include "Panels.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/PostProcessVolume.h"
#include "framework/audio/EffectManager.h"
#include "framework/ui/UIRoot.h"

namespace fwtest {
namespace {

class UIRootTest : public PanelTest {};

TEST_F(UIRootTest, TheRootMatchesHeightUnlessTheScreenIsAtLeastTwiceAsTallAsWide) {
  struct Case {
    int W, H;
    float Match;
  };
  const Case cases[] = {{1080, 1920, 1.0f}, {1080, 2159, 1.0f}, {1080, 2160, 0.0f}, {1080, 2400, 0.0f},
                        {1920, 1080, 1.0f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.W) + "x" + std::to_string(c.H));
    engine::Runtime rt;  // a root per screen
    rt.Service<engine::AssetStore>().SetRoot(AssetRoot.string());
    rt.Service<engine::AssetStore>().SetRegistry(&Registry);
    rt.Service<engine::Screen>().SetSize(c.W, c.H);
    UIManager::Instance().InitRoot();
    UIRoot* root = UIRoot::Instance();
    ASSERT_NE(root, nullptr);
    auto* scaler = root->GetGameObject()->GetComponent<engine::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    EXPECT_FLOAT_EQ(scaler->MatchWidthOrHeight, c.Match);
    // The canvas was sized with the rule already applied.
    float expected = engine::CanvasScaler::ScaleFactorFor({float(c.W), float(c.H)}, {1080, 1920}, c.Match);
    EXPECT_FLOAT_EQ(root->GetGameObject()->GetComponent<engine::Canvas>()->ScaleFactor(), expected);
  }
}

TEST_F(UIRootTest, TheRootHoldsThreeLayersInDrawingOrderAndTheHitEffect) {
  UIManager::Instance().InitRoot();
  UIRoot* root = UIRoot::Instance();
  ASSERT_NE(root, nullptr);
  engine::GameObject* self = root->GetGameObject();
  EXPECT_TRUE(self->DontDestroyOnLoad);
  ASSERT_NE(root->LowLayer.Get(), nullptr);
  ASSERT_NE(root->NormalLayer.Get(), nullptr);
  ASSERT_NE(root->HighLayer.Get(), nullptr);
  // Screens without their own canvas draw in hierarchy order: Low, then Normal, then High.
  EXPECT_LT(root->LowLayer->SiblingIndex(), root->NormalLayer->SiblingIndex());
  EXPECT_LT(root->NormalLayer->SiblingIndex(), root->HighLayer->SiblingIndex());
  for (auto layer : {UIManager::UILayer::Low, UIManager::UILayer::Normal, UIManager::UILayer::High})
    EXPECT_EQ(UIManager::Instance().GetGroup(layer)->parent.Get(), root->GetLayerParent(layer));
  // Any value but Low and High means Normal.
  EXPECT_EQ(root->GetLayerParent(static_cast<UIManager::UILayer>(7)), root->NormalLayer.Get());
  // Stretched over the whole canvas.
  EXPECT_EQ(root->HighLayer->Transform().Size(), self->Transform().Size());

  EffectManager* effects = EffectManager::Instance();
  ASSERT_NE(effects, nullptr);
  EXPECT_EQ(effects->GetGameObject()->Parent(), self);
  EXPECT_NE(effects->GetGameObject()->GetComponent<engine::PostProcessVolume>(), nullptr);
  EXPECT_FALSE(effects->ChormaticCurve.Keys.empty());
  EXPECT_EQ(Logs.Errors(), 0);
}

TEST_F(UIRootTest, ASecondRootIsRefusedWhileTheFirstLives) {
  UIManager::Instance().InitRoot();
  UIManager::Instance().InitRoot();
  EXPECT_EQ(World().FindObjectsOfType<UIRoot>().size(), 1u);
  EXPECT_EQ(Logs.Errors("UIRoot"), 1);
}

}  // namespace
}  // namespace fwtest
