// The monkey on the real game: a short run from the splash ends clean, and each fault it watches for (an
// error line, a record that would not load after a close, a record that is not the one in play) fails it.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

#include "../startup/StartupFixture.h"
#include "engine/core/Scheduler.h"
#include "game/data/PlayerData.h"
#include "game/script/Monkey.h"

namespace {

using startuptest::Game;
using testing_support::InFreshProcess;

TEST(Monkey, ARunFromTheSplashThroughTheScreensEndsClean) {
  InFreshProcess([] {
    Game game;
    game.Launch();
    Monkey monkey(game.App, 7);
    std::ostringstream out;
    EXPECT_EQ(monkey.Run(40, out), 0) << out.str();
    EXPECT_GT(monkey.Counts().Closes, 0);
    EXPECT_GT(monkey.Counts().Resizes, 0);
    EXPECT_GT(monkey.Counts().Screens.count("MenuPanel"), 0u) << out.str();
  });
}

struct Fault {
  const char* Name;
  std::function<void(Game&)> Inject;  // done once the menu is open
  const char* Reported;
};

TEST(Monkey, EachFaultItWatchesForFailsTheRun) {
  const Fault faults[] = {
      {"an error line", [](Game& g) { g.App.GetRuntime().GetScheduler().Delay(0.5, [] { engine::log::Error("坏了"); }); },
       "error line in the log: 坏了"},
      {"a record that does not read", [](Game& g) {
         auto save = g.App.OnPause;
         g.App.OnPause = [save](bool paused) {
           save(paused);
           if (paused) SaveHelper::SetString(Data::PlayerDataKey, "{\"Life\": \"十\"");
         };
       },
       "does not read back"},
      {"a record not the one in play", [](Game& g) {
         auto save = g.App.OnPause;
         g.App.OnPause = [save](bool paused) {
           save(paused);
           PlayerData other = *Data::PlayerData;
           other.Life += 1;
           if (paused) SaveHelper::SetString(Data::PlayerDataKey, other.ToJsonText());
         };
       },
       "differs"},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.Name);
    InFreshProcess([&] {
      Game game;
      game.LaunchToMenu();
      f.Inject(game);
      Monkey monkey(game.App, 3);
      std::ostringstream out;
      EXPECT_EQ(monkey.Run(5, out), 1);
      EXPECT_NE(out.str().find(f.Reported), std::string::npos) << out.str();
    });
  }
}

}  // namespace
