// The stand-in network's "video": a full-screen overlay above every screen that plays a short
// animated advert with a countdown, then shows a close button; it tells its video when the advert
// has played through, when its call-to-action is pressed and when it is closed.
#pragma once
#include <cstdint>
#include <functional>

#include "engine/core/Ref.h"
#include "framework/ui/BasePanel.h"

namespace engine {
class Text;
}
class XButton;

class AdVideoPanel : public engine::ComponentOf<AdVideoPanel, BasePanel> {
 public:
  static constexpr const char* LayoutPath = "Platform/AdVideoPanel";
  // Length of the advert, seconds of unscaled time.
  static constexpr int32_t VideoSeconds = 5;
  // Drawing order: above every screen the game opens, whatever its layer.
  static constexpr int32_t OverlaySort = 10000;

  // Reports to the video that opened the overlay; each may be empty.
  std::function<void()> OnVideoEnd;     // the advert played through
  std::function<void()> OnBarClick;     // the call-to-action was pressed
  std::function<void()> OnVideoClosed;  // the overlay closed (after OnVideoEnd, or early)

  AdVideoPanel() = default;
  // A copy starts a fresh advert; its reports are set by whoever opens it.
  AdVideoPanel(const AdVideoPanel& other) : ComponentOf(other) {}

  // Finds the elements, binds the buttons, puts the overlay on top and starts the countdown.
  void OnInit() override;
  // Tells the video it was closed.
  void OnClose() override;

  // Whole seconds left in the countdown (rounded up); 0 once the advert has played through.
  int32_t SecondsLeft() const;
  bool IsFinished() const { return _Finished; }

 protected:
  void Update() override;

 private:
  void ShowProgress();
  void Finish();

  double _Elapsed = 0;
  bool _Finished = false;
  engine::Ref<engine::Text> _CountDownTxt;
  engine::Ref<engine::Text> _HintTxt;
  engine::ObjectRef _CountDown;
  engine::ObjectRef _ProgressFill;
  engine::Ref<XButton> _CloseBtn;
  engine::Ref<XButton> _BarBtn;
};
