// Console output goes to stderr so headless runs keep stdout for the script runner's answers.
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace engine::log {
namespace {

// Not registered with spdlog by name, so the application can rename it without a clash.
std::shared_ptr<spdlog::logger> MakeConsole(std::string name) {
  static auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  return std::make_shared<spdlog::logger>(std::move(name), sink);
}

// Lines come from the main thread and from the thread that starts the renderer; recursive, since a
// listener may write a line of its own.
struct State {
  std::recursive_mutex Lock;
  std::shared_ptr<spdlog::logger> Console = MakeConsole("engine");
  std::map<int, Listener> Listeners;
  int NextId = 1;
  bool ConsoleEnabled = true;
};

State& Get() {
  static State state;
  return state;
}

}  // namespace

void SetName(std::string_view name) {
  State& s = Get();
  std::lock_guard<std::recursive_mutex> lock(s.Lock);
  s.Console = MakeConsole(std::string(name));
}

void Write(Level level, std::string_view message) {
  State& s = Get();
  std::lock_guard<std::recursive_mutex> lock(s.Lock);
  if (s.ConsoleEnabled) {
    switch (level) {
      case Level::Info: s.Console->info("{}", message); break;
      case Level::Warning: s.Console->warn("{}", message); break;
      case Level::Error: s.Console->error("{}", message); break;
    }
  }
  // A listener may remove itself while being told; iterate over a copy of the ids.
  std::vector<int> ids;
  for (auto& [id, _] : s.Listeners) ids.push_back(id);
  for (int id : ids) {
    auto it = s.Listeners.find(id);
    if (it != s.Listeners.end()) it->second(level, message);
  }
}

int AddListener(Listener listener) {
  State& s = Get();
  std::lock_guard<std::recursive_mutex> lock(s.Lock);
  int id = s.NextId++;
  s.Listeners.emplace(id, std::move(listener));
  return id;
}

void RemoveListener(int id) {
  State& s = Get();
  std::lock_guard<std::recursive_mutex> lock(s.Lock);
  s.Listeners.erase(id);
}

void SetConsoleEnabled(bool enabled) {
  State& s = Get();
  std::lock_guard<std::recursive_mutex> lock(s.Lock);
  s.ConsoleEnabled = enabled;
}

}  // namespace engine::log
