// From launch to the menu: the editor's fixed wait, the Android login and its refusals, the loading
// that InitGame sets off, and the menu with the tip layer above it.
#include <gtest/gtest.h>

#include "StartupFixture.h"
#include "framework/FrameworkComponents.h"
#include "framework/util/PlatformHelper.h"
#include "game/GameComponents.h"
#include "game/config/Config.h"
#include "game/manager/Client.h"
#include "game/panels/AutoTipPanel.h"
#include "game/panels/FakerClosePanel.h"
#include "game/panels/SecondPanel.h"
#include "game/panels/SplashPanel.h"
#include "engine/ui/EventSystem.h"
#include "platform/standin/StandInLogin.h"

namespace startuptest {
namespace {

constexpr double Frame = 1.0 / 60;

TEST(SplashStart, TheEditorRaisesInitGameTwoSecondsAfterTheSplashOpensWithoutLogin) {
  InFreshProcess([] {
    Game game;
    auto login = std::make_unique<ManualLogin>();
    // The reference is taken before the move, because the unique_ptr is empty afterwards. The
    // object itself stays where it is, so its counters can still be read.
    ManualLogin& watched = *login;
    HykbLogin::Use(std::move(login));
    // The entry always runs as Android, so the editor's splash is opened by hand.
    RegisterFrameworkComponents(game.App.Registry());
    RegisterGameComponents(game.App.Registry());
    // Set before Show, so that the splash already finds the editor platform when it opens.
    PlatformHelper::PlatformType = PlatformType::Editor;
    UIManager::Instance().InitRoot();
    Raised<InitGame> raised;
    double opened = game.Now();
    ASSERT_NE(UIManager::Instance().Show<SplashPanel>(), nullptr);

    // Stops at about 1.967 s. The next four frames carry the clock to about 2.033 s, so the
    // two-second mark lies between the two checks.
    game.Advance(2.0 - 2 * Frame);
    EXPECT_TRUE(raised.Times.empty());
    game.Advance(4 * Frame);
    ASSERT_EQ(raised.Times.size(), 1u);
    EXPECT_GE(raised.Times[0] - opened, 2.0 - 1e-6);
    // The event can come no sooner than 2 s and at most one frame later. The 1e-6 absorbs the
    // rounding of summed frame times.
    EXPECT_LT(raised.Times[0] - opened, 2.0 + Frame + 1e-6);
    EXPECT_EQ(watched.Inits, 0);
    // Longer than the wait itself, so a timer that repeated would show up as a second event.
    game.Advance(3);
    EXPECT_EQ(raised.Times.size(), 1u);
  });
}

TEST(SplashStart, OnAndroidInitGameFollowsTheLoginByATenthOfASecondAndTheMenuOpens) {
  InFreshProcess([] {
    Game game;
    Raised<InitGame> initGame;
    Raised<InitFinish> initFinish;
    // This also runs the first frame, in which the splash opens and hands its listener to Init.
    // Started would have no listener to call before that.
    ManualLogin& login = game.LaunchWithManualLogin();
    ASSERT_NE(game.Open("SplashPanel"), nullptr);
    EXPECT_EQ(login.Inits, 1);

    game.Advance(1);
    login.Started();
    EXPECT_EQ(login.Logins, 1);  // no login held: the platform's login flow opens
    // A full second without an answer shows that the delay counts from the login and not from the
    // platform's start.
    game.Advance(1);
    EXPECT_TRUE(initGame.Times.empty());

    double loggedIn = game.Now();
    // Fills Held first and then calls the user listener, so GetUser already returns the user while
    // the listener runs.
    login.LoggedIn();
    game.Advance(0.1 - 2 * Frame);
    EXPECT_TRUE(initGame.Times.empty());
    game.Advance(4 * Frame);
    ASSERT_EQ(initGame.Times.size(), 1u);
    EXPECT_GE(initGame.Times[0] - loggedIn, 0.1 - 1e-6);
    EXPECT_LT(initGame.Times[0] - loggedIn, 0.1 + Frame + 1e-6);

    // The handler loaded the tables and the record before it reported the game ready.
    ASSERT_EQ(initFinish.Times.size(), 1u);
    EXPECT_NE(Data::PlayerData, nullptr);
    EXPECT_EQ(Data::PlayerDataKey, "PlayerDataSaveKey");
    // The splash must be gone by now, about two frames after InitGame, with the menu and the tip
    // layer in its place.
    EXPECT_EQ(game.Open("SplashPanel"), nullptr);
    BasePanel* menu = game.Open("MenuPanel");
    BasePanel* tips = game.Open("AutoTipPanel");
    ASSERT_NE(menu, nullptr);
    ASSERT_NE(tips, nullptr);
    EXPECT_EQ(menu->UILayer, UIManager::UILayer::Normal);
    EXPECT_EQ(tips->UILayer, UIManager::UILayer::High);
    // SortLayer has to follow the layers: a tip in High is drawn over a menu in Normal.
    EXPECT_GT(tips->SortLayer, menu->SortLayer);
  });
}

TEST(SplashStart, ALoginAlreadyHeldStartsTheGameRightAfterThePlatformStarts) {
  InFreshProcess([] {
    Game game;
    Raised<InitGame> initGame;
    ManualLogin& login = game.LaunchWithManualLogin();
    // Held must be filled before Started, because the answer to a successful start decides between
    // using this user and opening the login flow.
    login.Held = HykbUser{.UserId = "10001", .Nick = "试剑", .Token = "t"};
    double started = game.Now();
    login.Started();
    game.Advance(0.1 + 2 * Frame);
    // Login was never called, so the held user alone was enough to go on.
    EXPECT_EQ(login.Logins, 0);
    ASSERT_EQ(initGame.Times.size(), 1u);
    EXPECT_LT(initGame.Times[0] - started, 0.1 + Frame + 1e-6);
  });
}

TEST(SplashStart, ARefusedLoginKeepsTheSplashAndOnlyCodes2003And2005EndTheGame) {
  struct Case {
    int Code;
    bool Ends;
  };
  // Each code gets its own process, since a quit request or an open panel from one case would
  // spoil the next. 2004 and 1001 stand for the codes that leave the game running.
  for (Case c : {Case{2003, true}, Case{2005, true}, Case{2004, false}, Case{1001, false}}) {
    SCOPED_TRACE(c.Code);
    InFreshProcess([c] {
      Game game;
      Raised<InitGame> initGame;
      ManualLogin& login = game.LaunchWithManualLogin();
      login.Started();
      login.Refused(c.Code);
      // Three seconds are far more than the tenth of a second after a login, so a late InitGame
      // would be caught here.
      game.Advance(3);
      // Ending the game is only a request to the runtime. The clock still advances, which is why
      // the splash can be checked as open for 2003 and 2005 too.
      EXPECT_EQ(game.App.GetRuntime().QuitRequested(), c.Ends);
      EXPECT_TRUE(initGame.Times.empty());
      EXPECT_NE(game.Open("SplashPanel"), nullptr);
      EXPECT_EQ(game.Open("MenuPanel"), nullptr);
    });
  }
}

TEST(SplashStart, TheStandInPlatformShowsARefusedLoginAndItsRetryStartsTheGame) {
  InFreshProcess([] {
    Game game;
    Raised<InitGame> initGame;
    PlatformSwitches switches;
    switches.Login = LoginStandInMode::FailLogin;
    switches.LoginFailCode = 2004;
    game.Launch(switches);
    game.Advance(1.5);
    ASSERT_NE(game.Open("LoginFailPanel"), nullptr) << "the platform's own screen tells the player";
    EXPECT_NE(game.TextOf("LoginFailPanel/F_Txt").find("2004"), std::string::npos);
    EXPECT_NE(game.Open("SplashPanel"), nullptr);
    EXPECT_TRUE(initGame.Times.empty());
    // It sits above every screen and only the retry takes it away.
    EXPECT_GT(game.Open("LoginFailPanel")->SortLayer, game.Open("AutoTipPanel")->SortLayer);
    // Queues a back key press, and the half second that follows gives the screen time to react if
    // it wrongly listened.
    game.App.Events().PushBack();
    game.Advance(0.5);
    ASSERT_NE(game.Open("LoginFailPanel"), nullptr);

    game.Run({R"({"click": "LoginFailPanel/F_RetryBtn"})"});
    EXPECT_EQ(game.Open("LoginFailPanel"), nullptr);
    auto* login = dynamic_cast<StandInLogin*>(HykbLogin::Service());
    ASSERT_NE(login, nullptr);
    // One login was refused at the start and the second came from the retry button.
    EXPECT_EQ(login->LoginCount(), 2);
    game.Advance(1.5);
    EXPECT_EQ(initGame.Times.size(), 1u);
    EXPECT_NE(game.Open("MenuPanel"), nullptr);
  });
}

TEST(SplashStart, AFailedPlatformStartLeavesTheGameOnTheSplash) {
  InFreshProcess([] {
    Game game;
    Raised<InitGame> initGame;
    PlatformSwitches switches;
    switches.Login = LoginStandInMode::FailInit;
    game.Launch(switches);
    // Far beyond both the editor's two seconds and the login's tenth, so no other path may start
    // the game either.
    game.Advance(5);
    EXPECT_TRUE(initGame.Times.empty());
    EXPECT_NE(game.Open("SplashPanel"), nullptr);
    EXPECT_EQ(game.Open("LoginFailPanel"), nullptr) << "a platform that did not start stays silent";
    EXPECT_FALSE(game.App.GetRuntime().QuitRequested());
  });
}

TEST(GameStartUp, PausingSavesTheRecordAndAnUnopenableStoreStopsTheStart) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    // A fresh record is not written until something asks for a save.
    EXPECT_EQ(SaveHelper::GetString(Data::PlayerDataKey, ""), "");
    // Changes a field to a value that can be recognised in the stored text.
    Data::PlayerData->Reincarnation = 7;
    game.App.OnPause(true);
    // Read back through the same key, so the check covers what was really stored and not the
    // record in memory.
    std::string stored = SaveHelper::GetString(Data::PlayerDataKey, "");
    EXPECT_NE(stored.find("\"Reincarnation\":7"), std::string::npos) << stored;
  });
  InFreshProcess([] {
    // The data folder cannot be made where a file stands.
    std::filesystem::path blocker = std::filesystem::temp_directory_path() / ("jx-blocker-" + std::to_string(getpid()));
    { std::FILE* f = std::fopen(blocker.c_str(), "w"); ASSERT_NE(f, nullptr); std::fclose(f); }
    // StorePath has to create the folder, and a folder cannot be created below a regular file. The
    // failure must surface as StoreError instead of a path that cannot be used.
    EXPECT_THROW(GameEnter::StorePath((blocker / "data").string()), engine::StoreError);
    std::filesystem::remove(blocker);
  });
}

TEST(GameStartUp, TheEndOfALifeLeavesExactlyTheMenuAndTheTipLayerAboveIt) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    // Two extra screens are opened first, so that FinishAll has more to clear than the menu
    // itself.
    SecondPanel::ShowPanel(nullptr, "提示", "一个问题", false);
    FakerClosePanel::Open();
    Client::Instance().FinishAll();
    // Two frames pass before the check, so closings that finish on a later frame are counted as
    // well.
    game.Advance(1.0 / 30);
    nlohmann::ordered_json state = ScriptRunner::State();
    EXPECT_EQ(state["layers"]["Low"].size(), 0u);
    // ASSERT rather than EXPECT, because the next line reads element 0.
    ASSERT_EQ(state["layers"]["Normal"].size(), 1u);
    EXPECT_EQ(state["layers"]["Normal"][0]["panel"], "MenuPanel");
    ASSERT_EQ(state["layers"]["High"].size(), 1u);
    EXPECT_EQ(state["layers"]["High"][0]["panel"], "AutoTipPanel");
    // The closed screens are gone from the scene too, not only from the lists.
    EXPECT_EQ(game.App.GetRuntime().GetScene().FindObjectsOfType<SecondPanel>().size(), 0u);
    EXPECT_EQ(game.App.GetRuntime().GetScene().FindObjectsOfType<AutoTipPanel>().size(), 1u);
  });
}

}  // namespace
}  // namespace startuptest
