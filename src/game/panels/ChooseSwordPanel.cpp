// The sword choice screen: its two uses, the entry grid and the pick.
#include "game/panels/ChooseSwordPanel.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Log.h"
#include "framework/controls/XButton.h"
#include "framework/events/Events.h"
#include "framework/res/PathDef.h"
#include "framework/res/ResLoader.h"
#include "framework/ui/UIManager.h"
#include "game/data/ConstDef.h"
#include "game/manager/PlayerManager.h"
#include "game/manager/SwordManager.h"

namespace {

// Lets the player pick one sword from the rack, either to sell it when the rack is over its limit
// or to feed it to another sword. SetSellSword and SetImmolateSword switch the same panel between
// these uses by setting the confirm and close handlers, and both end in Fill, which drops the old
// selection and rebuilds the grid. A click on an entry goes through SelectSword, and the confirm
// handler then closes the panel and passes the sword's ID to SwordManager. Rack events lead to
// OnRackChanged, which refills or closes the list.
constexpr const char* ReadyPlate = "Image/Button/ButtonYellow.png";
constexpr const char* WaitingPlate = "Image/Button/ButtonGrey.png";
// Gap between entries, across and down.
constexpr float Gap = 16.0f;

}  // namespace

void ChooseSwordPanel::ShowOverSolt() {
  if (ShowOverSoltHook) {
    ShowOverSoltHook();
    return;
  }
  // Selling is a must: a devouring choice still open gives way to it.
  UIManager& ui = UIManager::Instance();
  // A panel already open is reused and switched over in place; a new one is shown only when there
  // is none.
  ChooseSwordPanel* panel = ui.Get<ChooseSwordPanel>();
  if (!panel) panel = ui.Show<ChooseSwordPanel>();
  if (panel) panel->SetSellSword();
}

void ChooseSwordPanel::ShowImmolate(int32_t swordId) {
  if (ChooseSwordPanel* panel = UIManager::Instance().Show<ChooseSwordPanel>()) panel->SetImmolateSword(swordId);
}

void ChooseSwordPanel::OnInit() {
  BasePanel::OnInit();
  _Txt = GetFObject<engine::Text>("F_Title");
  _Btn = GetFObject<XButton>("F_Btn");
  _CloseBtn = GetFObject<XButton>("F_CloseBtn");
  if (engine::GameObject* content = GetFObject("F_Content")) _Content = &content->Transform();
  _ItemGroup.Init(GetFObject<FUniversalPanel>("F_Item"), [this](int index, FUniversalPanel* entry) { RenderItem(index, entry); },
                  0);
  // Grey from the start, since nothing is selected yet.
  ShowConfirmReady(false);
  // A rack that changes under the list (a fight ending) would make its numbers name other swords.
  SubEvent<SwordChangeEvent>([this](const SwordChangeEvent&) { OnRackChanged(); });
  SubEvent<SwapSwordEvent>([this](const SwapSwordEvent&) { OnRackChanged(); });
}

// Selling goes on only while the swords outnumber the slots: 7 swords for 6 slots refill the list,
// 6 for 6 close it. A devouring choice simply closes, as its devourer may be gone.
void ChooseSwordPanel::OnRackChanged() {
  if (!_Selling) {
    CloseSelf();
    return;
  }
  PlayerManager& player = PlayerManager::Instance();
  if (player.GetValue(ConstDef::SwordNum) > player.GetValue(ConstDef::SoltId)) SetSellSword();
  else CloseSelf();
}

void ChooseSwordPanel::SetSellSword() {
  _Selling = true;
  if (_Txt) _Txt->SetText("剑槽已满，选择售出剑");
  if (_Btn) _Btn->ClickEvent = [this] { OnClickComfirmSellBtn(); };
  // Nothing to close with: a button that did nothing would only mislead.
  if (_CloseBtn) {
    _CloseBtn->ClickEvent = nullptr;
    _CloseBtn->GetGameObject()->SetActive(false);
  }
  Fill(SwordManager::Instance().GetSwordList(), "售出");
}

void ChooseSwordPanel::SetImmolateSword(int32_t swordId) {
  _Selling = false;
  if (_CloseBtn) {
    // The button is shown again because an earlier sell use of this panel may have hidden it.
    _CloseBtn->GetGameObject()->SetActive(true);
    _CloseBtn->ClickEvent = [this] { CloseSelf(); };
  }
  if (_Btn) _Btn->ClickEvent = [this] { OnClickComfirmImmolateBtn(); };
  _ImmolateSwordId = swordId;
  std::vector<SwordInfo> others;
  for (const SwordInfo& sword : SwordManager::Instance().GetSwordList())
    if (sword.ID != swordId) others.push_back(sword);
  Fill(std::move(others), "吞噬");
}

void ChooseSwordPanel::Fill(std::vector<SwordInfo> swords, const char* confirm) {
  _SwordList = std::move(swords);
  // Cleared before the refresh, because RenderItem reads _SelectSword to decide which entry
  // carries the mark.
  _SelectSword.reset();
  _SelectFp = nullptr;
  if (_Btn)
    if (engine::Text* label = _Btn->Text.Get()) label->SetText(confirm);
  ShowConfirmReady(false);
  const int count = static_cast<int>(_SwordList.size());
  _ItemGroup.Refresh(count);
  // An empty list has no entry 0 to measure, so the content keeps its size.
  if (!_Content || count == 0) return;
  // The content grows with the rows so the list scrolls when the rack is long.
  const float entryH = _ItemGroup[0]->Transform().Size().Y;
  // Rounds up so that a partly filled row counts: with 3 per row, 7 swords need 3 rows. At an
  // entry height of 100 the content becomes 16 + 3 * 116 = 364 high.
  const int rows = (count + PerRow - 1) / PerRow;
  engine::Vec2 size = _Content->SizeDelta();
  _Content->SetSizeDelta({size.X, Gap + rows * (entryH + Gap)});
}

void ChooseSwordPanel::RenderItem(int index, FUniversalPanel* entry) {
  if (index < 0 || index >= static_cast<int>(_SwordList.size())) return;
  // Copied, because the click handler keeps it and Fill may replace the list in the meantime.
  const SwordInfo sword = _SwordList[static_cast<size_t>(index)];
  if (const cfg::Sword* pro = SwordManager::GetSwordPro(sword)) {
    if (auto* txt = entry->GetFObject<engine::Text>("S_Txt")) txt->SetText(pro->SwordName);
    if (auto* img = entry->GetFObject<engine::Image>("S_Img")) ResLoader::SwitchSprite(img, PathDef::UISwordPath, pro->Img);
  } else {
    Log::Error("剑配置不存在: " + std::to_string(sword.ProID));
  }
  // Compared by ID, since ProID only names the configuration and two swords may share it.
  const bool picked = _SelectSword && _SelectSword->ID == sword.ID;
  if (engine::GameObject* mark = entry->GetFObject("S_Select")) mark->SetActive(picked);
  if (auto* button = entry->GetGameObject()->GetComponent<XButton>()) {
    engine::Ref<FUniversalPanel> self(entry);
    button->ClickEvent = [this, sword, self] {
      if (FUniversalPanel* e = self.Get()) SelectSword(sword, e);
    };
  }

  // Rows of PerRow from the top; a short row stands in the middle.
  engine::RectTransform& rt = entry->GetGameObject()->Transform();
  const engine::Vec2 entrySize = rt.Size();
  // Without a content element the width is made up from the entries, which leaves a full row half
  // a gap on either side.
  const float width = _Content ? _Content->Size().X : PerRow * (entrySize.X + Gap);
  const int count = static_cast<int>(_SwordList.size());
  const int row = index / PerRow, column = index % PerRow;
  // The last row may be short. With 3 per row, 5 entries of width 100 and a content width of 400,
  // the second row holds 2, is 216 wide and starts at x = 92.
  const int inRow = std::min(PerRow, count - row * PerRow);
  const float rowWidth = inRow * entrySize.X + (inRow - 1) * Gap;
  const float x = (width - rowWidth) / 2 + column * (entrySize.X + Gap);
  const float y = Gap + row * (entrySize.Y + Gap);
  // The offsets count from the content's top left corner, so anchors and pivot are both put there.
  // Entries then keep their place when Fill changes the content's height afterwards.
  rt.SetAnchors({0, 1}, {0, 1});
  rt.SetPivot({0, 1});
  rt.SetAnchoredPosition({x, -y});
}

void ChooseSwordPanel::SelectSword(const SwordInfo& sword, FUniversalPanel* entry) {
  if (_SelectSword && _SelectSword->ID == sword.ID) return;
  // Held as a Ref, so an entry that has since gone is skipped.
  if (FUniversalPanel* previous = _SelectFp.Get())
    if (engine::GameObject* mark = previous->GetFObject("S_Select")) mark->SetActive(false);
  _SelectSword = sword;
  _SelectFp = entry;
  if (entry)
    if (engine::GameObject* mark = entry->GetFObject("S_Select")) mark->SetActive(true);
  ShowConfirmReady(true);
}

// Swaps only the picture; the button still takes clicks, which is why both confirm handlers check
// the selection themselves.
void ChooseSwordPanel::ShowConfirmReady(bool ready) {
  if (!_Btn) return;
  if (auto* plate = _Btn->GetGameObject()->GetComponent<engine::Image>())
    ResLoader::SwitchSprite(plate, ready ? ReadyPlate : WaitingPlate);
}

void ChooseSwordPanel::OnClickComfirmSellBtn() {
  if (!_SelectSword) return;
  // Copied out before CloseSelf, so the sale needs nothing from the panel once it is closed.
  const int32_t id = _SelectSword->ID;
  CloseSelf();
  SwordManager::Instance().SellSword(id);
}

void ChooseSwordPanel::OnClickComfirmImmolateBtn() {
  if (!_SelectSword) return;
  // Both ids are read before closing, for the same reason as in the sale.
  const int32_t devourer = _ImmolateSwordId, victim = _SelectSword->ID;
  CloseSelf();
  SwordManager::Instance().ImmolateSword(devourer, victim);
}
