// The real binary driven by scripts: a fresh start reaches the menu with the tip layer above it and
// its screenshots are written; a failing command, a login that ends the game and an unusable data
// folder each end the run with a non-zero status and a message.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

namespace {

namespace fs = std::filesystem;

// Each test gets its own Folder, and both ways of running the program make it the working
// directory, so the script, the data, the pictures and out.txt all land there. Two runs within one
// test therefore share the same data folder, and that is how the tests check what survives a
// restart.
class Binary : public ::testing::Test {
 protected:
  Binary() {
    static int serial = 0;
    // The process id keeps test processes running at the same time apart, and the serial keeps
    // fixtures within one process apart: the first gets a name ending in -1, the second -2.
    Folder = fs::temp_directory_path() / ("jx-e2e-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
    // Process ids are reused, so a folder left by an earlier run could carry the same name and its
    // old data.
    fs::remove_all(Folder);
    fs::create_directories(Folder);
  }
  ~Binary() override {
    // The overload with an error code reports a failed removal instead of throwing; an exception
    // leaving a destructor would terminate the whole test program.
    std::error_code ignored;
    fs::remove_all(Folder, ignored);
  }

  // Runs the game on `script` with `extra` arguments; returns its exit status, output in Output.
  int Play(const std::string& script, const std::string& extra = "") {
    // The program is looked for beside the asset folder: with JX_ASSET_DIR as /b/assets it is
    // /b/src/jianxiu. A trailing slash would break this, since parent_path would then only strip
    // the slash.
    fs::path exe = fs::path(JX_ASSET_DIR).parent_path() / "src" / "jianxiu";
    if (!fs::exists(exe)) {
      // A fatal assertion cannot be used in a function that returns a value, so the failure is
      // recorded and -1 returned, which no exit status (0 to 255) can equal.
      ADD_FAILURE() << "the game is not built: " << exe;
      return -1;
    }
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // script before the program reads it.
    std::ofstream(Folder / "script.jsonl") << script;
    // The paths are quoted against spaces, while extra is left unquoted so that the shell splits
    // it into separate arguments. The redirection truncates out.txt, so Output holds only the
    // latest run.
    std::string command = "cd '" + Folder.string() + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                          exe.string() + "' --headless --script script.jsonl --data data " + extra + " > out.txt 2>&1";
    int status = std::system(command.c_str());
    std::ifstream in(Folder / "out.txt");
    std::stringstream text;
    text << in.rdbuf();
    Output = text.str();
    // The value from system is a wait status, not the exit code: on Linux an exit with 2 arrives
    // as 512. It must be unpacked, and only when the shell ended normally.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Runs the game with `args` alone; returns its exit status, output in Output.
  int Launch(const std::string& args) {
    // There is no check that the program exists here; if it is missing the shell exits with 127,
    // which matches none of the statuses the callers expect.
    fs::path exe = fs::path(JX_ASSET_DIR).parent_path() / "src" / "jianxiu";
    std::string command = "cd '" + Folder.string() + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                          exe.string() + "' " + args + " > out.txt 2>&1";
    int status = std::system(command.c_str());
    std::ifstream in(Folder / "out.txt");
    std::stringstream text;
    text << in.rdbuf();
    Output = text.str();
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  fs::path Folder;
  std::string Output;
};

TEST_F(Binary, AFreshStartReachesTheMenuWithTheTipLayerAboveIt) {
  ASSERT_EQ(Play(R"({"advance": 0.5}
{"screenshot": "shots/splash.png"}
{"advance": 2.5}
{"screenshot": "shots/menu.png"}
{"state": "menu.json"}
{"click": "MenuPanel/F_SettingBtn"}
{"advance": 0.5}
{"click": "SettingsPanel/F_MusicToggle"}
)"), 0) << Output;
  std::ifstream in(Folder / "menu.json");
  nlohmann::json state = nlohmann::json::parse(in);
  // Fatal, because the checks below index element 0, and indexing past the end of a mutable json
  // array would add a null instead of failing.
  ASSERT_EQ(state["layers"]["Normal"].size(), 1u) << state.dump(1);
  EXPECT_EQ(state["layers"]["Normal"][0]["panel"], "MenuPanel");
  ASSERT_EQ(state["layers"]["High"].size(), 1u);
  EXPECT_EQ(state["layers"]["High"][0]["panel"], "AutoTipPanel");
  EXPECT_GT(state["layers"]["High"][0]["sortLayer"].get<int>(), state["layers"]["Normal"][0]["sortLayer"].get<int>());
  for (const char* shot : {"shots/splash.png", "shots/menu.png"})
    EXPECT_GT(fs::file_size(Folder / shot), 50000u) << shot;  // a real picture, not an empty frame

  // The run's end saved the record and the switched-off music.
  ASSERT_EQ(Play("{\"state\": \"again.json\"}\n"), 0) << Output;
  std::ifstream again(Folder / "again.json");
  nlohmann::json stored = nlohmann::json::parse(again);
  EXPECT_TRUE(stored["record"].is_object()) << stored.dump(1);
  EXPECT_EQ(stored["settings"]["Save_BMusicMute"], 1);
}

TEST_F(Binary, TheTourOfTheStartUpScreensRunsThroughAndLeavesTheMenu) {
  std::ifstream tour(std::string(JX_SOURCE_DIR) + "/tests/game/startup/scripts/tour.jsonl");
  std::stringstream text;
  text << tour.rdbuf();
  // A tour file that cannot be opened reads as empty text, so this catches a wrong path before the
  // game is run.
  ASSERT_FALSE(text.str().empty());
  ASSERT_EQ(Play(text.str()), 0) << Output;
  int pictures = 0;
  // The comparison adds 1 for each .png and 0 for anything else, so the state file in the same
  // folder is not counted.
  for (const auto& entry : fs::directory_iterator(Folder / "shots")) pictures += entry.path().extension() == ".png";
  EXPECT_EQ(pictures, 12);
  std::ifstream in(Folder / "shots" / "13-end.json");
  nlohmann::json state = nlohmann::json::parse(in);
  EXPECT_EQ(state["layers"]["Normal"].size(), 1u);
  EXPECT_EQ(state["layers"]["High"].size(), 1u);
  // The ad was watched and paid: 50 jade, counted for the day and for the life.
  EXPECT_EQ(state["record"]["AdJadeNum"], 1);
  EXPECT_EQ(state["record"]["ItemData"]["ItemList"][0]["ItemNum"], 50);
  EXPECT_EQ(state["settings"]["Save_BShakeMute"], 1);
}

TEST_F(Binary, TheSafeAreaSwitchSimulatesANotchAndRefusesWhatIsNotFourPixelCounts) {
  std::ifstream notch(std::string(JX_SOURCE_DIR) + "/tests/game/startup/scripts/notch.jsonl");
  std::stringstream text;
  text << notch.rdbuf();
  ASSERT_FALSE(text.str().empty());
  ASSERT_EQ(Play(text.str(), "--safe-area 0,90,0,0"), 0) << Output;
  EXPECT_GT(fs::file_size(Folder / "shots" / "notch-menu.png"), 50000u);
  // In turn: too few values, too many, a negative one, no numbers, and a number with a stray
  // character after it. Status 2 marks a refused switch, apart from the 1 of a failed script.
  for (const char* bad : {"0,90,0", "0,90,0,0,0", "0,-1,0,0", "a,b,c,d", "0,90,0,0x"})
    EXPECT_EQ(Play("{\"advance\": 0.1}\n", std::string("--safe-area ") + bad), 2) << bad;
}

TEST_F(Binary, AFailingCommandNamesItsLineAndTheRunFails) {
  // The data folder is new, so no life is saved and the continue button stays hidden. The 2 in the
  // message is the script line of the click.
  EXPECT_EQ(Play("{\"advance\": 3}\n{\"click\": \"MenuPanel/F_ContinueBtn\"}\n{\"advance\": 1}\n"), 1);
  EXPECT_NE(Output.find("script.jsonl:2: MenuPanel/F_ContinueBtn is hidden"), std::string::npos) << Output;
}

TEST_F(Binary, ALoginRefusedWithCode2003EndsTheGame) {
  EXPECT_EQ(Play("{\"advance\": 3}\n{\"state\": \"never.json\"}\n", "--login=fail:2003"), 1);
  EXPECT_NE(Output.find("script.jsonl:1: the game ended here"), std::string::npos) << Output;
  EXPECT_FALSE(fs::exists(Folder / "never.json"));
}

TEST_F(Binary, AStoreThatCannotBeOpenedStopsTheStartWithAMessage) {
  // A plain file takes the name that the data folder needs, so the folder cannot be created.
  std::ofstream(Folder / "data") << "not a folder";
  EXPECT_EQ(Play("{\"advance\": 1}\n"), 1);
  EXPECT_NE(Output.find("jianxiu: cannot create the data folder"), std::string::npos) << Output;
}

TEST_F(Binary, ADamagedStoreIsKeptAsideAndTheGameStartsAfresh) {
  fs::create_directories(Folder / "data");
  std::ofstream(Folder / "data" / "store.db", std::ios::binary) << std::string(6000, '\x07');
  ASSERT_EQ(Play("{\"advance\": 3}\n{\"state\": \"menu.json\"}\n"), 0) << Output;
  // The full 6000 bytes show that the damaged file was set aside whole, neither truncated nor
  // overwritten by the new store.
  EXPECT_EQ(fs::file_size(Folder / "data" / "store.db.damaged-1"), 6000u);
  std::ifstream in(Folder / "menu.json");
  nlohmann::json state = nlohmann::json::parse(in);
  EXPECT_EQ(state["layers"]["Normal"][0]["panel"], "MenuPanel") << state.dump(1);
  // The next launch opens the new store cleanly and keeps nothing more.
  ASSERT_EQ(Play("{\"advance\": 3}\n"), 0) << Output;
  EXPECT_FALSE(fs::exists(Folder / "data" / "store.db.damaged-2"));
}

TEST_F(Binary, SwitchValuesThatDoNotParseAreRefusedWithAMessage) {
  struct Case {
    const char* Args;
    const char* Message;
  } cases[] = {
      {"--headless --seconds abc", "--seconds wants a number of seconds"},
      {"--headless --seconds 2x", "--seconds wants"},
      {"--headless --seconds -1", "--seconds wants"},
      {"--headless --seconds nan", "--seconds wants"},
      {"--headless --size 540x", "--size wants a size WxH"},
      {"--headless --size x960", "--size wants"},
      {"--headless --size 540x960x2", "--size wants"},
      {"--headless --size 0x960", "--size wants"},
      {"--headless --size 540", "--size wants"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Launch(c.Args), 2) << c.Args << "\n" << Output;
    EXPECT_NE(Output.find(c.Message), std::string::npos) << c.Args << "\n" << Output;
  }
  // The counterpart to the refusals: the same two switches with well-formed values run to a normal
  // end.
  EXPECT_EQ(Launch("--headless --seconds 0.5 --size 270x480 --data data"), 0) << Output;
}

}  // namespace
