// The simulator's command: a short run is the same for its seed whatever the number of workers, and
// another seed plays other lives.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

std::string Read(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Runs the simulator into `dir` and returns its lives.csv.
std::string Simulate(const std::filesystem::path& dir, int jobs, int seed, const std::string& policy) {
  std::filesystem::remove_all(dir);
  const std::string cmd = std::string("'") + JX_SIM_BIN + "' --lives 10 --campaign 4 --quiet --no-plots --jobs " +
                          std::to_string(jobs) + " --seed " + std::to_string(seed) + " --policy " + policy +
                          " --out '" + dir.string() + "' > /dev/null";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << cmd;
  return Read(dir / "lives.csv");
}

TEST(SimRun, AShortRunIsTheSameForItsSeedOnAnyNumberOfWorkers) {
  const std::filesystem::path root = std::filesystem::temp_directory_path() / ("jx-sim-test-" + std::to_string(::getpid()));
  for (const std::string policy : {"greedy", "random"}) {
    SCOPED_TRACE(policy);
    const std::string one = Simulate(root / "one", 1, 7, policy);
    const std::string two = Simulate(root / "two", 3, 7, policy);
    const std::string other = Simulate(root / "other", 1, 8, policy);
    // Ten lives in campaigns of four: 4 + 4 + 2, each row a played life.
    std::istringstream rows(one);
    std::string line;
    int n = -1;
    while (std::getline(rows, line)) ++n;
    EXPECT_EQ(n, 10);
    EXPECT_NE(one.find("\n2,2,"), std::string::npos) << one;  // campaign 2 has its second life
    EXPECT_EQ(one, two);
    EXPECT_EQ(Read(root / "one" / "summary.json"), Read(root / "two" / "summary.json"));
    EXPECT_NE(one, other);
    nlohmann::json summary = nlohmann::json::parse(Read(root / "one" / "summary.json"));
    EXPECT_EQ(summary["lives"], 10);
    EXPECT_GT(summary["cardsDealt"]["monster"]["dealt"].get<int>(), 0);
  }
  std::filesystem::remove_all(root);
}

}  // namespace
