// The stand-in login platform's own screen for a refused login: over every screen of the game it says
// "登录失败" with the platform's code and lets the player log in again, as a platform's login screen
// does. The game itself never sees it.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Ref.h"
#include "framework/ui/BasePanel.h"

namespace engine {
class Text;
}
class XButton;

class LoginFailPanel : public engine::ComponentOf<LoginFailPanel, BasePanel> {
 public:
  static constexpr const char* LayoutPath = "Platform/LoginFailPanel";
  // Drawing order: above every screen the game opens, whatever its layer.
  static constexpr int32_t OverlaySort = 10000;

  // Runs when the player asks to log in again, after the screen closed.
  std::function<void()> OnRetry;

  LoginFailPanel() = default;
  // A copy is a fresh screen; its retry is set by whoever opens it.
  LoginFailPanel(const LoginFailPanel& other) : ComponentOf(other) {}

  // Opens the screen for a refusal with `code`; null when the game has no screens yet (the refusal
  // then shows nowhere but the log).
  static LoginFailPanel* Show(std::int32_t code, std::function<void()> onRetry);

  // Finds the elements, binds the retry button and puts the screen on top.
  void OnInit() override;
  // Shows the code, with what the player can do about it.
  void SetInfo(std::int32_t code);

 private:
  void Retry();

  engine::Ref<engine::Text> _CodeTxt;
  engine::Ref<XButton> _RetryBtn;
};
