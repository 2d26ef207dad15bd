// The furnace screen: four furnaces, one per sword grade, each with two material slots filled from a
// picker (element rocks, rack swords or the law rock). The forge button pays the furnace's jade cost
// and hands the materials to the sword rules, then shows what came out.
#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "framework/controls/XGroup.h"
#include "framework/ui/BasePanel.h"

class XButton;
namespace engine {
class Image;
class Text;
}  // namespace engine

class ForgePanel : public engine::ComponentOf<ForgePanel, BasePanel> {
 public:
  // One furnace: the grade it forges (also its key), its name, the material type of each slot, the
  // lock notice ({0} = kinds needed) and the jade it costs before reductions.
  struct Stove {
    int32_t Quality = 0;
    std::string Name;
    std::vector<int32_t> Materials;
    std::string UnlockDesc;
    int32_t Cost = 0;
  };
  // Material types of a slot.
  static constexpr int32_t RockMaterial = 0, SwordMaterial = 1, LawRockMaterial = 2;

  // The four furnaces by grade.
  static const std::map<int32_t, Stove>& Stoves();
  // A furnace's cost divided by the rack's forge-cost reduction when that is 1 or more.
  static int32_t RealCost(const Stove& stove);

  // The furnace shown; kept between openings for as long as the game runs.
  inline static int32_t _SelectStove = 1;

  // Opens the forge on the furnace chosen last. Returns at once.
  static void Open();
  // What Open does instead, when set: tests set it to watch the calls.
  inline static std::function<void()> OpenHook;

  // Finds the elements, binds the buttons, sets up the slot and picker groups, draws the furnace.
  void OnInit() override;
  // Draws the furnace `_SelectStove` with empty slots; an open picker closes.
  void RefreshStove();
  // One furnace on (`next`) or back; refused at either end.
  void ChangeStove(bool next);
  // The furnace's cost divided by the rack's forge-cost reduction when that is 1 or more.
  int32_t CalRealCost();
  // The forge button is clickable exactly when every slot is filled.
  void RefreshForgeState();
  // Pays and forges, or opens the jade-shortage dialog when the jade does not reach the cost.
  void OnClickForgeBtn();
  // Opens the sword collection over the forge.
  void OnClickSwordBtn();
  // How many filled slots of material type `materialType` hold `itemId`.
  int32_t GetSelectItemNum(int32_t itemId, int32_t materialType) const;
  void RenderForgeItem(int index, FUniversalPanel* slot);
  // Opens the picker of slot `slot` for its material type.
  void SelectForgeItem(int slot, int32_t materialType);
  void RenderRockItem(int index, FUniversalPanel* entry);
  void RenderLawRockItem(int index, FUniversalPanel* entry);
  // An entry for a rock or the law rock, with what is left of it to pick.
  void RenderAllRockItem(int32_t itemId, FUniversalPanel* entry);
  // An entry for the rack sword numbered index + 1.
  void RenderSwordItem(int index, FUniversalPanel* entry);
  // Puts `itemId` (an item id, or a rack number for a sword slot) into the open slot and closes the picker.
  void SelectItem(int32_t itemId);
  void OnClickCloseItemBtn();

  // The furnace shown and the choice of each filled slot, for tests and the forge itself.
  const Stove& CurrentStove() const;
  const std::map<int, int32_t>& Selected() const { return _SelectItem; }
  // The slot whose picker is open, or −1.
  int OpenSlot() const { return _SelectFp; }

  // Entries per row in the picker and the spacing of slots and entries, in canvas units.
  static constexpr int PickerColumns = 5;
  static constexpr float SlotSpacing = 400, EntrySpacingX = 176, EntrySpacingY = 236, PickerBottomMargin = 24;
  static constexpr int PickerVisibleRows = 2;

 private:
  // What is left to pick of `itemId` in a slot of type `materialType`: owned less chosen.
  int32_t LeftToPick(int32_t itemId, int32_t materialType) const;
  // Places picker entry `index` on its row, rows centred.
  void PlaceEntry(int index, int count, FUniversalPanel* entry);
  // Lays the picker's shade out as four strips around the frame's opaque middle (the frame's rim,
  // `ShadeInset` deep, stays over the shade it lets through): the same pixels without shading what the
  // frame covers, a third of a screen of blended fill on every frame the picker is open.
  void FitShade(const engine::RectTransform& frame);
  static constexpr float ShadeInset = 24;
  // The slot's element index, or null.
  FUniversalPanel* SlotAt(int slot) const;

  std::map<int32_t, Stove> _StoveDict;
  std::array<std::string, 3> _MetarialImg;
  std::array<engine::Vec2, 3> _MetarialSize;
  std::map<int, int32_t> _SelectItem;
  int _SelectFp = -1;
  XGroup<FUniversalPanel> _ForgeGroup;
  XGroup<FUniversalPanel> _ItemGroup;
  const engine::Color _LockColor{0.65f, 0.65f, 0.65f, 0.65f};

  engine::Image* _StoveImg = nullptr;
  engine::Text* _StoveTxt = nullptr;
  engine::GameObject* _StoveLock = nullptr;
  engine::Text* _LockDesc = nullptr;
  engine::Text* _Cost = nullptr;
  XButton* _LeftBtn = nullptr;
  XButton* _RightBtn = nullptr;
  XButton* _ForgeBtn = nullptr;
  XButton* _SwordBtn = nullptr;
  XButton* _CloseItemBtn = nullptr;
  XButton* _BackBtn = nullptr;
  engine::GameObject* _ItemContent = nullptr;
  engine::GameObject* _NoneTip = nullptr;
  engine::RectTransform* _PickerContent = nullptr;  // what the picker's entries scroll in
};
