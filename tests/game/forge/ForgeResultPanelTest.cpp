// The forge result screen: a forged sword with its texts and sound, a failed forge with the jade it
// cost or the notice that it cost nothing, and a sword given by a story event shown without a sound.
#include <gtest/gtest.h>

#include "ForgeFixture.h"

namespace forgetest {
namespace {

// Shows the result screen without any forging and feeds it results by hand, each case in a game of
// its own. OpenResult brings the panel up and lets 0.4 seconds pass, and only then does a case
// call SetInfo, which picks the sword or the failure content, fills the texts and plays the sound
// for a forged sword. ShowGetSword is the other way in: it looks the kind up and opens the panel
// by itself, so its case does not use OpenResult.
ForgeResultPanel* OpenResult(Game& game) {
  ForgeResultPanel* panel = UIManager::Instance().Show<ForgeResultPanel>();
  game.Advance(0.4);
  return panel;
}

TEST(ForgeResultScreen, AFailedForgeShowsTheJadeLostOrThatNothingWasLost) {
  struct Case {
    int32_t Lost;
    // Whether the item row is expected. The row and the notice exclude each other, so the notice
    // is checked against the opposite.
    bool Entry;
  } cases[] = {{20, true}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Lost);
    AtMenu([&](Game& game, Forge&) {
      ForgeResultPanel* panel = OpenResult(game);
      ASSERT_NE(panel, nullptr);
      // A result without a sword is what makes this a failure; the number beside it is the jade
      // lost.
      panel->SetInfo(ForgeResult{std::nullopt, c.Lost});
      EXPECT_FALSE(game.Find("ForgeResultPanel/F_SwordContent"));
      EXPECT_TRUE(game.Find("ForgeResultPanel/F_FaildContent"));
      EXPECT_EQ(game.Find("ForgeResultPanel/F_LostDesc") != nullptr, !c.Entry);
      engine::GameObject* entry = game.Find("ForgeResultPanel/F_Item");
      // Has to stop the case on a mismatch, because the row is dereferenced below.
      ASSERT_EQ(entry != nullptr, c.Entry);
      if (c.Entry) {
        FUniversalPanel* fp = entry->GetComponent<FUniversalPanel>();
        EXPECT_EQ(fp->GetFObject<engine::Text>("S_Name")->GetText(), "仙玉 20");
        EXPECT_NE(fp->GetFObject<engine::Image>("S_Item")->GetSprite(), nullptr);
      }
      EXPECT_EQ(Forge::Playing("SwordSound"), 0);
    });
  }
}

TEST(ForgeResultScreen, AForgedSwordShowsItsNameDamageAndDescriptionWithItsSound) {
  AtMenu([](Game& game, Forge&) {
    ForgeResultPanel* panel = OpenResult(game);
    ASSERT_NE(panel, nullptr);
    // Number 2 on the rack, of kind 109. The expected texts come from the table, so they follow it
    // when it changes.
    panel->SetInfo(ForgeResult{SwordInfo{2, 109, 0, 0}, 10});
    EXPECT_TRUE(game.Find("ForgeResultPanel/F_SwordContent"));
    EXPECT_FALSE(game.Find("ForgeResultPanel/F_FaildContent"));
    const cfg::Sword& kind = Config::Table().TbSword().Get(109);
    EXPECT_EQ(game.TextOf("ForgeResultPanel/F_SwordName"), kind.SwordName);
    EXPECT_EQ(game.TextOf("ForgeResultPanel/F_Attack"), "伤害：" + std::to_string(kind.Attack) + "%");
    EXPECT_EQ(game.TextOf("ForgeResultPanel/F_Desc"), SwordManager::Instance().GetSwordDesc(kind));
    // The check above compares GetSwordDesc with itself and would pass with the parameter left
    // unfilled. Looking for the 2, by which kind 109 divides forging costs, closes that gap.
    EXPECT_NE(game.TextOf("ForgeResultPanel/F_Desc").find("2"), std::string::npos);  // its parameter filled in
    EXPECT_EQ(Forge::Playing("SwordSound"), 1);
    game.Run({R"({"click": "ForgeResultPanel/F_ComfirmBtn"})"});
    EXPECT_EQ(game.Open("ForgeResultPanel"), nullptr);
  });
}

TEST(ForgeResultScreen, AGivenSwordOpensTheScreenSilentlyAndAnUnknownOneOpensNothing) {
  AtMenu([](Game& game, Forge&) {
    // An id that is not in the sword table must stop before the panel opens and leave exactly one
    // error in the log.
    ForgeResultPanel::ShowGetSword(987654);
    EXPECT_EQ(game.Open("ForgeResultPanel"), nullptr);
    EXPECT_EQ(game.Logs.Errors("获得的剑不存在: 987654"), 1);

    ForgeResultPanel::ShowGetSword(307);
    game.Advance(0.4);
    ASSERT_NE(game.Open("ForgeResultPanel"), nullptr);
    EXPECT_TRUE(game.Find("ForgeResultPanel/F_SwordContent"));
    EXPECT_FALSE(game.Find("ForgeResultPanel/F_FaildContent"));
    EXPECT_EQ(game.TextOf("ForgeResultPanel/F_SwordName"), Config::Table().TbSword().Get(307).SwordName);
    // The same content as a forged sword, so silence is what tells a gift from a forge.
    EXPECT_EQ(Forge::Playing("SwordSound"), 0);
  });
}

}  // namespace
}  // namespace forgetest
