// SDL_mixer, loaded when the first sound device opens rather than when the process starts: the library
// and the decoders it links (FluidSynth, FLAC, Opus, MPEG and theirs) are some thirty shared objects, a
// tenth of a cold start, and nothing on the way to the first screen plays a sound. The web build links
// it statically and calls it directly.
#pragma once
#include <SDL_mixer.h>

namespace engine::mixer {

struct Api {
  int (*Init)(int flags);
  int (*OpenAudio)(int frequency, Uint16 format, int channels, int chunksize);
  void (*CloseAudio)();
  int (*QuerySpec)(int* frequency, Uint16* format, int* channels);
  int (*AllocateChannels)(int numchans);
  int (*GroupAvailable)(int tag);
  int (*HaltChannel)(int channel);
  int (*Volume)(int channel, int volume);
  int (*PlayChannelTimed)(int channel, Mix_Chunk* chunk, int loops, int ticks);
  Mix_Chunk* (*LoadWAV_RW)(SDL_RWops* src, int freesrc);
  void (*FreeChunk)(Mix_Chunk* chunk);
};

// The mixer's functions, loading the library on the first call; null (and one log line) when it cannot
// be loaded, and sounds then run silent.
const Api* Load();
// The functions when the library was loaded already, else null; never loads it.
const Api* Loaded();

}  // namespace engine::mixer
