// The real binary on the play-loop scripts: a first life from the menu to the heaven trial, with its
// screenshots and record; and a life left for the menu and continued, in the same run and in a new one,
// showing the same row, values and rack.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class PlayScript : public ::testing::Test {
 protected:
  PlayScript() {
    static int serial = 0;
    Folder = fs::temp_directory_path() / ("jx-play-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
    fs::remove_all(Folder);
    fs::create_directories(Folder);
  }
  ~PlayScript() override {
    std::error_code ignored;
    fs::remove_all(Folder, ignored);
  }

  static std::string Read(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  static std::string Shipped(const std::string& name) {
    return Read(fs::path(JX_SOURCE_DIR) / "tests/game/play/scripts" / name);
  }
  // Runs the game on `script` in the test's folder (the store persists between runs); the exit status,
  // with what it printed in Output.
  int Play(const std::string& script) {
    fs::path exe = fs::path(JX_ASSET_DIR).parent_path() / "src" / "jianxiu";
    if (!fs::exists(exe)) {
      ADD_FAILURE() << "the game is not built: " << exe;
      return -1;
    }
    std::ofstream(Folder / "script.jsonl") << script;
    std::string command = "cd '" + Folder.string() + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                          exe.string() + "' --headless --script script.jsonl --data data > out.txt 2>&1";
    int status = std::system(command.c_str());
    Output = Read(Folder / "out.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  json State(const std::string& name) { return json::parse(Read(Folder / "shots" / name)); }

  // What the main screen shows that must survive leaving the life: every text but the fading
  // differences of the values.
  static json Board(const json& state) {
    json out = json::object();
    for (const auto& [path, text] : state["panels"]["MainPanel"]["texts"].items())
      if (path.find("S_Change") == std::string::npos) out[path] = text;
    return out;
  }

  fs::path Folder;
  std::string Output;
};

TEST_F(PlayScript, AFirstLifeRunsFromTheMenuToTheHeavenTrial) {
  ASSERT_EQ(Play(Shipped("first-life.jsonl")), 0) << Output;
  std::set<std::string> pictures;
  for (const auto& entry : fs::directory_iterator(Folder / "shots"))
    if (entry.path().extension() == ".png") {
      pictures.insert(entry.path().filename().string());
      EXPECT_GT(fs::file_size(entry.path()), 50000u) << entry.path();  // a drawn screen, not an empty frame
    }
  EXPECT_EQ(pictures.size(), 13u);

  // The offer was three distinct swords; the one picked is the first on the rack.
  json offer = State("02-sword.json")["panels"]["ChooseAttributePanel"]["texts"];
  std::set<std::string> names;
  for (const auto& [path, text] : offer.items())
    if (path.find("S_Name") != std::string::npos) names.insert(text.get<std::string>());
  EXPECT_EQ(names.size(), 3u) << offer.dump(1);

  // The fight left an empty row; the item card paid its 20 jade.
  json taken = State("08-item-taken.json")["record"];
  int jade = 0;
  for (const json& item : taken["ItemData"]["ItemList"])
    if (item["ItemId"] == 1) jade = item["ItemNum"];
  EXPECT_GE(jade, 20);

  json end = State("14-end.json")["record"];
  EXPECT_EQ(end["SwordData"]["SwordList"][0]["ProID"], 108);  // the swap by drag was saved
  EXPECT_EQ(end["Time"], 10);
  EXPECT_TRUE(end["CardData"]["Cards"].empty());
  // The sword tap reached the details (their screen, or the note that it is not in the game yet), and
  // the trial's end its result.
  auto open = [](const json& state, const std::string& panel) {
    for (const json& p : state["layers"]["Normal"]) if (p["panel"] == panel) return true;
    for (const json& p : state["layers"]["High"]) if (p["panel"] == panel) return true;
    return false;
  };
  EXPECT_TRUE(open(State("10-sword-details.json"), "SwordDescPanel") || Output.find("剑详情未接入") != std::string::npos)
      << Output;
  EXPECT_TRUE(open(State("14-end.json"), "FightResultPanel") ||
              Output.find("FightResultPanel未加入游戏，无法打开") != std::string::npos)
      << Output;
  // The opening event of the first life was asked for.
  EXPECT_NE(Output.find("剧情事件略过: 900001"), std::string::npos) << Output;
}

TEST_F(PlayScript, ALifeLeftForTheMenuComesBackTheSame) {
  ASSERT_EQ(Play(Shipped("continue.jsonl")), 0) << Output;
  const json before = State("01-before-leaving.json");
  const json board = Board(before);
  ASSERT_TRUE(board.contains("Arena/SwordRack/SlotTag/F_SwordSlot")) << board.dump(1);
  EXPECT_EQ(board["Arena/SwordRack/SlotTag/F_SwordSlot"], "2/3");
  int cards = 0;
  for (const auto& [path, text] : board.items()) cards += path.find("/S_Desc") != std::string::npos;
  EXPECT_EQ(cards, static_cast<int>(before["record"]["CardData"]["Cards"].size()));
  EXPECT_GT(cards, 0);

  const json continued = State("02-continued.json");
  EXPECT_EQ(Board(continued), board);
  EXPECT_EQ(continued["record"]["CardData"], before["record"]["CardData"]);
  EXPECT_EQ(continued["record"]["SwordData"], before["record"]["SwordData"]);

  // A new start of the game continues the same life too.
  ASSERT_EQ(Play("{\"advance\": 3}\n{\"click\": \"MenuPanel/F_ContinueBtn\"}\n{\"advance\": 1}\n"
                 "{\"state\": \"shots/03-restarted.json\"}\n"),
            0)
      << Output;
  EXPECT_EQ(Board(State("03-restarted.json")), board);
}

TEST_F(PlayScript, AnExpectationThatDoesNotHoldStopsTheRunAndSaysWhy) {
  const std::string start = "{\"advance\": 3}\n{\"expect\": {\"open\": \"MenuPanel\"}}\n";
  EXPECT_EQ(Play(start + "{\"expect\": {\"text\": \"MenuPanel/Slogan\", \"is\": \"别的\"}}\n{\"advance\": 1}\n"), 1);
  EXPECT_NE(Output.find("script.jsonl:3: MenuPanel/Slogan shows \"一剑问长生 · 轮回证大道\", not \"别的\""),
            std::string::npos)
      << Output;
  EXPECT_EQ(Play(start + "{\"expect\": {\"record\": \"Life\", \"is\": 3}}\n"), 1);
  EXPECT_NE(Output.find("script.jsonl:3: the record's Life is 0, not 3"), std::string::npos) << Output;
  EXPECT_EQ(Play(start + "{\"expect\": {\"record\": \"SwordData.SwordList.0\", \"is\": 1}}\n"), 1);
  EXPECT_NE(Output.find("the record has nothing at SwordData.SwordList.0"), std::string::npos) << Output;
  EXPECT_EQ(Play(start + "{\"expect\": {\"closed\": \"MenuPanel\"}}\n"), 1);
  EXPECT_NE(Output.find("script.jsonl:3: MenuPanel is open"), std::string::npos) << Output;
}

}  // namespace
