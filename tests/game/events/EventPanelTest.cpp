// The story-event screen: pages split at "~" with "&" as line breaks, the option buttons and their
// plates, result pages, an option applied at once when it has no result text, a follow-up event in
// the same screen, an event without options, and the option that pretends to quit.
#include <gtest/gtest.h>

#include "EventsFixture.h"
#include "game/data/ConstDef.h"
#include "game/manager/EventMgr.h"
#include "game/panels/EventPanel.h"
#include "game/panels/SecondPanel.h"

namespace eventstest {
namespace {

using O = cfg::OptionType;

// Collects the label of each option button shown, in the order Shown returns them. Callers compare
// the whole list, so a missing, extra or misplaced button fails as well as a wrong label.
std::vector<std::string> Labels(Game& game) {
  std::vector<std::string> out;
  for (engine::GameObject* b : Shown(game, "EventPanel", "F_Item")) out.push_back(TextIn(b, "Label"));
  return out;
}

// Walks one event through both of its pages. The first page offers a single button to continue;
// the four options appear only with the last page.
TEST(EventScreen, PagesSplitAtTildesWithAmpersandsAsLineBreaksThenTheOptionsWithTheirPlates) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    // The event must be in the table before TriggerEvent looks for its id. The text holds two
    // pages, and the ampersand falls in the second, so the line break is checked after the page
    // turn.
    AddEvents({Event(990001, "山中奇遇", "甲~乙&丙",
                     {Option("拾起仙玉", O::Item, "", ConstDef::JadeId, 5), Option("拔剑", O::Sword, "", 101),
                      Option("", O::Fight, "", 1001), Option("散功", O::Restart)})});
    EnterLife();
    EventMgr::Instance().TriggerEvent(990001);
    ASSERT_NE(game.Open("EventPanel"), nullptr);
    EXPECT_EQ(game.TextOf("EventPanel/F_Title"), "山中奇遇");
    EXPECT_EQ(game.TextOf("EventPanel/F_Txt"), "甲");
    EXPECT_EQ(Labels(game), std::vector<std::string>{"继续"});
    EXPECT_TRUE(Shows(game.Find("EventPanel/F_Item"), "Image/Button/ButtonGrey"));

    Tap(game, "EventPanel/F_Item");
    EXPECT_EQ(game.TextOf("EventPanel/F_Txt"), "乙\n丙");
    // An option without a label reads "确定".
    EXPECT_EQ(Labels(game), (std::vector<std::string>{"拾起仙玉", "拔剑", "确定", "散功"}));
    // Fetched after the tap, since the buttons of the first page no longer describe the screen.
    std::vector<engine::GameObject*> buttons = Shown(game, "EventPanel", "F_Item");
    // In option order: Item is green, Sword yellow, Fight blue and Restart red.
    const char* plates[] = {"ButtonGreen", "ButtonYellow", "ButtonBlue", "ButtonRed"};
    for (size_t i = 0; i < buttons.size(); ++i)
      EXPECT_TRUE(Shows(buttons[i], std::string("Image/Button/") + plates[i])) << i;
    // The rows stand one under the other, none on top of another.
    for (size_t i = 1; i < buttons.size(); ++i)
      EXPECT_LT(buttons[i]->Transform().Position().Y + 116, buttons[i - 1]->Transform().Position().Y) << i;
  });
}

TEST(EventScreen, EveryResultTypeHasItsPlate) {
  // The last two rows cast plain numbers to the type and expect the same grey plate as None, so
  // ButtonOf must return a name for values outside the named types too.
  const std::pair<O, const char*> cases[] = {
      {O::None, "ButtonGrey"},        {O::Item, "ButtonGreen"},      {O::Sword, "ButtonYellow"},
      {O::Event, "ButtonGreen"},      {O::Fight, "ButtonBlue"},      {O::Flag, "ButtonGrey"},
      {O::Achievement, "ButtonGrey"}, {O::Quit, "ButtonGrey"},       {O::Restart, "ButtonRed"},
      {O::SwordHome, "ButtonYellow"}, {O::Travel, "ButtonGreen"},    {O::GambleStone, "ButtonGreen"},
      {static_cast<O>(0), "ButtonGrey"}, {static_cast<O>(42), "ButtonGrey"}};
  // Compares the characters of the names; comparing the pointers would depend on where the strings
  // are stored.
  for (auto [type, plate] : cases) EXPECT_STREQ(EventPanel::ButtonOf(type), plate) << static_cast<int>(type);
}

TEST(EventScreen, PagesKeepEmptyPiecesAndResultTextsKeepTheirAmpersands) {
  // Two tildes in a row enclose an empty page, which is kept: three pieces, not two.
  EXPECT_EQ(EventPanel::SplitPages("甲~~乙", true), (std::vector<std::string>{"甲", "", "乙"}));
  // An empty text still yields one page, so there is a page to show.
  EXPECT_EQ(EventPanel::SplitPages("", true), std::vector<std::string>{""});
  // With false, the way result texts are split, only the tilde has a meaning and the ampersand
  // stays in the text.
  EXPECT_EQ(EventPanel::SplitPages("甲&乙~丙", false), (std::vector<std::string>{"甲&乙", "丙"}));
  EXPECT_EQ(EventPanel::SplitPages("甲&乙&", true), std::vector<std::string>{"甲\n乙\n"});
}

TEST(EventScreen, AnOptionWithoutResultTextClosesTheScreenFirstThenIsApplied) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    AddEvents({Event(990002, "路边", "一块仙玉。", {Option("拾起", O::Item, "", ConstDef::JadeId, 5)})});
    EnterLife();
    std::vector<ItemInfo> notices;
    // Starts as true so that the check below passes only if the hook ran and found the screen
    // closed.
    bool openWhenApplied = true;
    // Runs while the item is being given, the one moment at which the order of closing and
    // applying can be seen.
    SecondPanel::ShowGetItemHook = [&](const ItemInfo& info) {
      notices.push_back(info);
      openWhenApplied = game.Open("EventPanel") != nullptr;
    };
    // Taken after EnterLife, so the check measures only the gain and doesn't depend on what the
    // new life starts with.
    const int32_t jade = Data::PlayerData->GetItemNum(ConstDef::JadeId);
    EventMgr::Instance().TriggerEvent(990002);
    // The event has a single page, so its option is on screen at once and one tap both closes the
    // screen and gives the item.
    Tap(game, "EventPanel/F_Item");
    EXPECT_EQ(game.Open("EventPanel"), nullptr);
    EXPECT_FALSE(openWhenApplied);
    EXPECT_EQ(notices, std::vector<ItemInfo>{ItemInfo(ConstDef::JadeId, 5)});
    EXPECT_EQ(Data::PlayerData->GetItemNum(ConstDef::JadeId), jade + 5);
  });
}

TEST(EventScreen, AResultTextIsReadPageByPageAndTheOptionAppliedOnTheLastConfirm) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    // The result text has two pages, so the option takes three taps: one to choose it, one to turn
    // the page, one to confirm.
    AddEvents({Event(990003, "古洞", "洞中有光。", {Option("入洞", O::Item, "一&一~二", ConstDef::JadeId, 7)})});
    EnterLife();
    const int32_t jade = Data::PlayerData->GetItemNum(ConstDef::JadeId);
    // Has to exist before the option is applied, or the reward event would go unrecorded.
    Raised<ShowRewardEvent> rewards;
    EventMgr::Instance().TriggerEvent(990003);
    Tap(game, "EventPanel/F_Item");
    EXPECT_EQ(game.TextOf("EventPanel/F_Txt"), "一&一");
    EXPECT_EQ(Labels(game), std::vector<std::string>{"继续"});
    EXPECT_EQ(Data::PlayerData->GetItemNum(ConstDef::JadeId), jade);  // nothing yet
    Tap(game, "EventPanel/F_Item");
    EXPECT_EQ(game.TextOf("EventPanel/F_Txt"), "二");
    // The button changes from continue to confirm on the last result page, and only this tap
    // applies the option.
    EXPECT_EQ(Labels(game), std::vector<std::string>{"确定"});
    EXPECT_TRUE(Shows(game.Find("EventPanel/F_Item"), "Image/Button/ButtonGrey"));
    Tap(game, "EventPanel/F_Item");
    EXPECT_EQ(game.Open("EventPanel"), nullptr);
    EXPECT_EQ(Data::PlayerData->GetItemNum(ConstDef::JadeId), jade + 7);
    // Exactly one reward event: turning the pages must not give the item a second time.
    ASSERT_EQ(rewards.Events.size(), 1u);
    EXPECT_EQ(rewards.Events[0].RewardList, std::vector<ItemInfo>{ItemInfo(ConstDef::JadeId, 7)});
  });
}

// Confirming the result text of an Event option leads on to the event whose id the option carries,
// here 990005, which begins again at its own first page.
TEST(EventScreen, AnEventOptionShowsTheFollowUpInTheSameScreenAfterItsResult) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    AddEvents({Event(990004, "老者", "一位老者招手。", {Option("随他去", O::Event, "你随他而去。", 990005)}),
               Event(990005, "竹林", "竹影婆娑~林深处有一座草庐。", {Option("叩门", O::None, "无人应答。")})});
    EnterLife();
    EventMgr::Instance().TriggerEvent(990004);
    // Kept to compare addresses later: a screen closed and opened anew could show the same texts
    // and would otherwise pass.
    BasePanel* screen = game.Open("EventPanel");
    Tap(game, "EventPanel/F_Item");
    EXPECT_EQ(game.TextOf("EventPanel/F_Txt"), "你随他而去。");
    EXPECT_EQ(Labels(game), std::vector<std::string>{"确定"});
    Tap(game, "EventPanel/F_Item");
    EXPECT_EQ(game.Open("EventPanel"), screen);  // the same screen, not a new one
    EXPECT_EQ(game.TextOf("EventPanel/F_Title"), "竹林");
    EXPECT_EQ(game.TextOf("EventPanel/F_Txt"), "竹影婆娑");
    EXPECT_EQ(Labels(game), std::vector<std::string>{"继续"});
    const auto& happened = Data::PlayerData->EventData.TriggedEventList;
    // A follow-up reached through an option is entered in the record's list of events that
    // happened, although the test never triggers it directly.
    EXPECT_NE(std::find(happened.begin(), happened.end(), 990005), happened.end());
    Tap(game, "EventPanel/F_Item");
    EXPECT_EQ(Labels(game), std::vector<std::string>{"叩门"});
  });
}

TEST(EventScreen, AFollowUpMissingFromTheTableClosesTheScreenInsteadOfWaitingForEver) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    // No event 990999 is added, so the follow-up has nothing to show once the result text is
    // confirmed.
    AddEvents({Event(990006, "迷途", "前路不明。", {Option("前行", O::Event, "你走入雾中。", 990999)})});
    EnterLife();
    EventMgr::Instance().TriggerEvent(990006);
    Tap(game, "EventPanel/F_Item");
    // The first tap chose the option and brought up its result text; this one confirms it and sets
    // off the search for the follow-up.
    Tap(game, "EventPanel/F_Item");
    EXPECT_EQ(game.Open("EventPanel"), nullptr);
    // The missing id must also leave an error in the log, so a wrong table entry can be traced;
    // more than one line is accepted.
    EXPECT_GE(game.Logs.Errors("990999"), 1);
  });
}

TEST(EventScreen, AnEventWithoutOptionsIsReadAndClosedWithConfirm) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    // With an empty option list the last page gets a confirm button of its own, without which the
    // player could not leave the screen.
    AddEvents({Event(990007, "夜雨", "檐下听雨~一夜无眠。", {})});
    EnterLife();
    EventMgr::Instance().TriggerEvent(990007);
    EXPECT_EQ(Labels(game), std::vector<std::string>{"继续"});
    Tap(game, "EventPanel/F_Item");
    EXPECT_EQ(game.TextOf("EventPanel/F_Txt"), "一夜无眠。");
    EXPECT_EQ(Labels(game), std::vector<std::string>{"确定"});
    Tap(game, "EventPanel/F_Item");
    EXPECT_EQ(game.Open("EventPanel"), nullptr);
  });
}

TEST(EventScreen, TheOptionThatPretendsToQuitOpensTheJokeCloseScreen) {
  InFreshProcess([] {
    Game game;
    game.LaunchToMenu();
    EnterLife([](PlayerData& p) { p.Time = 200; });
    // The shipped reminder to take a rest: its first option pretends to quit the game.
    EventMgr::Instance().TriggerEvent(199003);
    // Stops the test if the shipped event no longer has this option first, since the tap below
    // picks it by position.
    ASSERT_EQ(Labels(game).front(), "听从天意，暂且离去");
    Tap(game, "EventPanel/F_Item[0]");
    EXPECT_EQ(game.Open("EventPanel"), nullptr);
    EXPECT_NE(game.Open("FakerClosePanel"), nullptr);
    // The runtime must have received no request to quit: the option only swaps the event screen
    // for the joke one.
    EXPECT_FALSE(game.App.GetRuntime().QuitRequested());
  });
}

}  // namespace
}  // namespace eventstest
