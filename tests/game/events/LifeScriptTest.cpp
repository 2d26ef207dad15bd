// Whole lives of the real binary, played by scripts from a saved life: one to its end through the last
// lost heaven trial, one ended from the life summary. Every screen on the way is photographed, and the
// states written on the way show what the player saw.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

class LifeScript : public ::testing::Test {
 protected:
  LifeScript() {
    static int serial = 0;
    Folder = fs::temp_directory_path() / ("jx-life-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
    fs::remove_all(Folder);
    fs::create_directories(Folder);
  }
  ~LifeScript() override {
    std::error_code ignored;
    fs::remove_all(Folder, ignored);
  }

  // Runs the game on the script of that name; its exit status, with its output in Output.
  int Play(const std::string& script) {
    fs::path exe = fs::path(JX_ASSET_DIR).parent_path() / "src" / "jianxiu";
    fs::path file = fs::path(JX_SOURCE_DIR) / "tests/game/events/scripts" / script;
    if (!fs::exists(exe) || !fs::exists(file)) {
      ADD_FAILURE() << "missing " << exe << " or " << file;
      return -1;
    }
    std::string command = "cd '" + Folder.string() + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                          exe.string() + "' --headless --script '" + file.string() + "' --data data > out.txt 2>&1";
    int status = std::system(command.c_str());
    std::ifstream in(Folder / "out.txt");
    std::stringstream text;
    text << in.rdbuf();
    Output = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  Json State(const std::string& name) {
    std::ifstream in(Folder / "shots" / name);
    return Json::parse(in, nullptr, false);
  }
  static std::vector<std::string> Normal(const Json& state) {
    std::vector<std::string> open;
    for (const Json& p : state["layers"]["Normal"]) open.push_back(p["panel"]);
    return open;
  }
  static int Jade(const Json& state) {
    for (const Json& item : state["record"]["ItemData"]["ItemList"])
      if (item["ItemId"] == 1) return item["ItemNum"];
    return 0;
  }
  static std::string Text(const Json& state, const std::string& panel, const std::string& path) {
    const Json& texts = state["panels"][panel]["texts"];
    return texts.contains(path) ? texts[path].get<std::string>() : "(none)";
  }
  // Every picture written is a real frame, not an empty one.
  void ExpectPictures(size_t count) {
    size_t pictures = 0;
    for (const auto& entry : fs::directory_iterator(Folder / "shots")) {
      if (entry.path().extension() != ".png") continue;
      ++pictures;
      EXPECT_GT(fs::file_size(entry.path()), 50000u) << entry.path();
    }
    EXPECT_EQ(pictures, count);
  }

  fs::path Folder;
  std::string Output;
};

TEST_F(LifeScript, ALifeIsPlayedToTheLastLostTrialAndEndsAtTheMenu) {
  ASSERT_EQ(Play("life.jsonl"), 0) << Output;
  ExpectPictures(19);

  Json options = State("04-event-options.json");
  EXPECT_EQ(Text(options, "EventPanel", "F_Frame/TitleBar/F_Title"), "初入仙途");
  EXPECT_EQ(Text(options, "EventPanel", "F_Frame/F_Item[1]/Label"), "叩首拜师，求延寿之法");
  EXPECT_EQ(Text(options, "EventPanel", "F_Frame/F_Item[3]/Label"), "求些盘缠傍身");

  Json failed = State("08-trial-failed.json");
  EXPECT_EQ(Text(failed, "FightResultPanel", "F_Frame/F_Title"), "未通过试炼");
  EXPECT_EQ(Text(failed, "FightResultPanel", "F_Frame/F_Txt"), "剩余试炼次数\n2次");
  EXPECT_EQ(failed["record"]["ChallengeNum"], 1);

  Json passed = State("12-trial-passed.json");
  EXPECT_EQ(Text(passed, "FightResultPanel", "F_Frame/F_Title"), "试炼通过");
  EXPECT_EQ(Text(passed, "FightResultPanel", "F_Frame/F_Txt"), "通过凡人境天道试炼\n寿元+20");
  EXPECT_EQ(passed["record"]["Level"], 1);  // the breakthrough came first
  EXPECT_EQ(passed["record"]["MonsterLevel"], 1);
  EXPECT_EQ(passed["record"]["ChallengeNum"], 0);

  // The purse shows the record's jade, and the purchase and the refresh were paid from it.
  Json before = State("13-shop.json"), shop = State("14-shop-refreshed.json");
  EXPECT_EQ(Text(shop, "ShopPanel", "F_Frame/Purse/F_Jade"), std::to_string(Jade(shop)));
  EXPECT_LT(Jade(shop), Jade(before));
  EXPECT_EQ(Text(before, "ShopPanel", "F_Frame/Purse/F_Jade"), std::to_string(Jade(before)));

  Json followUp = State("17-follow-up.json");
  EXPECT_EQ(Normal(followUp), (std::vector<std::string>{"MainPanel", "EventPanel"}));
  // The rogue's fight is followed by the event of its outcome: beaten by him, or his spoils.
  const std::string title = Text(followUp, "EventPanel", "F_Frame/TitleBar/F_Title");
  EXPECT_TRUE(title == "技不如人" || title == "战利品") << title;

  Json last = State("18-last-attempt.json");
  EXPECT_EQ(Text(last, "FightResultPanel", "F_Frame/F_Txt"), "剩余试炼次数\n0次\n试炼身亡");
  EXPECT_EQ(Text(last, "FightResultPanel", "F_Frame/F_ComfirmBtn/Label"), "结束");
  EXPECT_EQ(last["record"]["GameStart"], false);  // already saved as over

  Json end = State("19-end.json");
  EXPECT_EQ(Normal(end), std::vector<std::string>{"MenuPanel"});
  EXPECT_EQ(end["record"]["GameStart"], false);
  EXPECT_EQ(end["record"]["Level"], 0);
  EXPECT_EQ(Text(end, "MenuPanel", "F_ButtonContent/F_ContinueBtn/Label"), "(none)");
}

TEST_F(LifeScript, ALifeEndedFromTheSummaryOnlyOnceItsQuestionIsAnsweredYes) {
  ASSERT_EQ(Play("summary.jsonl"), 0) << Output;
  ExpectPictures(5);

  Json summary = State("03-summary.json");
  EXPECT_EQ(Text(summary, "PlayerInfoPanel", "F_Frame/F_Level"), "上品-筑基");
  EXPECT_EQ(Text(summary, "PlayerInfoPanel", "F_Frame/F_Item[1]/S_Txt"), "轮回次数");
  EXPECT_EQ(Text(summary, "PlayerInfoPanel", "F_Frame/F_Item[2]/S_Value"), "58");  // the turn just played counts
  EXPECT_EQ(Text(summary, "PlayerInfoPanel", "F_Frame/F_Item[8]/S_Txt"), "法则石");

  Json declined = State("05-declined.json");
  EXPECT_EQ(Normal(declined), (std::vector<std::string>{"MainPanel", "PlayerInfoPanel"}));
  EXPECT_EQ(declined["record"]["GameStart"], true);

  Json end = State("06-end.json");
  EXPECT_EQ(Normal(end), std::vector<std::string>{"MenuPanel"});
  EXPECT_EQ(end["record"]["GameStart"], false);
  EXPECT_EQ(end["record"]["Time"], 0);
  EXPECT_EQ(end["record"]["Reincarnation"], 3);  // counted when a life begins, not when it ends
}

}  // namespace
