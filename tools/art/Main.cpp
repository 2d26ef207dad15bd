// artgen: draws every picture the game loads into the build's asset folder, or lays them out on a sheet.
//   artgen --tables DIR --fonts DIR --out ASSETDIR --manifest FILE [--only PREFIX[,PREFIX...]]
//   artgen --fonts DIR --sheet ASSETDIR OUT.png [--box HEIGHT]
#include <sched.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>

#include "Art.h"
#include "Paint.h"

namespace {

int Usage() {
  std::fprintf(stderr,
               "usage: artgen --tables DIR --fonts DIR --out ASSETDIR --manifest FILE [--only PREFIX[,PREFIX...]]\n"
               "       artgen --fonts DIR --sheet ASSETDIR OUT.png [--box HEIGHT]\n");
  return 2;
}

// Cores this process may run on (taskset narrows it), which is what the build budget is measured on.
unsigned Workers() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

// True when `path` begins with one of the comma-separated prefixes (an empty list takes everything).
bool Selected(const std::string& path, const std::string& prefixes) {
  if (prefixes.empty()) return true;
  for (size_t at = 0; at <= prefixes.size();) {
    size_t comma = prefixes.find(',', at);
    if (comma == std::string::npos) comma = prefixes.size();
    if (comma > at && path.compare(0, comma - at, prefixes, at, comma - at) == 0) return true;
    at = comma + 1;
  }
  return false;
}

std::set<std::string> ReadManifest(const std::string& path) {
  std::set<std::string> names;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);)
    if (!line.empty()) names.insert(line);
  return names;
}

// Draws the jobs on all allowed cores; returns the number that failed (each failure is reported).
int RunJobs(const std::vector<art::Job>& jobs, const std::string& outDir) {
  std::atomic<size_t> next{0};
  std::atomic<int> failed{0};
  std::mutex logLock;
  auto work = [&] {
    for (size_t i; (i = next++) < jobs.size();) {
      try {
        jobs[i].Draw(outDir + "/" + jobs[i].Path);
      } catch (const std::exception& e) {
        std::lock_guard<std::mutex> lock(logLock);
        std::fprintf(stderr, "artgen: %s: %s\n", jobs[i].Path.c_str(), e.what());
        ++failed;
      }
    }
  };
  std::vector<std::thread> threads;
  for (unsigned t = 1; t < Workers(); ++t) threads.emplace_back(work);
  work();
  for (auto& t : threads) t.join();
  return failed;
}

}  // namespace

int main(int argc, char** argv) {
  std::map<std::string, std::string> opt;
  std::string sheetOut;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--sheet" && i + 2 < argc) {
      opt["sheet"] = argv[++i];
      sheetOut = argv[++i];
    } else if (a.rfind("--", 0) == 0 && i + 1 < argc) {
      opt[a.substr(2)] = argv[++i];
    } else {
      return Usage();
    }
  }
  if (!opt.count("fonts")) return Usage();
  try {
    art::InitFonts(opt["fonts"]);
    if (opt.count("sheet")) {
      art::WriteContactSheet(opt["sheet"], sheetOut, opt.count("box") ? std::stoi(opt["box"]) : 250);
      art::DoneFonts();
      return 0;
    }
    if (!opt.count("tables") || !opt.count("out") || !opt.count("manifest")) return Usage();

    art::TableRows rows = art::ReadTables(opt["tables"]);
    std::vector<art::Job> all, jobs;
    art::AddSwordJobs(rows, all);
    art::AddMonsterJobs(rows, all);
    art::AddItemJobs(rows, all);
    art::AddForgeJobs(all);
    art::AddSceneryJobs(all);
    art::AddCardJobs(all);
    art::AddWidgetJobs(all);
    art::AddMenuJobs(all);
    art::AddPlayScreenJobs(all);
    art::AddEventScreenJobs(all);
    art::AddSwordScreenJobs(all);
    art::AddShopScreenJobs(all);
    art::AddForgeScreenJobs(all);
    std::set<std::string> seen;
    for (auto& j : all) {
      if (!Selected(j.Path, opt["only"])) continue;
      if (seen.insert(j.Path).second) jobs.push_back(std::move(j));  // two rows may share one picture
    }

    const std::string outDir = opt["out"];
    int failed = RunJobs(jobs, outDir);

    // Pictures of rows that left the tables must not linger in the build's assets.
    std::set<std::string> kept;
    for (const std::string& old : ReadManifest(opt["manifest"])) {
      if (seen.count(old)) continue;
      if (!Selected(old, opt["only"])) {  // outside this partial run: still current
        kept.insert(old);
        continue;
      }
      // Every form a picture may have been written in: PNG or JPEG, full or half size, and its borders.
      const std::string stem = outDir + "/" + old.substr(0, old.size() - 4);
      for (std::string form : {".png", ".jpg", ".json"}) std::filesystem::remove(stem + form);
      for (std::string form : {".png", ".jpg"}) std::filesystem::remove(stem + art::HalfVariantSuffix + form);
    }
    std::filesystem::create_directories(std::filesystem::path(opt["manifest"]).parent_path());
    std::ofstream manifest(opt["manifest"]);
    for (const auto& j : jobs) kept.insert(j.Path);
    for (const auto& path : kept) manifest << path << "\n";
    art::DoneFonts();
    std::printf("artgen: %zu pictures, %d failed\n", jobs.size(), failed);
    return failed ? 1 : 0;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "artgen: %s\n", e.what());
    return 1;
  }
}
