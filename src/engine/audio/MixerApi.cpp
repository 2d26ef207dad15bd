// Finding SDL_mixer at run time under the names Debian and Android give it.
#include "engine/audio/MixerApi.h"

#include <SDL.h>

#include <string>

#include "engine/core/Log.h"

namespace engine::mixer {
namespace {

// Resolves the mixer's functions once per process and caches the answer. Load runs Resolve on its
// first call and marks the attempt before it knows the outcome, so a failure stays null and is
// neither retried nor logged again; Loaded only reads the cached pointer. Resolve takes the
// addresses of linked functions on the web, and elsewhere looks each one up in a shared library.
bool Tried = false;
const Api* Ready = nullptr;

#ifdef __EMSCRIPTEN__
const Api* Resolve() {
  static const Api direct{Mix_Init,         Mix_OpenAudio,  Mix_CloseAudio,       Mix_QuerySpec,
                          Mix_AllocateChannels, Mix_GroupAvailable, Mix_HaltChannel, Mix_Volume,
                          Mix_PlayChannelTimed, Mix_LoadWAV_RW, Mix_FreeChunk};
  return &direct;
}
#else
template <class F>
bool Bind(void* lib, const char* name, F& out) {
  out = reinterpret_cast<F>(SDL_LoadFunction(lib, name));
  return out != nullptr;
}

const Api* Resolve() {
  void* lib = nullptr;
  for (const char* name : {"libSDL2_mixer-2.0.so.0", "libSDL2_mixer.so"})
    if ((lib = SDL_LoadObject(name))) break;
  if (!lib) {
    log::Warning(std::string("audio: SDL_mixer cannot be loaded (") + SDL_GetError() + "); sounds run silent");
    return nullptr;
  }
  static Api api;
  // The chain stops at the first missing name and leaves the later pointers null. That half-filled
  // table is never handed out, so a caller holding a non-null Api may call its members unchecked.
  const bool all = Bind(lib, "Mix_Init", api.Init) && Bind(lib, "Mix_OpenAudio", api.OpenAudio) &&
                   Bind(lib, "Mix_CloseAudio", api.CloseAudio) && Bind(lib, "Mix_QuerySpec", api.QuerySpec) &&
                   Bind(lib, "Mix_AllocateChannels", api.AllocateChannels) &&
                   Bind(lib, "Mix_GroupAvailable", api.GroupAvailable) && Bind(lib, "Mix_HaltChannel", api.HaltChannel) &&
                   Bind(lib, "Mix_Volume", api.Volume) && Bind(lib, "Mix_PlayChannelTimed", api.PlayChannelTimed) &&
                   Bind(lib, "Mix_LoadWAV_RW", api.LoadWAV_RW) && Bind(lib, "Mix_FreeChunk", api.FreeChunk);
  if (!all) {
    log::Warning("audio: this SDL_mixer lacks a function the engine uses; sounds run silent");
    return nullptr;  // kept loaded: unloading a library that may have started threads is not safe
  }
  return &api;
}
#endif

}  // namespace

const Api* Load() {
  if (!Tried) {
    Tried = true;
    Ready = Resolve();
  }
  return Ready;
}

const Api* Loaded() { return Ready; }

}  // namespace engine::mixer
