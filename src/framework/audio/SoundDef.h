// Paths of the sounds the game plays, relative to the asset store root, without extension.
#pragma once

struct SoundDef {
  static constexpr const char* ClickSound = "Sound/Click";
  static constexpr const char* SelectCard = "Sound/SelectCard";
  static constexpr const char* Attack = "Sound/Attack";
  static constexpr const char* Cultivate = "Sound/Cultivate";
  static constexpr const char* LevelUpSound = "Sound/LevelUp";
  static constexpr const char* SwordSound = "Sound/SwordSound";
  static constexpr const char* RewardSound = "Sound/Reward";
};
