// The modal dialog: a title, a text, confirm and an optional cancel, opened by any code through the
// static calls below with the answer arriving later in a callback; plus the jade and lifespan
// shortage dialogs with their ad offers, and the notice of an obtained item.
#pragma once
#include <functional>
#include <string>

#include "framework/events/ItemInfo.h"
#include "framework/ui/BasePanel.h"

class XButton;
namespace engine {
class Text;
}

class SecondPanel : public engine::ComponentOf<SecondPanel, BasePanel> {
 public:
  // Receives the answer: true for confirm, false for cancel.
  using Answer = std::function<void(bool)>;

  // Jade and lifespan given for one watched ad.
  static constexpr int32_t AdJadeReward = 50;
  static constexpr int32_t AdLifeReward = 10;
  // Seconds the frame takes to grow in.
  static constexpr float OpenDuration = 0.4f;

  // Opens the dialog with `title` and `desc` (empty keeps the layout's own text) and a cancel
  // button when `hasCancel`. Returns at once; the answer comes later through `call`, which may be
  // empty. While a dialog is open the request is dropped (logged "SecondPanel界面已存在") and `call`
  // never runs.
  static void ShowPanel(Answer call, const std::string& title, const std::string& desc, bool hasCancel);
  // The jade-shortage dialog with its ad offer; a plain tip "仙玉不足" once this life's ads are used up.
  static void ShowNoEnoughJade();
  // The lifespan-shortage dialog with its ad offer; a plain tip "寿元不足" once this life's ads are used up.
  static void ShowNoEnoughLife();
  // The notice of an obtained item, then its reward display on confirm; the item itself is added by
  // the caller.
  static void ShowGetItem(const ItemInfo& itemInfo);
  // The answers of the two shortage dialogs: on true an ad is offered, and a granted ad gives the reward.
  static void GetMoreJade(bool ret);
  static void GetMoreLife(bool ret);

  // What the openers do instead of opening the dialog, when set: tests set them to watch the calls.
  inline static std::function<void(Answer call, const std::string& title, const std::string& desc, bool hasCancel)>
      ShowPanelHook;
  inline static std::function<void()> ShowNoEnoughJadeHook;
  inline static std::function<void()> ShowNoEnoughLifeHook;
  inline static std::function<void(const ItemInfo& itemInfo)> ShowGetItemHook;

  // Fills the open dialog.
  void SetInfo(Answer call, const std::string& title, const std::string& desc, bool hasCancel);
  // Close first, then answer: the callback may open the next dialog.
  void OnComfirmBtnClick();
  void OnCancelBtnClick();
  // Grows the frame in, finds the elements and binds the buttons.
  void OnInit() override;

 private:
  // Closes the dialog, then hands `answer` to the callback, which outlives the dialog.
  void Reply(bool answer);

  XButton* _ComfirmBtn = nullptr;
  XButton* _CancelBtn = nullptr;
  engine::Text* _TitleTxt = nullptr;
  engine::Text* _DescTxt = nullptr;
  Answer _CallBack;
  float _ComfirmX = 0;  // where the layout puts confirm beside cancel; alone it stands in the middle
};
