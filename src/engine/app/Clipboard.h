// The system clipboard.
#pragma once
#include <string>

namespace engine {

// Puts `text` on the clipboard; false (and a log line) when the system refuses it.
bool SetClipboardText(const std::string& text);
// What the clipboard holds; empty when nothing or no text.
std::string ClipboardText();

}  // namespace engine
