// The tween system's share of a frame: 50 running tweens (moves, rotations, scales, fades, shakes
// and two sequences) over a 300-object tree, stepped once per iteration.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

using namespace engine;

namespace {

// Only its colour matters here: the tween step never draws.
struct Swatch : ComponentOf<Swatch, Graphic> {
  void Draw(DrawContext&, float) override {}
};

struct Screen300 {
  Runtime Rt;
  TweenManager& Tweens = Rt.Service<TweenManager>();
  std::vector<GameObject*> Items;

  // 1 root, 29 cards, 10 objects under each: 300 objects, every one with a graphic.
  Screen300() {
    log::SetConsoleEnabled(false);
    GameObject* root = Rt.GetScene().CreateObject("Root");
    root->Transform().SetSizeDelta({1080, 1920});
    for (int c = 0; c < 29; ++c) {
      GameObject* card = Rt.GetScene().CreateObject("Card" + std::to_string(c), root);
      card->Transform().SetAnchoredPosition({float(c % 3) * 300 - 300, float(c / 3) * 180 - 800});
      card->AddComponent<CanvasGroup>();
      for (int i = 0; i < 10; ++i) {
        GameObject* o = Rt.GetScene().CreateObject("Item" + std::to_string(i), card);
        o->Transform().SetAnchoredPosition({float(i) * 10, float(i) * 5});
        o->AddComponent<Swatch>();
        Items.push_back(o);
      }
    }
    // Endless loops keep all 50 running however long the benchmark takes.
    for (int k = 0; k < 48; ++k) {
      GameObject* o = Items[static_cast<size_t>(k) * 5];
      RectTransform& rt = o->Transform();
      switch (k % 8) {
        case 0: Tweens.Move(rt, rt.Position() + Vec2{40, 0}, 0.5f).SetLoops(-1, LoopType::Yoyo); break;
        case 1: Tweens.AnchorMove(rt, {0, 80}, 0.4f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::InOutBack); break;
        case 2: Tweens.Rotate(rt, -360, 0.5f).SetLoops(-1); break;
        case 3: Tweens.Scale(rt, 1.2f, 0.3f).SetLoops(-1, LoopType::Yoyo).SetEase(Ease::OutBounce); break;
        case 4: Tweens.Fade(*o->GetComponent<Swatch>(), 0, 0.8f).SetLoops(-1, LoopType::Yoyo); break;
        case 5: Tweens.Fade(*o->Parent()->GetComponent<CanvasGroup>(), 0.2f, 0.2f).SetLoops(-1, LoopType::Yoyo); break;
        case 6: Tweens.ShakeRotation(rt, 1.0f, 30).SetLoops(-1); break;
        case 7: Tweens.ShakeScale(rt, 0.5f, 0.5f).SetLoops(-1); break;
      }
    }
    // Two strike-like timelines count as two running tweens.
    for (int s = 0; s < 2; ++s) {
      GameObject* o = Items[250 + static_cast<size_t>(s) * 10];
      auto& g = *o->GetComponent<Swatch>();
      Tweens.NewSequence()
          .Append(Tweens.Fade(g, 0, 0.25f).SetEase(Ease::OutBounce))
          .Join(Tweens.Scale(o->Transform(), 2, 0.25f))
          .AppendCallback([o] { o->Transform().SetRotation(30); })
          .Append(Tweens.Fade(g, 1, 0.25f))
          .Append(Tweens.LocalMove(o->Transform(), {0, 300}, 0.1f))
          .SetLoops(-1);
    }
    Rt.Advance(0.5);  // every tween has started and read its start values
  }
};

void BM_TweenStep50Of300(benchmark::State& state) {
  Screen300 screen;
  if (screen.Tweens.Count() != 50) state.SkipWithError("expected 50 running tweens");
  for (auto _ : state) screen.Tweens.Update(1.0 / 60, 1.0 / 60);
  state.counters["tweens"] = screen.Tweens.Count();
}
BENCHMARK(BM_TweenStep50Of300)->Unit(benchmark::kMicrosecond);

// The same step followed by one world-matrix read of every object, as the layout and draw walk
// will do once the tweens have moved things (the matrix cache is invalidated by every change).
void BM_TweenStep50Of300ThenWorldMatrices(benchmark::State& state) {
  Screen300 screen;
  for (auto _ : state) {
    screen.Tweens.Update(1.0 / 60, 1.0 / 60);
    float sum = 0;
    for (GameObject* o : screen.Items) sum += o->Transform().WorldMatrix().Tx;
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_TweenStep50Of300ThenWorldMatrices)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
