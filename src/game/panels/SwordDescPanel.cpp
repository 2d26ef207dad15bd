// The sword details bubble: filling and placing it, closing it on an outside press, selling and
// devouring.
#include "game/panels/SwordDescPanel.h"

#include <algorithm>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/controls/XButton.h"
#include "framework/events/Events.h"
#include "framework/res/PathDef.h"
#include "framework/res/ResLoader.h"
#include "framework/ui/UIManager.h"
#include "game/manager/SwordManager.h"
#include "game/panels/AutoTipPanel.h"
#include "game/panels/ChooseSwordPanel.h"
#include "game/panels/SecondPanel.h"

namespace {

// The pointer stays this far from the bubble's sides, clear of its rounded corners.
constexpr float ArrowInset = 80.0f;

// Moves the span [lo, lo + size] by as little as keeps it inside [min, max]; a span longer than the
// room is centred on it.
float ClampSpan(float lo, float size, float min, float max) {
  if (size >= max - min) return (min + max - size) / 2;
  return std::clamp(lo, min, max - size);
}

}  // namespace

void SwordDescPanel::OpenDesc(int32_t id, engine::Vec2 pos) {
  UIManager& ui = UIManager::Instance();
  SwordDescPanel* panel = ui.Get<SwordDescPanel>();
  if (!panel) panel = ui.Show<SwordDescPanel>();
  if (panel) panel->SetInfo(id, pos);
}

std::string SwordDescPanel::SellLabel(int32_t cost, int32_t bonus) {
  std::string price = std::to_string(cost + bonus);
  if (bonus <= 0) return "售出 " + price;
  return "售出 " + price + "(+" + std::to_string(bonus) + ")";
}

void SwordDescPanel::ComfirmSellSword(int32_t id, int32_t proId, bool ret) {
  if (!ret) return;
  // The rack may have moved on while the question was open (a fight ending): sell only the sword asked about.
  SwordManager& swords = SwordManager::Instance();
  const SwordInfo* sword = swords.GetSword(id);
  if (!sword || sword->ProID != proId) return;
  swords.SellSword(id);
}

void SwordDescPanel::OnInit() {
  BasePanel::OnInit();
  _Rect = &GetGameObject()->Transform();
  if (engine::GameObject* frame = GetFObject("F_Frame")) _FrameRect = &frame->Transform();
  _Name = GetFObject<engine::Text>("F_Title");
  _Desc = GetFObject<engine::Text>("F_Desc");
  _AttackTxt = GetFObject<engine::Text>("F_Attack");
  _Img = GetFObject<engine::Image>("F_Img");
  _Grade = GetFObject<engine::Image>("F_Grade");
  _Arrow = GetFObject("F_Arrow");
  _SellBtn = GetFObject<XButton>("F_SellBtn");
  _ImmolateBtn = GetFObject<XButton>("F_ImmolateBtn");
  if (_SellBtn) {
    _SellX = _SellBtn->Transform().AnchoredPosition().X;
    _SellBtn->ClickEvent = [this] { OnClickSellBtn(); };
  }
  if (_ImmolateBtn) _ImmolateBtn->ClickEvent = [this] { OnClickImmolateBtn(); };
  // Rack numbers shift when swords come, go or swap: the number shown may name another sword now.
  SubEvent<SwordChangeEvent>([this](const SwordChangeEvent&) { CloseSelf(); });
  SubEvent<SwapSwordEvent>([this](const SwapSwordEvent&) { CloseSelf(); });
}

void SwordDescPanel::SetInfo(int32_t id, engine::Vec2 pos) {
  Id = id;
  _OpenFrame = engine::Runtime::Current().GetClock().FrameCount();
  SwordManager& swords = SwordManager::Instance();
  const SwordInfo* sword = swords.GetSword(id);
  const cfg::Sword* pro = sword ? SwordManager::GetSwordPro(*sword) : nullptr;
  if (!pro) {
    CloseSelf();  // destroys this screen: nothing of it may be touched after
    return;
  }
  Place(pos);
  if (_Name) _Name->SetText(pro->SwordName);
  if (_Desc) _Desc->SetText(swords.GetSwordDesc(id));
  if (_AttackTxt) _AttackTxt->SetText(swords.GetSwordAttack(id));
  if (_Img) ResLoader::SwitchSprite(_Img, PathDef::UISwordPath, pro->Img);
  if (_Grade) ResLoader::SwitchSprite(_Grade, "Image/Common/Grade{0}.png", std::to_string(std::clamp(pro->Quality, 1, 4)));

  const int32_t bonus = swords.GetSwordEffectValue(cfg::Effect::Sell_AddPrice, 0);
  const bool devours = pro->Effect == cfg::Effect::Immolate;
  if (engine::GameObject* group = GetFObject("F_Immolate")) group->SetActive(devours);
  if (_SellBtn) {
    if (engine::Text* label = _SellBtn->Text.Get()) label->SetText(SellLabel(pro->Cost, bonus));
    engine::RectTransform& rt = _SellBtn->Transform();
    rt.SetAnchoredPosition({devours ? _SellX : 0.0f, rt.AnchoredPosition().Y});
  }
}

void SwordDescPanel::Place(engine::Vec2 pos) {
  if (!_FrameRect || !_Rect) return;
  const engine::Vec2 tapped = _Rect->WorldToLocal(pos);
  engine::Vec2 at{tapped.X, tapped.Y + Lift};

  // The room: this screen's rectangle (the canvas) cut down to the safe area of the display.
  engine::Rect room = _Rect->LocalRect();
  const engine::Screen& screen = engine::Runtime::Current().Service<engine::Screen>();
  const float scale = engine::CameraOf(*GetGameObject()).ScaleFactor;
  if (scale > 0) {
    const engine::Rect& safe = screen.SafeArea;
    const engine::Vec2 lo = _Rect->WorldToLocal({safe.X / scale, safe.Y / scale});
    const engine::Vec2 hi = _Rect->WorldToLocal({(safe.X + safe.W) / scale, (safe.Y + safe.H) / scale});
    room = room.Intersect({lo.X, lo.Y, hi.X - lo.X, hi.Y - lo.Y});
  }
  room = {room.X + EdgeMargin, room.Y + EdgeMargin, room.W - 2 * EdgeMargin, room.H - 2 * EdgeMargin};

  const engine::Vec2 size = _FrameRect->Size();
  const engine::Vec2 pivot = _FrameRect->Pivot();
  const float left = ClampSpan(at.X - pivot.X * size.X, size.X, room.X, room.X + room.W);
  const float bottom = ClampSpan(at.Y - pivot.Y * size.Y, size.Y, room.Y, room.Y + room.H);
  at = {left + pivot.X * size.X, bottom + pivot.Y * size.Y};
  _FrameRect->SetLocalPosition(at);

  // The pointer marks the sword while the bubble still stands above it.
  if (_Arrow) {
    const bool above = bottom >= tapped.Y;
    _Arrow->SetActive(above);
    if (above) {
      engine::RectTransform& arrow = _Arrow->Transform();
      const float reach = std::max(0.0f, size.X / 2 - ArrowInset);
      const float centre = left + size.X / 2;
      arrow.SetAnchoredPosition({std::clamp(tapped.X - centre, -reach, reach), arrow.AnchoredPosition().Y});
    }
  }
}

bool SwordDescPanel::OnBack() {
  CloseSelf();
  return true;
}

bool SwordDescPanel::CheckIfPointerOnUI(engine::Vec2 screenPosition) const {
  return _FrameRect && engine::RectContainsScreenPoint(*_FrameRect, screenPosition);
}

void SwordDescPanel::Update() {
  engine::Runtime& rt = engine::Runtime::Current();
  const engine::EventSystem& events = rt.Service<engine::EventSystem>();
  if (!events.WasPressedThisFrame() || rt.GetClock().FrameCount() == _OpenFrame) return;
  if (!CheckIfPointerOnUI(events.PressPosition())) CloseSelf();
}

void SwordDescPanel::OnClickSellBtn() {
  const int32_t id = Id;
  const SwordInfo* sword = SwordManager::Instance().GetSword(id);
  const int32_t proId = sword ? sword->ProID : 0;
  CloseSelf();
  SecondPanel::ShowPanel([id, proId](bool ret) { ComfirmSellSword(id, proId, ret); }, "", "是否确认出售？", true);
}

void SwordDescPanel::OnClickImmolateBtn() {
  const int32_t id = Id;
  CloseSelf();
  if (SwordManager::Instance().GetSwordList().size() < 2) {
    AutoTipPanel::ShowTip("无可吞噬目标！");
    return;
  }
  ChooseSwordPanel::ShowImmolate(id);
}
