// The asset store: files read through SDL_RWops (so Android reads them out of the APK), decoded by type
// and cached by path. A missing or undecodable asset is logged and gives null; layouts also throw.
#include "engine/assets/AssetStore.h"

#include <SDL.h>
#include <SDL_image.h>

#include <nlohmann/json.hpp>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/LayoutContext.h"
#include "engine/assets/LayoutLoader.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {
namespace {

// "Image/Frame/Dialog" -> "Dialog": what a sprite, clip or font is called.
std::string FileName(const std::string& path) {
  size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

void Missing(const char* kind, const std::string& path, const char* extensions) {
  log::Warning(std::string("asset missing: ") + kind + " \"" + path + "\" (" + extensions + ")");
}

// Reads "<path>.json" {"border": [left, bottom, right, top]} into the sprite (its PixelsPerUnit already
// set); a malformed sidecar is logged
// and the sprite keeps no borders.
void ReadBorders(const std::string& file, const std::string& text, Sprite& sprite) {
  auto fail = [&](const std::string& why) { log::Error("sprite borders " + file + ": " + why + "; borders ignored"); };
  nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
  if (j.is_discarded()) return fail("not valid JSON");
  if (!j.is_object()) return fail("must be an object");
  for (auto it = j.begin(); it != j.end(); ++it)
    if (it.key() != "border") return fail("unknown key \"" + it.key() + "\"");
  auto b = j.find("border");
  if (b == j.end()) return;
  if (!b->is_array() || b->size() != 4) return fail("\"border\" must be [left, bottom, right, top]");
  float v[4];
  for (size_t i = 0; i < 4; ++i) {
    if (!(*b)[i].is_number() || (*b)[i].get<float>() < 0) return fail("\"border\" values must be pixels >= 0");
    v[i] = (*b)[i].get<float>();
  }
  // The sidecar counts pixels of the full-size picture; a variant's borders scale with it.
  const float d = sprite.PixelsPerUnit;
  if (v[0] + v[2] > sprite.PixelRect.W / d || v[1] + v[3] > sprite.PixelRect.H / d)
    return fail("\"border\" is larger than the picture");
  sprite.BorderLeft = v[0] * d;
  sprite.BorderBottom = v[1] * d;
  sprite.BorderRight = v[2] * d;
  sprite.BorderTop = v[3] * d;
}

#ifndef __EMSCRIPTEN__
// Width and height from a PNG's IHDR or a JPEG's start-of-frame marker; false when the bytes are neither.
bool PictureSize(const std::string& b, const char* type, int& w, int& h) {
  const auto u8 = [&](size_t at) { return static_cast<unsigned>(static_cast<unsigned char>(b[at])); };
  const auto u16 = [&](size_t at) { return u8(at) << 8 | u8(at + 1); };
  if (type[0] == 'P') {
    static const char signature[] = "\x89PNG\r\n\x1a\n";
    if (b.size() < 24 || b.compare(0, 8, signature, 8) != 0 || b.compare(12, 4, "IHDR") != 0) return false;
    w = static_cast<int>(u16(16) << 16 | u16(18));
    h = static_cast<int>(u16(20) << 16 | u16(22));
    return w > 0 && h > 0;
  }
  if (b.size() < 4 || u8(0) != 0xFF || u8(1) != 0xD8) return false;
  for (size_t at = 2; at + 9 < b.size();) {
    if (u8(at) != 0xFF) return false;
    const unsigned marker = u8(at + 1);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    // Start of frame: any of C0..CF but the Huffman (C4), arithmetic-conditioning (CC) and JPG (C8) tables.
    if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
      h = static_cast<int>(u16(at + 5));
      w = static_cast<int>(u16(at + 7));
      return w > 0 && h > 0;
    }
    at += 2 + u16(at + 2);
  }
  return false;
}
#endif

// Decodes bytes of the given type into RGBA32 (the one layout the renderer uploads and tests read).
DecodedPixels Decode(const std::string& bytes, const char* type, const std::string& file) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // Typed: SDL_image need not probe every format it knows before the right one.
  SDL_Surface* decoded = rw ? IMG_LoadTyped_RW(rw, 1, type) : nullptr;
  if (!decoded) return {nullptr, "sprite " + file + ": cannot decode (" + IMG_GetError() + ")"};
  const bool opaque = !SDL_ISPIXELFORMAT_ALPHA(decoded->format->format) && !decoded->format->palette &&
                      !SDL_HasColorKey(decoded);
  SDL_Surface* rgba = decoded;
  if (decoded->format->format != SDL_PIXELFORMAT_RGBA32) {
    rgba = SDL_ConvertSurfaceFormat(decoded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(decoded);
  }
  if (!rgba) return {nullptr, "sprite " + file + ": cannot convert to RGBA (" + SDL_GetError() + ")"};
  return {rgba, "", opaque};
}

#ifndef __EMSCRIPTEN__
// One thread that decodes pictures while the main thread goes on laying out the screen that asked for
// them (and drawing the one before); the first draw of a picture waits for it if it must.
class Decoder {
 public:
  static Decoder& Instance() {
    static Decoder decoder;
    return decoder;
  }
  std::shared_future<DecodedPixels> Submit(std::function<DecodedPixels()> job) {
    std::packaged_task<DecodedPixels()> task(std::move(job));
    std::shared_future<DecodedPixels> result = task.get_future().share();
    {
      std::lock_guard<std::mutex> lock(_Lock);
      _Jobs.push_back(std::move(task));
      Start();
    }
    _Wake.notify_one();
    return result;
  }
  // Starts the thread if it is not running; the caller holds _Lock.
  void Start() {
    if (!_Thread.joinable()) _Thread = std::thread([this] { Run(); });
  }
  void StartNow() {
    std::lock_guard<std::mutex> lock(_Lock);
    Start();
  }
  ~Decoder() {
    {
      std::lock_guard<std::mutex> lock(_Lock);
      _Stop = true;
    }
    _Wake.notify_one();
    if (_Thread.joinable()) _Thread.join();
  }

 private:
  void Run() {
    for (;;) {
      std::packaged_task<DecodedPixels()> task;
      {
        std::unique_lock<std::mutex> lock(_Lock);
        _Wake.wait(lock, [this] { return _Stop || !_Jobs.empty(); });
        if (_Jobs.empty()) {
          // SDL keeps an error buffer for every thread that sets an error (a picture that does not
          // decode); it frees those only for threads it made itself.
          SDL_TLSCleanup();
          return;
        }
        task = std::move(_Jobs.front());
        _Jobs.pop_front();
      }
      task();
    }
  }
  std::mutex _Lock;
  std::condition_variable _Wake;
  std::deque<std::packaged_task<DecodedPixels()>> _Jobs;
  std::thread _Thread;
  bool _Stop = false;
};
#endif

}  // namespace

void AssetStore::StartDecoder() {
#ifndef __EMSCRIPTEN__
  Decoder::Instance().StartNow();
#endif
}

void AssetStore::SetRoot(std::string root) {
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  _Root = std::move(root);
  Clear();
}

static std::string Join(const std::string& root, const std::string& relative) {
  return root.empty() ? relative : root + "/" + relative;
}

std::optional<std::string> AssetStore::ReadFile(const std::string& relativePath) const {
  SDL_RWops* rw = SDL_RWFromFile(Join(_Root, relativePath).c_str(), "rb");
  if (!rw) return std::nullopt;
  std::string bytes;
  Sint64 size = SDL_RWsize(rw);
  if (size > 0) bytes.reserve(static_cast<size_t>(size));
  char buffer[16384];
  size_t got;
  while ((got = SDL_RWread(rw, buffer, 1, sizeof buffer)) > 0) bytes.append(buffer, got);
  SDL_RWclose(rw);
  return bytes;
}

std::shared_ptr<const std::string> AssetStore::LoadText(const std::string& path) {
  if (auto it = _Texts.find(path); it != _Texts.end()) return it->second;
  for (const char* ext : {".json", ".txt", ".prefab"}) {
    if (auto bytes = ReadFile(path + ext)) {
      auto text = std::make_shared<const std::string>(std::move(*bytes));
      _Texts.emplace(path, text);
      return text;
    }
  }
  Missing("text", path, ".json, .txt, .prefab");
  return nullptr;
}

std::shared_ptr<Sprite> AssetStore::LoadSprite(const std::string& path) {
  if (auto it = _Sprites.find(path); it != _Sprites.end()) {
    it->second.LastUse = ++_UseClock;
    return it->second.Asset;
  }
  // The half-size variant first when it is still drawn no larger than it is, then the full picture;
  // PNG, or JPEG for an opaque one (libjpeg-turbo decodes a background several times faster).
  struct Form {
    const char* Suffix;
    float Density;
  };
  constexpr float Slack = 1e-4f;  // rounding of the canvas scale, not a licence to enlarge
  std::vector<Form> forms;
  if (_PictureScale <= 0.5f + Slack) forms.push_back({"@half", 0.5f});
  forms.push_back({"", 1.0f});
  std::string file;
  SDL_RWops* rw = nullptr;
  float density = 1.0f;
  const char* type = "PNG";
  for (const Form& form : forms) {
    for (const char* ext : {".png", ".jpg"}) {
      file = path + form.Suffix + ext;
      if ((rw = SDL_RWFromFile(Join(_Root, file).c_str(), "rb"))) {
        density = form.Density;
        type = ext[1] == 'p' ? "PNG" : "JPG";
        break;
      }
    }
    if (rw) break;
  }
  if (!rw) {
    Missing("sprite", path, ".png, .jpg");
    return nullptr;
  }
  std::string encoded;
  const Sint64 size = SDL_RWsize(rw);
  if (size > 0) {
    encoded.resize(static_cast<size_t>(size));
    encoded.resize(SDL_RWread(rw, encoded.data(), 1, encoded.size()));
  }
  SDL_RWclose(rw);
  auto sprite = std::make_shared<Sprite>();
  sprite->Name = FileName(path);
  sprite->PixelsPerUnit = density;
  int w = 0, h = 0;
#ifndef __EMSCRIPTEN__
  if (PictureSize(encoded, type, w, h)) {
    // The size is in the header: the layout can go on while the pixels decode on the decoder's thread.
    sprite->Tex = std::make_shared<Texture>(
        w, h, Decoder::Instance().Submit([bytes = std::move(encoded), type, file] { return Decode(bytes, type, file); }));
  }
#endif
  if (!sprite->Tex) {
    DecodedPixels decoded = Decode(encoded, type, file);
    if (!decoded.Surface) {
      log::Error(decoded.Error);
      return nullptr;
    }
    w = decoded.Surface->w;
    h = decoded.Surface->h;
    sprite->Tex = std::make_shared<Texture>(decoded.Surface, decoded.Opaque);
  }
  sprite->PixelRect = {0, 0, static_cast<float>(w), static_cast<float>(h)};
  const size_t bytes = static_cast<size_t>(w) * h * 4;
  if (auto sidecar = ReadFile(path + ".json")) ReadBorders(path + ".json", *sidecar, *sprite);
  _Sprites.emplace(path, CachedSprite{sprite, bytes, ++_UseClock});
  _PictureBytes += bytes;
  Trim();
  return sprite;
}

void AssetStore::SetBudget(size_t bytes) {
  _Budget = bytes;
  Trim();
}

void AssetStore::Trim() {
  const long long frame = Runtime::HasCurrent() ? Runtime::Current().GetClock().FrameCount() : 0;
  while (_PictureBytes > _Budget) {
    // A picture only the store holds is drawn by no open screen and held by no template.
    auto unused = _Sprites.end();
    for (auto it = _Sprites.begin(); it != _Sprites.end(); ++it)
      if (it->second.Asset.use_count() == 1 && (unused == _Sprites.end() || it->second.LastUse < unused->second.LastUse))
        unused = it;
    if (unused != _Sprites.end()) {
      _PictureBytes -= unused->second.Bytes;
      _Sprites.erase(unused);
      continue;
    }
    // Templates hold their pictures; one not handed out this frame has no caller holding it either.
    auto oldest = _Layouts.end();
    for (auto it = _Layouts.begin(); it != _Layouts.end(); ++it)
      if (it->second.Frame < frame && (oldest == _Layouts.end() || it->second.LastUse < oldest->second.LastUse))
        oldest = it;
    if (oldest == _Layouts.end()) return;
    _Layouts.erase(oldest);
  }
}

std::shared_ptr<AudioClip> AssetStore::LoadAudioClip(const std::string& path) {
  if (auto it = _Clips.find(path); it != _Clips.end()) return it->second;
  for (const char* ext : {".wav", ".ogg"}) {
    auto bytes = ReadFile(path + ext);
    if (!bytes) continue;
    std::string error;
    auto clip = AudioClip::FromBytes(FileName(path), std::move(*bytes), &error);
    if (!clip) {
      log::Error("audio clip " + path + ext + ": " + error);
      return nullptr;
    }
    _Clips.emplace(path, clip);
    return clip;
  }
  Missing("audio clip", path, ".wav, .ogg");
  return nullptr;
}

std::shared_ptr<const FontData> AssetStore::LoadFont(const std::string& path) {
  if (auto it = _Fonts.find(path); it != _Fonts.end()) return it->second;
  for (const char* ext : {".otf", ".ttf", ".ttc"}) {
    SDL_RWops* rw = SDL_RWFromFile(Join(_Root, path + ext).c_str(), "rb");
    if (!rw) continue;
    // Straight into the font's own buffer in one read: a face is most of a megabyte, and copying it
    // through a string and again into the buffer cost a few milliseconds of the start per face.
    auto font = std::make_shared<FontData>();
    font->Name = FileName(path);
    const Sint64 size = SDL_RWsize(rw);
    if (size > 0) {
      font->Bytes.resize(static_cast<size_t>(size));
      font->Bytes.resize(SDL_RWread(rw, font->Bytes.data(), 1, font->Bytes.size()));
    } else {
      unsigned char buffer[16384];
      for (size_t got; (got = SDL_RWread(rw, buffer, 1, sizeof buffer)) > 0;)
        font->Bytes.insert(font->Bytes.end(), buffer, buffer + got);
    }
    SDL_RWclose(rw);
    _Fonts.emplace(path, font);
    return font;
  }
  Missing("font", path, ".otf, .ttf, .ttc");
  return nullptr;
}

const GameObject* AssetStore::LoadLayout(const std::string& path) {
  const long long frame = Runtime::HasCurrent() ? Runtime::Current().GetClock().FrameCount() : 0;
  if (auto it = _Layouts.find(path); it != _Layouts.end()) {
    it->second.LastUse = ++_UseClock;
    it->second.Frame = frame;
    return it->second.Tree.get();
  }
  std::string file = path + ".prefab";
  auto text = ReadFile(file);
  if (!text) {
    Missing("layout", path, ".prefab");
    return nullptr;
  }
  if (!_Registry) throw LayoutError(file + ": no component registry is set on the asset store");
  std::unique_ptr<GameObject> tree = BuildLayout(*text, file, *this, *_Registry);
  return _Layouts.insert_or_assign(path, CachedLayout{std::move(tree), ++_UseClock, frame}).first->second.Tree.get();
}

void AssetStore::Clear() {
  _Texts.clear();
  _Sprites.clear();
  _PictureBytes = 0;
  _Clips.clear();
  _Fonts.clear();
  _Layouts.clear();
}

}  // namespace engine
