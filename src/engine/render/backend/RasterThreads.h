// The software GL driver's rasterising threads spread over the cores the game may run on.
//
// Mesa's llvmpipe wakes all its rasterising threads from the thread that submits the frame, and the
// kernel places a woken thread beside its waker: on two cores both rasterisers often share one while
// the other stands idle until the next balancing tick, a frame 3–5 ms late. One rasteriser per core,
// as thread pools of compute work are pinned, removes those late frames; the game's own threads stay
// free to run anywhere.
#pragma once
#include <string>
#include <vector>

namespace engine::raster_threads {

struct Thread {
  int Id = 0;          // the kernel's thread id
  std::string Name;    // as the thread named itself ("llvmpipe-0")
};

struct Pin {
  int Id = 0;
  int Cpu = 0;
};

// Which rasteriser goes on which CPU: the rasterisers in their own order, one to each allowed CPU in
// turn; nothing when there are more rasterisers than CPUs (the kernel shares them out better then)
// or fewer than two (nothing to spread).
std::vector<Pin> Plan(const std::vector<Thread>& threads, const std::vector<int>& allowedCpus);

// Pins the current process's rasterising threads as `Plan` says; does nothing where the platform has
// no such threads or no way to pin them. Returns how many threads were pinned.
int Spread();

}  // namespace engine::raster_threads
