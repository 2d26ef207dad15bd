// The real game binary run headless inside a temporary folder of its own: the folder is made fresh
// for each run and removed with it, the store under data/ can be given a record before the run, and
// what the game printed and the files it wrote (screenshots, state files) are read back from there.
// Header only: it names the built binary through the test's own JX_ASSET_DIR.
#pragma once
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/save/SaveHelper.h"
#include "game/GameEnter.h"

namespace testing_support {

class GameRun {
 public:
  // A fresh folder under the system's temporary one, named after `tag`, the process and a serial so
  // that tests running side by side never share one.
  explicit GameRun(const std::string& tag) {
    static int serial = 0;
    Folder = std::filesystem::temp_directory_path() /
             ("jx-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(++serial));
    std::filesystem::remove_all(Folder);
    std::filesystem::create_directories(Folder);
  }
  ~GameRun() {
    std::error_code ignored;
    std::filesystem::remove_all(Folder, ignored);
  }
  GameRun(const GameRun&) = delete;
  GameRun& operator=(const GameRun&) = delete;

  static std::filesystem::path Executable() {
    return std::filesystem::path(JX_ASSET_DIR).parent_path() / "src" / "jianxiu";
  }

  // The whole text of a file; empty when it cannot be read.
  static std::string Read(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // Runs the game in the folder with `args` alone; returns its exit status (-1 when it did not exit or
  // is not built), with what it printed in Output.
  int Launch(const std::string& args) {
    const std::filesystem::path exe = Executable();
    if (!std::filesystem::exists(exe)) {
      ADD_FAILURE() << "the game is not built: " << exe;
      return -1;
    }
    const std::string command = "cd '" + Folder.string() + "' && SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '" +
                                exe.string() + "' " + args + " > out.txt 2>&1";
    const int status = std::system(command.c_str());
    Output = Read(Folder / "out.txt");
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }

  // Runs the script file headless on the store under data/, `extra` arguments after; as Launch.
  int RunScript(const std::filesystem::path& script, const std::string& extra = "") {
    if (!std::filesystem::exists(Folder / script)) {
      ADD_FAILURE() << "no script " << script;
      return -1;
    }
    return Launch("--headless --script '" + script.string() + "' --data data " + extra);
  }

  // Writes `script` to script.jsonl in the folder (the name its messages give) and runs it; as Launch.
  int Play(const std::string& script, const std::string& extra = "") {
    std::ofstream(Folder / "script.jsonl") << script;
    return RunScript("script.jsonl", extra);
  }

  // Stores the record in `recordFile` (JSON) as the player's saved life, where the game looks for it.
  bool StoreRecord(const std::filesystem::path& recordFile) {
    SaveHelper::Open(GameEnter::StorePath((Folder / "data").string()));
    const bool stored = SaveHelper::SetString("PlayerDataSaveKey", nlohmann::json::parse(Read(recordFile)).dump());
    SaveHelper::Close();
    if (!stored) ADD_FAILURE() << "the record of " << recordFile << " was not stored";
    return stored;
  }

  // A state file the script wrote under shots/.
  nlohmann::json State(const std::string& name) const { return nlohmann::json::parse(Read(Folder / "shots" / name)); }

  // How many pictures the script wrote under shots/; each must be a drawn screen, not an empty frame.
  int Pictures() const {
    int pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(Folder / "shots"))
      if (entry.path().extension() == ".png") {
        ++pictures;
        EXPECT_GT(std::filesystem::file_size(entry.path()), 50000u) << entry.path();
      }
    return pictures;
  }

  std::filesystem::path Folder;
  std::string Output;
};

}  // namespace testing_support
