// The engine's log sink: three levels written through spdlog, plus listeners so tests and tools
// can see exactly which lines were written.
#pragma once
#include <functional>
#include <string_view>

namespace engine::log {

enum class Level { Info, Warning, Error };

using Listener = std::function<void(Level, std::string_view)>;

// Writes one line at the level to the console sink and to every listener.
void Write(Level level, std::string_view message);
inline void Error(std::string_view message) { Write(Level::Error, message); }
inline void Warning(std::string_view message) { Write(Level::Warning, message); }
inline void Info(std::string_view message) { Write(Level::Info, message); }

// Registers a listener; returns an id for RemoveListener.
int AddListener(Listener listener);
void RemoveListener(int id);

// The name the console lines carry ("engine" until the application gives its own).
void SetName(std::string_view name);

// Silences the console output (listeners still receive every line); used by tests and benchmarks.
void SetConsoleEnabled(bool enabled);

}  // namespace engine::log
