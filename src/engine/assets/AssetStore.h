// The asset store: files under one root, addressed by path without extension ("Image/Sword/Sword101",
// "Config/tbsword", "UIPanel/MenuPanel"), read through SDL_RWops, loaded by type and cached. Pictures
// come in the smallest variant that is not drawn larger than it is, and the cached pictures and layouts
// are kept within a budget in bytes.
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
  // "<path>.png" or "<path>.jpg" as RGBA32, with nine-slice borders from "<path>.json" {"border": [left,
  // bottom, right, top]} (pixels of the full-size picture) when present; null and a log line when missing
  // or undecodable. When pictures are drawn at half the reference size or less (SetPictureScale) the
  // half-size variant "<path>@half" is taken where it exists; its sprite has PixelsPerUnit 0.5, so its
  // size and borders in canvas units are those of the full picture.
  std::shared_ptr<Sprite> LoadSprite(const std::string& path);
  // Output pixels per canvas unit that pictures loaded from now on are drawn at (the root canvas's scale
  // factor; 1 until set). Pictures already cached keep their variant.
  void SetPictureScale(float scale) { _PictureScale = scale > 0 ? scale : 1.0f; }
  float PictureScale() const { return _PictureScale; }
  // Bytes of decoded pixels (4 per pixel) that cached pictures may hold before the store releases the
  // least recently used of those that nothing outside the store holds; layout templates not used in the
  // current frame go too, least recently used first, when that is not enough (they hold their pictures).
  // What is in use is never released, so the budget can be exceeded while it is in use.
  void SetBudget(size_t bytes);
  size_t Budget() const { return _Budget; }
  // Decoded bytes of the pictures in the cache now.
  size_t CachedPictureBytes() const { return _PictureBytes; }
  static constexpr size_t DefaultBudget = 24u << 20;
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
  // Starts the thread that decodes pictures now rather than at the first picture. Making a thread
  // waits for the dynamic loader, which the renderer's start holds for tens of milliseconds while it
  // loads the driver: the application starts this one before that.
  static void StartDecoder();

 private:
  std::string _Root = "assets";
  ComponentRegistry* _Registry = nullptr;
  std::map<std::string, std::shared_ptr<const std::string>> _Texts;
  struct CachedSprite {
    std::shared_ptr<Sprite> Asset;
    size_t Bytes = 0;
    unsigned long long LastUse = 0;
  };
  struct CachedLayout {
    std::unique_ptr<GameObject> Tree;
    unsigned long long LastUse = 0;
    long long Frame = 0;  // the runtime's frame of its last use: a template handed out this frame stays
  };
  // Releases pictures (then templates) until the cache is within budget or nothing more may go.
  void Trim();
  float _PictureScale = 1.0f;
  size_t _Budget = DefaultBudget;
  size_t _PictureBytes = 0;
  unsigned long long _UseClock = 0;
  std::map<std::string, CachedSprite> _Sprites;
  std::map<std::string, std::shared_ptr<AudioClip>> _Clips;
  std::map<std::string, std::shared_ptr<const FontData>> _Fonts;
  std::map<std::string, CachedLayout> _Layouts;
};

}  // namespace engine
