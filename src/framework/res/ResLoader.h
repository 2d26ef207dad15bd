// The game's asset loader: typed loads by path through the installed back-end (the store's built-in
// resources unless another is installed), layout instances, and sprite switching on pictures.
#pragma once
#include <memory>
#include <string>
#include <variant>

#include "engine/core/Object.h"
#include "framework/res/IResLoadHelper.h"

namespace engine {
class Image;
}  // namespace engine

// What each asset type loads as: ResLoader::LoadAsset<engine::Sprite>(path) gives a shared sprite.
template <class T>
struct AssetTraits;
template <>
struct AssetTraits<engine::GameObject> {
  static constexpr AssetKind Kind = AssetKind::Layout;
  using Handle = const engine::GameObject*;
};
template <>
struct AssetTraits<engine::Sprite> {
  static constexpr AssetKind Kind = AssetKind::Sprite;
  using Handle = std::shared_ptr<engine::Sprite>;
};
template <>
struct AssetTraits<engine::AudioClip> {
  static constexpr AssetKind Kind = AssetKind::AudioClip;
  using Handle = std::shared_ptr<engine::AudioClip>;
};
template <>
struct AssetTraits<std::string> {
  static constexpr AssetKind Kind = AssetKind::Text;
  using Handle = std::shared_ptr<const std::string>;
};

class ResLoader {
 public:
  // The installed back-end; a ResourceLoadHelper is installed on first use.
  static IResLoadHelper& Helper();
  // Installs another back-end (null puts the resource back-end back).
  static void SetHelper(std::unique_ptr<IResLoadHelper> helper);

  // The asset of type T at `path`, or null when absent or of another kind.
  template <class T>
  static typename AssetTraits<T>::Handle LoadAsset(const std::string& path) {
    return Pick<T>(Helper().LoadAsset(path, AssetTraits<T>::Kind));
  }
  // The asynchronous load; complete when it returns (see IResLoadHelper::Load). Null when absent.
  template <class T>
  static typename AssetTraits<T>::Handle Load(const std::string& path) {
    return Pick<T>(Helper().Load(path, AssetTraits<T>::Kind));
  }

  // A new instance of the layout at `path` under `parent` (null: at the top level), its components
  // woken; null when the layout is missing.
  static engine::GameObject* Create(const std::string& path, engine::GameObject* parent = nullptr);
  // A new top-level instance of the layout at `path` and its root's component T; null (and nothing
  // left behind) when the layout is missing or its root has no T.
  template <class T>
  static T* Create(const std::string& path) {
    engine::GameObject* made = Create(path, nullptr);
    if (!made) return nullptr;
    if (T* t = made->GetComponent<T>()) return t;
    DestroyInstance(made);
    return nullptr;
  }

  // Load<Sprite>(path).
  static std::shared_ptr<engine::Sprite> LoadSprite(const std::string& path);
  // Puts the sprite at `path` on `image` once loaded. A missing sprite logs "Path is Not Exit: " + path
  // and leaves the picture as it was; a picture destroyed meanwhile (or null) gets nothing.
  static void SwitchSprite(engine::Image* image, const std::string& path);
  // The same with "{0}" in `path` replaced by `resName` (e.g. PathDef::UIItemPath and an icon name).
  static void SwitchSprite(engine::Image* image, const std::string& path, const std::string& resName);

  // Forwards to the back-end: the active scene after the switch, or null.
  static engine::Scene* LoadScene(const std::string& path);

 private:
  template <class T>
  static typename AssetTraits<T>::Handle Pick(AnyAsset asset) {
    using Handle = typename AssetTraits<T>::Handle;
    if (auto* h = std::get_if<Handle>(&asset)) return *h;
    return Handle{};
  }
  static void DestroyInstance(engine::GameObject* instance);

  inline static std::unique_ptr<IResLoadHelper> _ResLoadHelper;
};
