// The title menu's buttons.
#include "game/panels/MenuPanel.h"

#include <exception>
#include <optional>
#include <string>

#include "framework/Log.h"
#include "framework/controls/XButton.h"
#include "framework/ui/UIManager.h"
#include "engine/ui/Text.h"
#include "framework/util/TimeUtil.h"
#include "game/config/Config.h"
#include "game/data/Data.h"
#include "game/data/LifeHistory.h"
#include "game/data/LifeSeed.h"
#include "game/manager/Client.h"
#include "game/panels/SettingsPanel.h"

namespace {

// A screen the menu leads to that is not part of the game yet: logged, and nothing opens.
bool Missing(const std::function<bool()>& opener, const char* screen) {
  // An empty function means that no screen has been installed for the button. True tells the
  // caller to stop, which it does before closing the menu.
  if (opener) return false;
  Log::Error(std::string(screen) + "未加入游戏，无法打开");
  return true;
}

}  // namespace

void MenuPanel::OnInit() {
  BasePanel::OnInit();
  _NewGameBtn = GetFObject<XButton>("F_NewGameBtn");
  _ContinueBtn = GetFObject<XButton>("F_ContinueBtn");
  _SettingBtn = GetFObject<XButton>("F_SettingBtn");
  _SwordBtn = GetFObject<XButton>("F_SwordBtn");
  if (_NewGameBtn) _NewGameBtn->ClickEvent = [this] { OnNewGameBtnClick(); };
  if (_ContinueBtn) _ContinueBtn->ClickEvent = [this] { OnContinueBtnClick(); };
  if (_SettingBtn) _SettingBtn->ClickEvent = [this] { OnSetttingBtnClick(); };
  if (_SwordBtn) _SwordBtn->ClickEvent = [this] { OnSwordBtnClick(); };
  _HistoryBtn = GetFObject<XButton>("F_HistoryBtn");
  if (_HistoryBtn) _HistoryBtn->ClickEvent = [this] { OnHistoryBtnClick(); };
  // Not kept in a member like the other buttons, as nothing else in the panel uses it after this.
  if (auto* daily = GetFObject<XButton>("F_DailyBtn")) daily->ClickEvent = [this] { OnDailyBtnClick(); };
  if (auto* best = GetFObject<engine::Text>("F_DailyBest")) {
    // The best life is looked up by the day of the current time. With no entry for that day the
    // text invites the player instead of showing realm, trials and turns.
    std::optional<LifeEntry> today = LifeHistory::DailyBest(lifeseed::Day(TimeUtil::GetTimeStamp()));
    const cfg::TbLevel& levels = Config::Table().TbLevel();
    best->SetText(today ? "今日最佳：" + levels.GetLevelName(today->Level) + " · 试炼" + std::to_string(today->Trials) +
                              "次 · 修炼" + std::to_string(today->Turns) + "次"
                        : "今日天命，人人同此一世");
  }
  // Comes after the buttons are found: ShowMenu sets the continue button through _ContinueBtn and
  // would skip it while that is null.
  ShowMenu(true);
  // The collection opens from here without a life in progress: its pictures ready before the tap.
  UIManager::Instance().PrefetchLater({"SwordPanel"}, this);
}

void MenuPanel::ShowMenu(bool isShow) {
  if (engine::GameObject* content = GetFObject("F_ButtonContent")) content->SetActive(isShow);
  bool gameStart = Data::PlayerData && Data::PlayerData->GameStart;
  if (_ContinueBtn) _ContinueBtn->GetGameObject()->SetActive(gameStart);
}

void MenuPanel::OnNewGameBtnClick() {
  if (Missing(ShowChooseAttributePanel, "ChooseAttributePanel")) return;
  // The opener is copied to a local before the menu closes, and nothing after CloseSelf touches a
  // member of the panel. The continue and daily buttons follow the same order.
  std::function<bool()> open = ShowChooseAttributePanel;
  CloseSelf();
  open();
}

void MenuPanel::OnContinueBtnClick() {
  if (Missing(ShowMainPanel, "MainPanel")) return;
  std::function<bool()> open = ShowMainPanel;
  CloseSelf();
  // The main screen has to be open before the saved life is entered; if it fails to open,
  // EnterGame is not called.
  if (!open()) return;
  try {
    Client::Instance().EnterGame();
  } catch (const std::exception& e) {
    // A standard exception from entering the life ends here as a log entry and does not leave the
    // click handler.
    Log::Error(std::string("继续游戏失败: ") + e.what());
  }
}

void MenuPanel::OnSetttingBtnClick() { UIManager::Instance().Show<SettingsPanel>(); }

void MenuPanel::OnSwordBtnClick() {
  if (Missing(ShowSwordPanel, "SwordPanel")) return;
  ShowSwordPanel();
}

void MenuPanel::OnHistoryBtnClick() {
  if (Missing(ShowHistoryPanel, "HistoryPanel")) return;
  ShowHistoryPanel();
}

void MenuPanel::OnDailyBtnClick() {
  // The name logged is that of the talent allocation screen, because a daily life begins there
  // like a new one.
  if (Missing(ShowDailyLife, "ChooseAttributePanel")) return;
  std::function<bool()> open = ShowDailyLife;
  CloseSelf();
  open();
}
