// The joke close screen, opened by a story-event option that pretends to quit: it counts down 3, 2, 1
// as if the game were closing, goes dark, then fades back in on a plea to go on cultivating. The game
// never quits here.
#pragma once
#include <functional>

#include "engine/core/Routine.h"
#include "framework/ui/BasePanel.h"

class XButton;
namespace engine {
class Image;
class Text;
}

class FakerClosePanel : public engine::ComponentOf<FakerClosePanel, BasePanel> {
 public:
  // The count the countdown starts from; each number stays one second.
  static constexpr int CountFrom = 3;
  // Seconds the dark screen holds after the countdown, and how long it then takes to fade away.
  static constexpr float FadeDelay = 1.0f;
  static constexpr float FadeDuration = 1.0f;

  // Opens the joke close screen through the screen manager. Returns at once.
  static void Open();
  // What Open does instead, when set: tests set it to watch the calls.
  inline static std::function<void()> OpenHook;

  // Finds the elements, binds confirm to closing the screen, starts the countdown.
  void OnInit() override;
  // Shows the count in "F_CoolDown", one number a second, then NextStep.
  engine::Routine CoolDown();
  // The plea: the countdown goes, the text changes, confirm appears, and the dark screen fades away.
  void NextStep();

 private:
  engine::Text* _DescTxt = nullptr;
  engine::Text* _CoolDownTxt = nullptr;
  engine::Image* _FadeImg = nullptr;
  XButton* _ComfirmBtn = nullptr;
};
