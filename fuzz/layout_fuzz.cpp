// Fuzzes the layout reader with every component the game's layouts can name: any text either builds a
// tree or throws LayoutError, and nothing of a refused tree is left behind.
#include <cstdint>
#include <string>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/LayoutContext.h"
#include "engine/assets/LayoutLoader.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/UiComponents.h"
#include "framework/FrameworkComponents.h"
#include "game/GameComponents.h"
#include "platform/PlatformSetup.h"

namespace {

struct World {
  engine::Runtime Runtime;
  engine::ComponentRegistry Registry;
  World() {
    engine::log::SetConsoleEnabled(false);
    engine::AssetStore& assets = Runtime.Service<engine::AssetStore>();
    assets.SetRoot(JX_SOURCE_DIR "/assets");
    assets.SetRegistry(&Registry);
    engine::RegisterUiComponents(Registry);
    engine::RegisterAudioComponents(Registry);
    RegisterFrameworkComponents(Registry);
    RegisterGameComponents(Registry);
    RegisterPlatformComponents(Registry);
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World* world = new World();
  std::string text(reinterpret_cast<const char*>(data), size);
  try {
    std::unique_ptr<engine::GameObject> tree =
        engine::BuildLayout(text, "fuzz.prefab", world->Runtime.Service<engine::AssetStore>(), world->Registry);
  } catch (const engine::LayoutError&) {
  }
  return 0;
}
