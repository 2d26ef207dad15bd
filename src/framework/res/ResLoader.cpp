// The loader facade and the resource back-end over the engine's asset store.
#include "framework/res/ResLoader.h"

#include "engine/assets/AssetStore.h"
#include "engine/assets/LayoutContext.h"
#include "engine/core/Ref.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Image.h"
#include "framework/Log.h"
#include "framework/res/PathDef.h"
#include "framework/res/ResourceLoadHelper.h"

// ------------------------------------------------------------------------------ ResourceLoadHelper

std::string ResourceLoadHelper::Normalize(const std::string& path) {
  // The first dot counts even inside a folder name: "Image/v1.2/a.png" becomes "Image/v1".
  size_t dot = path.find('.');
  return dot == std::string::npos ? path : path.substr(0, dot);
}

AnyAsset ResourceLoadHelper::LoadAsset(const std::string& path, AssetKind kind) {
  engine::AssetStore& store = engine::Runtime::Current().Service<engine::AssetStore>();
  const std::string key = Normalize(path);
  switch (kind) {
    case AssetKind::Layout:
      try {
        // A null result must not be returned as it is: the variant would then hold a null pointer
        // instead of being empty.
        if (const engine::GameObject* layout = store.LoadLayout(key)) return layout;
      } catch (const engine::LayoutError& e) {
        // A broken layout is a presentation failure: the caller carries on as if it were missing.
        Log::Error(e.what());
      }
      return {};
    case AssetKind::Sprite:
      if (auto sprite = store.LoadSprite(key)) return sprite;
      return {};
    case AssetKind::AudioClip:
      if (auto clip = store.LoadAudioClip(key)) return clip;
      return {};
    case AssetKind::Text:
      if (auto text = store.LoadText(key)) return text;
      return {};
  }
  // Reached only by a value outside the enum.
  return {};
}

engine::Scene* ResourceLoadHelper::LoadScene(const std::string& path) {
  // Folder + file name without its extension: only the file name's own last dot counts here.
  size_t slash = path.rfind('/');
  size_t dot = path.rfind('.');
  // "Scene/Main.unity" gives "Scene/Main", while "Scene/v1.2/Main" stays whole because its last
  // dot (8) lies before its last slash (10).
  std::string name = (dot != std::string::npos && (slash == std::string::npos || dot > slash)) ? path.substr(0, dot)
                                                                                                : path;
  engine::Runtime& runtime = engine::Runtime::Current();
  const engine::GameObject* layout = nullptr;
  try {
    // Loaded before anything is destroyed, so a failure leaves the current scene as it was.
    layout = runtime.Service<engine::AssetStore>().LoadLayout(name);
  } catch (const engine::LayoutError& e) {
    Log::Error(e.what());
  }
  // Both a missing and a malformed layout end here; the malformed one has already logged its own
  // error.
  if (!layout) {
    Log::Error("场景加载失败: " + name);
    return nullptr;
  }
  engine::Scene& scene = runtime.GetScene();
  // The roots are collected first because destroying them changes the list being walked. Weak
  // references cover a root that disappears while an earlier one is destroyed.
  std::vector<engine::Ref<engine::GameObject>> leaving;
  for (const auto& root : scene.Roots())
    if (!root->DontDestroyOnLoad) leaving.emplace_back(root.get());
  for (auto& root : leaving)
    if (engine::GameObject* o = root.Get()) scene.DestroyImmediate(o);
  // The layout belongs to the asset store, not the scene, so it outlives the roots just destroyed.
  scene.Instantiate(*layout, nullptr);
  return &scene;
}

// ------------------------------------------------------------------------------------- ResLoader

IResLoadHelper& ResLoader::Helper() {
  // Also runs after SetHelper was given null, which is how the resource back-end comes back.
  if (!_ResLoadHelper) _ResLoadHelper = std::make_unique<ResourceLoadHelper>();
  return *_ResLoadHelper;
}

// Destroys the previous back-end, so a reference obtained earlier from Helper() must not be kept
// across this call.
void ResLoader::SetHelper(std::unique_ptr<IResLoadHelper> helper) { _ResLoadHelper = std::move(helper); }

engine::GameObject* ResLoader::Create(const std::string& path, engine::GameObject* parent) {
  const engine::GameObject* layout = Load<engine::GameObject>(path);
  if (!layout) return nullptr;
  // The loaded layout is a shared template; callers get their own instance and may change it
  // freely.
  return engine::Runtime::Current().GetScene().Instantiate(*layout, parent);
}

// Lets the typed Create discard an instance whose root lacks the wanted component, at once rather
// than later.
void ResLoader::DestroyInstance(engine::GameObject* instance) {
  engine::Runtime::Current().GetScene().DestroyImmediate(instance);
}

std::shared_ptr<engine::Sprite> ResLoader::LoadSprite(const std::string& path) {
  return Load<engine::Sprite>(path);
}

void ResLoader::SwitchSprite(engine::Image* image, const std::string& path) {
  // Held weakly across the load: with a back-end that loads later the picture may be gone by then.
  engine::Ref<engine::Image> target(image);
  std::shared_ptr<engine::Sprite> sprite = LoadSprite(path);
  if (!sprite) {
    Log::Error("Path is Not Exit: " + path);
    return;
  }
  // A null `image` also ends here, after the load, so a missing sprite is logged even when there
  // is no picture to change.
  if (engine::Image* live = target.Get(); live && live->GetGameObject()) live->SetSprite(std::move(sprite));
}

void ResLoader::SwitchSprite(engine::Image* image, const std::string& path, const std::string& resName) {
  // The name is filled in before loading, so a failure logs the final path: "Image/Item/{0}.png"
  // with "axe" reports "Image/Item/axe.png".
  SwitchSprite(image, PathDef::Format(path, resName));
}

engine::Scene* ResLoader::LoadScene(const std::string& path) { return Helper().LoadScene(path); }
