// What the play-loop screen tests share: a life on fixture tables (from the rule and board tests) with
// the screen root built from the real layouts, the screens opened through the screen manager, the
// dialogs answerable by the test, and the screen openers of other screens recorded.
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "../items/ItemsFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/controls/XButton.h"
#include "framework/ui/FUniversalPanel.h"
#include "framework/ui/UIManager.h"
#include "game/panels/ChooseAttributePanel.h"
#include "game/panels/FightResultPanel.h"
#include "game/panels/ForgePanel.h"
#include "game/panels/LevelUpPanel.h"
#include "game/panels/MainPanel.h"
#include "game/panels/MenuPanel.h"
#include "game/panels/PlayerInfoPanel.h"
#include "game/panels/SecondPanel.h"

namespace playtest {

using rulestest::Content;
using rulestest::Json;
using rulestest::Life;

// The board content plus what the screens need: a tier-0 trial monster, a realm-0 opening event that
// always fits, and swords to build racks from.
inline Content PlayContent() {
  Content c = itemstest::BoardContent();
  c.AddMonster(599, 0, 99, 18).at("sprite") = "Monster0099";
  c.AddMonster(502, 0, 1, 60).at("sprite") = "Monster0002";
  c.AddEvent(41, 2, 200, Json::array({Content::Option(rulestest::O::None)}), 0);
  return c;
}

// The screen root over the life, the dialogs held for the test to answer, other screens' openers noted.
class Screens {
 public:
  explicit Screens(Life& life) : L(life), Board(life) {
    UIManager::Instance().InitRoot();
    SecondPanel::ShowPanelHook = [this](SecondPanel::Answer call, const std::string& title, const std::string& desc,
                                        bool hasCancel) {
      Dialogs.push_back({title, desc, hasCancel, std::move(call)});
    };
    LevelUpPanel::OpenHook = [this] { Opened.push_back("LevelUpPanel"); };
    ForgePanel::OpenHook = [this] { Opened.push_back("ForgePanel"); };
    PlayerInfoPanel::OpenHook = [this] { Opened.push_back("PlayerInfoPanel"); };
    FightResultPanel::ShowResultHook = [this](const EndAttackEvent& evt) {
      Opened.push_back("FightResultPanel");
      Results.push_back(evt);
    };
    // Buttons refuse clicks within their interval of the start.
    life.Run(0.5);
  }

  struct Dialog {
    std::string Title, Desc;
    bool HasCancel = false;
    SecondPanel::Answer Call;
  };
  // Answers the last dialog (which must exist) and forgets it.
  void Answer(bool ok) {
    ASSERT_FALSE(Dialogs.empty());
    SecondPanel::Answer call = Dialogs.back().Call;
    Dialogs.pop_back();
    if (call) call(ok);
  }

  template <class T>
  T* Open() {
    return UIManager::Instance().Get<T>();
  }
  // The element `name` of the open screen T, and its component C.
  template <class P, class C = engine::GameObject>
  C* Element(const std::string& name) {
    P* panel = Open<P>();
    if (!panel) return nullptr;
    auto* index = panel->GetGameObject()->template GetComponent<FUniversalPanel>();
    if constexpr (std::is_same_v<C, engine::GameObject>) return index->GetFObject(name);
    else return index->template GetFObject<C>(name);
  }
  template <class P>
  std::string TextOf(const std::string& name) {
    engine::Text* text = Element<P, engine::Text>(name);
    return text ? text->GetText() : "(none)";
  }
  // Presses an XButton as a player's accepted click does (after the click interval).
  void Press(XButton* button) {
    ASSERT_NE(button, nullptr);
    button->OnClickHandle();
  }

  Life& L;
  itemstest::Board Board;
  std::vector<Dialog> Dialogs;
  std::vector<std::string> Opened;
  std::vector<EndAttackEvent> Results;
};

// Runs `body(life, screens)` in a fresh process on `content`.
template <class F>
void OnScreens(const Content& content, F body) {
  rulestest::InLife(content, [&](Life& life) {
    Screens screens(life);
    body(life, screens);
  });
}

}  // namespace playtest
