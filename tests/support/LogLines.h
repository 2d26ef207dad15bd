// Every log line written while it lives, with its level, for tests that check what was logged. Quiets
// the console, so an expected error does not clutter the test output.
#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace testing_support {

class LogLines {
 public:
  LogLines() {
    engine::log::SetConsoleEnabled(false);
    _Id = engine::log::AddListener(
        [this](engine::log::Level level, std::string_view message) { Lines.emplace_back(level, message); });
  }
  ~LogLines() { engine::log::RemoveListener(_Id); }
  LogLines(const LogLines&) = delete;
  LogLines& operator=(const LogLines&) = delete;

  // Lines (of any level, or of `level`) that contain `part`.
  int Count(const std::string& part) const {
    int n = 0;
    for (const auto& [l, m] : Lines) n += m.find(part) != std::string::npos;
    return n;
  }
  int Count(engine::log::Level level, const std::string& part) const {
    int n = 0;
    for (const auto& [l, m] : Lines) n += l == level && m.find(part) != std::string::npos;
    return n;
  }
  int Errors(const std::string& part = "") const { return Count(engine::log::Level::Error, part); }
  // The lines of one level, exactly, in order.
  std::vector<std::string> At(engine::log::Level level) const {
    std::vector<std::string> out;
    for (const auto& [l, m] : Lines)
      if (l == level) out.push_back(m);
    return out;
  }
  std::vector<std::string> ErrorLines() const { return At(engine::log::Level::Error); }
  void Clear() { Lines.clear(); }

  std::vector<std::pair<engine::log::Level, std::string>> Lines;

 private:
  int _Id = 0;
};

}  // namespace testing_support
