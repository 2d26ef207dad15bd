// Enumerations stored as numbers in the table files: sword effects, event option results and
// event flags. Values are never validated on load, so an undeclared number is carried as it is.
#pragma once
#include <cstdint>
#include <string>

namespace cfg {

// A sword's effect. 11, 25 and 35 are unused numbers in the data, not gaps to fill.
enum class Effect : int32_t {
  AddAttribute = 1,
  LevelUP_AddAttribute = 2,
  Challenge_AddAttribute = 3,
  AddDropRock = 4,
  Cultivate_AddAttribyte = 5,
  Cultivate_AddDamage = 6,
  AttributeToAttribute = 7,
  AttributeToDamage = 8,
  ReduceForgeCost = 9,
  ReduceLevelUpNeed = 10,
  LevelUp_FreeDice = 12,
  Limit_AttackCount = 13,
  Shop_FreeDice = 14,
  RockToDamage = 15,
  AddElementDamage = 16,
  Reincarnation_AddDamage = 17,
  ProbalityCrit = 18,
  EasyHurt = 19,
  MoreChange = 20,
  HighLevel = 21,
  FakerLevel = 22,
  Immolate = 23,
  LifeToAttack = 24,
  Beheaded = 26,
  PercentageAttack = 27,
  LevelKill = 28,
  TotalSwordDamage = 29,
  RandomForge = 30,
  KillAddLife = 31,
  LifeToCrit = 32,
  LowLevelAttack = 33,
  LifeAddAttack = 34,
  Attribute_AddAttack = 36,
  AddSkill = 37,
  Shop_FreeItem = 38,
  Sell_AddPrice = 39,
  Sword_AddDamage = 40,
  NoAttack_AddDamage = 41,
  Attack_AddDamage = 42,
};

// What choosing an event option does.
enum class OptionType : int32_t {
  None = 1,
  Item = 2,
  Sword = 3,
  Event = 4,
  Fight = 5,
  Flag = 6,
  Achievement = 7,
  Quit = 8,
  Restart = 9,
  SwordHome = 10,
  Travel = 11,
  GambleStone = 12,
};

// Event flag numbers, as used by conditions and by the flag option.
enum class FlagType : int32_t {
  BloodSkill = 1,
  DangQiuQian = 2,
  LiuMinMouse = 3,
  Protect = 4,
  QuYing = 5,
};

// The declared name of the value, or its decimal number when the enumeration does not declare it.
std::string ToString(Effect value);
std::string ToString(OptionType value);
std::string ToString(FlagType value);

}  // namespace cfg
