// The splash: the start of the game on each platform, and the hand-over to the menu.
#include "game/panels/SplashPanel.h"

#include "engine/app/StartupTrace.h"
#include "engine/core/Runtime.h"
#include "framework/events/EventManger.h"
#include "framework/ui/UIManager.h"
#include "framework/util/PlatformHelper.h"
#include "game/panels/MenuPanel.h"
#include "platform/login/HykbManager.h"

void SplashPanel::OnInit() {
  BasePanel::OnInit();
  SubEvent<InitFinish>(MakeDelegate<&SplashPanel::OnInitFinish>(this));
  engine::Scheduler& scheduler = engine::Runtime::Current().GetScheduler();
  // From here to InitGame the splash only waits (the login, then its pause): start-up measurements
  // leave that time out.
  engine::Runtime::Current().Service<engine::StartupTrace>().BeginWait();
  if (PlatformHelper::IsEditor()) {
    // Delayed calls owned by the splash are dropped if it closes first.
    scheduler.Delay(EditorWait, [this] { EnterGame(); }, this);
    return;
  }
  if (!PlatformHelper::IsAndroid()) return;
  HykbManager* login = HykbManager::Instance();
  if (!login) return;
  // The login may answer long after the splash is gone (or at once, for a login already held).
  engine::Ref<SplashPanel> self(this);
  login->LoginCallBack = [self](bool ret) {
    if (SplashPanel* splash = self.Get()) splash->OnLoginSuccess(ret);
  };
  login->InitSDK();
}

void SplashPanel::OnLoginSuccess(bool ret) {
  if (!ret) return;
  engine::Runtime::Current().GetScheduler().Delay(LoginWait, [this] { EnterGame(); }, this);
}

void SplashPanel::EnterGame() {
  engine::Runtime::Current().Service<engine::StartupTrace>().EndWait();
  EventManger::Instance().Excute(InitGame{});
}

void SplashPanel::OnInitFinish(const InitFinish&) {
  _InitFinish = true;
  // Closing destroys this screen at once: nothing of it is touched afterwards.
  CloseSelf();
  if (UIManager::Instance().Show<MenuPanel>())
    engine::Runtime::Current().Service<engine::StartupTrace>().MarkInteractive();
}
