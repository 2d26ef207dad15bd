// An item id and a count: one entry of the player's item list, and what a drop or reward hands out.
// It lives here, below the game, because the event records carry it.
#pragma once
#include <cstdint>

struct ItemInfo {
  int32_t ItemId = 0;
  int32_t ItemNum = 0;

  ItemInfo() = default;
  ItemInfo(int32_t itemId, int32_t itemNum) : ItemId(itemId), ItemNum(itemNum) {}
  bool operator==(const ItemInfo&) const = default;
};
