// The breakthrough screen: the grades of the next realm the player may reach, each with its
// experience requirement; choosing one performs the breakthrough and opens the reward screen.
#pragma once
#include <cstdint>
#include <functional>
#include <vector>

#include "framework/controls/XGroup.h"
#include "framework/ui/BasePanel.h"

class FUniversalPanel;

class LevelUpPanel : public engine::ComponentOf<LevelUpPanel, BasePanel> {
 public:
  // Seconds the frame takes to grow in.
  static constexpr float OpenDuration = 0.4f;
  // Vertical distance between the centres of two grade entries (canvas units).
  static constexpr float EntrySpacing = 150.0f;

  // Opens the breakthrough screen over the main screen through the screen manager. Returns at once.
  static void Open();
  // What Open does instead, when set: tests set it to watch the calls.
  inline static std::function<void()> OpenHook;

  // Grows the frame in, binds close, works out the grades and draws one entry per grade.
  void OnInit() override;
  // The grades offered from the record's realm and grade and the rack's high-breakthrough effect,
  // ascending; grade 0 alone for the last step from realm 8. Refreshes the entries.
  void CalQuality();
  // Draws grade `index` into `entry`: its name, its requirement after the rack's reduction, and a
  // button that works only with enough experience.
  void RenderSelectItem(int index, FUniversalPanel* entry);

  // The grades the record's realm and grade and the rack allow, ascending (what CalQuality shows).
  static std::vector<int32_t> Grades();
  // The grades offered, ascending.
  const std::vector<int32_t>& SelectQuality() const { return _SelectQuality; }
  // The experience a breakthrough to grade `quality` of the next realm asks, after the rack's
  // reduction; 0 when the table has no such row.
  static int32_t Requirement(int32_t quality);

 private:
  // The breakthrough itself: this screen closes and the reward screen opens.
  void OnSelect(int32_t quality);

  XGroup<FUniversalPanel> _SelectGroup;
  std::vector<int32_t> _SelectQuality;
};
