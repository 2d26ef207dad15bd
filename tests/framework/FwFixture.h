// Shared set-up of the presentation framework tests: a runtime on a 1080 × 1920 screen with its asset
// store on a throw-away folder, the engine's and the framework's components registered, a log recorder,
// and writers for fixture layouts, sounds and pictures.
#pragma once
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "support/LogLines.h"
#include "engine/core/Screen.h"
#include "engine/ui/UiComponents.h"
#include "framework/FrameworkComponents.h"

namespace fwtest {

using LogLines = testing_support::LogLines;

// A mono 16-bit WAV of `seconds` (a quiet tone).
inline std::string WavBytes(double seconds, uint32_t rate = 8000) {
  // WAV numbers are stored low byte first. Shifting the bytes out keeps that order on any host:
  // 8000 is 0x1F40 and is written as 40 1F.
  auto put16 = [](std::string& s, uint32_t v) {
    s += static_cast<char>(v & 0xFF);
    s += static_cast<char>((v >> 8) & 0xFF);
  };
  auto put32 = [&](std::string& s, uint32_t v) {
    put16(s, v & 0xFFFF);
    put16(s, v >> 16);
  };
  // A part of a frame is cut off; half a second at 8000 gives 4000 frames.
  uint32_t frames = static_cast<uint32_t>(seconds * rate);
  std::string data;
  // A sawtooth from -4000 to 3800 that repeats every 40 frames, 200 Hz at the default rate. The
  // subtraction wraps in unsigned arithmetic, and the cast to int16_t brings the negative values
  // back.
  for (uint32_t f = 0; f < frames; ++f) put16(data, static_cast<uint16_t>(static_cast<int16_t>((f % 40) * 200 - 4000)));
  std::string fmt;
  // Sixteen bytes in fixed order: PCM, one channel, frames per second, bytes per second, bytes per
  // frame, bits per sample.
  put16(fmt, 1);
  put16(fmt, 1);
  put32(fmt, rate);
  put32(fmt, rate * 2);
  put16(fmt, 2);
  put16(fmt, 16);
  std::string body = "WAVEfmt ";
  put32(body, static_cast<uint32_t>(fmt.size()));
  body += fmt + "data";
  put32(body, static_cast<uint32_t>(data.size()));
  body += data;
  std::string riff = "RIFF";
  // The RIFF size leaves out its own eight-byte header, so the body is put together first. One
  // second at 8000 has 16000 data bytes, a body of 16036 and a file of 16044.
  put32(riff, static_cast<uint32_t>(body.size()));
  return riff + body;
}

class FrameworkTest : public ::testing::Test {
 protected:
  FrameworkTest() {
    engine::log::SetConsoleEnabled(false);
    // The process id and a random number keep test processes running side by side, and successive
    // tests in one process, out of each other's folders.
    AssetRoot = std::filesystem::temp_directory_path() /
                ("jx-fw-" + std::to_string(::getpid()) + "-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(AssetRoot);
    engine::RegisterUiComponents(Registry);
    engine::RegisterAudioComponents(Registry);
    RegisterFrameworkComponents(Registry);
    Assets.SetRoot(AssetRoot.string());
    Assets.SetRegistry(&Registry);
    Display.SetSize(1080, 1920);
  }
  ~FrameworkTest() override {
    // The scene's objects go first, then the store's assets, and the folder they were read from
    // last.
    Rt.GetScene().Clear();
    Assets.Clear();
    std::filesystem::remove_all(AssetRoot);
  }

  void Write(const std::string& relative, const std::string& bytes) {
    auto p = AssetRoot / relative;
    std::filesystem::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before a test loads them.
    std::ofstream(p, std::ios::binary) << bytes;
  }
  // The game's own root layout, copied into the fixture folder.
  void CopyRootLayout() {
    std::ifstream in(std::string(JX_SOURCE_DIR) + "/assets/UIRoot.prefab", std::ios::binary);
    // A failed ASSERT returns from this helper only; the calling test carries on.
    ASSERT_TRUE(in) << "assets/UIRoot.prefab is missing";
    Write("UIRoot.prefab", std::string(std::istreambuf_iterator<char>(in), {}));
  }
  void WriteSound(const std::string& path, double seconds) { Write(path + ".wav", WavBytes(seconds)); }
  // A `w` × `h` PNG of one colour.
  void WritePicture(const std::string& path, int w = 4, int h = 4) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 200, 40, 40, 255));
    auto p = AssetRoot / (path + ".png");
    std::filesystem::create_directories(p.parent_path());
    ASSERT_EQ(IMG_SavePNG(s, p.string().c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
  }

  void Frame(double dt = 1.0 / 60) { Rt.Step(dt); }
  engine::Scene& World() { return Rt.GetScene(); }

  LogLines Logs;
  // Members are built in this order: Rt must precede the references below, which are taken from
  // its services. Logs comes before it and so also outlives it.
  engine::Runtime Rt;
  engine::Screen& Display = Rt.Service<engine::Screen>();
  engine::AssetStore& Assets = Rt.Service<engine::AssetStore>();
  engine::ComponentRegistry& Registry = Rt.Service<engine::ComponentRegistry>();
  std::filesystem::path AssetRoot;
};

}  // namespace fwtest
