// The software driver's rasterising threads spread one to a core: which thread goes where, and that a
// real renderer's threads end up there.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
#include <sched.h>
#endif

#include "engine/render/Renderer.h"
#include "engine/render/backend/RasterThreads.h"

using namespace engine;
using raster_threads::Pin;
using raster_threads::Thread;

namespace {

// Checks the placing of rasterising threads twice: first Plan alone, on made-up thread lists, then
// a real headless renderer on Linux. Plan's pins are flattened by this helper into id and CPU
// pairs, which compare directly with the expected list. The live test finds the threads by name
// under /proc/self/task and reads each one's affinity through Cpus. It is skipped when there are
// fewer than two such threads or more threads than cores.
std::vector<std::pair<int, int>> Pairs(const std::vector<Pin>& pins) {
  std::vector<std::pair<int, int>> out;
  for (const Pin& p : pins) out.emplace_back(p.Id, p.Cpu);
  return out;
}

TEST(RasterThreadsPlanTest, OneRasteriserToEachAllowedCpuInTheirOrder) {
  const std::vector<Thread> threads = {
      {10, "jianxiu"}, {12, "llvmpipe-1"}, {11, "llvmpipe-0"}, {13, "llvmpipe-x"}, {14, "disk$0"}, {15, "llvmpipe-10"}};
  // llvmpipe-0 has id 11 and takes CPU 4, llvmpipe-1 takes 6 and llvmpipe-10 takes 9, although the
  // list above has llvmpipe-1 before llvmpipe-0.
  const std::vector<std::pair<int, int>> expected = {{11, 4}, {12, 6}, {15, 9}};
  EXPECT_EQ(Pairs(raster_threads::Plan(threads, {4, 6, 9})), expected)
      << "numbered rasterisers in number order onto the allowed CPUs; other threads and odd names left alone";

  struct Case {
    const char* why;
    std::vector<Thread> threads;
    std::vector<int> cpus;
  };
  const Case none[] = {
      {"more rasterisers than cores: the kernel shares them out", {{1, "llvmpipe-0"}, {2, "llvmpipe-1"}, {3, "llvmpipe-2"}}, {0, 1}},
      {"a single rasteriser has nothing to be spread from", {{1, "llvmpipe-0"}}, {0, 1}},
      {"no rasteriser at all (a GPU driver)", {{1, "jianxiu"}, {2, "llvmpipe"}}, {0, 1, 2}},
  };
  for (const Case& c : none) EXPECT_TRUE(raster_threads::Plan(c.threads, c.cpus).empty()) << c.why;
}

#if defined(__linux__) && !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
// The CPUs a thread may run on.
std::set<int> Cpus(int tid) {
  cpu_set_t set;
  CPU_ZERO(&set);
  std::set<int> cpus;
  // Thread id 0 means the calling thread. A failed call, as for a thread that has ended, gives an
  // empty set.
  if (sched_getaffinity(tid, sizeof set, &set) != 0) return cpus;
  for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu)
    if (CPU_ISSET(cpu, &set)) cpus.insert(cpu);
  return cpus;
}

TEST(RasterThreadsLiveTest, ARenderersRasterisersRunOnACoreEach) {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  auto renderer = Renderer::CreateHeadless(32, 32);
  ASSERT_TRUE(renderer);
  std::vector<int> rasterisers;
  for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream in(task.path() / "comm");
    std::string name;
    // Each entry is named after its thread id, and rfind at position 0 tests for the prefix.
    if (std::getline(in, name) && name.rfind("llvmpipe-", 0) == 0) rasterisers.push_back(std::stoi(task.path().filename()));
  }
  const std::set<int> allowed = Cpus(0);
  if (rasterisers.size() < 2 || rasterisers.size() > allowed.size())
    GTEST_SKIP() << rasterisers.size() << " rasterising threads for " << allowed.size() << " cores: nothing to spread";
  std::set<int> used;
  for (int tid : rasterisers) {
    const std::set<int> cpus = Cpus(tid);
    // Must stop the test on failure: the next lines dereference begin(), which an empty set does
    // not allow.
    ASSERT_EQ(cpus.size(), 1u) << "thread " << tid << " is held to one core";
    EXPECT_TRUE(allowed.count(*cpus.begin())) << "a core the game may use";
    used.insert(*cpus.begin());
  }
  // A core shared by two threads would be in the set only once, leaving it smaller than the thread
  // list.
  EXPECT_EQ(used.size(), rasterisers.size()) << "no two on the same core";
  EXPECT_EQ(Cpus(0), allowed) << "the game's own thread stays free";
}
#endif

}  // namespace
