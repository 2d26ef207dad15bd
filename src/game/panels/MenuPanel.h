// The title menu: a new life, the saved life continued, the settings dialog, the sword collection and
// the history of lives and the daily life with today's best.
#pragma once
#include <functional>

#include "framework/ui/BasePanel.h"

class XButton;

class MenuPanel : public engine::ComponentOf<MenuPanel, BasePanel> {
 public:
  // Where the buttons lead: each opens its screen through the screen manager and returns whether
  // that screen is open afterwards. The talent allocation, main play and sword collection screens
  // install theirs when they register with the game; until then the button leaves the menu as it is.
  inline static std::function<bool()> ShowChooseAttributePanel;
  inline static std::function<bool()> ShowMainPanel;
  inline static std::function<bool()> ShowSwordPanel;
  inline static std::function<bool()> ShowHistoryPanel;
  // The talent allocation of today's daily life, its seed already in the field.
  inline static std::function<bool()> ShowDailyLife;

  // Finds and binds the four buttons, then shows the menu.
  void OnInit() override;
  // Shows or hides the button group; the continue button shows only while a life is in progress.
  void ShowMenu(bool isShow);
  // Closes the menu and opens the talent allocation of a new life.
  void OnNewGameBtnClick();
  // Closes the menu, opens the main play screen and re-enters the saved life.
  void OnContinueBtnClick();
  // Opens the settings dialog over the menu.
  void OnSetttingBtnClick();
  // Opens the sword collection over the menu, which stays open.
  void OnSwordBtnClick();
  // Opens the history of lives over the menu, which stays open.
  void OnHistoryBtnClick();
  // Closes the menu and opens the talent allocation of today's daily life.
  void OnDailyBtnClick();

 private:
  XButton* _NewGameBtn = nullptr;
  XButton* _ContinueBtn = nullptr;
  XButton* _SettingBtn = nullptr;
  XButton* _SwordBtn = nullptr;
  XButton* _HistoryBtn = nullptr;
};
