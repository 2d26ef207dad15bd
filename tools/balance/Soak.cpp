// jianxiu-soak: the simulator's player in one process for a long run of turns, campaign after campaign
// on one store, with the process's resident memory written down every few turns. Run under the
// sanitizers it shows that hours of play neither fault nor leak nor pile up memory.
#include <malloc.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>

#include "balance/Policy.h"
#include "balance/Sim.h"
#include "framework/events/EventManger.h"
#include "framework/events/Events.h"

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define JX_SOAK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define JX_SOAK_ASAN 1
#endif
#ifdef JX_SOAK_ASAN
#include <sanitizer/allocator_interface.h>
#endif

namespace {

struct Options {
  int64_t Turns = 100000;
  int64_t Every = 1000;
  uint32_t Seed = 1;
  int32_t Campaign = 12;
  std::string Policy = "greedy";
  std::string Csv = "soak.csv";
  std::string Store;
  std::string Assets = JX_DEFAULT_ASSET_DIR;
};

const char* Usage =
    "usage: jianxiu-soak [--turns N] [--every K] [--csv FILE] [--seed S] [--policy NAME] [--campaign L]\n"
    "                    [--store FILE] [--assets DIR]\n"
    "  plays campaigns of L lives (default 12) one after another in this process until N cultivation\n"
    "  turns are played (the campaign under way is finished) and writes the memory every K turns to\n"
    "  FILE as CSV: turns,lives,rss_kib,file_kib,heap_kib,seconds (resident memory, the part of it backed\n"
    "  by files, bytes held allocated). The store is FILE.db unless --store names one.\n";

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (i + 1 >= argc) return false;
    const char* v = argv[++i];
    if (a == "--turns") o.Turns = std::atoll(v);
    else if (a == "--every") o.Every = std::atoll(v);
    else if (a == "--csv") o.Csv = v;
    else if (a == "--seed") o.Seed = static_cast<uint32_t>(std::strtoul(v, nullptr, 10));
    else if (a == "--policy") o.Policy = v;
    else if (a == "--campaign") o.Campaign = std::atoi(v);
    else if (a == "--store") o.Store = v;
    else if (a == "--assets") o.Assets = v;
    else return false;
  }
  return o.Turns > 0 && o.Every > 0 && o.Campaign > 0 && sim::MakePolicy(o.Policy);
}

// Resident memory of this process in KiB, all of it and the part backed by files (the program's code and
// libraries as far as they were run, mapped files): the second and third fields of /proc/self/statm.
struct Resident {
  int64_t All = -1, Files = -1;
};
Resident ResidentKib() {
  std::ifstream statm("/proc/self/statm");
  int64_t size = 0, resident = 0, shared = 0;
  if (!(statm >> size >> resident >> shared)) return {};
  const int64_t page = sysconf(_SC_PAGESIZE) / 1024;
  return {resident * page, shared * page};
}

// Bytes the program holds allocated now, in KiB: resident memory also counts freed memory the allocator
// keeps (and, under the sanitizer, its quarantine of freed blocks), so a slow leak shows here first.
int64_t HeapKib() {
#ifdef JX_SOAK_ASAN
  return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes() / 1024);
#else
  return static_cast<int64_t>(mallinfo2().uordblks / 1024);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) {
    std::fputs(Usage, stderr);
    return 2;
  }
  const std::string store = o.Store.empty() ? o.Csv + ".db" : o.Store;
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(store + suffix);
  std::ofstream csv(o.Csv);
  if (!csv) {
    std::fprintf(stderr, "jianxiu-soak: %s cannot be written\n", o.Csv.c_str());
    return 1;
  }
  csv << "turns,lives,rss_kib,file_kib,heap_kib,seconds\n";

  const auto start = std::chrono::steady_clock::now();
  int64_t turns = 0, lives = 0;
  auto sample = [&] {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const Resident rss = ResidentKib();
    csv << turns << ',' << lives << ',' << rss.All << ',' << rss.Files << ',' << HeapKib() << ',' << seconds << '\n' << std::flush;
  };
  int exitCode = 0;
  try {
    sim::Simulator simulator(o.Assets, store);
    std::unique_ptr<sim::Policy> policy = sim::MakePolicy(o.Policy);
    // A turn is a cultivation that took place; the rules raise this once for each.
    int key = 0;
    const auto onTurn = EventManger::CallBackType<CultivateFinish>::Keyed(&key, [&](const CultivateFinish&) {
      if (++turns % o.Every == 0) sample();
    });
    EventManger::Instance().Register<CultivateFinish>(onTurn);
    sample();
    for (int32_t c = 0; turns < o.Turns; ++c)
      simulator.PlayCampaign(*policy, o.Seed, c, o.Campaign, [&] { ++lives; });
    sample();
    EventManger::Instance().UnRegister<CultivateFinish>(onTurn);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "jianxiu-soak: %s\n", e.what());
    exitCode = 1;
  }
  for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(store + suffix);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  std::printf("jianxiu-soak: %lld turns in %lld lives, %.1f s, resident %lld KiB at the end\n",
              static_cast<long long>(turns), static_cast<long long>(lives), seconds,
              static_cast<long long>(ResidentKib().All));
  return exitCode;
}
