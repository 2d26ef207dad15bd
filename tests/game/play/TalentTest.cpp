// The talent allocation screen: its fresh state, spending and resetting points, the ad extras, the
// sword offer, the checks before entering, and the new life it writes and enters.
#include <set>

#include "engine/ui/InputField.h"

#include "game/config/Config.h"
#include "game/play/PlayFixture.h"

namespace {
using playtest::Life;
using playtest::Screens;

ChooseAttributePanel* OpenTalent(Screens& s) {
  ChooseAttributePanel* panel = UIManager::Instance().Show<ChooseAttributePanel>();
  EXPECT_NE(panel, nullptr);
  return panel;
}
// Walks the panel depth first in child order and returns the text of the visible element number
// `row`, counted from 0, among those named `element`. With fewer matches the result stays
// "(none)", so a test can also assert that a row is not showing.
std::string Row(Screens& s, const char* element, int row) {
  auto* panel = s.Open<ChooseAttributePanel>();
  int seen = 0;
  std::string found = "(none)";
  // Held in a std::function captured by reference, because the lambda has to call itself for the
  // children.
  std::function<void(engine::GameObject*)> walk = [&](engine::GameObject* o) {
    // Leaving here skips the whole branch, so elements under a hidden step are neither found nor
    // counted.
    if (!o->ActiveInHierarchy()) return;
    // `seen` goes up only on a name match, since the && stops before it otherwise. For row 1 the
    // first match compares 0 and the second compares 1 and is taken.
    if (o->Name == element && seen++ == row) found = o->GetComponent<engine::Text>()->GetText();
    for (const auto& c : o->Children()) walk(c.get());
  };
  walk(panel->GetGameObject());
  return found;
}
// Reads visibility through the parents too: an element that is switched on under a hidden parent
// counts as not shown.
bool Shown(Screens& s, const char* element) { return s.Element<ChooseAttributePanel>(element)->ActiveInHierarchy(); }

TEST(Talent, AFreshScreenOffersThreePointsAndThreeDistinctFirstGradeSwords) {
  playtest::OnScreens(playtest::PlayContent(), [](Life&, Screens& s) {
    ChooseAttributePanel* panel = OpenTalent(s);
    EXPECT_EQ(s.TextOf<ChooseAttributePanel>("F_AttributeValue"), "天赋点：3");
    // Rows 0, 1 and 2 are Talent, Fight and Lucky. The 1 in row 0 is there before any of the three
    // points is spent.
    EXPECT_EQ(Row(s, "S_Value", 0), "1");
    EXPECT_EQ(Row(s, "S_Value", 1), "0");
    EXPECT_EQ(Row(s, "S_Value", 2), "0");
    EXPECT_EQ(Row(s, "S_Txt", 1), "战");
    EXPECT_EQ(Row(s, "S_Tip", 0), "悟性越高\n修炼越快");
    EXPECT_EQ(Row(s, "S_Tip", 1), "战力越高\n攻击越强");
    EXPECT_EQ(Row(s, "S_Tip", 2), "大气运者\n天道眷顾");
    EXPECT_TRUE(Shown(s, "F_AttributeContent"));
    EXPECT_FALSE(Shown(s, "F_SwordContent"));
    EXPECT_FALSE(Shown(s, "F_RandomContent"));
    EXPECT_GT(panel->RandomSeed(), 0);
    EXPECT_EQ(panel->SelectSwordIndex(), -1);

    // Fixture swords 101-103 are the only grade-1 kinds: every offer is all three, in some order.
    for (int offer = 0; offer < 20; ++offer) {
      panel->RefreshSword();
      const std::vector<int32_t>& swords = panel->SwordList();
      // Compared as sets because the order is free. A kind dealt twice among three swords would
      // leave the set one short and fail.
      EXPECT_EQ(std::set<int32_t>(swords.begin(), swords.end()), (std::set<int32_t>{101, 102, 103}));
    }
    EXPECT_EQ(Row(s, "S_Name", 0), "(none)");  // the offer is on the hidden sword step
  });
}

TEST(Talent, PointsAreSpentOneAtATimeAndResetKeepsTheFreeComprehension) {
  playtest::OnScreens(playtest::PlayContent(), [](Life&, Screens& s) {
    ChooseAttributePanel* panel = OpenTalent(s);
    panel->ChangePoint(AttributeType::Fight, 1);
    panel->ChangePoint(AttributeType::Fight, 1);
    panel->ChangePoint(AttributeType::Talent, 1);
    EXPECT_EQ(s.TextOf<ChooseAttributePanel>("F_AttributeValue"), "天赋点：0");
    EXPECT_EQ(Row(s, "S_Value", 1), "2");
    // With 0 points left the call must change neither side: Lucky stays 0 and the balance does not
    // drop to -1.
    panel->ChangePoint(AttributeType::Lucky, 1);  // nothing left
    EXPECT_EQ(panel->Attribute(AttributeType::Lucky), 0);
    EXPECT_EQ(panel->LeftPoint(), 0);

    // Talent stood at 2 and Fight at 2. Reset gives back the three spent points but leaves Talent
    // at 1, so the balance is 3 and not 4.
    panel->OnClickResetBtn();
    EXPECT_EQ(panel->LeftPoint(), 3);
    EXPECT_EQ(panel->Attribute(AttributeType::Talent), 1);
    EXPECT_EQ(panel->Attribute(AttributeType::Fight), 0);
    EXPECT_EQ(Row(s, "S_Value", 1), "0");

    // Comprehension taken to 0 warns that cultivation stops; it cannot go below.
    panel->ChangePoint(AttributeType::Talent, -1);
    EXPECT_EQ(Row(s, "S_Tip", 0), "悟性不足会导致无法修炼");
    panel->ChangePoint(AttributeType::Talent, -1);
    EXPECT_EQ(panel->Attribute(AttributeType::Talent), 0);
    EXPECT_EQ(panel->LeftPoint(), 4);
  });
}

TEST(Talent, EachAdButtonPaysOnceAndGoes) {
  playtest::OnScreens(playtest::PlayContent(), [](Life&, Screens& s) {
    ChooseAttributePanel* panel = OpenTalent(s);
    // One point is spent first, so the balance tells the bonus from a refill: 3 - 1 + 3 = 5. The
    // reset further down then returns the Lucky point, giving 6.
    panel->ChangePoint(AttributeType::Lucky, 1);
    s.Press(s.Element<ChooseAttributePanel, XButton>("F_AddPointBtn"));
    EXPECT_EQ(panel->LeftPoint(), 5);
    EXPECT_FALSE(Shown(s, "F_AddPointBtn"));
    // With its neighbour gone the reset button has to sit at X 0.
    EXPECT_FLOAT_EQ(s.Element<ChooseAttributePanel>("F_ResetBtn")->Transform().AnchoredPosition().X, 0);
    EXPECT_EQ(s.TextOf<ChooseAttributePanel>("F_AttributeValue"), "天赋点：5");
    panel->OnClickResetBtn();  // the extra points stay on offer
    EXPECT_EQ(panel->LeftPoint(), 6);

    // A sword is selected first, so the -1 below can only come from the refresh dropping the
    // choice.
    panel->SwitchSword(2);
    s.Press(s.Element<ChooseAttributePanel, XButton>("F_RefreshSwordBtn"));
    EXPECT_EQ(panel->SelectSwordIndex(), -1);
    EXPECT_EQ(panel->SwordList().size(), 3u);
    // The panel is still on the attribute step, where a hidden parent could make Shown false by
    // itself. ActiveSelf reads the button's own switch.
    EXPECT_FALSE(s.Element<ChooseAttributePanel>("F_RefreshSwordBtn")->ActiveSelf());
  });
}

TEST(Talent, EnteringAsksAboutUnspentPointsThenWantsASwordAndASeed) {
  playtest::OnScreens(playtest::PlayContent(), [](Life& life, Screens& s) {
    ChooseAttributePanel* panel = OpenTalent(s);
    panel->ChangePoint(AttributeType::Fight, 1);
    panel->OnClickEnterBtn();
    // Fatal on purpose: the lines below index Dialogs[0].
    ASSERT_EQ(s.Dialogs.size(), 1u);
    EXPECT_EQ(s.Dialogs[0].Title, "");
    EXPECT_EQ(s.Dialogs[0].Desc, "天赋点未点满，是否继续？");
    EXPECT_FALSE(s.Dialogs[0].HasCancel);
    // Answering also takes the dialog off the list, which is why the next click is again expected
    // to leave exactly one.
    s.Answer(true);
    EXPECT_EQ(panel->Step(), 1);
    EXPECT_TRUE(Shown(s, "F_SwordContent"));
    EXPECT_FALSE(Shown(s, "F_AttributeContent"));
    XButton* enter = s.Element<ChooseAttributePanel, XButton>("F_EnterBtn");
    EXPECT_EQ(enter->Text->GetText(), "进入");

    panel->OnClickEnterBtn();
    ASSERT_EQ(s.Dialogs.size(), 1u);
    EXPECT_EQ(s.Dialogs[0].Desc, "请选择一把武器");
    // No callback means a plain notice with nothing to answer, so the list is cleared by hand.
    // That also lets the final check show that bad seeds raise tips and no dialogs.
    EXPECT_FALSE(s.Dialogs[0].Call);
    s.Dialogs.clear();

    panel->SwitchSword(5);  // not offered
    EXPECT_EQ(panel->SelectSwordIndex(), -1);
    // A valid choice is needed here, or the loop would stop at the weapon notice and never reach
    // the seed check.
    panel->SwitchSword(1);
    auto* input = s.Element<ChooseAttributePanel, engine::InputField>("F_Input");
    // Empty, zero, negative, not a number, and a value above the int32 maximum of 2147483647.
    for (const char* seed : {"", "0", "-5", "abc", "99999999999"}) {
      SCOPED_TRACE(seed);
      input->SetText(seed);
      // Cleared each round so that the comparison proves exactly one tip for this seed.
      life.Seen.Tips.clear();
      panel->OnClickEnterBtn();
      EXPECT_EQ(life.Seen.Tips, std::vector<std::string>{"请输入天命之数"});
      EXPECT_NE(s.Open<ChooseAttributePanel>(), nullptr);
    }
    EXPECT_TRUE(s.Dialogs.empty());
  });
}

TEST(Talent, CommittingWritesTheNewLifeEntersItAndOpensTheMainScreen) {
  playtest::OnScreens(playtest::PlayContent(), [](Life& life, Screens& s) {
    life.P() = PlayerData{};  // no life yet: the very first one
    ChooseAttributePanel* panel = OpenTalent(s);
    panel->ChangePoint(AttributeType::Fight, 2);  // one point left unspent
    // Goes to the sword step directly, so the unspent point raises no question and Dialogs can be
    // expected empty.
    panel->EnterNextStep(true);
    panel->SwitchSword(0);
    // Copied before entering, because the offer is random and the panel is closed afterwards.
    const int32_t chosen = panel->SwordList()[0];
    panel->OnClickEnterBtn();
    EXPECT_TRUE(s.Dialogs.empty());  // no running life to overwrite

    const PlayerData& p = life.P();
    EXPECT_TRUE(p.GameStart);
    EXPECT_EQ(p.Life, 10);
    EXPECT_EQ(p.Reincarnation, 1);
    EXPECT_EQ(p.Talent, 1);
    EXPECT_EQ(p.Fight, 2);
    EXPECT_EQ(p.Lucky, 0);
    EXPECT_EQ(p.GetItemNum(ConstDef::SoltId), Config::InitSwordSlot());
    EXPECT_EQ(p.Attack, 100);  // realm 0's attack in the fixture table
    ASSERT_EQ(p.SwordData.SwordList.size(), 1u);
    EXPECT_EQ(p.SwordData.SwordList[0].ProID, chosen);
    EXPECT_EQ(p.SwordData.SwordList[0].ID, 1);
    EXPECT_GE(p.RandomSeed, 0);
    EXPECT_TRUE(life.Saved());
    // Reads back the saved copy, so a save made before the new values were written would fail
    // here.
    const PlayerData stored = life.Stored();
    EXPECT_EQ(stored.Life, 10);
    EXPECT_EQ(stored.Reincarnation, 1);
    EXPECT_EQ(stored.SwordData, p.SwordData);

    EXPECT_EQ(s.Open<ChooseAttributePanel>(), nullptr);
    EXPECT_NE(s.Open<MainPanel>(), nullptr);
    // The very first life: the opening event is looked for once the main screen is open.
    EXPECT_EQ(life.Seen.ShownEvents, std::vector<int32_t>{41});
  });
}

TEST(Talent, StartingOverARunningLifeAsksFirstAndCancellingKeepsIt) {
  playtest::OnScreens(playtest::PlayContent(), [](Life& life, Screens& s) {
    life.Rack({103});
    life.P().Time = 7;
    // A full copy, so the comparison after cancelling catches a change in any field PlayerData
    // compares.
    const PlayerData before = life.P();
    ChooseAttributePanel* panel = OpenTalent(s);
    panel->EnterNextStep(true);
    panel->SwitchSword(2);
    panel->OnClickEnterBtn();
    ASSERT_EQ(s.Dialogs.size(), 1u);
    EXPECT_EQ(s.Dialogs[0].Desc, "确认开始将覆盖之前的轮回，是否确认？");
    EXPECT_TRUE(s.Dialogs[0].HasCancel);
    s.Answer(false);
    EXPECT_EQ(life.P(), before);
    EXPECT_EQ(panel->Step(), 1);
    EXPECT_NE(s.Open<ChooseAttributePanel>(), nullptr);

    // The step and the chosen sword survive the cancel, so entering again needs no new selection.
    panel->OnClickEnterBtn();
    s.Answer(true);
    EXPECT_EQ(life.P().Reincarnation, 2);
    EXPECT_EQ(life.P().Time, 0);
    // The racked 103 is replaced, not joined: appending would give two swords.
    ASSERT_EQ(life.P().SwordData.SwordList.size(), 1u);
    EXPECT_NE(s.Open<MainPanel>(), nullptr);
    // Not the first life: the opening event stays away.
    EXPECT_TRUE(life.Seen.ShownEvents.empty());
  });
}

TEST(Talent, BackLeavesForTheMenuWithoutWritingAnything) {
  playtest::OnScreens(playtest::PlayContent(), [](Life& life, Screens& s) {
    const PlayerData before = life.P();
    ChooseAttributePanel* panel = OpenTalent(s);
    // Spends points first, so that there is an allocation for Back to throw away.
    panel->ChangePoint(AttributeType::Lucky, 3);
    s.Press(s.Element<ChooseAttributePanel, XButton>("F_BackBtn"));
    EXPECT_EQ(s.Open<ChooseAttributePanel>(), nullptr);
    EXPECT_NE(s.Open<MenuPanel>(), nullptr);
    EXPECT_EQ(life.P(), before);
  });
}

}  // namespace
