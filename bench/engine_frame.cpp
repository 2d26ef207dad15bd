// One frame of a screen-sized layout: 300 objects (pictures and texts) with 50 running tweens.
// Measures the engine update of a frame (no drawing) and one headless-rendered 540 × 960 frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/app/Application.h"
#include "engine/assets/AssetStore.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// 30 cards of 10 objects each: frame, picture, name, value and six decorations.
std::unique_ptr<Application> MakeScreen() {
  log::SetConsoleEnabled(false);
  AppOptions o;
  o.Headless = true;
  o.AssetRoot = JX_ASSET_DIR;
  auto app = std::make_unique<Application>(o);
  Scene& scene = app->GetRuntime().GetScene();
  AssetStore& assets = app->Assets();
  GameObject* root = scene.CreateObject("Root");
  root->AddComponent<Canvas>();
  root->AddComponent<CanvasScaler>()->MatchWidthOrHeight = 1;
  // Each picture is loaded once and shared by all the cards, so loading does not grow with their
  // number.
  auto frame = assets.LoadSprite("Image/Common/Card");
  auto art = assets.LoadSprite("Image/Sword/Sword112");
  auto seal = assets.LoadSprite("Image/Common/SealTalent");
  TweenManager& tweens = app->GetRuntime().Service<TweenManager>();
  int tweenCount = 0;
  const char* names[] = {"青锋", "赤霄", "龙渊", "太阿", "湛卢", "纯钧"};
  for (int i = 0; i < 30; ++i) {
    GameObject* card = scene.CreateObject("Card" + std::to_string(i), root);
    card->Transform().SetAnchors({0, 0}, {0, 0});
    card->Transform().SetSizeDelta({200, 280});
    // Five columns and six rows; `i / 5` is meant as integer division. Card 7 is column 2, row 1,
    // so it stands at 120 + 420 = 540 and 200 + 290 = 490. The steps of 210 and 290 leave gaps of
    // 10 around a 200 by 280 card.
    card->Transform().SetAnchoredPosition({120.0f + (i % 5) * 210, 200.0f + (i / 5) * 290});
    auto* bg = card->AddComponent<Image>();
    bg->SetSprite(frame);
    GameObject* pic = scene.CreateObject("Picture", card);
    pic->Transform().SetSizeDelta({90, 200});
    pic->AddComponent<Image>()->SetSprite(art);
    GameObject* name = scene.CreateObject("Name", card);
    name->Transform().SetSizeDelta({180, 50});
    name->Transform().SetAnchoredPosition({0, -110});
    auto* t = name->AddComponent<Text>();
    t->SetText(std::string(names[i % 6]) + "剑");
    t->Style.Size = 36;
    GameObject* value = scene.CreateObject("Value", card);
    value->Transform().SetSizeDelta({180, 40});
    value->Transform().SetAnchoredPosition({0, 110});
    value->AddComponent<Text>()->SetText("<color=#B7312C>攻</color> " + std::to_string(100 + i * 7));
    // A step of 32 with pieces 28 wide leaves 4 between them; the row runs from -80 to 80, centred
    // on the card.
    for (int k = 0; k < 6; ++k) {
      GameObject* d = scene.CreateObject("Deco", card);
      d->Transform().SetSizeDelta({28, 28});
      d->Transform().SetAnchoredPosition({-80.0f + k * 32, 80});
      d->AddComponent<Image>()->SetSprite(seal);
    }
    // Each card takes two tweens until there are 50, so cards 0 to 24 move and fade while the last
    // five stay still.
    if (tweenCount < 50) {
      // The target is worked out from the card's present position, so this has to follow
      // SetAnchoredPosition. Endless loops keep the tween count steady however many iterations
      // run.
      tweens.AnchorMoveY(card->Transform(), card->Transform().AnchoredPosition().Y + 20, 1.5f)
          .SetLoops(-1, LoopType::Yoyo);
      ++tweenCount;
    }
    if (tweenCount < 50) {
      tweens.Fade(*bg, 0.6f, 2.0f).SetLoops(-1, LoopType::Yoyo);
      ++tweenCount;
    }
  }
  // Warm the text and texture caches: the budget is for a steady frame.
  app->Advance(0.1);
  app->RenderFrame();
  // Hands the warm-up frame to the driver here, so that the first timed frame does not pay for it.
  app->GetRenderer()->Present();
  return app;
}

void BM_FrameUpdate(benchmark::State& state) {
  auto app = MakeScreen();
  Runtime& rt = app->GetRuntime();
  // Each step advances the game by a fixed sixtieth of a second, whatever the real time taken, so
  // the tweens do the same work on a fast or a slow machine.
  for (auto _ : state) rt.Step(1.0 / 60);
  // Written by hand: the root plus 30 cards of 10 objects, the card itself counted among its ten.
  // Change it together with MakeScreen.
  state.counters["objects"] = 301;
  state.counters["tweens"] = static_cast<double>(rt.Service<TweenManager>().Count());
}
BENCHMARK(BM_FrameUpdate)->Unit(benchmark::kMicrosecond);

void BM_RenderedFrame(benchmark::State& state) {
  auto app = MakeScreen();
  Runtime& rt = app->GetRuntime();
  for (auto _ : state) {
    rt.Step(1.0 / 60);
    app->RenderFrame();
    app->GetRenderer()->Present();
    // Reading a pixel back waits for the frame to be finished, so the time is the whole frame's.
    if (state.range(0)) benchmark::DoNotOptimize(app->GetRenderer()->ReadPixels().At(0, 0).R);
  }
  // Tells software results from GPU ones, as their times are not comparable.
  state.counters["backend_software"] = app->GetRenderer()->IsSoftware() ? 1 : 0;
}
// With readback 0 the time covers updating, drawing and presenting without a wait for the result;
// with 1 it includes that wait.
BENCHMARK(BM_RenderedFrame)->Arg(0)->Arg(1)->ArgName("readback")->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
