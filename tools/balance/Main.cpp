// jianxiu-sim: plays many lives of the real game headless over worker processes (the game's managers
// are per process) and writes the report: lives.csv, summary.json and the plots.
#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "balance/Policy.h"
#include "balance/Report.h"
#include "balance/Sim.h"

namespace {

// The defaults hold for whatever the command line leaves out. Parse fills this in before the fork,
// so the workers start with the same values.
struct Options {
  int32_t Lives = 1000;
  int32_t Jobs = 2;
  uint32_t Seed = 1;
  int32_t Campaign = 12;
  std::string Policy = "greedy";
  std::string Out = "sim-out";
  std::string Assets = JX_DEFAULT_ASSET_DIR;
  bool Plots = true;
  bool Progress = true;
};

const char* Usage =
    "usage: jianxiu-sim [--lives N] [--jobs J] [--seed S] [--policy NAME] [--out DIR]\n"
    "                   [--campaign L] [--assets DIR] [--no-plots] [--quiet]\n"
    "  plays N lives (campaigns of L consecutive lives that keep unlocks and carried damage, default 12)\n"
    "  over J worker processes; the same seed gives the same report for any J.\n"
    "  policies: greedy, cautious, random. DIR gets lives.csv, summary.json and the plots (PNG).\n";

bool Parse(int argc, char** argv, Options& o) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    // Consumes the following argument, or gives null when the command line ends.
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "--no-plots") o.Plots = false;
    else if (a == "--quiet") o.Progress = false;
    else if (!(v = next())) return false;
    else if (a == "--lives") o.Lives = std::atoi(v);
    else if (a == "--jobs") o.Jobs = std::atoi(v);
    else if (a == "--seed") o.Seed = static_cast<uint32_t>(std::strtoul(v, nullptr, 10));
    else if (a == "--campaign") o.Campaign = std::atoi(v);
    else if (a == "--policy") o.Policy = v;
    else if (a == "--out") o.Out = v;
    else if (a == "--assets") o.Assets = v;
    else return false;
  }
  // Text that is not a number turns into 0 in atoi and is refused here for the three counts. The
  // policy is built merely to learn whether its name is known, and is dropped at once.
  return o.Lives > 0 && o.Jobs > 0 && o.Campaign > 0 && sim::MakePolicy(o.Policy);
}

// Campaign c holds lives [c·L, min(N, (c+1)·L)).
int32_t LivesOf(const Options& o, int32_t c) { return std::min(o.Campaign, o.Lives - c * o.Campaign); }

// A worker: the campaigns c with c mod jobs = worker, one JSON line each, and one byte per life on `progress`.
int Work(const Options& o, int worker, int progress, const std::string& file) {
  // Runs in the forked child, so errors are turned into a message and an exit code here for the
  // parent to collect.
  try {
    // The game saves as it goes; a store in memory-backed /dev/shm keeps the disk out of the timing.
    const std::filesystem::path shm = "/dev/shm";
    // The process id keeps the workers' stores apart. Without /dev/shm the store lies next to the
    // worker's result file, whose name has the worker number in it.
    const std::string store = std::filesystem::is_directory(shm)
                                  ? (shm / ("jianxiu-sim-" + std::to_string(getpid()) + ".db")).string()
                                  : file + ".db";
    bool ok = false;
    {
      sim::Simulator simulator(o.Assets, store);
      std::unique_ptr<sim::Policy> policy = sim::MakePolicy(o.Policy);
      std::ofstream out(file);
      // Rounded up, so a short last campaign counts: 1000 lives in campaigns of 12 make 84, and
      // LivesOf gives the last one 1000 - 83 * 12 = 4 lives.
      const int32_t campaigns = (o.Lives + o.Campaign - 1) / o.Campaign;
      // With two jobs, worker 0 plays campaigns 0, 2, 4 and worker 1 plays 1, 3, 5. The simulator
      // is given the seed and the campaign's own number, not the worker's.
      for (int32_t c = worker; c < campaigns; c += o.Jobs) {
        sim::CampaignResult r = simulator.PlayCampaign(*policy, o.Seed, c, LivesOf(o, c), [progress] {
          const char tick = '+';
          // A failed write is let go, because the ticks feed the progress count and nothing else;
          // the report is built from the files.
          if (write(progress, &tick, 1) < 0) {}
        });
        // The rows carry no field names. main reads them back by position, so a change to this
        // order has to be made there as well.
        nlohmann::json rows = nlohmann::json::array();
        for (const sim::LifeRow& l : r.Lives)
          rows.push_back({l.Campaign, l.Life, l.Turns, l.Realm, l.Trials, l.End, l.SwordsUnlocked, l.JadeEarned, l.JadeSpent,
                          l.Attack, l.Points[0], l.Points[1], l.Points[2]});
        out << nlohmann::json{{"rows", rows}, {"tally", r.Counts.ToJson()}}.dump() << '\n';
      }
      ok = static_cast<bool>(out);
    }
    // SQLite may leave these side files next to the store. Removing one that does not exist is not
    // an error.
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::filesystem::remove(store + suffix);
    return ok ? 0 : 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "jianxiu-sim worker %d: %s\n", worker, e.what());
    return 1;
  }
}

void DrawBar(int32_t done, int32_t total, double seconds) {
  const int width = 40;
  // Multiplied in 64 bits before dividing, so large life counts do not overflow. 250 of 1000 lives
  // give 10 marks and 30 dots.
  const int filled = total > 0 ? static_cast<int>(static_cast<int64_t>(width) * done / total) : width;
  std::string bar(static_cast<size_t>(filled), '#');
  bar.resize(width, '.');
  std::fprintf(stderr, "\r[%s] %d/%d lives  %.1f s", bar.c_str(), done, total, seconds);
  std::fflush(stderr);
}

}  // namespace

// Forks the workers, counts their ticks until the pipe closes, then merges their files and writes
// the report. Returns 2 for a bad command line and 1 for a failed pipe, fork, worker or plot.
int main(int argc, char** argv) {
  Options o;
  if (!Parse(argc, argv, o)) {
    std::fputs(Usage, stderr);
    return 2;
  }
  std::filesystem::create_directories(o.Out);
  const auto start = std::chrono::steady_clock::now();
  auto elapsed = [&] { return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(); };

  int pipeFd[2];
  if (pipe(pipeFd) != 0) {
    std::perror("pipe");
    return 1;
  }
  std::vector<pid_t> workers;
  std::vector<std::string> files;
  for (int w = 0; w < o.Jobs; ++w) {
    files.push_back((std::filesystem::path(o.Out) / (".worker-" + std::to_string(w) + ".jsonl")).string());
    pid_t pid = fork();
    if (pid < 0) {
      std::perror("fork");
      return 1;
    }
    if (pid == 0) {
      close(pipeFd[0]);
      // _exit leaves without running the exit handlers or flushing the stdio buffers that the
      // child inherited from the parent.
      _exit(Work(o, w, pipeFd[1], files.back()));
    }
    workers.push_back(pid);
  }
  // The parent has to give up its own write end, or the read below would never see the end of the
  // pipe. The end comes once the last worker has closed its copy.
  close(pipeFd[1]);

  int32_t done = 0;
  // When stderr is not a terminal, the bar is drawn just at the start and at the end, so a log
  // does not fill up with redraws.
  const bool tty = o.Progress && isatty(STDERR_FILENO);
  if (o.Progress) DrawBar(0, o.Lives, 0);
  char buf[256];
  for (ssize_t n; (n = read(pipeFd[0], buf, sizeof buf)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    // One byte stands for one finished life, so the number of bytes read is the number of lives to
    // add.
    done += static_cast<int32_t>(n);
    if (tty) DrawBar(done, o.Lives, elapsed());
  }
  close(pipeFd[0]);
  bool failed = false;
  for (pid_t pid : workers) {
    int status = 0;
    waitpid(pid, &status, 0);
    // A worker killed by a signal counts as failed too. The loop goes on after a failure, so the
    // remaining children are still waited for.
    failed |= !WIFEXITED(status) || WEXITSTATUS(status) != 0;
  }
  // Taken before the merge, so the lives per minute printed at the end leave out the time spent on
  // merging and plotting.
  const double seconds = elapsed();
  if (o.Progress) {
    DrawBar(done, o.Lives, seconds);
    std::fputc('\n', stderr);
  }
  if (failed) {
    std::fputs("jianxiu-sim: a worker failed\n", stderr);
    return 1;
  }

  sim::LoadTables(o.Assets);
  // Merged in campaign order, so the report does not depend on the number of workers.
  std::map<int32_t, std::vector<sim::LifeRow>> byCampaign;
  sim::Tally tally;
  for (const std::string& file : files) {
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) {
      nlohmann::json j = nlohmann::json::parse(line);
      for (const auto& r : j["rows"]) {
        sim::LifeRow l;
        l.Campaign = r[0];
        l.Life = r[1];
        l.Turns = r[2];
        l.Realm = r[3];
        l.Trials = r[4];
        l.End = r[5];
        l.SwordsUnlocked = r[6];
        l.JadeEarned = r[7];
        l.JadeSpent = r[8];
        l.Attack = r[9];
        l.Points[0] = r[10];
        l.Points[1] = r[11];
        l.Points[2] = r[12];
        // A campaign is played by one worker and written as one line, so its lives arrive here in
        // the order of that line. The map then puts the campaigns themselves in order.
        byCampaign[l.Campaign].push_back(l);
      }
      sim::Tally part = sim::Tally::FromJson(j["tally"]);
      // Tallies are kept in campaign order too: the tier samples are lists.
      tally.Add(part);
    }
    // Reached only when no worker failed; after a failure the result files stay in the output
    // folder.
    std::filesystem::remove(file);
  }
  std::vector<sim::LifeRow> rows;
  for (auto& [c, lives] : byCampaign) rows.insert(rows.end(), lives.begin(), lives.end());

  // The sample lists came in worker order: sort them so any number of workers writes the same summary.
  for (auto& [tier, t] : tally.Tiers) {
    // Health and damage are parallel lists, so they are sorted as pairs to keep the samples
    // matched. Health {50, 20} with damage {7, 9} becomes {20, 50} with {9, 7}.
    std::vector<std::pair<int32_t, int32_t>> normal, trial;
    for (size_t i = 0; i < t.Damage.size(); ++i) normal.push_back({t.MonsterHp[i], t.Damage[i]});
    for (size_t i = 0; i < t.TrialDamage.size(); ++i) trial.push_back({t.TrialHp[i], t.TrialDamage[i]});
    std::sort(normal.begin(), normal.end());
    std::sort(trial.begin(), trial.end());
    for (size_t i = 0; i < normal.size(); ++i) std::tie(t.MonsterHp[i], t.Damage[i]) = normal[i];
    for (size_t i = 0; i < trial.size(); ++i) std::tie(t.TrialHp[i], t.TrialDamage[i]) = trial[i];
  }
  for (auto& [furnace, turns] : tally.FurnaceOpenTurn) std::sort(turns.begin(), turns.end());

  const std::filesystem::path out(o.Out);
  // The stream is a temporary that closes at the end of the statement. The other two files are
  // written the same way, so all three are closed before the plotting script starts.
  std::ofstream(out / "lives.csv") << sim::LivesCsv(rows);
  nlohmann::ordered_json summary = sim::Summary({o.Policy, o.Seed, o.Campaign}, rows, tally);
  std::ofstream(out / "summary.json") << summary.dump(2) << '\n';
  // The samples behind the tier plot, for the plotting script.
  nlohmann::json tiers = nlohmann::json::object();
  for (const auto& [tier, t] : tally.Tiers)
    tiers[std::to_string(tier)] = {{"hp", t.MonsterHp}, {"damage", t.Damage}, {"trialHp", t.TrialHp}, {"trialDamage", t.TrialDamage}};
  std::ofstream(out / "tiers.json") << tiers.dump() << '\n';

  std::cout << sim::ShortSummary(summary);
  std::printf("  %d lives in %.2f s on %d jobs: %.0f lives per minute\n", o.Lives, seconds, o.Jobs, o.Lives / seconds * 60);
  if (o.Plots) {
    // Debian's python3, which has python3-matplotlib, not whichever python3 comes first on the path.
    const std::string cmd = "'" JX_SIM_PYTHON "' '" JX_SIM_PLOT_SCRIPT "' '" + o.Out + "'";
    // The CSV and JSON files are already written at this point, so a failed plot changes the exit
    // code but keeps the report.
    if (std::system(cmd.c_str()) != 0) {
      std::fputs("jianxiu-sim: the plots could not be drawn (python3-matplotlib missing?)\n", stderr);
      return 1;
    }
  }
  return 0;
}
