// Fixture over the table files the game ships (assets/Config), loaded once through the game's own
// loader, plus small helpers the content checks share: text scanning and id sets.
#pragma once
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Runtime.h"
#include "game/config/Config.h"

namespace content {

class ShippedTables : public ::testing::Test {
 protected:
  // Loads the shipped files with the real loader; a load error fails every test with its message.
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;

  static const cfg::Tables& T() { return Config::Table(); }

  // The sword kinds of one grade, in table order.
  static std::vector<const cfg::Sword*> SwordsOfGrade(int32_t grade);
  // The monster kinds of one tier, in table order.
  static std::vector<const cfg::Monster*> MonstersOfTier(int32_t tier);

 private:
  static std::string _LoadError;
  static std::unique_ptr<engine::Runtime> _Runtime;
};

// Unicode code points of a UTF-8 text; an invalid sequence yields U+FFFD.
std::vector<char32_t> CodePoints(const std::string& text);
// At least one CJK ideograph.
bool HasHanzi(const std::string& text);
// Any ASCII letter or digit (a placeholder name such as "怪物1" or an untranslated word).
bool HasAsciiAlnum(const std::string& text);
// A picture name the asset paths can carry: non-empty, ASCII letters and digits only.
bool IsPictureName(const std::string& name);
// Pieces of `text` between occurrences of `separator`, empty pieces kept.
std::vector<std::string> Split(const std::string& text, const std::string& separator);
// The numbers n of "{n}" placeholders in a format text.
std::set<int> Placeholders(const std::string& text);

}  // namespace content
