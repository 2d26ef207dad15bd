// The screen that follows a breakthrough: it announces the realm reached and offers three rewards
// drawn for this life and realm, of which the player takes one. It has no close button.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/controls/XGroup.h"
#include "framework/events/ItemInfo.h"
#include "framework/ui/BasePanel.h"

class FUniversalPanel;

class LevelUpRewardPanel : public engine::ComponentOf<LevelUpRewardPanel, BasePanel> {
 public:
  static constexpr float OpenDuration = 0.4f;
  // Horizontal distance between the centres of two offers (canvas units).
  static constexpr float EntrySpacing = 290.0f;
  // The draw ids of the three offers, each multiplied by the realm reached.
  static constexpr int32_t FirstDrawId = 1996;
  static constexpr int OfferCount = 3;

  // The rewards a breakthrough may offer, in draw order.
  static std::vector<ItemInfo> RewardPool();

  // The distinct offers of a breakthrough to realm `level`, in display order, for the life's seed.
  static std::vector<ItemInfo> DrawOffers(int32_t level);

  // Opens the reward screen through the screen manager. Returns at once.
  static void Open();
  // What Open does instead, when set: tests set it to watch the calls.
  inline static std::function<void()> OpenHook;

  // Grows the frame in, plays the breakthrough sound, names the realm reached, draws the offers.
  void OnInit() override;
  // Draws offer `index` into `entry`.
  void RenderItem(int index, FUniversalPanel* entry);
  // "<item name>\n+<amount>".
  static std::string GetDesc(const ItemInfo& itemInfo);

  // The rewards offered, in display order.
  const std::vector<ItemInfo>& Offers() const { return _SelectInfos; }

 private:
  // Takes offer `index`: the entry shakes and locks, the reward is given, and once enough are taken
  // the screen closes and the end-of-realms check runs.
  void OnSelect(int index, FUniversalPanel* entry);

  std::vector<ItemInfo> _SelectInfos;
  int _TotalSelect = 1;
  int _SelectNum = 0;
  XGroup<FUniversalPanel> _SelectGroup;
};
