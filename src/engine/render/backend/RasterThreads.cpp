/*
 * Pins the software GL driver's worker threads to separate CPUs on Linux, and does nothing
 * elsewhere. Spread reads the CPUs the caller may use and the process's threads from /proc, then
 * applies the pairs that Plan picks by thread name. Plan makes no system calls, so it can be run
 * on made-up lists.
 */
#include "engine/render/backend/RasterThreads.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#include <sched.h>

#include <filesystem>
#include <fstream>
#define JX_PIN_RASTER_THREADS 1
#endif

#include "engine/core/Log.h"

namespace engine::raster_threads {
namespace {
constexpr std::string_view Prefix = "llvmpipe-";

// The rasteriser's number from its name, or -1 when the thread is not one.
int RasterIndex(const std::string& name) {
  if (name.size() <= Prefix.size() || name.compare(0, Prefix.size(), Prefix) != 0) return -1;
  int n = 0;
  for (size_t i = Prefix.size(); i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return -1;
    n = n * 10 + (name[i] - '0');
  }
  return n;
}
}  // namespace

// For example, llvmpipe-1 with id 12 and llvmpipe-0 with id 11 on CPUs {2, 5} give 11 to CPU 2 and
// 12 to CPU 5.
std::vector<Pin> Plan(const std::vector<Thread>& threads, const std::vector<int>& allowedCpus) {
  std::vector<std::pair<int, int>> rasterisers;  // (index, id)
  for (const Thread& t : threads)
    if (int index = RasterIndex(t.Name); index >= 0) rasterisers.emplace_back(index, t.Id);
  std::vector<Pin> pins;
  if (rasterisers.size() < 2 || rasterisers.size() > allowedCpus.size()) return pins;
  // Sorting by the parsed number puts 10 after 2, which sorting the names as text would not.
  std::sort(rasterisers.begin(), rasterisers.end());
  for (size_t i = 0; i < rasterisers.size(); ++i) pins.push_back({rasterisers[i].second, allowedCpus[i]});
  return pins;
}

int Spread() {
#ifdef JX_PIN_RASTER_THREADS
  cpu_set_t allowed;
  CPU_ZERO(&allowed);
  // Id 0 means the calling thread, so its own mask decides which CPUs are shared out.
  if (sched_getaffinity(0, sizeof allowed, &allowed) != 0) return 0;
  std::vector<int> cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &allowed)) cpus.push_back(cpu);
  std::vector<Thread> threads;
  std::error_code ec;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task", ec)) {
    std::ifstream in(task.path() / "comm");
    Thread t;
    // A thread can end between the listing and this read; it is skipped.
    if (!std::getline(in, t.Name)) continue;
    t.Id = std::atoi(task.path().filename().c_str());
    threads.push_back(std::move(t));
  }
  int pinned = 0;
  for (const Pin& pin : Plan(threads, cpus)) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(pin.Cpu, &one);
    // A refused pin is left out of the count and the rest still go ahead.
    if (sched_setaffinity(pin.Id, sizeof one, &one) == 0) ++pinned;
  }
  if (pinned > 0) log::Info("renderer: " + std::to_string(pinned) + " rasterising threads spread one to a core");
  return pinned;
#else
  return 0;
#endif
}

}  // namespace engine::raster_threads
