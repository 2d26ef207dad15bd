// The real binary: a breakthrough whose reward screen is left open when the game goes away, and the
// next start from the menu, which must offer the same reward again, once.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "support/game/GameRun.h"

namespace {

// A life at realm 0 with experience for the first breakthrough (its second life: no opening story).
const char* BreakThrough = R"({"record": {"GameStart": true, "Talent": 1, "Life": 20, "Exp": 30, "Attack": 10, "Reincarnation": 2, "RandomSeed": 777, "ItemData": {"ItemList": [{"ItemId": 6, "ItemNum": 3}]}, "SwordData": {"SwordList": [{"ID": 1, "ProID": 110}], "UnlockList": [110]}}}
{"call": "Script.SkipStoryEvents"}
{"advance": 3}
{"click": "MenuPanel/F_ContinueBtn"}
{"advance": 1}
{"click": "MainPanel/F_LevelUpBtn"}
{"advance": 0.6}
{"click": "LevelUpPanel/F_Select[0]"}
{"advance": 1}
{"expect": {"open": "LevelUpRewardPanel"}}
{"state": "shots/first.json"}
)";

const char* Continue = R"({"call": "Script.SkipStoryEvents"}
{"advance": 3}
{"click": "MenuPanel/F_ContinueBtn"}
{"advance": 1}
)";

nlohmann::json Offers(const nlohmann::json& state) {
  nlohmann::json texts = nlohmann::json::object();
  for (const auto& [path, text] : state["panels"]["LevelUpRewardPanel"]["texts"].items())
    if (path.find("F_Select") != std::string::npos) texts[path] = text;
  return texts;
}

TEST(RewardAfterRestart, TheSameRewardIsOfferedOnceMoreAndTakenOnce) {
  testing_support::GameRun run("reward-restart");
  ASSERT_EQ(run.Play(BreakThrough), 0) << run.Output;
  const nlohmann::json first = run.State("first.json");
  EXPECT_EQ(first["record"]["Level"], 1);
  EXPECT_EQ(first["record"]["LevelUpRewardDue"], true);
  ASSERT_FALSE(Offers(first).empty());

  ASSERT_EQ(run.Play(std::string(Continue) + R"({"expect": {"open": "LevelUpRewardPanel"}}
{"state": "shots/again.json"}
{"screenshot": "shots/again.png"}
{"click": "LevelUpRewardPanel/F_Select[0]"}
{"advance": 1}
{"expect": {"closed": "LevelUpRewardPanel"}}
{"expect": {"open": "MainPanel"}}
{"state": "shots/taken.json"}
)"), 0) << run.Output;
  const nlohmann::json again = run.State("again.json");
  EXPECT_EQ(Offers(again), Offers(first));
  EXPECT_EQ(again["record"]["Level"], 1);
  EXPECT_FALSE(run.State("taken.json")["record"].contains("LevelUpRewardDue"));

  ASSERT_EQ(run.Play(std::string(Continue) + R"({"expect": {"open": "MainPanel"}}
{"expect": {"closed": "LevelUpRewardPanel"}}
)"), 0) << run.Output;
}

}  // namespace
