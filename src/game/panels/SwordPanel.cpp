// The sword collection: listing and filtering the sword table, the count, and drawing one row.
#include "game/panels/SwordPanel.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/RecyclingList.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "framework/controls/XButton.h"
#include "framework/res/PathDef.h"
#include "framework/res/ResLoader.h"
#include "framework/ui/FUniversalPanel.h"
#include "framework/ui/UIManager.h"
#include "game/config/Config.h"
#include "game/manager/SwordManager.h"

namespace {

// Recipe entries below this id are items (rocks); from it on they are sword kinds.
constexpr int32_t FirstSwordId = 100;
// Alpha stays at 1, so a sword not yet obtained is drawn as a solid dark shape rather than a faded
// picture.
const engine::Color Silhouette(0, 0, 0, 1);

}  // namespace

// Asks the manager again after Show instead of trusting the call, so a screen that could not be
// opened gives false.
bool SwordPanel::Open() {
  UIManager& ui = UIManager::Instance();
  if (!ui.Get<SwordPanel>()) ui.Show<SwordPanel>();
  return ui.Get<SwordPanel>() != nullptr;
}

// An id without a row in its table appears as the bare number, so a gap in the data shows up in
// the text instead of dropping a material. An empty recipe gives an empty string.
std::string SwordPanel::GetMergeDesc(const cfg::Sword& row) {
  const cfg::Tables& tables = Config::Table();
  std::string out;
  for (size_t i = 0; i < row.Merge.size(); ++i) {
    const int32_t id = row.Merge[i];
    std::string name = std::to_string(id);
    if (id < FirstSwordId) {
      if (const cfg::Item* item = tables.TbItem().GetOrDefault(id)) name = item->Name;
    } else if (const cfg::Sword* sword = tables.TbSword().GetOrDefault(id)) {
      name = sword->SwordName;
    }
    if (i > 0) out += "\n+\n";
    out += name;
  }
  return out;
}

void SwordPanel::OnInit() {
  BasePanel::OnInit();
  if (auto* back = GetFObject<XButton>("F_BackBtn")) back->ClickEvent = [this] { CloseSelf(); };
  _Txt = GetFObject<engine::Text>("F_Num");
  // The listing holds pointers to the table's own rows, not copies, so those rows must stay in
  // place for as long as this panel lists them.
  for (const cfg::Sword& row : Config::Table().TbSword().DataList()) _DataList.push_back(&row);
  _Scroll = GetFObject<engine::RecyclingList>("F_Scroll");
  if (_Scroll) {
    // The list passes the cell first and the index second, while RenderItem takes them the other
    // way round.
    _Scroll->SetRenderCell([this](engine::GameObject* cell, int index) { RenderItem(index, cell); });
    _Scroll->SetItemCount([this] { return ItemCountFunc(); });
    // Comes after _DataList is filled and both callbacks are set, because the list takes its row
    // count and cell contents from them.
    _Scroll->Rebuild();
  }
  _TogGroup.SetRender([this](int index, engine::Toggle* toggle) { RenderTog(index, toggle); });
  _TogGroup.Init(GetFObject("F_TogContent"), true);
  SetNumTxt();
}

void SwordPanel::RenderTog(int index, engine::Toggle* toggle) {
  if (index >= FilterCount) {
    toggle->GetGameObject()->SetActive(false);
    return;
  }
  // The listener is stored on the toggle, so it holds a Ref instead of a bare pointer to the panel
  // and does nothing once the panel is gone.
  engine::Ref<SwordPanel> self(this);
  toggle->OnValueChanged.AddListener([self, index](bool) {
    if (SwordPanel* panel = self.Get()) panel->SelectTog(index);
  });
}

// Grades are compared exactly: a row whose Quality lies outside 1 to 4 is found under filter 0
// only.
void SwordPanel::SelectTog(int index) {
  _DataList.clear();
  for (const cfg::Sword& row : Config::Table().TbSword().DataList())
    if (index == 0 || row.Quality == index) _DataList.push_back(&row);
  if (_Scroll) {
    // The list must learn the new row count before it is sent back to row 0. Otherwise it would
    // still be laid out for the previous filter.
    _Scroll->Rebuild();
    _Scroll->ScrollToIndex(0);
  }
  SetNumTxt();
}

// Counts over _DataList, so it has to run after every refill of the listing. With 12 swords listed
// and 5 of them obtained it shows "5/12".
void SwordPanel::SetNumTxt() {
  SwordManager& swords = SwordManager::Instance();
  const auto unlocked = std::count_if(_DataList.begin(), _DataList.end(),
                                      [&](const cfg::Sword* row) { return swords.IsUnlockSword(row->Id); });
  if (_Txt) _Txt->SetText(std::to_string(unlocked) + "/" + std::to_string(_DataList.size()));
}

void SwordPanel::RenderItem(int index, engine::GameObject* cell) {
  // An index outside the current listing is ignored, which keeps the unchecked access to _DataList
  // below within bounds.
  if (index < 0 || index >= ItemCountFunc() || !cell) return;
  auto* fp = cell->GetComponent<FUniversalPanel>();
  if (!fp) return;
  const cfg::Sword& row = *_DataList[static_cast<size_t>(index)];
  const bool unlocked = SwordManager::Instance().IsUnlockSword(row.Id);
  // Cells are reused for other rows, so everything is written for both states. Without the reset
  // to white, an obtained sword could inherit the black of the row drawn there before.
  if (auto* img = fp->GetFObject<engine::Image>("S_Sword")) {
    ResLoader::SwitchSprite(img, PathDef::UISwordPath, row.Img);
    img->SetColor(unlocked ? engine::Color::White() : Silhouette);
  }
  // The clamp keeps the file name within Grade1 to Grade4: a Quality of 0 uses Grade1, a Quality
  // of 7 uses Grade4.
  if (auto* grade = fp->GetFObject<engine::Image>("S_Grade"))
    ResLoader::SwitchSprite(grade, "Image/Common/Grade{0}.png", std::to_string(std::clamp(row.Quality, 1, 4)));
  if (auto* name = fp->GetFObject<engine::Text>("S_Name")) name->SetText(row.SwordName);
  if (auto* attack = fp->GetFObject<engine::Text>("S_Attack")) attack->SetText("伤害：" + std::to_string(row.Attack) + "%");
  if (auto* desc = fp->GetFObject<engine::Text>("S_Desc"))
    desc->SetText(unlocked ? SwordManager::Instance().GetSwordDesc(row) : "");
  // A locked row gets an empty text instead of being skipped, or the recipe of the cell's previous
  // row would stay visible.
  if (auto* merge = fp->GetFObject<engine::Text>("S_Merge")) merge->SetText(unlocked ? GetMergeDesc(row) : "");
  if (engine::GameObject* title = fp->GetFObject("S_MergeTitle")) title->SetActive(unlocked);
  if (engine::GameObject* locked = fp->GetFObject("S_Lock")) locked->SetActive(!unlocked);
}
