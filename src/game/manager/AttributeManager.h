// The rule manager of the player's three attributes (comprehension, fighting power, luck): their
// values with the rack's bonuses, and the titles and colours that describe a value. No state.
#pragma once
#include <cstdint>
#include <string>

#include "game/manager/BaseManager.h"

enum class AttributeType : int32_t { Talent = 0, Fight = 1, Lucky = 2 };

class AttributeManager : public BaseManager<AttributeManager> {
 public:
  // The attribute's base points plus the rack's bonus for it; 0 for any other type.
  int32_t GetAttribute(AttributeType type) const;
  // The rack's bonus alone: the AddAttribute swords naming the attribute; 0 for any other type.
  int32_t GetExtraAttributeValue(AttributeType type) const;
  // Six hex digits for a grade: grey at 0 or below, then white, green, cyan, orange, gold; white from 6.
  static std::string GetQualityColor(int32_t quality);
  // "<color=#RRGGBB>title</color>" for an attribute value; empty for any other type.
  static std::string GetDesc(AttributeType type, int32_t value);
};
