// A greedy simulated life and the same life played through the real screens by the script runner end the
// same way: the simulator writes its life down as taps, with the record it expects after each trial
// and at the end, and the game binary plays them.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "balance/Policy.h"
#include "balance/Sim.h"

namespace {

class SimScript : public testing::TestWithParam<uint32_t> {};

TEST_P(SimScript, ASimulatedLifeEndsAsTheSameLifePlayedThroughTheScreens) {
  const uint32_t seed = GetParam();
  const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                    ("jx-sim-script-" + std::to_string(::getpid()) + "-" + std::to_string(seed));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  sim::LifeScript script;
  sim::LifeRow row;
  {
    sim::Simulator simulator(JX_ASSET_DIR, (dir / "sim.db").string());
    std::unique_ptr<sim::Policy> policy = sim::MakePolicy("greedy");
    sim::CampaignResult result = simulator.PlayCampaign(*policy, seed, 0, 1, {}, &script);
    ASSERT_EQ(result.Lives.size(), 1u);
    row = result.Lives.front();
  }
  ASSERT_FALSE(script.Unsupported) << script.Why;
  EXPECT_EQ(row.End, "trial");
  EXPECT_GE(row.Turns, 20);
  EXPECT_GE(row.Realm, 1);

  const std::filesystem::path file = dir / "life.jsonl";
  {
    std::ofstream out(file);
    out << nlohmann::json{{"record", nlohmann::json::parse(script.Record)}}.dump() << "\n";
    out << R"({"advance": 3})" << "\n" << R"({"click": "MenuPanel/F_ContinueBtn"})" << "\n" << R"({"advance": 1})" << "\n";
    for (const std::string& line : script.Lines) out << line << "\n";
    out << R"({"advance": 1})" << "\n" << R"({"expect": {"open": "MenuPanel"}})" << "\n";
  }
  const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") + JX_GAME_BIN +
                          "' --headless --script '" + file.string() + "' --data '" + (dir / "game").string() + "' 2>&1";
  EXPECT_EQ(std::system(cmd.c_str()), 0) << "the screens played the life differently: " << file;
  if (!HasFailure() && !std::getenv("JX_KEEP")) std::filesystem::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Seeds, SimScript, testing::Values(11u, 37u));

}  // namespace
