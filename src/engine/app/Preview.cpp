// Layout preview and the engine showcase: a bare root canvas, one layout inside it, rendered headless.
#include "engine/app/Preview.h"

#include "engine/app/Application.h"
#include "engine/assets/AssetStore.h"
#include "engine/assets/LayoutContext.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"

namespace engine {

GameObject* OpenLayoutOnRootCanvas(Application& app, const std::string& layoutPath) {
  Runtime& rt = app.GetRuntime();
  const GameObject* layout = nullptr;
  try {
    layout = app.Assets().LoadLayout(layoutPath);
  } catch (const LayoutError& e) {
    log::Error(e.what());
    return nullptr;
  }
  if (!layout) {
    // Said here: the preview command would otherwise fail without a word.
    log::Error("no layout at " + layoutPath);
    return nullptr;
  }
  GameObject* root = rt.GetScene().CreateObject("PreviewRoot");
  root->AddComponent<Canvas>();
  auto* scaler = root->AddComponent<CanvasScaler>();
  const Screen& screen = rt.Service<Screen>();
  // Less than twice as tall as wide: fit the height, as the game's root does; else fit the width.
  scaler->MatchWidthOrHeight = screen.Width > 0 && screen.Height / screen.Width <= 1 ? 1.0f : 0.0f;
  return rt.GetScene().Instantiate(*layout, root);
}

bool RenderPreview(Application& app, const std::string& layoutPath, const std::string& outPng) {
  if (!OpenLayoutOnRootCanvas(app, layoutPath)) return false;
  app.Advance(0.5);
  if (!app.SaveScreenshot(outPng)) return false;
  log::Info("preview of " + layoutPath + " written to " + outPng);
  return true;
}

void ShowShowcase(Application& app) {
  GameObject* shown = OpenLayoutOnRootCanvas(app, "Showcase/EngineShowcase");
  if (!shown) return;
  // The showcase's moving parts: the seal turns for ever, the title breathes.
  TweenManager& tweens = app.GetRuntime().Service<TweenManager>();
  if (GameObject* seal = shown->Find("Frame/Seal"))
    tweens.Rotate(seal->Transform(), -360, 6).SetEase(Ease::Linear).SetLoops(-1, LoopType::Restart);
  if (GameObject* title = shown->Find("Title"))
    tweens.Scale(title->Transform(), 1.06f, 1.2f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo);
}

}  // namespace engine
