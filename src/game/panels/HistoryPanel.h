// The history of lives (往世录), reached from the menu: every kept life, newest first, with its realm,
// turns, trials passed, how it ended, its seed and its date; the best life is marked. Only the rows in
// view exist, on a recycling list.
#pragma once
#include <string>
#include <vector>

#include "framework/ui/BasePanel.h"
#include "game/data/LifeHistory.h"

namespace engine {
class RecyclingList;
}

class HistoryPanel : public engine::ComponentOf<HistoryPanel, BasePanel> {
 public:
  // Opens the history through the screen manager; true when it is open afterwards.
  static bool Open();
  // The local calendar date of a stamp, "2026-12-24".
  static std::string DateText(int32_t stamp);

  // Reads the kept lives, binds back, fills the list (or shows that none was lived yet).
  void OnInit() override;
  // Draws row `index` (0 = the newest life) into `cell`.
  void RenderItem(int index, engine::GameObject* cell);

  // What tests read: the lives listed, newest first, and which of them is the best (-1: none).
  const std::vector<LifeEntry>& Listed() const { return _Lives; }
  int Best() const { return _Best; }

 private:
  engine::RecyclingList* _Scroll = nullptr;
  std::vector<LifeEntry> _Lives;
  int _Best = -1;
};
