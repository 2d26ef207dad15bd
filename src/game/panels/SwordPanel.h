// The sword collection: every sword of the table, filtered by grade with five toggles, the ones ever
// obtained shown in full with their effect and recipe, the others as black silhouettes, and the count
// of obtained swords among those listed. Only the rows in view exist, on a recycling list.
#pragma once
#include <string>
#include <vector>

#include "framework/controls/XGroup.h"
#include "framework/ui/BasePanel.h"

namespace cfg {
class Sword;
}
namespace engine {
class RecyclingList;
class Text;
class Toggle;
}  // namespace engine

class SwordPanel : public engine::ComponentOf<SwordPanel, BasePanel> {
 public:
  // Filter 0 lists every sword, filter i (1 to 4) the swords of grade i.
  static constexpr int FilterCount = 5;

  // Opens the collection through the screen manager; true when it is open afterwards (also when it
  // already was).
  static bool Open();
  // A kind's recipe as shown: the names of its materials (items below id 100, swords from 100 on)
  // joined by "\n+\n".
  static std::string GetMergeDesc(const cfg::Sword& row);

  // Binds back, lists every sword, sets up the list and the filters, shows the count.
  void OnInit() override;
  // Makes toggle `index` apply filter `index` on every change of its value; toggles past the five are hidden.
  void RenderTog(int index, engine::Toggle* toggle);
  // Lists the swords of filter `index`, back at the top of the list, and shows the count.
  void SelectTog(int index);
  // "{0}/{1}": obtained swords among those listed / swords listed.
  void SetNumTxt();
  int ItemCountFunc() const { return static_cast<int>(_DataList.size()); }
  // Draws row `index` of the listing into `cell`.
  void RenderItem(int index, engine::GameObject* cell);

  // What tests read: the rows listed and the list.
  const std::vector<const cfg::Sword*>& Listed() const { return _DataList; }
  engine::RecyclingList* List() const { return _Scroll; }

 private:
  engine::RecyclingList* _Scroll = nullptr;
  std::vector<const cfg::Sword*> _DataList;
  XGroup<engine::Toggle> _TogGroup;
  engine::Text* _Txt = nullptr;
};
