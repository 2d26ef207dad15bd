/*
 * Forwards the game's log calls to the engine's log sink, first wrapping the message in a colour
 * tag when one is given.
 */
#include "framework/Log.h"

#include "engine/core/Log.h"

void Log::Error(const std::string& message) { engine::log::Error(message); }
void Log::Warning(const std::string& message) { engine::log::Warning(message); }
void Log::Info(const std::string& message) { engine::log::Info(message); }
void Log::Info(const std::string& message, const std::string& color) {
  engine::log::Info("<color=" + color + ">" + message + "</color>");
}
