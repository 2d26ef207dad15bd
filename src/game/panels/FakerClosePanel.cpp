// The joke close screen: the countdown routine, the plea, and the fade.
#include "game/panels/FakerClosePanel.h"

#include <string>

#include "engine/core/Runtime.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/controls/XButton.h"
#include "framework/ui/UIManager.h"
#include "game/panels/Opening.h"

// Counts down on a label in a routine started as the screen opens, then swaps the count for the
// plea, shows the confirm button and fades the dark image out. The routine and NextStep use the
// element pointers OnInit finds, so OnInit looks them up before it starts the count.
void FakerClosePanel::Open() { OpenOrHook<FakerClosePanel>(); }

void FakerClosePanel::OnInit() {
  BasePanel::OnInit();
  _DescTxt = GetFObject<engine::Text>("F_Txt");
  _CoolDownTxt = GetFObject<engine::Text>("F_CoolDown");
  _FadeImg = GetFObject<engine::Image>("F_Fade");
  _ComfirmBtn = GetFObject<XButton>("F_ComfirmBtn");
  if (_ComfirmBtn) _ComfirmBtn->ClickEvent = [this] { CloseSelf(); };
  // The routine belongs to this screen: closing it stops the count.
  engine::Runtime::Current().GetScheduler().Start(CoolDown(), this);
}

engine::Routine FakerClosePanel::CoolDown() {
  int count = CountFrom;
  while (count > 0) {
    if (_CoolDownTxt) _CoolDownTxt->SetText(std::to_string(count));
    co_await engine::Wait(1.0);
    --count;
  }
  NextStep();
}

void FakerClosePanel::NextStep() {
  if (_CoolDownTxt) _CoolDownTxt->GetGameObject()->SetActive(false);
  if (_DescTxt) _DescTxt->SetText("还是修吧，求求你了。");
  if (_ComfirmBtn) _ComfirmBtn->GetGameObject()->SetActive(true);
  if (_FadeImg) {
    _FadeImg->GetGameObject()->SetActive(true);
    // The dark image shows at once, holds for FadeDelay and then fades to alpha 0, so it is clear
    // 1 + 1 = 2 seconds after the countdown.
    engine::Tweens().Fade(*_FadeImg, 0.0f, FadeDuration).SetDelay(FadeDelay);
  }
}
