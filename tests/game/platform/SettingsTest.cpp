// The platform settings file and the command-line switches: what is accepted, what is refused and
// why, and that the shipped ids reach the wrappers from the file rather than from the code.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "PlatformFixture.h"
#include "platform/PlatformSettings.h"
#include "platform/login/HykbManager.h"

namespace platformtest {
namespace {

// The tests follow the platform settings through three stages: reading a command-line switch,
// parsing the settings text, and installing the services from both. The first two work on plain
// strings and tables of cases, without a runtime. The last needs the fixture, since it reads the
// real asset file and changes the shared ad wrapper and login service. A refused switch is
// reported by a return value and a message, a refused settings text by a PlatformSettingsError.
TEST(PlatformSwitchTest, EachSwitchSetsItsModeAndBadValuesAreRefused) {
  struct Case {
    const char* Argument;
    SwitchResult Result;
    AdStandInMode Ads;
    LoginStandInMode Login;
    int Code;
  };
  using A = AdStandInMode;
  using L = LoginStandInMode;
  // A refused switch leaves every mode at its default. "--ads=" is a platform switch with an empty
  // value and so Invalid, while "--adsfail-init" has no equals sign and is NotPlatform. A fail
  // code may be negative, but it must be a number to its end, which "20x3" is not, and fit an int,
  // which 99999999999 does not, being above 2147483647.
  const Case cases[] = {
      {"--ads=fail-init", SwitchResult::Applied, A::FailInit, L::Normal, 0},
      {"--ads=fail-load", SwitchResult::Applied, A::FailLoad, L::Normal, 0},
      {"--login=existing", SwitchResult::Applied, A::Normal, L::Existing, 0},
      {"--login=fail-init", SwitchResult::Applied, A::Normal, L::FailInit, 0},
      {"--login=fail:2003", SwitchResult::Applied, A::Normal, L::FailLogin, 2003},
      {"--login=fail:-7", SwitchResult::Applied, A::Normal, L::FailLogin, -7},
      {"--ads=fail", SwitchResult::Invalid, A::Normal, L::Normal, 0},
      {"--ads=", SwitchResult::Invalid, A::Normal, L::Normal, 0},
      {"--login=fail:", SwitchResult::Invalid, A::Normal, L::Normal, 0},
      {"--login=fail:20x3", SwitchResult::Invalid, A::Normal, L::Normal, 0},
      {"--login=fail:99999999999", SwitchResult::Invalid, A::Normal, L::Normal, 0},
      {"--login=guest", SwitchResult::Invalid, A::Normal, L::Normal, 0},
      {"--headless", SwitchResult::NotPlatform, A::Normal, L::Normal, 0},
      {"--adsfail-init", SwitchResult::NotPlatform, A::Normal, L::Normal, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Argument);
    PlatformSwitches s;
    std::string error;
    EXPECT_EQ(ParsePlatformSwitch(c.Argument, s, error), c.Result);
    // The message is filled exactly when the switch is Invalid. A switch that is NotPlatform
    // leaves it empty.
    EXPECT_EQ(error.empty(), c.Result != SwitchResult::Invalid) << error;
    EXPECT_EQ(s.Ads, c.Ads);
    EXPECT_EQ(s.Login, c.Login);
    EXPECT_EQ(s.LoginFailCode, c.Code);
  }
}

TEST(PlatformSettingsTest, MalformedSettingsAreRefusedNamingTheKey) {
  const std::string good = R"({"CSJ": {"AppID": "5417309", "VideoId": "958203614",
                                       "MediationConfig": {"cypher": 2, "message": "abc"}},
                               "Hykb": {"GameId": "31862"}})";
  PlatformSettings s = PlatformSettings::Parse(good, "P.json");
  EXPECT_EQ(s.AppID, "5417309");
  EXPECT_EQ(s.VideoId, "958203614");
  EXPECT_EQ(s.GameId, "31862");
  // Compared as JSON values, so spacing and key order in the kept text do not matter.
  EXPECT_EQ(nlohmann::json::parse(s.MediationConfig), nlohmann::json::parse(R"({"cypher": 2, "message": "abc"})"));

  struct Case {
    std::string From, To;  // the change made to the good text
    const char* Key;       // what the message must name
  };
  // Each row breaks one thing: an id a digit short, an id without quotes, a letter among the
  // digits, a leading zero, a key in the wrong case, a wrong type, an empty message, or a missing
  // section. The last row drops a closing brace, so the text is no longer JSON and the message
  // names "(file)" instead of a key.
  const Case cases[] = {
      {R"("5417309")", R"("541730")", "CSJ.AppID"},
      {R"("5417309")", R"(5417309)", "CSJ.AppID"},
      {R"("958203614")", R"("95820361a")", "CSJ.VideoId"},
      {R"("31862")", R"("031862")", "Hykb.GameId"},
      {R"("GameId")", R"("gameId")", "Hykb.GameId"},
      {R"("cypher": 2)", R"("cypher": "2")", "CSJ.MediationConfig"},
      {R"("message": "abc")", R"("message": "")", "CSJ.MediationConfig"},
      {R"("Hykb")", R"("HYKB")", "Hykb"},
      {R"("31862"}})", R"("31862"})", "(file)"},
  };
  for (const Case& c : cases) {
    std::string text = good;
    // Only the first match is changed. From must occur in the good text, or replace throws for a
    // position out of range and the test fails.
    text.replace(text.find(c.From), c.From.size(), c.To);
    SCOPED_TRACE(text);
    try {
      PlatformSettings::Parse(text, "P.json");
      ADD_FAILURE() << "accepted";
    } catch (const PlatformSettingsError& e) {
      std::string message = e.what();
      // A match at position 0 means the message starts with the file name that was passed to
      // Parse.
      EXPECT_EQ(message.rfind("P.json: ", 0), 0u) << message;
      EXPECT_NE(message.find(c.Key), std::string::npos) << message;
    }
  }
}

// Gives these tests their own suite name. The base teardown removes the network and the login
// service that a set-up installs.
class ShippedSettingsTest : public PlatformTest {};

TEST_F(ShippedSettingsTest, TheShippedIdsReachTheWrappersFromTheFile) {
  std::ifstream in(std::string(JX_SOURCE_DIR) + "/assets/Settings/Platform.json");
  ASSERT_TRUE(in) << "assets/Settings/Platform.json is missing";
  // Read here independently of PlatformSettings, so the expected ids follow the file when it
  // changes.
  nlohmann::json file = nlohmann::json::parse(in);
  const std::string appId = file["CSJ"]["AppID"], videoId = file["CSJ"]["VideoId"], gameId = file["Hykb"]["GameId"];

  // Neither mode is the default, so the mode checks below would notice switches that were not
  // passed on.
  SetUpPlatformServices(Assets, {.Ads = AdStandInMode::FailLoad, .Login = LoginStandInMode::Existing});
  EXPECT_EQ(CSJManager::Instance().AppID, appId);
  EXPECT_EQ(CSJManager::Instance().VideoId, videoId);
  EXPECT_EQ(nlohmann::json::parse(CSJManager::Instance().CONFIG_JSON_STR), file["CSJ"]["MediationConfig"]);
  EXPECT_EQ(HykbManager::GameId, gameId);
  auto* network = dynamic_cast<StandInAdNetwork*>(CSJManager::Instance().Network());
  ASSERT_NE(network, nullptr);
  EXPECT_EQ(network->Mode(), AdStandInMode::FailLoad);
  auto* login = dynamic_cast<StandInLogin*>(HykbLogin::Service());
  ASSERT_NE(login, nullptr);
  EXPECT_EQ(login->Mode(), LoginStandInMode::Existing);

  // The ids live in the settings only: no source file spells them out.
  for (const auto& entry : std::filesystem::recursive_directory_iterator(std::string(JX_SOURCE_DIR) + "/src")) {
    if (!entry.is_regular_file()) continue;
    std::ifstream source(entry.path());
    std::stringstream text;
    text << source.rdbuf();
    // A plain text search, so an id also counts when it stands in a comment or inside a longer
    // number.
    for (const std::string& id : {appId, videoId, gameId})
      EXPECT_EQ(text.str().find(id), std::string::npos) << entry.path() << " holds " << id;
  }
}

TEST_F(ShippedSettingsTest, AMissingSettingsFileStopsTheSetUpAndInstallsNothing) {
  // Replaces the real asset root set by the fixture. The test relies on this folder not existing.
  Assets.SetRoot((std::filesystem::temp_directory_path() / "jx-platform-no-assets").string());
  try {
    SetUpPlatformServices(Assets, {});
    ADD_FAILURE() << "accepted";
  } catch (const PlatformSettingsError& e) {
    EXPECT_NE(std::string(e.what()).find("Settings/Platform.json"), std::string::npos) << e.what();
  }
  // The settings are read before anything is installed, so a failure leaves no half-finished
  // set-up. Both start out empty because each fixture teardown clears them.
  EXPECT_EQ(CSJManager::Instance().Network(), nullptr);
  EXPECT_EQ(HykbLogin::Service(), nullptr);
}

}  // namespace
}  // namespace platformtest
