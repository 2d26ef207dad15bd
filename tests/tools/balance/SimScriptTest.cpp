// A simulated life and the same life played through the real screens by the script runner end the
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

// Greedy at every choice the script can write down: no shop.
class ScriptablePolicy final : public sim::Policy {
 public:
  ScriptablePolicy() : _Greedy(sim::MakePolicy("greedy")) {}
  std::string Name() const override { return "scriptable"; }
  std::array<int32_t, 3> Attributes(int32_t points) override { return _Greedy->Attributes(points); }
  int StartSword(const std::vector<int32_t>& offer) override { return _Greedy->StartSword(offer); }
  int PickCard(const std::vector<CardInfo>& row) override {
    const int k = _Greedy->PickCard(row);
    return k >= 0 && row[static_cast<size_t>(k)].CardType == CardType::Shop ? -1 : k;
  }
  int PickOption(const cfg::Event& evt) override { return _Greedy->PickOption(evt); }
  int32_t PickGrade(const std::vector<int32_t>& o, const std::vector<int32_t>& a) override { return _Greedy->PickGrade(o, a); }
  int PickReward(const std::vector<ItemInfo>& offers) override { return _Greedy->PickReward(offers); }
  int PickForge(const std::vector<sim::ForgeChoice>& choices) override { return _Greedy->PickForge(choices); }
  int PickGoods(const std::vector<sim::ShopChoice>&, const std::vector<bool>&) override { return -1; }
  bool Refresh(int32_t) override { return false; }
  bool TakeTrial(int64_t estimate, int32_t hp) override { return _Greedy->TakeTrial(estimate, hp); }
  int32_t SellOnOverflow() override { return _Greedy->SellOnOverflow(); }

 private:
  std::unique_ptr<sim::Policy> _Greedy;
};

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
    ScriptablePolicy policy;
    sim::CampaignResult result = simulator.PlayCampaign(policy, seed, 0, 1, {}, &script);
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
