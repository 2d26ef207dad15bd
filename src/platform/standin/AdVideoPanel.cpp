// The advert overlay: countdown, progress, the close button at the end, and its reports.
#include "platform/standin/AdVideoPanel.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Time.h"
#include "engine/ui/IdleAnimation.h"
#include "engine/ui/Text.h"
#include "framework/controls/XButton.h"

namespace {

constexpr const char* WatchingHint = "观看完整视频即可获得奖励";
constexpr const char* FinishedHint = "视频已看完，关闭即可领取奖励";

// Calls a report that may close or replace the overlay: a copy keeps the callable alive.
void Report(const std::function<void()>& report) {
  if (!report) return;
  std::function<void()> call = report;
  call();
}

}  // namespace

void AdVideoPanel::OnInit() {
  BasePanel::OnInit();
  ChangeSort(OverlaySort);
  _CountDown = GetFObject("F_CountDown");
  _CountDownTxt = GetFObject<engine::Text>("F_CountDownTxt");
  _HintTxt = GetFObject<engine::Text>("F_Hint");
  _ProgressFill = GetFObject("F_ProgressFill");
  _CloseBtn = GetFObject<XButton>("F_CloseBtn");
  _BarBtn = GetFObject<XButton>("F_BarBtn");
  if (XButton* close = _CloseBtn.Get()) {
    close->ClickEvent = [this] { CloseSelf(); };
    close->GetGameObject()->SetActive(false);
  }
  if (XButton* bar = _BarBtn.Get()) bar->ClickEvent = [this] { Report(OnBarClick); };
  if (engine::Text* hint = _HintTxt.Get()) hint->SetText(WatchingHint);
  _Elapsed = 0;
  _Finished = false;
  ShowProgress();
}

void AdVideoPanel::OnClose() {
  // Taken out first: the report may open the next overlay, which must not see this one's reports.
  std::function<void()> closed = std::move(OnVideoClosed);
  OnVideoEnd = nullptr;
  OnBarClick = nullptr;
  Report(closed);
}

int32_t AdVideoPanel::SecondsLeft() const {
  if (_Finished) return 0;
  return std::max(0, static_cast<int32_t>(std::ceil(VideoSeconds - _Elapsed - 1e-6)));
}

void AdVideoPanel::Update() {
  if (_Finished) return;
  // A video plays in real time, whatever speed the game runs at.
  _Elapsed += engine::Time::UnscaledDeltaTime();
  if (_Elapsed + 1e-6 >= VideoSeconds) {
    Finish();
    return;
  }
  ShowProgress();
}

void AdVideoPanel::ShowProgress() {
  if (engine::Text* text = _CountDownTxt.Get()) text->SetText(std::to_string(SecondsLeft()) + "秒");
  if (engine::GameObject* fill = _ProgressFill.Get()) {
    float t = std::clamp(static_cast<float>(_Elapsed / VideoSeconds), 0.0f, 1.0f);
    fill->Transform().SetAnchorMax({t, 1});
  }
}

void AdVideoPanel::Finish() {
  _Elapsed = VideoSeconds;
  ShowProgress();
  _Finished = true;
  // The advert stops on its last frame, as a video does.
  std::vector<engine::IdleAnimation*> animations;
  GetGameObject()->GetComponentsInChildren(animations, true);
  for (engine::IdleAnimation* animation : animations) animation->Pause();
  if (engine::GameObject* countDown = _CountDown.Get()) countDown->SetActive(false);
  if (engine::Text* hint = _HintTxt.Get()) hint->SetText(FinishedHint);
  if (XButton* close = _CloseBtn.Get()) close->GetGameObject()->SetActive(true);
  Report(OnVideoEnd);
}
