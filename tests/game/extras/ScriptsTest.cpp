// The real binary on the scripts of this folder, each in a folder of its own; the scripts' own
// expectations carry the checks, and what they wrote is looked at here.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/data/LifeSeed.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class ExtrasScript : public ::testing::Test {
 protected:
  ExtrasScript() {
    static int serial = 0;
    Folder = fs::temp_directory_path() / ("jx-extras-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
    fs::remove_all(Folder);
    fs::create_directories(Folder);
  }
  ~ExtrasScript() override {
    std::error_code ignored;
    fs::remove_all(Folder, ignored);
  }
  static std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Runs the shipped script `name` in the test's folder; the exit status, with what it printed in Output.
  int Play(const std::string& name) {
    fs::path exe = fs::path(JX_ASSET_DIR).parent_path() / "src" / "jianxiu";
    fs::path script = fs::path(JX_SOURCE_DIR) / "tests/game/extras/scripts" / name;
    std::string command = "cd '" + Folder.string() + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                          exe.string() + "' --headless --script '" + script.string() + "' --data data > out.txt 2>&1";
    int status = std::system(command.c_str());
    Output = Read(Folder / "out.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  json State(const std::string& name) { return json::parse(Read(Folder / "shots" / name)); }
  bool Shot(const std::string& name) { return fs::file_size(Folder / "shots" / name) > 0; }

  fs::path Folder;
  std::string Output;
};

TEST_F(ExtrasScript, FightsRunFourTimesAsFastAtFourAndASkippedOneShowsOnlyItsResult) {
  ASSERT_EQ(Play("speed.jsonl"), 0) << Output;
  for (const char* shot : {"01-speed-x4.png", "02-x4-strike.png", "03-x4-result.png", "05-skipped-result.png"})
    EXPECT_TRUE(Shot(shot)) << shot;
  json speed = State("01-speed-x4.json");
  EXPECT_EQ(speed["panels"]["SettingsPanel"]["texts"]["F_Frame/SpeedRow/Speeds/F_Speed4/SpeedLabel"], "×4");
  // The skipped trial's result came up on the frame after the tap, at ×1, and says it was passed.
  json skipped = State("05-skipped.json");
  EXPECT_NE(skipped["panels"]["FightResultPanel"].dump().find("试炼通过"), std::string::npos);
}

TEST_F(ExtrasScript, TheHistoryListsThreeLivesNewestFirstWithTheBestMarked) {
  ASSERT_EQ(Play("history.jsonl"), 0) << Output;
  EXPECT_TRUE(Shot("01-history-empty.png"));
  EXPECT_TRUE(Shot("02-history-three.png"));
  // The badge is on one row only: the saved life at the second realm, listed last.
  json texts = State("02-history-three.json")["panels"]["HistoryPanel"]["texts"];
  int badges = 0;
  for (const auto& [path, text] : texts.items())
    if (text == "最佳") {
      ++badges;
      EXPECT_NE(path.find("Cell[3]"), std::string::npos) << path;
    }
  EXPECT_EQ(badges, 1);
}

TEST_F(ExtrasScript, ALifeTypedFromItsSeedIsTheSameLifeAgain) {
  ASSERT_EQ(Play("seed.jsonl"), 0) << Output;
  auto texts = [this](const std::string& name, const char* panel) {
    json out = json::object();
    const json state = State(name);  // kept: the loop must not run over a destroyed temporary
    for (const auto& [path, text] : state["panels"][panel]["texts"].items())
      if (path.find("S_Change") == std::string::npos) out[path] = text;
    return out;
  };
  // The same offer, the same dealt rows, and the same board after the same four cultivations.
  EXPECT_EQ(texts("a-1-seed.json", "ChooseAttributePanel"), texts("b-1-seed.json", "ChooseAttributePanel"));
  EXPECT_EQ(texts("a-3-four-turns.json", "MainPanel"), texts("b-3-four-turns.json", "MainPanel"));
  EXPECT_NE(texts("a-3-four-turns.json", "MainPanel").dump().find("S_Desc"), std::string::npos);
  EXPECT_EQ(State("c-other-version.json")["panels"]["AutoTipPanel"]["texts"]["F_TipContent/F_TipTxt"],
            "此天命之数属第2版天道，无法重现");
  EXPECT_TRUE(Shot("a-4-summary.png"));
}

TEST_F(ExtrasScript, TheDailyLifeIsTodaysSeedAndTheMenuKeepsTheDaysBest) {
  ASSERT_EQ(Play("daily.jsonl"), 0) << Output;
  // The script ran a moment ago: today in China, unless it ran across midnight there.
  const std::string today = lifeseed::Text(lifeseed::Daily(lifeseed::Day(std::time(nullptr))));
  const std::string yesterday = lifeseed::Text(lifeseed::Daily(lifeseed::Day(std::time(nullptr) - 60)));
  for (const char* name : {"a-1-talent.json", "b-1-talent.json"}) {
    json talent = State(name)["panels"]["ChooseAttributePanel"]["texts"];
    const json typed = talent["SafeArea/F_RandomContent/F_Input/Text"];
    EXPECT_TRUE(typed == today || typed == yesterday) << name << ": " << typed;
  }
  json summary = State("a-2-summary.json")["panels"]["PlayerInfoPanel"]["texts"];
  EXPECT_NE(summary.dump().find(State("a-1-talent.json")["panels"]["ChooseAttributePanel"]["texts"]
                                    ["SafeArea/F_RandomContent/F_Input/Text"].get<std::string>()),
            std::string::npos);
  EXPECT_TRUE(Shot("a-3-menu.png"));
}

}  // namespace
