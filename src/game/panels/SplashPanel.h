// The first screen: waits until the game may start (the platform login on Android, a fixed wait in
// the editor), raises InitGame, and gives way to the menu once InitFinish reports the game ready.
#pragma once
#include "framework/events/Events.h"
#include "framework/ui/BasePanel.h"

class SplashPanel : public engine::ComponentOf<SplashPanel, BasePanel> {
 public:
  // Seconds from opening to InitGame in the editor.
  static constexpr double EditorWait = 2.0;
  // Seconds from a successful login to InitGame.
  static constexpr double LoginWait = 0.1;

  // Subscribes to InitFinish, then waits (editor) or starts the login (Android).
  void OnInit() override;
  // The login's report: InitGame follows 0.1 s after a success; a refusal leaves the splash as it is.
  void OnLoginSuccess(bool ret);
  // Raises InitGame.
  void EnterGame();
  // The game is ready: the splash closes and the menu opens.
  void OnInitFinish(const InitFinish& evt);

 private:
  bool _InitFinish = false;
};
