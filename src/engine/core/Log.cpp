// Console output goes to stderr so headless runs keep stdout for the script runner's answers.
#include "engine/core/Log.h"

#include <spdlog/sinks/stdout_color_sinks.h>
#include <spdlog/spdlog.h>

#include <map>
#include <memory>
#include <string>

namespace engine::log {
namespace {

// Not registered with spdlog by name, so the application can rename it without a clash.
std::shared_ptr<spdlog::logger> MakeConsole(std::string name) {
  static auto sink = std::make_shared<spdlog::sinks::stderr_color_sink_mt>();
  return std::make_shared<spdlog::logger>(std::move(name), sink);
}

struct State {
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

void SetName(std::string_view name) { Get().Console = MakeConsole(std::string(name)); }

void Write(Level level, std::string_view message) {
  State& s = Get();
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
  int id = s.NextId++;
  s.Listeners.emplace(id, std::move(listener));
  return id;
}

void RemoveListener(int id) { Get().Listeners.erase(id); }

void SetConsoleEnabled(bool enabled) { Get().ConsoleEnabled = enabled; }

}  // namespace engine::log
