// The refused-login screen: its text and its one way out, logging in again.
#include "platform/login/LoginFailPanel.h"

#include <string>
#include <utility>

#include "engine/ui/Text.h"
#include "framework/controls/XButton.h"
#include "framework/ui/UIManager.h"

LoginFailPanel* LoginFailPanel::Show(std::int32_t code, std::function<void()> onRetry) {
  // A refusal while the screen is up (a retry refused again) refreshes it instead of stacking a second.
  LoginFailPanel* panel = UIManager::Instance().Get<LoginFailPanel>();
  if (!panel) panel = UIManager::Instance().Show<LoginFailPanel>(LayoutPath);
  if (!panel) return nullptr;
  panel->SetInfo(code);
  panel->OnRetry = std::move(onRetry);
  return panel;
}

void LoginFailPanel::OnInit() {
  BasePanel::OnInit();
  ChangeSort(OverlaySort);
  _CodeTxt = GetFObject<engine::Text>("F_Txt");
  _RetryBtn = GetFObject<XButton>("F_RetryBtn");
  if (XButton* retry = _RetryBtn.Get()) retry->ClickEvent = [this] { Retry(); };
}

void LoginFailPanel::SetInfo(std::int32_t code) {
  if (engine::Text* text = _CodeTxt.Get()) text->SetText("错误码：" + std::to_string(code) + "\n请检查网络连接后重新登录");
}

void LoginFailPanel::Retry() {
  // Closed first: the retry may be refused at once and open the screen again.
  std::function<void()> retry = std::move(OnRetry);
  CloseSelf();
  if (retry) retry();
}
