// The asset store: files under one root, addressed by path without extension ("Image/Sword/Sword101",
// "Config/tbsword", "UIPanel/MenuPanel"), read through SDL_RWops, loaded by type and cached.
#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Object.h"
#include "engine/render/Text.h"
#include "engine/render/Texture.h"

namespace engine {

struct AudioClip;
class ComponentRegistry;

class AssetStore {
 public:
  AssetStore() = default;
  // Folder that holds the assets; paths are relative to it. Changing it forgets every cached asset.
  void SetRoot(std::string root);
  const std::string& Root() const { return _Root; }
  // Types that layouts create by name; the store does not own it.
  void SetRegistry(ComponentRegistry* registry) { _Registry = registry; }
  ComponentRegistry* Registry() const { return _Registry; }

  // Bytes of root/relativePath (extension included); nullopt when it cannot be read.
  std::optional<std::string> ReadFile(const std::string& relativePath) const;
  // Text of "<path>.json", "<path>.txt" or "<path>.prefab", first found; null and a log line when missing.
  std::shared_ptr<const std::string> LoadText(const std::string& path);
  // "<path>.png" as RGBA32, with nine-slice borders from "<path>.json" {"border": [left, bottom, right, top]}
  // (pixels) when present; null and a log line when missing or undecodable.
  std::shared_ptr<Sprite> LoadSprite(const std::string& path);
  // "<path>.wav" or "<path>.ogg" (Vorbis), its length read from the header; null and a log line when
  // missing or when the header cannot be read.
  std::shared_ptr<AudioClip> LoadAudioClip(const std::string& path);
  // "<path>.otf", "<path>.ttf" or "<path>.ttc"; null and a log line when missing.
  std::shared_ptr<const FontData> LoadFont(const std::string& path);
  // "<path>.prefab" built into a detached template tree, kept by the store; null and a log line when the
  // file is missing; throws LayoutError (naming the file and node path) when it is malformed.
  const GameObject* LoadLayout(const std::string& path);
  // Forgets every cached asset (templates included).
  void Clear();

 private:
  std::string _Root = "assets";
  ComponentRegistry* _Registry = nullptr;
  std::map<std::string, std::shared_ptr<const std::string>> _Texts;
  std::map<std::string, std::shared_ptr<Sprite>> _Sprites;
  std::map<std::string, std::shared_ptr<AudioClip>> _Clips;
  std::map<std::string, std::shared_ptr<const FontData>> _Fonts;
  std::map<std::string, std::unique_ptr<GameObject>> _Layouts;
};

}  // namespace engine
