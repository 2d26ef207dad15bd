// The forge result screen: the sword just forged (or given by a story event) with its picture, damage
// and description, or the failed forge with the jade it cost.
#pragma once
#include <cstdint>
#include <functional>

#include "framework/controls/XGroup.h"
#include "framework/ui/BasePanel.h"

struct ForgeResult;
class XButton;

class ForgeResultPanel : public engine::ComponentOf<ForgeResultPanel, BasePanel> {
 public:
  // Seconds the frame takes to grow in.
  static constexpr float OpenDuration = 0.3f;

  // Opens the result screen showing sword kind `proId`. Returns at once.
  static void ShowGetSword(int32_t proId);
  // What ShowGetSword does instead, when set: tests set it to watch the calls.
  inline static std::function<void(int32_t proId)> ShowGetSwordHook;

  // Finds the elements, binds confirm to closing, grows the frame in.
  void OnInit() override;
  // A forged sword (with the sword sound), or the failure with the jade lost.
  void SetInfo(const ForgeResult& result);
  // Fills the sword's name, picture, damage and description; the content groups stay as they are.
  void SetInfo(int32_t proId);
  void OnClickComfirmBtn();

 private:
  XGroup<FUniversalPanel> _LostGroup;
  int32_t _LostNum = 0;
};
