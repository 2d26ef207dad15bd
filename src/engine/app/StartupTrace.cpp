// The start-up trace's clock starts with the engine's static initialisation, after the dynamic loader
// has mapped the libraries; the benchmark measures from the process spawn and only takes the waits from here.
#include "engine/app/StartupTrace.h"

#include <chrono>
#include <cstdio>

#include "engine/core/Log.h"

namespace engine {
namespace {
using Clock = std::chrono::steady_clock;
const Clock::time_point ProcessStart = Clock::now();
}  // namespace

double StartupTrace::SinceProcessStart() {
  return std::chrono::duration<double, std::milli>(Clock::now() - ProcessStart).count();
}

void StartupTrace::BeginWait() {
  if (_OpenWaits++ == 0) _WaitStart = SinceProcessStart();
}

void StartupTrace::EndWait() {
  if (_OpenWaits == 0) return;
  if (--_OpenWaits == 0) _WaitMs += SinceProcessStart() - _WaitStart;
}

double StartupTrace::WaitMs() const { return _WaitMs + (_OpenWaits > 0 ? SinceProcessStart() - _WaitStart : 0.0); }

double StartupTrace::Report() {
  const double at = SinceProcessStart();
  if (_Logged) return at;
  _Logged = true;
  char line[128];
  std::snprintf(line, sizeof line, "startup: interactive after %.1f ms, start-up waits %.1f ms", at, WaitMs());
  log::Info(line);
  return at;
}

}  // namespace engine
