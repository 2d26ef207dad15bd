/*
 * Moves text between std::string and SDL's clipboard, keeping SDL's result codes and buffers in
 * here.
 */
#include "engine/app/Clipboard.h"

#include <SDL.h>

#include "engine/core/Log.h"

namespace engine {

bool SetClipboardText(const std::string& text) {
  if (SDL_SetClipboardText(text.c_str()) == 0) return true;
  log::Warning(std::string("clipboard: ") + SDL_GetError());
  return false;
}

std::string ClipboardText() {
  char* held = SDL_GetClipboardText();
  std::string text = held ? held : "";
  // SDL hands its buffer to the caller, freed only after the copy.
  SDL_free(held);
  return text;
}

}  // namespace engine
