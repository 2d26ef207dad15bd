// Names of the configuration enumerations for the records' log text.
#include "game/config/Enums.h"

namespace cfg {

// The switch has no default label, so a compiler with switch warnings on can point out an
// enumerator that was added without a case. The function still returns for undeclared numbers,
// through the line after the switch.
std::string ToString(Effect value) {
  switch (value) {
    case Effect::AddAttribute: return "AddAttribute";
    case Effect::LevelUP_AddAttribute: return "LevelUP_AddAttribute";
    case Effect::Challenge_AddAttribute: return "Challenge_AddAttribute";
    case Effect::AddDropRock: return "AddDropRock";
    // The text repeats the enumerator's own spelling, so a name found in a log can be searched for
    // in the code as it stands. Renaming the enumerator means changing both sides of this line.
    case Effect::Cultivate_AddAttribyte: return "Cultivate_AddAttribyte";
    case Effect::Cultivate_AddDamage: return "Cultivate_AddDamage";
    case Effect::AttributeToAttribute: return "AttributeToAttribute";
    case Effect::AttributeToDamage: return "AttributeToDamage";
    case Effect::ReduceForgeCost: return "ReduceForgeCost";
    case Effect::ReduceLevelUpNeed: return "ReduceLevelUpNeed";
    case Effect::LevelUp_FreeDice: return "LevelUp_FreeDice";
    case Effect::Limit_AttackCount: return "Limit_AttackCount";
    case Effect::Shop_FreeDice: return "Shop_FreeDice";
    case Effect::RockToDamage: return "RockToDamage";
    case Effect::AddElementDamage: return "AddElementDamage";
    case Effect::Reincarnation_AddDamage: return "Reincarnation_AddDamage";
    case Effect::ProbalityCrit: return "ProbalityCrit";
    case Effect::EasyHurt: return "EasyHurt";
    case Effect::MoreChange: return "MoreChange";
    case Effect::HighLevel: return "HighLevel";
    case Effect::FakerLevel: return "FakerLevel";
    case Effect::Immolate: return "Immolate";
    case Effect::LifeToAttack: return "LifeToAttack";
    case Effect::Beheaded: return "Beheaded";
    case Effect::PercentageAttack: return "PercentageAttack";
    case Effect::LevelKill: return "LevelKill";
    case Effect::TotalSwordDamage: return "TotalSwordDamage";
    case Effect::RandomForge: return "RandomForge";
    case Effect::KillAddLife: return "KillAddLife";
    case Effect::LifeToCrit: return "LifeToCrit";
    case Effect::LowLevelAttack: return "LowLevelAttack";
    case Effect::LifeAddAttack: return "LifeAddAttack";
    case Effect::Attribute_AddAttack: return "Attribute_AddAttack";
    case Effect::AddSkill: return "AddSkill";
    case Effect::Shop_FreeItem: return "Shop_FreeItem";
    case Effect::Sell_AddPrice: return "Sell_AddPrice";
    case Effect::Sword_AddDamage: return "Sword_AddDamage";
    case Effect::NoAttack_AddDamage: return "NoAttack_AddDamage";
    case Effect::Attack_AddDamage: return "Attack_AddDamage";
  }
  // Reached only when no case matched: a record holding effect 11 logs "11". The cast is required
  // because a scoped enumeration does not convert to a number by itself, and std::to_string takes
  // numbers.
  return std::to_string(static_cast<int32_t>(value));
}

// Works like the Effect overload. The overloads share one name so that the records' generic log
// code can call ToString on an enum field without knowing which enumeration it holds.
std::string ToString(OptionType value) {
  switch (value) {
    case OptionType::None: return "None";
    case OptionType::Item: return "Item";
    case OptionType::Sword: return "Sword";
    case OptionType::Event: return "Event";
    case OptionType::Fight: return "Fight";
    case OptionType::Flag: return "Flag";
    case OptionType::Achievement: return "Achievement";
    case OptionType::Quit: return "Quit";
    case OptionType::Restart: return "Restart";
    case OptionType::SwordHome: return "SwordHome";
    case OptionType::Travel: return "Travel";
    case OptionType::GambleStone: return "GambleStone";
  }
  // An option type of 0 or 13 ends here and is logged as "0" or "13", since the declared values
  // run from 1 to 12.
  return std::to_string(static_cast<int32_t>(value));
}

// A new flag needs its case here as well as its enumerator; without the case its number is logged
// instead of its name.
std::string ToString(FlagType value) {
  switch (value) {
    case FlagType::BloodSkill: return "BloodSkill";
    case FlagType::DangQiuQian: return "DangQiuQian";
    case FlagType::LiuMinMouse: return "LiuMinMouse";
    case FlagType::Protect: return "Protect";
    case FlagType::QuYing: return "QuYing";
  }
  // A flag of 6 gives "6".
  return std::to_string(static_cast<int32_t>(value));
}

}  // namespace cfg
