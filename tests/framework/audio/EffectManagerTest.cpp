// The hit effect: the curve sampled once at the call and once per fixed tick, whatever the frame
// rate, ending on the last key; and the authored curve of the game's root is a short, visible hit.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/assets/LayoutContext.h"
#include "engine/ui/PostProcessVolume.h"
#include "framework/FwFixture.h"
#include "framework/audio/EffectManager.h"
#include "framework/ui/UIManager.h"

namespace fwtest {
namespace {

class EffectManagerTest : public FrameworkTest {
 protected:
  EffectManagerTest() {
    engine::GameObject* o = World().CreateObject("PostProcess");
    Volume = o->AddComponent<engine::PostProcessVolume>();
    Effects = o->AddComponent<EffectManager>();
    // Sampled after every fixed tick, as the renderer would see it at the next frame.
    Rt.AddHook(engine::Phase::FixedTick, [this] { Ticks.push_back({Volume->ChromaticAberration, Volume->LensDistortion}); });
  }
  struct Sample {
    float Chromatic, Lens;
  };

  engine::PostProcessVolume* Volume = nullptr;
  EffectManager* Effects = nullptr;
  std::vector<Sample> Ticks;
};

TEST_F(EffectManagerTest, TheCurveAdvancesOneFixedStepPerTickAtAnyFrameRate) {
  Effects->ChormaticCurve = AnimationCurve::FromJson(nlohmann::json::parse("[[0, 0.2], [0.05, 1], [0.1, 0.4]]"));
  const AnimationCurve& curve = Effects->ChormaticCurve;
  for (double frame : {1.0 / 60, 0.02, 0.05}) {
    SCOPED_TRACE(frame);
    Ticks.clear();
    Effects->ScreenShake();
    // The first step runs inside the call.
    EXPECT_FLOAT_EQ(Volume->ChromaticAberration, curve.Evaluate(0));
    EXPECT_FLOAT_EQ(Volume->LensDistortion, 20 * curve.Evaluate(0));
    Rt.Advance(0.3, frame);
    // Steps at 0.02, 0.04, … while below the last key's time, then the final value.
    std::vector<float> expected;
    for (int k = 1; k * 0.02f < 0.1f; ++k) expected.push_back(curve.Evaluate(k * 0.02f));
    expected.push_back(0.4f);
    ASSERT_GE(Ticks.size(), expected.size());
    for (size_t k = 0; k < expected.size(); ++k) {
      EXPECT_NEAR(Ticks[k].Chromatic, expected[k], 1e-5) << "tick " << k + 1;
      EXPECT_NEAR(Ticks[k].Lens, 20 * expected[k], 1e-4) << "tick " << k + 1;
    }
    // Then it stays on the final value.
    EXPECT_FLOAT_EQ(Ticks.back().Chromatic, 0.4f);
  }
}

TEST_F(EffectManagerTest, ACurveEndingAtTimeZeroAppliesItsFinalValueOnce) {
  Effects->ChormaticCurve = AnimationCurve::FromJson(nlohmann::json::parse("[[0, 0.7]]"));
  Effects->ScreenShake();
  EXPECT_FLOAT_EQ(Volume->ChromaticAberration, 0.7f);
  EXPECT_FLOAT_EQ(Volume->LensDistortion, 14.0f);
  Volume->ChromaticAberration = 0;
  Rt.Advance(0.1);
  EXPECT_FLOAT_EQ(Volume->ChromaticAberration, 0);  // nothing still running
}

TEST_F(EffectManagerTest, NoKeysNoEffectAndTheDirectSettersScaleOnlyTheLens) {
  Effects->ScreenShake();
  Rt.Advance(0.1);
  EXPECT_FLOAT_EQ(Volume->ChromaticAberration, 0);
  Effects->ChangeChromaticAberration(0.3f);
  Effects->ChangeLensDistortion(0.5f);
  Effects->ChangeVignette(0.25f);
  EXPECT_FLOAT_EQ(Volume->ChromaticAberration, 0.3f);
  EXPECT_FLOAT_EQ(Volume->LensDistortion, 10.0f);
  EXPECT_FLOAT_EQ(Volume->Vignette, 0.25f);
}

TEST_F(EffectManagerTest, AHitStopsWithItsManager) {
  Effects->ChormaticCurve = AnimationCurve::FromJson(nlohmann::json::parse("[[0, 0], [1, 1]]"));
  Effects->ScreenShake();
  Rt.Advance(0.1);
  World().DestroyImmediate(Effects);
  Rt.Advance(0.1);  // the routine was tied to the manager: no write to anything
  EXPECT_LT(Volume->ChromaticAberration, 0.2f);
}

TEST(AnimationCurveTest, HermiteBetweenKeysAndHeldOutside) {
  AnimationCurve c = AnimationCurve::FromJson(nlohmann::json::parse("[[1, 5], [0, 1, 0, 8]]"));
  ASSERT_EQ(c.Keys.size(), 2u);
  EXPECT_FLOAT_EQ(c.Keys[0].Time, 0);  // sorted
  EXPECT_FLOAT_EQ(c.Evaluate(-1), 1);
  EXPECT_FLOAT_EQ(c.Evaluate(2), 5);
  // s = 0.5: h00 = h01 = 0.5, h10 = 0.125, h11 = −0.125 → 0.5·1 + 0.125·8 + 0.5·5 + 0 = 4.
  EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 4.0f);
  EXPECT_FLOAT_EQ(AnimationCurve{}.Evaluate(3), 0);
  EXPECT_THROW(AnimationCurve::FromJson(nlohmann::json::parse("[[0]]")), engine::LayoutError);
  EXPECT_THROW(AnimationCurve::FromJson(nlohmann::json::parse(R"([[0, "a"]])")), engine::LayoutError);
}

class AuthoredHitTest : public FrameworkTest {};

TEST_F(AuthoredHitTest, TheRootsCurveIsAShortVisibleHitThatEndsClean) {
  CopyRootLayout();
  UIManager::Instance().InitRoot();
  EffectManager* effects = EffectManager::Instance();
  ASSERT_NE(effects, nullptr);
  auto* volume = effects->GetGameObject()->GetComponent<engine::PostProcessVolume>();
  ASSERT_NE(volume, nullptr);
  float peakChromatic = 0, peakLens = 0, lastNonZero = 0;
  Rt.AddHook(engine::Phase::FixedTick, [&] {
    peakChromatic = std::max(peakChromatic, volume->ChromaticAberration);
    peakLens = std::max(peakLens, volume->LensDistortion);
    if (volume->ChromaticAberration > 0.01f) lastNonZero = static_cast<float>(Rt.GetClock().FixedTime());
  });
  double start = Rt.GetClock().FixedTime();
  effects->ScreenShake();
  Rt.Advance(1.0);
  EXPECT_GE(peakChromatic, 0.8f);  // strong enough to see the colours part
  EXPECT_GE(peakLens, 15.0f);
  EXPECT_LE(peakChromatic, 1.0f);
  EXPECT_GT(lastNonZero - start, 0.1);  // more than a flicker
  EXPECT_LT(lastNonZero - start, 0.5);  // over before the next strike lands
  EXPECT_FLOAT_EQ(volume->ChromaticAberration, 0);
  EXPECT_FLOAT_EQ(volume->LensDistortion, 0);
}

}  // namespace
}  // namespace fwtest
