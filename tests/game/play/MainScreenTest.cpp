// The main play screen on fixture tables: the realm and its progress bar, the rack and slot count, the
// dealt row and the discard of the cards not chosen, cultivation and its spin, the heaven-trial
// question, and the fight's presentation from its first event to its last.
#include <cmath>
#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"
#include "game/config/Config.h"
#include "game/play/PlayFixture.h"
#include "game/panels/items/AttributeItem.h"
#include "game/panels/items/CardItem.h"
#include "game/panels/items/SwordItem.h"
#include "support/Approx.h"

namespace {
using playtest::Content;
using playtest::Life;
using playtest::Screens;
using rulestest::E;
using testing_support::Near;

const CardInfo Monster{CardType::Monster, 502, 60, 0};
const CardInfo Jade{CardType::Item, ConstDef::JadeId, 20, 0};
const CardInfo Story{CardType::Event, 601, 0, 0};

// The play content with a realm-1 need of 99 and the swords the screen tests put on racks.
Content MainContent() {
  Content c = playtest::PlayContent();
  for (rulestest::Json& level : c.Levels)
    if (level["levelNum"] == 1 && level["quality"] == 1) level["need"] = 99;
  c.AddSword(120, 2, 10, E::ReduceLevelUpNeed, 20).at("img") = "Sword101";
  c.AddSword(130, 2, 10, E::LifeToCrit, 10).at("img") = "Sword102";
  c.AddMonster(503, 0, 1, 5, rulestest::Json::array({Content::Drop(ConstDef::JadeId, 7, 1)}), 100)
      .at("sprite") = "Monster0003";
  return c;
}

// Opens the main screen on the record as the test set it and enters the life (which deals its row).
MainPanel* Play(Life& life, std::initializer_list<int32_t> rack, std::vector<CardInfo> row = {}) {
  life.Rack(rack);
  life.P().CardData.Cards = std::move(row);
  MainPanel* main = UIManager::Instance().Show<MainPanel>();
  EXPECT_NE(main, nullptr);
  life.Enter();
  return main;
}

std::string Shown(AttributeItem* item) {
  return item->GetGameObject()->GetComponent<FUniversalPanel>()->GetFObject<engine::Text>("S_Value")->GetText();
}
float Scale(engine::Component* c) { return c->GetGameObject()->Transform().LocalScale().X; }
engine::Vec2 At(engine::Component* c) { return c->GetGameObject()->Transform().Position(); }
engine::Vec2 Flat(engine::Vec3 v) { return {v.X, v.Y}; }
// The element `name` of the open main screen, and its component C.
template <class C>
C* El(Screens& s, const std::string& name) {
  return s.Element<MainPanel, C>(name);
}

TEST(MainScreen, TheProgressBarShowsTheNeedLessTheRacksReduction) {
  struct Case {
    const char* Name;
    int32_t Sword, Level, Quality, Exp;
    std::string Text;
    float Bar;
    bool CanBreak;
  };
  const std::vector<Case> cases = {
      {"plain need", 101, 0, 0, 50, "50/99", 50.0f / 99, false},
      {"a fifth off 99 is 80", 120, 0, 0, 50, "50/80", 50.0f / 80, false},
      {"exactly enough", 120, 0, 0, 80, "80/80", 1, true},
      {"more than enough fills the bar", 101, 0, 0, 150, "150/99", 1, true},
      {"no realm above: no need at all", 101, 9, 3, 500, "", 1, false},
  };
  playtest::OnScreens(MainContent(), [&](Life& life, Screens& s) {
    MainPanel* main = Play(life, {101});
    for (const Case& c : cases) {
      SCOPED_TRACE(c.Name);
      life.Rack({c.Sword});
      life.P().Level = c.Level;
      life.P().LevelQulity = c.Quality;
      life.P().Exp = c.Exp;
      main->RefreshLevel(false);
      EXPECT_EQ(s.TextOf<MainPanel>("F_ExpValue"), c.Text);
      EXPECT_NEAR(El<engine::Slider>(s, "F_ExpSlider")->Value(), c.Bar, 1e-5);
      EXPECT_EQ(El<XButton>(s, "F_LevelUpBtn")->Interactable, c.CanBreak);
    }
    EXPECT_EQ(s.TextOf<MainPanel>("F_Level"), "阶3-境9");
    life.Run(1);
    EXPECT_FLOAT_EQ(Scale(El<engine::Slider>(s, "F_ExpSlider")), 1);
  });
}

TEST(MainScreen, ABreakthroughFlourishesAndTheHighestRealmHidesTheTrial) {
  playtest::OnScreens(MainContent(), [](Life& life, Screens& s) {
    life.P().Level = 8;
    life.P().LevelQulity = 1;
    life.P().Exp = 100000;
    Play(life, {101});
    EXPECT_TRUE(s.Element<MainPanel>("F_LawBtn")->ActiveSelf());
    PlayerManager::Instance().LevelUp(1);
    EXPECT_EQ(s.TextOf<MainPanel>("F_Level"), "阶1-境9");
    EXPECT_FALSE(s.Element<MainPanel>("F_LawBtn")->ActiveSelf());
    engine::Text* level = El<engine::Text>(s, "F_Level");
    life.Run(0.3);
    EXPECT_GT(Scale(level), 1.1f);
    life.Run(0.8);  // there and back, with the shake done
    EXPECT_FLOAT_EQ(Scale(level), 1);
    EXPECT_NEAR(level->GetGameObject()->Transform().Rotation(), 0, 1e-3);

    // A screen opened at the highest realm shows no trial either.
    UIManager::Instance().Close<MainPanel>();
    UIManager::Instance().Show<MainPanel>();
    EXPECT_FALSE(s.Element<MainPanel>("F_LawBtn")->ActiveSelf());
  });
}

TEST(MainScreen, TheStrikeLabelGoesByPriority) {
  struct Case {
    bool Crit, Super, LevelKill, Behead;
    std::string Label;
  };
  const std::vector<Case> cases = {
      {true, false, true, false, "境界压制"}, {false, false, true, false, ""},
      {true, true, true, true, "境界压制"},   {true, true, false, true, "斩杀"},
      {false, false, false, true, ""},        {true, true, false, false, "暴击叠加"},
      {true, false, false, false, "暴击"},    {false, false, false, false, ""},
  };
  for (const Case& c : cases) {
    SwordAttackEvent strike{.IsCrit = c.Crit, .IsSuperCrit = c.Super, .IsLevelKill = c.LevelKill, .IsBeHead = c.Behead};
    EXPECT_EQ(MainPanel::CritLabel(strike), c.Label) << c.Crit << c.Super << c.LevelKill << c.Behead;
  }
  playtest::OnScreens(MainContent(), [](Life& life, Screens& s) {
    MainPanel* main = Play(life, {101});
    main->OnSwordAttack({.Damage = 120, .SwrodId = 1, .IsCrit = true, .IsBeHead = true, .CardValue = 3});
    EXPECT_EQ(s.TextOf<MainPanel>("F_HurtTxt"), "-120");
    EXPECT_EQ(s.TextOf<MainPanel>("F_CritTxt"), "斩杀");
    EXPECT_TRUE(s.Element<MainPanel>("F_CritTxt")->ActiveSelf());
    main->OnSwordAttack({.Damage = 5, .SwrodId = 1, .IsLevelKill = true});
    EXPECT_FALSE(s.Element<MainPanel>("F_CritTxt")->ActiveSelf());
    // A strike of a sword the screen does not show is ignored.
    main->OnSwordAttack({.Damage = 9, .SwrodId = 7, .IsCrit = true});
    EXPECT_EQ(s.TextOf<MainPanel>("F_HurtTxt"), "-5");
  });
}

TEST(MainScreen, AFightBlocksTheScreenAndPlaysEachHitOnItsTimeline) {
  playtest::OnScreens(MainContent(), [](Life& life, Screens& s) {
    MainPanel* main = Play(life, {101, 102}, {Monster});
    life.Run(0.6);
    CardItem* card = main->Card(0);
    ASSERT_NE(card, nullptr);
    auto* top = El<engine::CanvasGroup>(s, "F_Top");
    auto* bottom = El<engine::CanvasGroup>(s, "F_Bottom");
    auto* root = main->GetGameObject()->GetComponent<engine::CanvasGroup>();
    engine::Text* hurt = El<engine::Text>(s, "F_HurtTxt");
    engine::RectTransform& hurtRt = hurt->GetGameObject()->Transform();
    std::vector<std::pair<int32_t, engine::Vec2>> details;
    SwordItem::OpenDesc = [&](int32_t id, engine::Vec2 pos) { details.emplace_back(id, pos); };

    card->OnClickCard();  // the fight is settled and starts playing back
    EXPECT_TRUE(main->IsFighting());
    for (engine::CanvasGroup* g : {top, bottom, root}) EXPECT_FALSE(g->Interactable);
    EXPECT_FALSE(El<XButton>(s, "F_CultivateBtn")->IsInteractable());
    life.Run(0.21);
    // The fought card cannot be chosen again, but it does not fade like a disabled button.
    EXPECT_EQ(card->GetGameObject()->GetComponent<engine::Image>()->GetTint(), engine::Color::White());
    EXPECT_FLOAT_EQ(top->Alpha, 0);
    EXPECT_FLOAT_EQ(bottom->Alpha, 0);

    // The first strike arrives at 0.5 s and its hit shows 0.54 s later.
    life.Run(0.5 + 0.53 - 0.21);
    EXPECT_EQ(hurt->GetText(), "-10");
    EXPECT_FLOAT_EQ(hurt->GetColor().A, 0);
    EXPECT_EQ(card->GetGameObject()->GetComponent<FUniversalPanel>()->GetFObject<engine::Text>("S_HP")->GetText(), "60/60");
    life.Run(0.02);
    EXPECT_FLOAT_EQ(hurt->GetColor().A, 1);
    EXPECT_TRUE(Near(hurtRt.AnchoredPosition(), {0, 0}, 3.0f));
    EXPECT_EQ(card->GetGameObject()->GetComponent<FUniversalPanel>()->GetFObject<engine::Text>("S_HP")->GetText(), "50/60");
    // The swords fly at the middle of the row, where the fought card stands.
    SwordItem* first = main->Sword(1);
    const engine::Vec2 aim = first->GetGameObject()->Transform().LocalToWorld(first->AttackTargetPos());
    EXPECT_TRUE(Near(aim, card->GetGameObject()->Parent()->Transform().Position(), 0.5f));
    life.Run(0.4);  // 1.45 s: risen to (100, 200)
    EXPECT_TRUE(Near(hurtRt.AnchoredPosition(), {100, 200}, 0.5f));
    EXPECT_GT(hurt->GetColor().A, 0.9f);
    life.Run(0.2);  // 1.65 s: faded and grown
    EXPECT_FLOAT_EQ(hurt->GetColor().A, 0);
    EXPECT_FLOAT_EQ(hurtRt.LocalScale().X, 1.2f);

    // A sword still answers a tap in the middle of the fight.
    engine::Runtime& rt = life.Engine;
    SwordItem* sword = main->Sword(1);
    const engine::Vec2 screen = rt.Service<engine::UiSystem>().MainCamera().WorldToScreen(At(sword));
    rt.Service<engine::EventSystem>().PushPointerDown(screen);
    life.Run(1.0 / 60);
    rt.Service<engine::EventSystem>().PushPointerUp(screen);
    life.Run(1.0 / 60);
    ASSERT_EQ(details.size(), 1u);
    EXPECT_EQ(details[0].first, 1);

    // Two strikes of 10 leave 40 of 60: the monster wins and runs; the screen takes input again.
    life.Run(2.9 - 1.65);
    EXPECT_FALSE(main->IsFighting());
    for (engine::CanvasGroup* g : {top, bottom, root}) EXPECT_TRUE(g->Interactable);
    life.Run(0.6);
    EXPECT_FLOAT_EQ(top->Alpha, 1);
    EXPECT_FLOAT_EQ(bottom->Alpha, 1);
    EXPECT_FLOAT_EQ(Scale(card), 0);
    // Back in its place, gently bobbing again (the idle float moves it by up to 8 units).
    for (int32_t id : {1, 2}) {
      engine::RectTransform& picture = main->Sword(id)->Picture()->GetGameObject()->Transform();
      EXPECT_TRUE(Near(picture.LocalPosition(), {0, 0}, 8.5f));
      EXPECT_FLOAT_EQ(picture.LocalScale().X, 1);
    }
    SwordItem::OpenDesc = nullptr;
  });
}

TEST(MainScreen, EveryFightsEndShowsTheValuesItChanged) {
  playtest::OnScreens(MainContent(), [](Life& life, Screens& s) {
    // A crit paid with lifespan, no drop: the lifespan shown follows at the end of the fight.
    MainPanel* main = Play(life, {130}, {Monster});
    life.Run(0.6);
    main->Card(0)->OnClickCard();
    EXPECT_EQ(life.P().Life, 49);
    life.Run(1.0);
    EXPECT_EQ(Shown(main->Value(ConstDef::LifeId)), "50");
    life.Run(1.0);
    EXPECT_EQ(Shown(main->Value(ConstDef::LifeId)), "49");

    // A win with a drop shows the reward and the jade it brought.
    life.Seen.Rewards.clear();
    life.P().CardData.Cards = {{CardType::Monster, 503, 5, 0}};
    EventManger::Instance().Excute(RefreshCardEvent{});
    life.Run(0.6);
    main->Card(0)->OnClickCard();
    life.Run(2.0);
    ASSERT_EQ(life.Seen.Rewards.size(), 1u);
    EXPECT_EQ(life.Seen.Rewards[0][0].ItemId, ConstDef::JadeId);
    EXPECT_EQ(Shown(main->Value(ConstDef::JadeId)), "7");
    EXPECT_TRUE(s.Results.empty());
  });
}

TEST(MainScreen, ChoosingOneCardDiscardsTheOthersAndATrialDealsToTheCentre) {
  playtest::OnScreens(MainContent(), [](Life& life, Screens& s) {
    MainPanel* main = Play(life, {101}, {Monster, Jade, Story});
    life.Run(0.6);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(Near(At(main->Card(i)), {main->CardPos(i).X, main->CardPos(i).Y}));
    main->Card(1)->OnClickCard();
    life.Run(0.55);
    for (int i : {0, 2}) {
      EXPECT_FLOAT_EQ(Scale(main->Card(i)), 0);
      EXPECT_TRUE(Near(At(main->Card(i)), {main->CardPos(i).X + 10, main->CardPos(i).Y}));
    }
    EXPECT_TRUE(Near(At(main->Card(1)), {main->CardPos(1).X, main->CardPos(1).Y}, 1.0f));  // the row's centre
    engine::Text* hint = El<engine::Text>(s, "F_RowHint");
    EXPECT_FLOAT_EQ(hint->GetColor().A, 0);  // cards on the board
    life.Run(1.0);
    EXPECT_FALSE(main->Card(1)->GetGameObject()->ActiveSelf());  // consumed and put away
    life.Run(0.6);
    EXPECT_FLOAT_EQ(hint->GetColor().A, 1);  // the empty board invites the next turn

    // The trial asks first; cancelled, nothing is dealt.
    s.Press(El<XButton>(s, "F_LawBtn"));
    ASSERT_EQ(s.Dialogs.size(), 1u);
    EXPECT_EQ(s.Dialogs[0].Title, "天道试炼");
    EXPECT_EQ(s.Dialogs[0].Desc,
              "挑战天道试炼，成功后可延长寿元，挑战更强的敌人。\n试炼次数用尽后会身死道消，是否开始天道试炼？\n\n"
              "（剩余次数：3次）");
    EXPECT_TRUE(s.Dialogs[0].HasCancel);
    s.Answer(false);
    EXPECT_EQ(life.Seen.TrialCards, 0);
    life.Run(0.4);
    life.P().ChallengeNum = 1;
    s.Press(El<XButton>(s, "F_LawBtn"));
    EXPECT_NE(s.Dialogs.back().Desc.find("（剩余次数：2次）"), std::string::npos);
    s.Answer(true);
    EXPECT_EQ(life.Seen.TrialCards, 1);
    CardItem* trial = main->Card(0);
    ASSERT_NE(trial, nullptr);
    EXPECT_EQ(main->Card(1), nullptr);
    EXPECT_TRUE(trial->GetGameObject()->ActiveSelf());
    life.Run(0.55);
    const engine::Vec2 centre = trial->GetGameObject()->Parent()->Transform().Position();
    EXPECT_TRUE(Near(At(trial), centre));
    EXPECT_FALSE(Near(At(trial), {main->CardPos(0).X, main->CardPos(0).Y}));
    EXPECT_EQ(trial->Info()->ProId, 599);
    EXPECT_FLOAT_EQ(hint->GetColor().A, 0);
  });
}

TEST(MainScreen, ASecondCultivationDuringTheSpinIsIgnored) {
  playtest::OnScreens(MainContent(), [](Life& life, Screens& s) {
    MainPanel* main = Play(life, {101});
    XButton* cultivate = El<XButton>(s, "F_CultivateBtn");
    engine::RectTransform& spin = El<engine::Image>(s, "F_CultivateImg")->GetGameObject()->Transform();
    s.Press(cultivate);
    EXPECT_EQ(life.P().Time, 1);
    EXPECT_TRUE(main->IsCultivating());
    EXPECT_EQ(life.Seen.Cultivations, 1);
    EXPECT_EQ(Shown(main->Value(ConstDef::LifeId)), "49");  // redrawn before the spin starts
    life.Run(0.25);
    EXPECT_LT(spin.Rotation(), -100);  // turning clockwise
    life.Run(0.15);  // 0.4 s: the spin still runs
    s.Press(cultivate);
    EXPECT_EQ(life.P().Time, 1);
    life.Run(0.15);
    EXPECT_FALSE(main->IsCultivating());
    EXPECT_FLOAT_EQ(spin.Rotation(), 0);
    life.Run(0.2);  // past the button's own interval after the ignored click
    s.Press(cultivate);
    EXPECT_EQ(life.P().Time, 2);

    // Refused by the rules (no lifespan): no spin.
    life.Run(0.6);
    life.P().Life = 0;
    s.Press(cultivate);
    EXPECT_EQ(life.P().Time, 2);
    EXPECT_EQ(life.Seen.NoLifeDialogs, 1);
    EXPECT_FALSE(main->IsCultivating());
  });
}

TEST(MainScreen, TheRackFollowsSwapsAndChangesAndTheButtonsOpenTheirScreens) {
  playtest::OnScreens(MainContent(), [](Life& life, Screens& s) {
    MainPanel* main = Play(life, {101, 102, 103});
    EXPECT_EQ(s.TextOf<MainPanel>("F_SwordSlot"), "3/3");
    SwordManager::Instance().SwapCard(1, 3);
    EXPECT_EQ(main->Sword(1)->Info.ProID, 103);
    EXPECT_EQ(main->Sword(3)->Info.ProID, 101);
    EXPECT_EQ(main->Sword(2)->Info.ProID, 102);
    SwordManager::Instance().AddSword(120);
    EXPECT_EQ(s.TextOf<MainPanel>("F_SwordSlot"), "4/3");
    EXPECT_EQ(life.Seen.OverSlots, 1);  // the discard screen is asked for
    ASSERT_NE(main->Sword(4), nullptr);
    EXPECT_EQ(main->Sword(4)->Info.ProID, 120);
    // The slot count is drawn above the rack.
    engine::GameObject* tag = s.Element<MainPanel>("F_SwordSlot")->Parent();
    EXPECT_EQ(tag->Parent()->Children().back().get(), tag);
    life.P().ChangeItem(ConstDef::SoltId, 5);
    EXPECT_EQ(s.TextOf<MainPanel>("F_SwordSlot"), "4/5");

    // Jade counted in the item list alone is not animated; the next refresh of the values shows it.
    life.P().AddItem(ConstDef::JadeId, 5);
    EXPECT_EQ(Shown(main->Value(ConstDef::JadeId)), "0");
    EventManger::Instance().Excute(ChangeAttributeEvent{.AttributeId = 0});
    EXPECT_EQ(Shown(main->Value(ConstDef::JadeId)), "5");

    // Rewards fly to the jade value and the forge button; anything else to the origin.
    EXPECT_TRUE(Near(Flat(main->GetPos(ConstDef::JadeId)), At(main->Value(ConstDef::JadeId))));
    EXPECT_TRUE(Near(Flat(main->GetPos(ConstDef::WaterRockId)), At(El<XButton>(s, "F_ForgeBtn"))));
    EXPECT_TRUE(Near(Flat(main->GetPos(ConstDef::LifeId)), {0, 0}));

    life.P().Exp = 1000;
    main->RefreshLevel(false);
    for (const char* button : {"F_LevelUpBtn", "F_ForgeBtn", "F_InfoBtn"}) {
      life.Run(0.35);
      s.Press(El<XButton>(s, button));
    }
    EXPECT_EQ(s.Opened, (std::vector<std::string>{"LevelUpPanel", "ForgePanel", "PlayerInfoPanel"}));
  });
}

}  // namespace
