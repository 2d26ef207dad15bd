// The asset back-end behind ResLoader: one untyped load per asset kind, so a back-end can be swapped
// without the typed front (ResLoader's templates) knowing which one is installed.
#pragma once
#include <memory>
#include <string>
#include <variant>

namespace engine {
class GameObject;
class Scene;
struct Sprite;
struct AudioClip;
}  // namespace engine

// The kinds of asset the game loads by path.
enum class AssetKind { Layout, Sprite, AudioClip, Text };

// One loaded asset, or nothing. A layout is a template tree owned by the store (instantiate it, never
// change it); the other kinds are shared.
using AnyAsset = std::variant<std::monostate, const engine::GameObject*, std::shared_ptr<engine::Sprite>,
                              std::shared_ptr<engine::AudioClip>, std::shared_ptr<const std::string>>;

class IResLoadHelper {
 public:
  virtual ~IResLoadHelper() = default;
  // The asset of `kind` at `path`; empty when absent or unreadable.
  virtual AnyAsset LoadAsset(const std::string& path, AssetKind kind) = 0;
  // The asynchronous load of the same asset. The result is complete when this returns (the engine's store
  // loads synchronously), so callers use it at once.
  virtual AnyAsset Load(const std::string& path, AssetKind kind) = 0;
  // Switches the scene to the one at `path`; the active scene, or null when it cannot be loaded.
  virtual engine::Scene* LoadScene(const std::string& path) = 0;
};
