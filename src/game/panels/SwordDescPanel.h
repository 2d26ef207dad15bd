// The details bubble of one rack sword, opened by tapping the sword on the main screen: its name,
// effect and damage, selling it and, for a devouring sword, feeding it another of the rack. A press
// anywhere outside the bubble closes it.
#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Math.h"
#include "framework/ui/BasePanel.h"

class XButton;
namespace engine {
class Image;
class Text;
}  // namespace engine

class SwordDescPanel : public engine::ComponentOf<SwordDescPanel, BasePanel> {
 public:
  // The bubble's lower edge sits this far above the tapped point.
  static constexpr float Lift = 100.0f;
  // Kept clear between the bubble and the edges of the visible, safe part of the screen.
  static constexpr float EdgeMargin = 16.0f;

  // The rack number of the sword shown.
  int32_t Id = 0;

  // Opens the bubble for rack sword `id` at the world point `pos`; an open bubble is filled anew
  // instead. Returns at once; a sword no longer on the rack closes it straight away.
  static void OpenDesc(int32_t id, engine::Vec2 pos);
  // The sell button's label for a kind's cost and the rack's sale bonus `bonus`: "售出 {0}" with the
  // price when there is no bonus, "售出 {0}(+{1})" with the price and the bonus when there is.
  static std::string SellLabel(int32_t cost, int32_t bonus);
  // Sells sword `id` when the player confirmed (`ret`) and the rack sword of that number is still of
  // kind `proId`.
  static void ComfirmSellSword(int32_t id, int32_t proId, bool ret);

  // Finds the elements and binds the two buttons; any change of the rack closes the bubble.
  void OnInit() override;
  // Shows sword `id` near `pos`; closes the bubble when the rack holds no such sword.
  void SetInfo(int32_t id, engine::Vec2 pos);
  // Closes the bubble and asks "是否确认出售？"; a yes sells the sword.
  void OnClickSellBtn();
  // Closes the bubble and lets the player pick the sword to devour; with no other sword on the rack
  // only the tip "无可吞噬目标！" shows.
  void OnClickImmolateBtn();
  // The back key closes the bubble, as a press outside it does.
  bool OnBack() override;
  // Whether a screen pixel lies on the bubble; without a bubble, no.
  bool CheckIfPointerOnUI(engine::Vec2 screenPosition) const;

 protected:
  // The outside-press check.
  void Update() override;

 private:
  // Puts the bubble Lift above `pos`, moved as little as needed to lie wholly on the visible, safe
  // part of the screen, and aims the pointer at `pos`.
  void Place(engine::Vec2 pos);

  engine::RectTransform* _FrameRect = nullptr;
  engine::RectTransform* _Rect = nullptr;
  engine::Text* _Name = nullptr;
  engine::Text* _Desc = nullptr;
  engine::Text* _AttackTxt = nullptr;
  engine::Image* _Img = nullptr;
  engine::Image* _Grade = nullptr;
  engine::GameObject* _Arrow = nullptr;
  XButton* _SellBtn = nullptr;
  XButton* _ImmolateBtn = nullptr;
  float _SellX = 0;  // where the layout puts selling beside devouring; alone it stands in the middle
  long long _OpenFrame = -1;  // the press that opened the bubble must not close it
};
