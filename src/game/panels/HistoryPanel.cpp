// The history screen: the kept lives, newest first.
#include "game/panels/HistoryPanel.h"

#include <algorithm>
#include <ctime>

#include "engine/ui/RecyclingList.h"
#include "engine/ui/Text.h"
#include "framework/controls/XButton.h"
#include "framework/ui/FUniversalPanel.h"
#include "framework/ui/UIManager.h"
#include "game/config/Config.h"
#include "game/data/LifeSeed.h"

// Lists the stored lives as rows, newest first. OnInit loads them into _Lives, reverses them and
// finds the best one, then gives the list two callbacks, one for the row count and one for
// drawing. Both callbacks read _Lives, so a row number is directly an index into it.
bool HistoryPanel::Open() {
  UIManager& ui = UIManager::Instance();
  if (!ui.Get<HistoryPanel>()) ui.Show<HistoryPanel>();
  // The manager is asked again after Show, so the result also covers a panel that was already open
  // and one that failed to appear.
  return ui.Get<HistoryPanel>() != nullptr;
}

std::string HistoryPanel::DateText(int32_t stamp) {
  std::time_t at = stamp;
  std::tm local{};
  localtime_r(&at, &local);
  // A 32-bit count of seconds stays between 1901 and 2038, so the year has four digits and the
  // text needs 10 characters plus the terminator.
  char text[16];
  std::strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

void HistoryPanel::OnInit() {
  BasePanel::OnInit();
  if (auto* back = GetFObject<XButton>("F_BackBtn")) back->ClickEvent = [this] { CloseSelf(); };
  _Lives = LifeHistory::Load();
  std::reverse(_Lives.begin(), _Lives.end());
  // Must follow the reversal, because RenderItem compares this index with row numbers. Of three
  // lives, the one stored first ends up as row 2.
  _Best = LifeHistory::BestIndex(_Lives);
  if (engine::GameObject* empty = GetFObject("F_Empty")) empty->SetActive(_Lives.empty());
  if (auto* count = GetFObject<engine::Text>("F_Count"))
    count->SetText("共" + std::to_string(_Lives.size()) + "世");
  _Scroll = GetFObject<engine::RecyclingList>("F_Scroll");
  if (_Scroll) {
    // Both callbacks are in place before Rebuild, which needs them to size the list and fill its
    // cells.
    _Scroll->SetRenderCell([this](engine::GameObject* cell, int index) { RenderItem(index, cell); });
    _Scroll->SetItemCount([this] { return static_cast<int>(_Lives.size()); });
    _Scroll->Rebuild();
  }
}

void HistoryPanel::RenderItem(int index, engine::GameObject* cell) {
  if (index < 0 || index >= static_cast<int>(_Lives.size()) || !cell) return;
  auto* fp = cell->GetComponent<FUniversalPanel>();
  if (!fp) return;
  const LifeEntry& life = _Lives[static_cast<size_t>(index)];
  const cfg::TbLevel& levels = Config::Table().TbLevel();
  auto set = [fp](const char* name, const std::string& text) {
    if (auto* t = fp->GetFObject<engine::Text>(name)) t->SetText(text);
  };
  set("S_Life", "第" + std::to_string(life.Life) + "世");
  // A stage the table no longer has still names its realm.
  std::string realm = levels.GetLevelDesc(life.Level, life.LevelQulity);
  set("S_Realm", realm.empty() ? levels.GetLevelName(life.Level) : realm);
  set("S_Detail", "修炼" + std::to_string(life.Turns) + "次 · 通过试炼" + std::to_string(life.Trials) + "次");
  set("S_End", LifeHistory::EndText(life.End));
  set("S_Seed", "天命之数 " + lifeseed::Text(life.Seed));
  set("S_Date", DateText(life.At));
  // Set for every row, not just the best, since a recycled cell may still carry the mark of the
  // life it showed before.
  if (engine::GameObject* best = fp->GetFObject("S_Best")) best->SetActive(index == _Best);
}
