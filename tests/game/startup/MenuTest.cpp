// The title menu: the continue button follows the saved life, continuing re-enters it after the main
// screen opens, and the settings dialog shows and stores the three settings.
#include <gtest/gtest.h>

#include <fstream>

#include "StartupFixture.h"
#include "engine/core/Screen.h"
#include "engine/ui/Toggle.h"
#include "framework/util/DeterministicRandomUtil.h"
#include "game/panels/MenuPanel.h"
#include "game/panels/SecondPanel.h"
#include "game/panels/SettingsPanel.h"

namespace startuptest {
namespace {

// Puts a record into the game's store before the game starts.
void StoreRecord(Game& game, const std::string& recordJson) {
  // Has to run before the launch: the record is written through the same SaveHelper and path that
  // the game uses, and the store is closed again so that the launch opens it afresh and finds the
  // record there.
  SaveHelper::Open(GameEnter::StorePath(game.Folder.string()));
  SaveHelper::SetString("PlayerDataSaveKey", recordJson);
  SaveHelper::Close();
}

// What a player is told on the menu when the old record could not be read: each case sets up the
// store before the launch.
TEST(Menu, ALostRecordIsToldOnceOnTheMenuAndTheGameGoesOn) {
  // Prepare is a plain function pointer, so its lambdas may capture nothing and get the game as a
  // parameter. In the unreadable record 1e999 is well-formed JSON but lies beyond the range of a
  // double, whose largest value is about 1.8e308. The last two cases guard against telling a
  // player who has lost nothing.
  struct Case {
    const char* Name;
    void (*Prepare)(Game&);
    bool Told;
  } cases[] = {
      {"a damaged store file",
       [](Game& game) {
         std::ofstream(GameEnter::StorePath(game.Folder.string()), std::ios::binary) << std::string(3000, '\x13');
       },
       true},
      {"an unreadable record", [](Game& game) { StoreRecord(game, R"({"Time":1e999})"); }, true},
      {"a readable record", [](Game& game) { StoreRecord(game, R"({"Life":5})"); }, false},
      {"nothing stored", [](Game&) {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    InFreshProcess([&c] {
      Game game;
      // The store has to be in place before LaunchToMenu; prepared later, it would not be what the
      // launch reads.
      c.Prepare(game);
      game.LaunchToMenu();
      game.Advance(1);
      EXPECT_NE(game.Open("MenuPanel"), nullptr);
      ASSERT_EQ(game.Open("SecondPanel") != nullptr, c.Told);
      // Leaves only this lambda, so the loop goes on to the next case.
      if (!c.Told) return;
      EXPECT_EQ(game.TextOf("SecondPanel/F_Title"), "存档无法读取");
      EXPECT_NE(game.TextOf("SecondPanel/F_Txt").find("完整保留"), std::string::npos);
      game.Run({R"({"click": "SecondPanel/F_ComfirmBtn"})", R"({"advance": 1})"});
      EXPECT_EQ(game.Open("SecondPanel"), nullptr);
      EXPECT_NE(game.Open("MenuPanel"), nullptr);
      // The new record saves into the new store.
      EXPECT_TRUE(Data::SaveData());
    });
  }
}

TEST(Menu, TheContinueButtonShowsOnlyWhileALifeIsInProgress) {
  for (bool gameStart : {false, true}) {
    SCOPED_TRACE(gameStart);
    InFreshProcess([gameStart] {
      Game game;
      // For true this builds {"GameStart":true,"Life":12}. Life is 12 in both cases, so only the
      // flag can decide whether the button shows.
      StoreRecord(game, std::string(R"({"GameStart":)") + (gameStart ? "true" : "false") + R"(,"Life":12})");
      game.LaunchToMenu();
      // Find gives null for a hidden object, so this tests what is visible, not what exists in the
      // panel.
      EXPECT_EQ(game.Find("MenuPanel/F_ContinueBtn") != nullptr, gameStart);
      EXPECT_NE(game.Find("MenuPanel/F_NewGameBtn"), nullptr);
      EXPECT_NE(game.Find("MenuPanel/F_SwordBtn"), nullptr);
      EXPECT_NE(game.Find("MenuPanel/F_SettingBtn"), nullptr);
    });
  }
}

TEST(Menu, ContinueClosesTheMenuOpensTheMainScreenAndThenEntersTheSavedLife) {
  InFreshProcess([] {
    Game game;
    StoreRecord(game, R"({"GameStart":true,"Life":12,"RandomSeed":4242})");
    game.LaunchToMenu();
    // Reset after the launch, so that the 4242 found at the end can only have been set by the
    // click, and a 0 seen inside the hook proves that the life had not been entered yet.
    DeterministicRandomUtil::SetBaseSeed(0);
    // Both start with values that fail the checks below, so a hook that is never called cannot
    // pass unnoticed.
    int seedWhenOpened = -1;
    bool menuOpenWhenOpened = true;
    // Stands in for opening the main screen and notes the state at that very moment; returning
    // true reports that the screen opened. It holds references to locals of this body, so it must
    // not be called after the body ends.
    MenuPanel::ShowMainPanel = [&] {
      seedWhenOpened = DeterministicRandomUtil::GetBaseSeed();
      menuOpenWhenOpened = game.Open("MenuPanel") != nullptr;
      return true;
    };
    game.Advance(0.5);  // buttons take no click in the first moments after start
    game.Run({R"({"click": "MenuPanel/F_ContinueBtn"})"});
    EXPECT_EQ(seedWhenOpened, 0);
    EXPECT_FALSE(menuOpenWhenOpened);
    EXPECT_EQ(DeterministicRandomUtil::GetBaseSeed(), 4242);
    EXPECT_EQ(game.Open("MenuPanel"), nullptr);
  });
}

TEST(Menu, AButtonWhoseScreenIsNotInTheGameLeavesTheMenuOpen) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    // An empty hook stands for a screen that is absent. The click must then log exactly one error
    // naming it, and the menu must stay, or the player would be left with no screen.
    MenuPanel::ShowChooseAttributePanel = nullptr;
    game.Advance(0.5);
    game.Run({R"({"click": "MenuPanel/F_NewGameBtn"})"});
    EXPECT_NE(game.Open("MenuPanel"), nullptr);
    EXPECT_EQ(game.Logs.Errors("ChooseAttributePanel"), 1);
  });
}

TEST(Menu, TheSettingsSwitchesShowAndStoreMusicSoundAndVibration) {
  // Stored returns true when the setting is off, for all three. That includes Data::BShake, which
  // despite its name is true while vibration is switched off, matching a stored 1.
  struct Case {
    const char* Toggle;
    const char* Key;
    bool (*Stored)();
  };
  for (Case c : {Case{"F_MusicToggle", "Save_BMusicMute", &Data::BMusicMute},
                 Case{"F_SoundToggle", "Save_BSoundMute", &Data::BSoundMute},
                 Case{"F_ShakeToggle", "Save_BShakeMute", &Data::BShake}}) {
    SCOPED_TRACE(c.Toggle);
    InFreshProcess([c] {
      Game game;
      game.LaunchToMenu();
      game.Advance(0.5);
      std::string address = std::string("SettingsPanel/") + c.Toggle;
      game.Run({R"({"click": "MenuPanel/F_SettingBtn"})", R"({"advance": 0.5})"});
      ASSERT_NE(game.Open("SettingsPanel"), nullptr);
      auto* toggle = game.Find(address)->GetComponent<engine::Toggle>();
      EXPECT_TRUE(toggle->IsOn());
      // Switched off: muted (or no vibration), stored at once.
      game.Run({R"({"click": ")" + address + R"("})"});
      EXPECT_FALSE(toggle->IsOn());
      EXPECT_TRUE(c.Stored());
      // The default of -1 tells a key that was never written from a stored 0 or 1.
      EXPECT_EQ(SaveHelper::GetInt(c.Key, -1), 1);
      // The dialog opened again shows the stored value; switching on stores 0.
      game.Run({R"({"click": "SettingsPanel/F_CloseBtn"})", R"({"advance": 0.5})",
                R"({"click": "MenuPanel/F_SettingBtn"})", R"({"advance": 0.5})"});
      // Looked up again because the dialog was closed and reopened; the earlier pointer belonged
      // to the first opening.
      toggle = game.Find(address)->GetComponent<engine::Toggle>();
      EXPECT_FALSE(toggle->IsOn());
      game.Run({R"({"click": ")" + address + R"("})"});
      EXPECT_FALSE(c.Stored());
      EXPECT_EQ(SaveHelper::GetInt(c.Key, -1), 0);
    });
  }
}

TEST(Menu, TheTitleAndSloganStayWhereTheSplashHadThemWhenTheMenuReplacesIt) {
  InFreshProcess([] {
    Game game;
    // Launch, not LaunchToMenu, because the splash must be watched while it is still on screen.
    game.Launch();
    const char* parts[] = {"Title", "Slogan"};
    engine::Vec2 before[2][4];
    // Steps one frame at a time and overwrites the corners while the splash parts can be found, so
    // before ends up holding their last position ahead of the menu. The limit of 600 frames turns
    // a launch that never reaches the menu into a failure instead of an endless loop.
    for (int frame = 0; frame < 600 && !game.Open("MenuPanel"); ++frame) {
      for (int i = 0; i < 2; ++i)
        if (engine::GameObject* o = game.Find(std::string("SplashPanel/") + parts[i])) o->Transform().GetWorldCorners(before[i]);
      game.Advance(game.App.Options().FrameStep);
    }
    ASSERT_NE(game.Open("MenuPanel"), nullptr);
    for (int i = 0; i < 2; ++i) {
      engine::GameObject* o = game.Find(std::string("MenuPanel/") + parts[i]);
      ASSERT_NE(o, nullptr) << parts[i];
      engine::Vec2 after[4];
      o->Transform().GetWorldCorners(after);
      // Comparing all four corners catches a change of size as well as a shift, which a comparison
      // of centres would miss.
      for (int c = 0; c < 4; ++c) {
        EXPECT_NEAR(after[c].X, before[i][c].X, 1.0f) << parts[i] << " corner " << c;
        EXPECT_NEAR(after[c].Y, before[i][c].Y, 1.0f) << parts[i] << " corner " << c;
      }
    }
  });
}

TEST(Menu, ANotchLowersTheTopOfTheSplashAndTheMenuOutOfItsBand) {
  InFreshProcess([] {
    // The size and the insets are passed to the constructor, so they already hold when the splash
    // is laid out.
    engine::AppOptions options = Game::Options();
    options.Width = 540;
    options.Height = 960;
    options.SafeInsets = {0, 90, 0, 0};
    Game game(options);
    const engine::Screen& screen = game.App.GetRuntime().Service<engine::Screen>();
    // The second inset is the top one and Y counts from the bottom edge: the area still starts at
    // 0 and loses its height at the top, 960 - 90 = 870.
    EXPECT_EQ(screen.SafeArea.Y, 0);
    EXPECT_EQ(screen.SafeArea.H, 870);
    // 540 pixels across 1080 units: the 90 pixels the content drops are 180 units.
    game.Launch();
    game.Advance(0.1);
    ASSERT_NE(game.Find("SplashPanel/Title"), nullptr);
    // The canvas is 960 * 2 = 1920 units high. The title sits 500 below the top and drops by 180
    // more, so 1240 is expected; the settings button on the menu comes to 1920 - 110 - 180 = 1630.
    EXPECT_NEAR(game.Find("SplashPanel/Title")->Transform().Position().Y, 1920 - 500 - 180, 0.5f);
    for (int frame = 0; frame < 600 && !game.Open("MenuPanel"); ++frame) game.Advance(game.App.Options().FrameStep);
    ASSERT_NE(game.Open("MenuPanel"), nullptr);
    EXPECT_NEAR(game.Find("MenuPanel/F_SettingBtn")->Transform().Position().Y, 1920 - 110 - 180, 0.5f);
    EXPECT_NEAR(game.Find("MenuPanel/Title")->Transform().Position().Y, 1920 - 500 - 180, 0.5f);
  });
}

TEST(BackKey, ClosesTheTopmostScreenThatHasACloseButtonAndNothingElse) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    // The press is only queued as an event; the short advance lets the game handle it before the
    // checks look.
    auto back = [&] {
      game.App.Events().PushBack();
      game.Advance(0.1);
    };
    // The menu has nothing to close: it stays, and the game goes on.
    back();
    EXPECT_NE(game.Open("MenuPanel"), nullptr);

    game.Run({R"({"click": "MenuPanel/F_SettingBtn"})", R"({"advance": 0.5})"});
    ASSERT_NE(game.Open("SettingsPanel"), nullptr);
    back();
    EXPECT_EQ(game.Open("SettingsPanel"), nullptr) << "settings close by their close button";
    EXPECT_NE(game.Open("MenuPanel"), nullptr) << "one press closes one screen";

    std::vector<bool> answers;
    // The last argument decides whether the question can be cancelled, and the back key acts only
    // when it can. The callback receives false for a cancel.
    SecondPanel::ShowPanel([&](bool ok) { answers.push_back(ok); }, "提示", "是否确认购买？", true);
    game.Advance(0.5);
    back();
    EXPECT_EQ(answers, std::vector<bool>{false}) << "a question with cancel is cancelled";
    EXPECT_EQ(game.Open("SecondPanel"), nullptr);

    SecondPanel::ShowPanel([&](bool ok) { answers.push_back(ok); }, "提示", "获得仙玉+50。", false);
    game.Advance(0.5);
    back();
    EXPECT_NE(game.Open("SecondPanel"), nullptr) << "a notice without cancel waits for its confirm";
    // Still only the answer from the cancelled question: the back key must not answer the notice
    // either way.
    EXPECT_EQ(answers.size(), 1u);
    // Confirming removes the notice, which would otherwise stay open above the settings in the
    // next part.
    game.Run({R"({"click": "SecondPanel/F_ComfirmBtn"})", R"({"advance": 0.1})"});

    // With the menu gone the settings are the only screen under the tip layer, which floats above
    // them and lets the key through.
    UIManager::Instance().Close<MenuPanel>();
    ASSERT_NE(UIManager::Instance().Show<SettingsPanel>(), nullptr);
    game.Advance(0.5);
    // Checks the premise of this part: if the tip layer were not above the settings, the press
    // would prove nothing about being let through.
    ASSERT_GT(game.Open("AutoTipPanel")->SortLayer, game.Open("SettingsPanel")->SortLayer);
    back();
    EXPECT_EQ(game.Open("SettingsPanel"), nullptr);
    EXPECT_NE(game.Open("AutoTipPanel"), nullptr);
  });
}

TEST(Menu, ADoubleTapOnTheGearOpensTheSettingsAndChangesNone) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    game.Advance(0.5);
    const double frame = game.App.Options().FrameStep;
    // Taken once, so both taps hit the same point even though the dialog has opened in between.
    // The taps go straight to the app, without the script runner's check for covered objects.
    engine::Vec2 gear = game.Find("MenuPanel/F_SettingBtn")->Transform().Position();
    // Two quick taps, each pressed and released within a frame, one frame apart: the second lands
    // while the dialog that the first opened still stands at scale 0.
    for (int tap = 0; tap < 2; ++tap) {
      game.App.PointerDown(gear);
      game.App.PointerUp(gear);
      game.Advance(frame);
    }
    ASSERT_NE(game.Open("SettingsPanel"), nullptr);
    game.Advance(0.5);
    for (const char* toggle : {"F_MusicToggle", "F_SoundToggle", "F_ShakeToggle"})
      EXPECT_TRUE(game.Find(std::string("SettingsPanel/") + toggle)->GetComponent<engine::Toggle>()->IsOn()) << toggle;
    // Not equal to 1, rather than equal to 0: a key that was never written reads as -1 and is just
    // as right.
    for (const char* key : {"Save_BMusicMute", "Save_BSoundMute", "Save_BShakeMute"})
      EXPECT_NE(SaveHelper::GetInt(key, -1), 1) << key;
  });
}

}  // namespace
}  // namespace startuptest
