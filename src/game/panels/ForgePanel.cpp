// The furnace screen: drawing a furnace and its slots, the material picker, and forging.
#include "game/panels/ForgePanel.h"

#include <algorithm>
#include <utility>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/Log.h"
#include "framework/controls/XButton.h"
#include "framework/res/PathDef.h"
#include "framework/res/ResLoader.h"
#include "framework/ui/UIManager.h"
#include "game/config/Config.h"
#include "game/data/ConstDef.h"
#include "game/data/Data.h"
#include "game/manager/SwordManager.h"
#include "game/panels/ForgeResultPanel.h"
#include "game/panels/MenuPanel.h"
#include "game/panels/Opening.h"
#include "game/panels/SecondPanel.h"

namespace {

// Lets the player step through the furnaces, fill the slots of one with rocks or swords, and forge
// once every slot is filled. RefreshStove redraws the furnace and drops the choices; it runs on
// opening, on a change of furnace and after forging. A click on a slot opens the picker through
// SelectForgeItem, and a click on an entry stores the choice through SelectItem. _SelectItem maps
// a slot index to an item id or, for a sword slot, a rack number; _SelectFp is the slot being
// filled, -1 for none.
const engine::Color EmptySlotColor{0.5f, 0.5f, 0.5f, 1.0f};
const engine::Vec2 RockEntrySize{80, 80}, SwordEntrySize{30, 90};

void Show(engine::GameObject* o, bool shown) {
  if (o) o->SetActive(shown);
}
void Show(FUniversalPanel* fp, const char* name, bool shown) {
  if (engine::GameObject* o = fp->GetFObject(name)) o->SetActive(shown);
}
void SetText(FUniversalPanel* fp, const char* name, const std::string& text) {
  if (auto* t = fp->GetFObject<engine::Text>(name)) t->SetText(text);
}

// Without a player record the count is 0, so rocks show as used up and any positive cost as too
// high.
int32_t Owned(int32_t itemId) { return Data::PlayerData ? Data::PlayerData->GetItemNum(itemId) : 0; }

const cfg::Sword* KindOf(const SwordInfo& sword) { return Config::Table().TbSword().GetOrDefault(sword.ProID); }

}  // namespace

void ForgePanel::Open() { OpenOrHook<ForgePanel>(); }

// ------------------------------------------------------------------------------------------ furnace

void ForgePanel::OnInit() {
  BasePanel::OnInit();
  _StoveDict = Stoves();
  // Pictures and sizes of an empty slot, both indexed by material type: rock, sword, law rock. A
  // new material type needs an entry at its own index in both, since RenderForgeItem indexes them
  // without a check. They must be filled before RefreshStove draws the first slots.
  _MetarialImg = {"Image/Item/SoilRock", "Image/Sword/Sword112", "Image/Item/LawRock"};
  _MetarialSize = {engine::Vec2{90, 90}, engine::Vec2{40, 100}, engine::Vec2{90, 90}};

  _StoveImg = GetFObject<engine::Image>("F_StoveImg");
  _StoveTxt = GetFObject<engine::Text>("F_StoveTxt");
  _StoveLock = GetFObject("F_StoveLock");
  _LockDesc = GetFObject<engine::Text>("F_LockDesc");
  _Cost = GetFObject<engine::Text>("F_Cost");
  _LeftBtn = GetFObject<XButton>("F_LeftBtn");
  _RightBtn = GetFObject<XButton>("F_RightBtn");
  _ForgeBtn = GetFObject<XButton>("F_ForgeBtn");
  _SwordBtn = GetFObject<XButton>("F_SwordBtn");
  _CloseItemBtn = GetFObject<XButton>("F_CloseItemBtn");
  _BackBtn = GetFObject<XButton>("F_BackBtn");
  _ItemContent = GetFObject("F_ItemContent");
  _NoneTip = GetFObject("F_NoneTip");

  if (_SwordBtn) _SwordBtn->ClickEvent = [this] { OnClickSwordBtn(); };
  if (_LeftBtn) _LeftBtn->ClickEvent = [this] { ChangeStove(false); };
  if (_RightBtn) _RightBtn->ClickEvent = [this] { ChangeStove(true); };
  if (_ForgeBtn) _ForgeBtn->ClickEvent = [this] { OnClickForgeBtn(); };
  if (_CloseItemBtn) _CloseItemBtn->ClickEvent = [this] { OnClickCloseItemBtn(); };
  if (_BackBtn) _BackBtn->ClickEvent = [this] { CloseSelf(); };

  _ForgeGroup.Init(GetFObject<FUniversalPanel>("F_ForgeItem"),
                   [this](int index, FUniversalPanel* slot) { RenderForgeItem(index, slot); }, 0);
  FUniversalPanel* entryTemplate = GetFObject<FUniversalPanel>("F_SelectItem");
  if (entryTemplate) _PickerContent = entryTemplate->Transform().Parent();
  // The group gets no fixed renderer: SelectForgeItem passes one with each refresh, because rocks,
  // swords and law rocks share this one template.
  _ItemGroup.Init(entryTemplate, nullptr, 0);
  Show(_ItemContent, false);
  RefreshStove();
}

// An unknown number gives an empty static furnace, so the returned reference stays valid and
// callers need no null check. RefreshStove clamps the number into range before it draws.
const ForgePanel::Stove& ForgePanel::CurrentStove() const {
  static const Stove none;
  auto found = _StoveDict.find(_SelectStove);
  return found != _StoveDict.end() ? found->second : none;
}

void ForgePanel::RefreshStove() {
  // The choices go first, because the slots redrawn below read _SelectItem and must come out
  // empty.
  _SelectItem.clear();
  // A picker left open would drop its choice into a slot of another furnace, whose material type
  // may differ (a rack number read as an item id).
  if (_SelectFp >= 0) OnClickCloseItemBtn();
  _SelectStove = std::clamp<int32_t>(_SelectStove, 1, static_cast<int32_t>(_StoveDict.size()));

  Show(_LeftBtn ? _LeftBtn->GetGameObject() : nullptr, _SelectStove > 1);
  Show(_RightBtn ? _RightBtn->GetGameObject() : nullptr, _SelectStove < static_cast<int32_t>(_StoveDict.size()));

  const Stove& stove = CurrentStove();
  // A locked furnace can still be viewed: its picture is tinted, the lock and its condition
  // appear, and the forge button is hidden.
  bool unlocked = SwordManager::Instance().IsStoveUnlock(stove.Quality);
  _ForgeGroup.Refresh(static_cast<int>(stove.Materials.size()));
  if (_StoveTxt) _StoveTxt->SetText(stove.Name);
  if (_StoveImg) {
    ResLoader::SwitchSprite(_StoveImg, PathDef::UIForgePath, "Stove" + std::to_string(stove.Quality));
    _StoveImg->SetColor(unlocked ? engine::Color::White() : _LockColor);
  }
  Show(_StoveLock, !unlocked);
  // The {0} in the furnace's text is replaced by the number of swords needed to unlock it.
  if (_LockDesc)
    _LockDesc->SetText(PathDef::Format(stove.UnlockDesc, std::to_string(SwordManager::GetStoveUnlockNum(stove.Quality))));

  int32_t real = CalRealCost();
  if (_Cost) {
    // The plain cost is shown unless an effect lowers it. A cost of 10 cut to 5 reads 5 followed
    // by the difference, -5, in brackets.
    if (stove.Cost - real <= 0)
      _Cost->SetText(std::to_string(stove.Cost));
    else
      _Cost->SetText(std::to_string(real) + "<color=#6A1010>(" + std::to_string(real - stove.Cost) + "</color>)");
  }

  Show(_ForgeBtn ? _ForgeBtn->GetGameObject() : nullptr, unlocked);
  RefreshForgeState();
}

// Stops at the first and last furnace without wrapping round, the same limits at which
// RefreshStove hides the arrows.
void ForgePanel::ChangeStove(bool next) {
  if (next && _SelectStove >= static_cast<int32_t>(_StoveDict.size())) return;
  if (!next && _SelectStove <= 1) return;
  _SelectStove += next ? 1 : -1;
  RefreshStove();
}

// The keys must run from 1 without gaps: the arrows and the clamp in RefreshStove take the size of
// the map as the number of the last furnace. The length of a material list sets how many slots are
// drawn and how many choices forging needs.
const std::map<int32_t, ForgePanel::Stove>& ForgePanel::Stoves() {
  static const std::map<int32_t, Stove> stoves = {
      {1, {1, "灵剑炉", {RockMaterial, RockMaterial}, "需解锁{0}把灵剑", 10}},
      {2, {2, "圣剑炉", {SwordMaterial, SwordMaterial}, "需解锁{0}把灵剑", 20}},
      {3, {3, "帝剑炉", {SwordMaterial, SwordMaterial}, "需解锁{0}把圣剑", 30}},
      {4, {4, "仙剑炉", {SwordMaterial, LawRockMaterial}, "需解锁{0}把帝剑", 50}},
  };
  return stoves;
}

int32_t ForgePanel::CalRealCost() { return RealCost(CurrentStove()); }

// The effect value is a divisor, not an amount taken off. Below 1 it changes nothing, which also
// avoids a division by zero. The division drops the remainder: a cost of 50 with a value of 3
// becomes 16.
int32_t ForgePanel::RealCost(const Stove& stove) {
  int32_t cost = stove.Cost;
  int32_t r = SwordManager::Instance().GetSwordEffectValue(cfg::Effect::ReduceForgeCost, 0);
  return r < 1 ? cost : cost / r;
}

// Choices are stored only for slots that exist, one per slot, so equal sizes mean that every slot
// is filled. It has to run after each change to _SelectItem.
void ForgePanel::RefreshForgeState() {
  if (_ForgeBtn) _ForgeBtn->Interactable = _SelectItem.size() == CurrentStove().Materials.size();
}

void ForgePanel::OnClickForgeBtn() {
  const Stove& stove = CurrentStove();
  if (!Data::PlayerData || _SelectItem.size() != stove.Materials.size()) return;
  // One local holds the reduced cost, so the jade check and ForgeSword work with the same figure.
  int32_t cost = CalRealCost();
  if (Owned(ConstDef::JadeId) < cost) {
    SecondPanel::ShowNoEnoughJade();
    return;
  }
  std::vector<int32_t> chosen;
  // The choices are laid out in slot order, so each one lines up with the material at the same
  // index. The size check above means that the lookup by [] finds an entry each time and adds
  // none.
  for (size_t slot = 0; slot < stove.Materials.size(); ++slot) chosen.push_back(_SelectItem[static_cast<int>(slot)]);
  ForgeResult result = SwordManager::Instance().ForgeSword(stove.Quality, stove.Materials, &chosen, cost);
  if (ForgeResultPanel* panel = UIManager::Instance().Show<ForgeResultPanel>()) panel->SetInfo(result);
  // Empties the slots for the next forging and works out the lock and the cost again from the
  // present state.
  RefreshStove();
}

void ForgePanel::OnClickSwordBtn() {
  // The sword screen is reached through a callable that may be unset; then the click is only
  // logged.
  if (!MenuPanel::ShowSwordPanel) {
    Log::Error("SwordPanel未加入游戏，无法打开");
    return;
  }
  MenuPanel::ShowSwordPanel();
}

// Counts the slots that hold this id for this material. The material has to match too, because
// rack numbers and item ids share one map and may be equal. With the same rock in both slots of a
// furnace the result is 2.
int32_t ForgePanel::GetSelectItemNum(int32_t itemId, int32_t materialType) const {
  const std::vector<int32_t>& materials = CurrentStove().Materials;
  int32_t n = 0;
  for (const auto& [slot, id] : _SelectItem)
    n += slot >= 0 && slot < static_cast<int>(materials.size()) && materials[static_cast<size_t>(slot)] == materialType &&
         id == itemId;
  return n;
}

// --------------------------------------------------------------------------------------------- slots

FUniversalPanel* ForgePanel::SlotAt(int slot) const {
  if (slot < 0 || slot >= _ForgeGroup.Count) return nullptr;
  return _ForgeGroup[slot];
}

void ForgePanel::RenderForgeItem(int index, FUniversalPanel* slot) {
  const std::vector<int32_t>& materials = CurrentStove().Materials;
  if (!slot || index < 0 || index >= static_cast<int>(materials.size())) return;
  int32_t type = materials[static_cast<size_t>(index)];
  auto chosen = _SelectItem.find(index);
  // 0 stands for an empty slot; such a slot shows the sample picture of its material in grey, with
  // the add sign.
  int32_t id = chosen != _SelectItem.end() ? chosen->second : 0;

  engine::RectTransform& rt = slot->Transform();
  // Centres the slots on X = 0: with two slots the middle is 0.5, so they stand half a SlotSpacing
  // to the left and right.
  float middle = (static_cast<float>(materials.size()) - 1) / 2;
  rt.SetAnchoredPosition({(static_cast<float>(index) - middle) * SlotSpacing, rt.AnchoredPosition().Y});

  Show(slot, "S_Add", id == 0);
  Show(slot, "S_Select", _SelectFp == index);
  if (auto* image = slot->GetFObject<engine::Image>("S_Item")) {
    image->Transform().SetSizeDelta(_MetarialSize[static_cast<size_t>(type)]);
    std::string path = _MetarialImg[static_cast<size_t>(type)];
    if (id != 0 && type == SwordMaterial) {
      // A sword choice is a rack number and takes two lookups, first the sword on the rack and
      // then its kind. If either fails, the sample picture stays.
      const SwordInfo* sword = SwordManager::Instance().GetSword(id);
      const cfg::Sword* kind = sword ? KindOf(*sword) : nullptr;
      if (kind) path = PathDef::Format(PathDef::UISwordPath, kind->Img);
    } else if (id != 0) {
      if (const cfg::Item* item = Config::Table().TbItem().GetOrDefault(id))
        path = PathDef::Format(PathDef::UIItemPath, item->IconRes);
    }
    ResLoader::SwitchSprite(image, path);
    image->SetColor(id == 0 ? EmptySlotColor : engine::Color::White());
  }
  // The index and the material are copied into the handler, which is bound anew whenever the slot
  // is drawn, so a slot reused by another furnace opens the right picker.
  if (auto* button = slot->GetGameObject()->GetComponent<XButton>())
    button->ClickEvent = [this, index, type] { SelectForgeItem(index, type); };
}

// -------------------------------------------------------------------------------------------- picker

void ForgePanel::SelectForgeItem(int slot, int32_t materialType) {
  if (!SlotAt(slot)) return;
  if (_SelectFp >= 0 && _SelectFp != slot)
    if (FUniversalPanel* previous = SlotAt(_SelectFp)) Show(previous, "S_Select", false);
  // Set before the entries are drawn, because they look up this slot's present choice to place
  // their mark.
  _SelectFp = slot;
  Show(SlotAt(slot), "S_Select", true);
  Show(_ItemContent, true);

  bool canPick = false;
  int count = 0;
  if (materialType == RockMaterial) {
    // The rocks are taken as one unbroken run of ids, both ends included. RenderRockItem relies on
    // the same run when it turns an entry index into an id.
    count = ConstDef::SandRockId - ConstDef::MetalRockId + 1;
    for (int32_t id = ConstDef::MetalRockId; id <= ConstDef::SandRockId; ++id)
      canPick = canPick || LeftToPick(id, RockMaterial) > 0;
    _ItemGroup.Refresh(count, [this, count](int i, FUniversalPanel* e) {
      PlaceEntry(i, count, e);
      RenderRockItem(i, e);
    });
  } else if (materialType == SwordMaterial) {
    const std::vector<SwordInfo>& rack = SwordManager::Instance().GetSwordList();
    count = static_cast<int>(rack.size());
    // A sword can fill only one slot, so the rack has something to offer as long as one sword is
    // in none. An empty rack leaves canPick false and brings up the tip.
    for (const SwordInfo& sword : rack) canPick = canPick || GetSelectItemNum(sword.ID, SwordMaterial) == 0;
    _ItemGroup.Refresh(count, [this, count](int i, FUniversalPanel* e) {
      PlaceEntry(i, count, e);
      RenderSwordItem(i, e);
    });
  } else {
    count = 1;
    canPick = LeftToPick(ConstDef::LawRockId, LawRockMaterial) > 0;
    _ItemGroup.Refresh(count, [this, count](int i, FUniversalPanel* e) {
      PlaceEntry(i, count, e);
      RenderLawRockItem(i, e);
    });
  }

  if (_PickerContent) {
    // The frame fits up to two rows and scrolls beyond that; it never reaches up over the slots.
    int rows = std::max(1, (count + PickerColumns - 1) / PickerColumns);
    float shown = static_cast<float>(std::min(rows, PickerVisibleRows)) * EntrySpacingY;
    _PickerContent->SetSizeDelta({_PickerContent->SizeDelta().X, static_cast<float>(rows) * EntrySpacingY});
    // Puts the list back at its top, so a scroll position from an earlier opening doesn't carry
    // over.
    _PickerContent->SetAnchoredPosition({_PickerContent->AnchoredPosition().X, 0});
    if (engine::RectTransform* viewport = _PickerContent->Parent()) {
      viewport->SetSizeDelta({viewport->SizeDelta().X, shown});
      if (engine::RectTransform* frame = viewport->Parent()) {
        // Subtracting the viewport's Y adds the gap above it: a viewport at Y -20 makes the frame
        // 20 taller than the rows shown, plus the bottom margin. FitShade reads this size, so it
        // has to come after.
        frame->SetSizeDelta({frame->SizeDelta().X, shown - viewport->AnchoredPosition().Y + PickerBottomMargin});
        FitShade(*frame);
      }
    }
  }
  Show(_NoneTip, !canPick);
  if (_NoneTip) _NoneTip->SetAsLastSibling();
}

// Darkens the area around the picker with four plates that leave a hole for it. With a frame at Y
// 100 and 400 high, an inset of 10 and a shade 1000 high, the bottom plate is 110, the hole 380
// and the top plate 510, which add up to 1000. If any plate is missing from the layout, nothing is
// changed.
void ForgePanel::FitShade(const engine::RectTransform& frame) {
  engine::GameObject* shade = GetFObject("F_Shade");
  engine::GameObject *top = GetFObject("F_ShadeTop"), *bottom = GetFObject("F_ShadeBottom");
  engine::GameObject *left = GetFObject("F_ShadeLeft"), *right = GetFObject("F_ShadeRight");
  if (!shade || !top || !bottom || !left || !right) return;
  // The frame stands on the shade's foot, centred; the hole is its rectangle less the rim.
  const float holeBottom = frame.AnchoredPosition().Y + ShadeInset;
  const float holeHeight = std::max(0.0f, frame.SizeDelta().Y - 2 * ShadeInset);
  const float halfHole = std::max(0.0f, frame.SizeDelta().X / 2 - ShadeInset);
  bottom->Transform().SetSizeDelta({0, holeBottom});
  top->Transform().SetSizeDelta({0, std::max(0.0f, shade->Transform().SizeDelta().Y - holeBottom - holeHeight)});
  for (engine::GameObject* side : {left, right}) {
    side->Transform().SetAnchoredPosition({0, holeBottom});
    // The negative width is relative to the plate's anchors: each side gives up half the hole. A
    // frame 600 wide with an inset of 10 takes 290 from each.
    side->Transform().SetSizeDelta({-halfHole, holeHeight});
  }
}

void ForgePanel::PlaceEntry(int index, int count, FUniversalPanel* entry) {
  int row = index / PickerColumns, column = index % PickerColumns;
  // The last row may be short and is centred by its own number of entries: two left over stand
  // half an EntrySpacingX either side of the middle. The 0.5 added to the row puts an entry's
  // centre in the middle of its row.
  int inRow = std::min(PickerColumns, count - row * PickerColumns);
  float middle = (static_cast<float>(inRow) - 1) / 2;
  entry->Transform().SetAnchoredPosition(
      {(static_cast<float>(column) - middle) * EntrySpacingX, -EntrySpacingY * (static_cast<float>(row) + 0.5f)});
}

// Choices are not taken from the player's items until forging, so they are subtracted here: 3
// owned with 1 already in a slot leaves 2.
int32_t ForgePanel::LeftToPick(int32_t itemId, int32_t materialType) const {
  return Owned(itemId) - GetSelectItemNum(itemId, materialType);
}

void ForgePanel::RenderRockItem(int index, FUniversalPanel* entry) {
  RenderAllRockItem(ConstDef::MetalRockId + index, entry);
}

void ForgePanel::RenderLawRockItem(int, FUniversalPanel* entry) { RenderAllRockItem(ConstDef::LawRockId, entry); }

void ForgePanel::RenderAllRockItem(int32_t itemId, FUniversalPanel* entry) {
  if (!entry) return;
  // Counted against slots of the entry's own kind, so a law rock already in its slot is not offered again.
  int32_t type = itemId == ConstDef::LawRockId ? LawRockMaterial : RockMaterial;
  int32_t left = LeftToPick(itemId, type);
  const cfg::Item* item = Config::Table().TbItem().GetOrDefault(itemId);
  if (auto* image = entry->GetFObject<engine::Image>("S_Item")) {
    image->Transform().SetSizeDelta(RockEntrySize);
    if (item) ResLoader::SwitchSprite(image, PathDef::UIItemPath, item->IconRes);
  }
  Show(entry, "S_Grey", left <= 0);
  SetText(entry, "S_Name", item ? item->Name : std::string());
  SetText(entry, "S_Num", std::to_string(left));
  // The mark goes to what the slot being filled already holds. That item also counts as used, so a
  // single owned rock shows both marked and grey.
  auto current = _SelectItem.find(_SelectFp);
  Show(entry, "S_Select", current != _SelectItem.end() && current->second == itemId);
  if (auto* button = entry->GetGameObject()->GetComponent<XButton>())
    button->ClickEvent = [this, itemId, left] {
      if (left > 0) SelectItem(itemId);
    };
}

void ForgePanel::RenderSwordItem(int index, FUniversalPanel* entry) {
  if (!entry) return;
  // Rack numbers start at 1 and entries at 0. A number with no sword gives id 0 and nothing left,
  // so the entry is grey and can't be picked.
  const SwordInfo* sword = SwordManager::Instance().GetSword(index + 1);
  const cfg::Sword* kind = sword ? KindOf(*sword) : nullptr;
  int32_t id = sword ? sword->ID : 0;
  int32_t left = sword ? 1 - GetSelectItemNum(id, SwordMaterial) : 0;
  if (auto* image = entry->GetFObject<engine::Image>("S_Item")) {
    image->Transform().SetSizeDelta(SwordEntrySize);
    if (kind) ResLoader::SwitchSprite(image, PathDef::UISwordPath, kind->Img);
  }
  Show(entry, "S_Grey", left <= 0);
  SetText(entry, "S_Name", kind ? kind->SwordName : std::string());
  SetText(entry, "S_Num", "");
  auto current = _SelectItem.find(_SelectFp);
  Show(entry, "S_Select", sword && current != _SelectItem.end() && current->second == id);
  if (auto* button = entry->GetGameObject()->GetComponent<XButton>())
    button->ClickEvent = [this, id, left] {
      if (left > 0) SelectItem(id);
    };
}

void ForgePanel::SelectItem(int32_t itemId) {
  // The slot is kept in a local because closing the picker sets _SelectFp to -1. Drawing the slot
  // after that also leaves it without the selection mark.
  int slot = _SelectFp;
  if (!SlotAt(slot)) return;
  _SelectItem[slot] = itemId;
  OnClickCloseItemBtn();
  RenderForgeItem(slot, SlotAt(slot));
  RefreshForgeState();
}

// Only the picker closes; choices already stored stay. With no slot selected SlotAt gives null, so
// a repeated call does no harm.
void ForgePanel::OnClickCloseItemBtn() {
  if (FUniversalPanel* slot = SlotAt(_SelectFp)) Show(slot, "S_Select", false);
  _SelectFp = -1;
  Show(_ItemContent, false);
}
