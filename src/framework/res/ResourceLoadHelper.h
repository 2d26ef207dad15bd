// The back-end over the engine's asset store (the game's built-in resources): paths lose everything
// from their first dot, so "Config/tbitem.json" and "UIPanel/MenuPanel.prefab" name store entries.
#pragma once
#include <string>

#include "framework/res/IResLoadHelper.h"

class ResourceLoadHelper : public IResLoadHelper {
 public:
  // `path` cut before its first '.' (anywhere, a directory name included); unchanged without one.
  static std::string Normalize(const std::string& path);

  // The asset from the current runtime's store; empty when missing. A malformed layout is logged
  // and gives empty too.
  AnyAsset LoadAsset(const std::string& path, AssetKind kind) override;
  // Same as LoadAsset: the store has a typed load per kind, sprites included.
  AnyAsset Load(const std::string& path, AssetKind kind) override { return LoadAsset(path, kind); }
  // A scene is a layout of root objects named by the path's folder and file name without extension:
  // every root object not kept across scene changes is destroyed and the layout's roots take their
  // place. Null with an error line when the layout cannot be loaded (the scene is then left alone).
  engine::Scene* LoadScene(const std::string& path) override;
};
