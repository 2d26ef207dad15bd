// The shop a shop card opens: three or four goods drawn for this turn, each bought once per set for
// jade, and a paid refresh that draws a new set. Rack swords can make goods and refreshes free.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "framework/controls/XGroup.h"
#include "framework/ui/BasePanel.h"
#include "game/config/Records.h"

class FUniversalPanel;
class XButton;

class ShopPanel : public engine::ComponentOf<ShopPanel, BasePanel> {
 public:
  static constexpr float OpenDuration = 0.4f;
  // The refreshes cost RefreshStep, 2 × RefreshStep, ... once the free ones are used.
  static constexpr int32_t RefreshStep = 20;
  // The first draw id of a set; each refresh moves every id of the next set on.
  static constexpr int32_t FirstDrawId = 1996;
  // Goods per row of the display, and the distance between two goods' centres (canvas units).
  static constexpr int PerRow = 2;
  static constexpr float ColumnSpacing = 350.0f;
  static constexpr float RowSpacing = 400.0f;

  // The set of goods of this turn after `refreshNum` refreshes, in display order (distinct goods).
  static std::vector<const cfg::Goods*> DrawGoods(int32_t refreshNum);
  // The price of the refresh that follows `refreshNum` bought ones, after the rack's free refreshes.
  static int32_t RefreshPrice(int32_t refreshNum);

  // What goods at place `index` of a set costs with the rack's free goods.
  static int32_t PriceAt(int index, const cfg::Goods& goods);
  // A purchase: the goods' item given with its reward flight, `price` jade taken.
  static void Deliver(const cfg::Goods& goods, int32_t price);

  // Opens the shop through the screen manager. Returns at once.
  static void Open();
  // What Open does instead, when set: tests set it to watch the calls.
  inline static std::function<void()> OpenHook;

  // Grows the frame in, binds close and refresh, reads the free goods of the rack, draws the goods.
  void OnInit() override;
  // The price of the next refresh, after the rack's free refreshes, on the refresh button.
  void RefreshBtn();
  // Draws this turn's set for the refreshes bought so far; every entry can be bought again.
  void RefreshGoods();
  // Pays for a refresh and draws the next set; the jade-shortage dialog when the jade is short.
  void OnClickRefreshBtn();
  // Draws goods `index` into `entry`.
  void RenderItem(int index, FUniversalPanel* entry);
  // "<item name>\n+<count>".
  static std::string GetDesc(const cfg::item::ItemNum& itemNum);
  // The answer to the purchase question: on yes the goods last clicked is given and paid for.
  void BuyItem(bool ret);

  // The goods on offer, in display order, and the price of the next refresh.
  const std::vector<const cfg::Goods*>& Goods() const { return _SelectInfos; }
  int32_t RefreshCost() const { return _RefreshCost; }

 private:
  // What goods `index` costs: nothing for the rack's free ones.
  int32_t PriceOf(int index) const;
  // A click on an entry: the purchase question, or the jade-shortage dialog.
  void OnClickGoods(int index, FUniversalPanel* entry);

  std::vector<const cfg::Goods*> _SelectInfos;
  const cfg::Goods* _SelectGoods = nullptr;
  engine::Ref<XButton> _SelectBtn;
  engine::ObjectRef _SelectEntry;
  int32_t _RefreshNum = 0;
  int32_t _RefreshCost = 0;
  int32_t _FreeNum = 0;
  XButton* _RefreshBtn = nullptr;
  XGroup<FUniversalPanel> _SelectGroup;
};
