// The layout side of audio sources: their fields in ".prefab" files and their registration by name.
// It lives here because audio sits below the asset module and cannot read assets itself.
#include <nlohmann/json.hpp>

#include "engine/assets/AssetStore.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/LayoutContext.h"
#include "engine/audio/AudioSource.h"

namespace engine {

void AudioSource::Deserialize(const nlohmann::json& fields, LayoutContext& context) {
  std::string clip = fields::String(fields, "clip", "");
  // A missing clip is logged by the store and leaves a source that plays nothing, like any missing asset.
  if (!clip.empty()) SetClip(context.Assets().LoadAudioClip(clip));
  SetLoop(fields::Bool(fields, "loop", Loop()));
  SetMute(fields::Bool(fields, "mute", Mute()));
  float volume = fields::Float(fields, "volume", Volume());
  if (!(volume >= 0.0f && volume <= 1.0f)) throw LayoutError("field \"volume\" must be within 0..1");
  SetVolume(volume);
  PlayOnAwake = fields::Bool(fields, "playOnAwake", PlayOnAwake);
}

void RegisterAudioComponents(ComponentRegistry& registry) { registry.Register<AudioSource>("AudioSource"); }

}  // namespace engine
