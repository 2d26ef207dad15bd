// Attribute values with their sword bonuses, and the coloured titles of attribute values.
#include "game/manager/AttributeManager.h"

#include <algorithm>
#include <array>

#include "game/data/ConstDef.h"
#include "game/manager/RuleSupport.h"
#include "game/manager/SwordManager.h"

namespace {

// Titles by value 0..5 (values outside are clamped), per attribute type.
constexpr std::array<std::array<const char*, 6>, 3> Titles = {{
    {">榆木尘心</color>", ">凡胎浊骨</color>", ">灵智初开</color>", ">过目不忘</color>", ">九转慧根</color>",
     ">仙帝转世</color>"},
    {">纸上谈兵</color>", ">稳扎稳打</color>", ">猛虎下山</color>", ">百战成尊</color>", ">狂战血脉</color>",
     ">斗战圣体</color>"},
    {">天厌之相</color>", ">气运如烛</color>", ">吉人天相</color>", ">福星高照</color>", ">气运如龙</color>",
     ">天命之子</color>"},
}};

// Guards the arithmetic and the table lookup below, which use the type's number directly and would
// go out of range for another value.
bool IsAttribute(AttributeType type) {
  return type == AttributeType::Talent || type == AttributeType::Fight || type == AttributeType::Lucky;
}

}  // namespace

int32_t AttributeManager::GetExtraAttributeValue(AttributeType type) const {
  // Another type has no item id here, so it gets no bonus instead of one looked up under an
  // unrelated id.
  if (!IsAttribute(type)) return 0;
  // The attribute's item id names it in the sword data: 3, 4, 5.
  int32_t itemId = ConstDef::TalentId + static_cast<int32_t>(type);
  return SwordManager::Instance().GetSwordEffectValue(cfg::Effect::AddAttribute, itemId);
}

// The sword bonus is added at the time of asking and not written to the record, so the result
// follows the swords' current effect. A type other than the three gives 0.
int32_t AttributeManager::GetAttribute(AttributeType type) const {
  const PlayerData& p = rules::Record();
  int32_t base = 0;
  switch (type) {
    case AttributeType::Talent: base = p.Talent; break;
    case AttributeType::Fight: base = p.Fight; break;
    case AttributeType::Lucky: base = p.Lucky; break;
    default: return 0;
  }
  return rules::WrapAdd(base, GetExtraAttributeValue(type));
}

// Gives the six hex digits without the hash sign, which GetDesc puts in front. Qualities of 0 and
// below are grey, and those above 5 share the white of quality 1.
std::string AttributeManager::GetQualityColor(int32_t quality) {
  switch (quality) {
    case 1: return "FFFFFF";
    case 2: return "62FF00";
    case 3: return "00FFFD";
    case 4: return "FF5600";
    case 5: return "FFD600";
    default: return quality <= 0 ? "A4A3A3" : "FFFFFF";
  }
}

std::string AttributeManager::GetDesc(AttributeType type, int32_t value) {
  if (!IsAttribute(type)) return {};
  const auto& titles = Titles[static_cast<size_t>(type)];
  // Each title begins with the bracket that ends the opening colour tag and carries the closing
  // tag, so the hex code must come directly before it. Fight at 3 joins 00FFFD with the fourth
  // title of the second row. The clamp keeps the index inside the row: -1 takes the first title.
  return "<color=#" + GetQualityColor(value) + titles[static_cast<size_t>(std::clamp(value, 0, 5))];
}
