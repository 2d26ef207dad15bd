// An item id and an amount: the unit of the player's item list, of rewards and of fight drops.
#pragma once
#include <cstdint>

struct ItemInfo {
  std::int32_t ItemId = 0;
  std::int32_t ItemNum = 0;

  bool operator==(const ItemInfo&) const = default;
};
