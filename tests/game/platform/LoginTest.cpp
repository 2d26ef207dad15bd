// The login wrapper over the stand-in login service: who gets the splash screen's callback and when,
// the codes that end the application, and a callback that is never made twice.
#include <gtest/gtest.h>

#include "PlatformFixture.h"
#include "platform/login/HykbManager.h"
#include "platform/standin/StandInLogin.h"

namespace platformtest {
namespace {

// Starts the login wrapper of the current runtime for `gameId` and records its callbacks.
HykbManager* StartLogin(std::shared_ptr<std::vector<bool>> calls, const std::string& gameId = "31862") {
  HykbManager::GameId = gameId;
  HykbManager* manager = HykbManager::Instance();
  manager->LoginCallBack = [calls](bool ok) { calls->push_back(ok); };
  manager->InitSDK();
  return manager;
}

class LoginTest : public PlatformTest {
 protected:
  StandInLogin& Use(LoginStandInMode mode, int code = 0) {
    auto service = std::make_unique<StandInLogin>(mode, code);
    StandInLogin& login = *service;
    HykbLogin::Use(std::move(service));
    return login;
  }
};

TEST_F(LoginTest, EachOutcomeOfTheLoginReachesTheSplashOrEndsTheApplication) {
  struct Case {
    LoginStandInMode Mode;
    int Code;
    bool LoggedIn;   // the callback got true
    bool Quit;       // the application was asked to end
    int Logins;      // times the platform's login flow was opened
  };
  using L = LoginStandInMode;
  const Case cases[] = {
      {L::Normal, 0, true, false, 1},        {L::Existing, 0, true, false, 0},
      {L::FailInit, 0, false, false, 0},     {L::FailLogin, 2003, false, true, 1},
      {L::FailLogin, 2005, false, true, 1},  {L::FailLogin, 2004, false, false, 1},
      {L::FailLogin, 1, false, false, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(static_cast<int>(c.Mode)) + " code " + std::to_string(c.Code));
    engine::Runtime rt;  // each run of the application has its own quit flag and login wrapper
    StandInLogin& login = Use(c.Mode, c.Code);
    auto calls = Answers();
    StartLogin(calls);
    rt.Advance(StandInLogin::InitSeconds + StandInLogin::LoginSeconds + 0.1);
    EXPECT_EQ(*calls, c.LoggedIn ? std::vector<bool>{true} : std::vector<bool>{});
    EXPECT_EQ(rt.QuitRequested(), c.Quit);
    EXPECT_EQ(login.LoginCount(), c.Logins);
    EXPECT_EQ(login.Orientation(), HykbContext::SCREEN_PORTRAIT);
  }
}

TEST_F(LoginTest, AHeldLoginIsReportedRightAfterTheStartAndANewOneOnlyAfterTheLoginFlow) {
  struct Case {
    LoginStandInMode Mode;
    double CalledAt;  // seconds after the start
  };
  const Case cases[] = {{LoginStandInMode::Existing, StandInLogin::InitSeconds},
                        {LoginStandInMode::Normal, StandInLogin::InitSeconds + StandInLogin::LoginSeconds}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Mode));
    engine::Runtime rt;
    Use(c.Mode);
    auto calls = Answers();
    StartLogin(calls);
    rt.Advance(c.CalledAt - 0.05);
    EXPECT_TRUE(calls->empty());
    rt.Advance(0.1);
    EXPECT_EQ(*calls, std::vector<bool>{true});
  }
}

TEST_F(LoginTest, AnOtherLoginFailureIsLoggedAndTheSplashStays) {
  Use(LoginStandInMode::FailLogin, 2004);
  auto calls = Answers();
  StartLogin(calls);
  Rt.Advance(1.0);
  EXPECT_EQ(Logs.Count(engine::log::Level::Info, "登录失败，错误码2004"), 1);
  EXPECT_FALSE(Rt.QuitRequested());
  EXPECT_TRUE(calls->empty());
}

TEST_F(LoginTest, TheSplashIsToldOnceWhateverThePlatformReportsAfterwards) {
  Use(LoginStandInMode::Normal);
  auto calls = Answers();
  HykbManager* manager = StartLogin(calls);
  Rt.Advance(1.0);
  ASSERT_EQ(*calls, std::vector<bool>{true});
  HykbManager::HykbUserListenerProxy user(*manager);
  user.onLoginSucceed(StandInLogin::Player());
  user.onSwitchUser(StandInLogin::Player());
  manager->DoLogin();
  EXPECT_EQ(*calls, std::vector<bool>{true});
  EXPECT_TRUE(manager->IsLoggedIn());
}

TEST_F(LoginTest, ALoginWithoutAUserObjectStartsNothing) {
  HykbLogin::Use(nullptr);
  auto calls = Answers();
  HykbManager* manager = StartLogin(calls);  // no service: the start fails, the splash stays
  HykbManager::HykbUserListenerProxy user(*manager);
  user.onLoginSucceed(std::nullopt);
  EXPECT_TRUE(calls->empty());
  EXPECT_GE(Logs.Errors("Hykb登录服务未安装"), 1);
}

TEST_F(LoginTest, ABadGameIdFailsTheStart) {
  Use(LoginStandInMode::Normal);
  auto calls = Answers();
  StartLogin(calls, "3186");
  Rt.Advance(1.0);
  EXPECT_TRUE(calls->empty());
  EXPECT_FALSE(Rt.QuitRequested());
}

}  // namespace
}  // namespace platformtest
