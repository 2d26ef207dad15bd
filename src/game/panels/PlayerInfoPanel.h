// The life summary screen: realm and stage, experience towards the next breakthrough, the counters of
// the life (reincarnations, turns, rocks), and the way to end this life of one's own accord.
#pragma once
#include <array>
#include <cstdint>
#include <functional>

#include "framework/controls/XGroup.h"
#include "framework/ui/BasePanel.h"
#include "game/data/ConstDef.h"

class PlayerInfoPanel : public engine::ComponentOf<PlayerInfoPanel, BasePanel> {
 public:
  // Where the body starts its slide (anchored position) and how long the slide takes.
  static constexpr float SlideFromX = 1000.0f;
  static constexpr float SlideDuration = 0.4f;
  // The counters, two to a row: distance between the columns and between the rows (canvas units).
  static constexpr float ColumnSpacing = 380.0f;
  static constexpr float RowSpacing = 150.0f;

  // The counters shown, in this order.
  static constexpr std::array<int32_t, 8> _List = {ConstDef::ReincarnationId, ConstDef::TimeId,
                                                   ConstDef::MetalRockId,     ConstDef::WoodRockId,
                                                   ConstDef::WaterRockId,     ConstDef::FireRockId,
                                                   ConstDef::SandRockId,      ConstDef::LawRockId};

  // Opens the summary of the running life through the screen manager. Returns at once.
  static void Open();
  // What Open does instead, when set: tests set it to watch the calls.
  inline static std::function<void()> OpenHook;

  // Slides the body in, binds the buttons and reads the values once.
  void OnInit() override;
  // Realm and stage, and the experience against the next breakthrough's need.
  void RefreshLevel();
  void RenderItem(int index, FUniversalPanel* entry);
  // Asks whether to end this life.
  void OnClickFinishBtn();
  // The answer: yes closes the summary and ends the life back to the menu; no leaves all as it is.
  void FinishReincarnation(bool ret);

 private:
  XGroup<FUniversalPanel> _ItemGroup;
  float _ItemY = 0;  // the template's height: the first row
};
