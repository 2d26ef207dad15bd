// The sword choice screen: a list of rack swords to pick one from. Two uses: the rack holds more
// swords than slots and one must be sold (the screen cannot be closed), or a devouring sword is fed
// and the player picks its victim (the screen may be closed).
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "framework/controls/XGroup.h"
#include "framework/ui/BasePanel.h"
#include "game/data/PlayerData.h"

class XButton;
namespace engine {
class Text;
}

class ChooseSwordPanel : public engine::ComponentOf<ChooseSwordPanel, BasePanel> {
 public:
  // Entries side by side in a row of the list.
  static constexpr int PerRow = 4;

  // Opens the screen in its selling use ("剑槽已满"); an open choice screen switches to it. Returns at once.
  static void ShowOverSolt();
  // What ShowOverSolt does instead, when set: tests set it to watch the calls.
  inline static std::function<void()> ShowOverSoltHook;
  // Opens the screen in its devouring use for the devouring sword numbered `swordId`. Returns at once.
  static void ShowImmolate(int32_t swordId);

  // Finds the elements and sets up the entry group. When the rack changes under it, the devouring
  // choice closes and the selling one lists the rack anew (or closes once the rack fits its slots).
  void OnInit() override;
  // The selling use: title "剑槽已满，选择售出剑", the whole rack listed, confirm sells the pick, no way out.
  void SetSellSword();
  // The devouring use for sword `swordId`: every other rack sword listed, confirm devours the pick,
  // close leaves.
  void SetImmolateSword(int32_t swordId);
  // Draws entry `index`: the sword's name and picture, its mark when picked, its place in the grid.
  void RenderItem(int index, FUniversalPanel* entry);
  // Makes `sword` the pick, moving the mark from the previous entry to `entry`.
  void SelectSword(const SwordInfo& sword, FUniversalPanel* entry);
  // Closes and sells the pick; nothing without one.
  void OnClickComfirmSellBtn();
  // Closes and lets the devouring sword devour the pick; nothing without one.
  void OnClickComfirmImmolateBtn();

  // What tests read: the swords listed and the pick.
  const std::vector<SwordInfo>& Listed() const { return _SwordList; }
  const std::optional<SwordInfo>& Picked() const { return _SelectSword; }

 private:
  // Lists `swords` with nothing picked, the confirm button labelled `confirm`.
  void Fill(std::vector<SwordInfo> swords, const char* confirm);
  // The confirm plate turns from grey to gold once a sword is picked.
  void ShowConfirmReady(bool ready);
  void OnRackChanged();

  engine::Text* _Txt = nullptr;
  XButton* _Btn = nullptr;
  XButton* _CloseBtn = nullptr;
  engine::RectTransform* _Content = nullptr;
  XGroup<FUniversalPanel> _ItemGroup;
  std::vector<SwordInfo> _SwordList;
  bool _Selling = false;
  int32_t _ImmolateSwordId = 0;
  std::optional<SwordInfo> _SelectSword;
  engine::Ref<FUniversalPanel> _SelectFp;
};
