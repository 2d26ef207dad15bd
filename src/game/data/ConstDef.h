// The item ids by which every player quantity is counted: in the item list, in rewards and in
// value lookups. Seven of them have a field of their own in the player record.
#pragma once
#include <cstdint>

struct ConstDef {
  static constexpr int32_t JadeId = 1;
  static constexpr int32_t LifeId = 2;
  static constexpr int32_t TalentId = 3;
  static constexpr int32_t FightId = 4;
  static constexpr int32_t LuckyId = 5;
  static constexpr int32_t SoltId = 6;
  static constexpr int32_t TimeId = 7;
  static constexpr int32_t ReincarnationId = 8;
  static constexpr int32_t ExpId = 9;
  static constexpr int32_t AttackId = 10;
  static constexpr int32_t MetalRockId = 11;
  static constexpr int32_t WoodRockId = 12;
  static constexpr int32_t WaterRockId = 13;
  static constexpr int32_t FireRockId = 14;
  static constexpr int32_t SandRockId = 15;
  static constexpr int32_t LawRockId = 16;
  static constexpr int32_t SwordNum = 20;
  static constexpr int32_t EventFlag = 25;
  static constexpr int32_t ReincarnationDamage = 26;
  static constexpr int32_t ExtraAttack = 27;
};
