// Loading of the shipped tables for the content checks, and the text helpers they share.
#include "ShippedTables.h"

#include <exception>

#include "engine/assets/AssetStore.h"

namespace content {

// Empty means the load went through. It is static because the load runs once per suite, while
// SetUp reads it before each test.
std::string ShippedTables::_LoadError;
std::unique_ptr<engine::Runtime> ShippedTables::_Runtime;

void ShippedTables::SetUpTestSuite() {
  _LoadError.clear();
  Config::Unload();
  Config::SetTextSource({});
  // The game's own loader: the asset loader of a runtime whose assets are the shipped sources.
  _Runtime = std::make_unique<engine::Runtime>();
  _Runtime->Service<engine::AssetStore>().SetRoot(std::string(JX_SOURCE_DIR) + "/assets");
  try {
    Config::Init();
  } catch (const std::exception& e) {
    // The message is kept instead of thrown on, so that SetUp can fail each test with it. A fatal
    // failure in SetUp keeps the test body from running and reaching for tables that did not load.
    _LoadError = e.what();
  }
}

void ShippedTables::TearDownTestSuite() {
  // The tables go first, while the runtime they were loaded through still exists.
  Config::Unload();
  _Runtime.reset();
}

void ShippedTables::SetUp() {
  if (!_LoadError.empty()) FAIL() << "shipped tables do not load: " << _LoadError;
}

// The pointers lead into the loaded tables, so they must not be used after Config::Unload.
std::vector<const cfg::Sword*> ShippedTables::SwordsOfGrade(int32_t grade) {
  std::vector<const cfg::Sword*> list;
  for (const cfg::Sword& sword : T().TbSword().DataList())
    if (sword.Quality == grade) list.push_back(&sword);
  return list;
}

std::vector<const cfg::Monster*> ShippedTables::MonstersOfTier(int32_t tier) {
  std::vector<const cfg::Monster*> list;
  for (const cfg::Monster& monster : T().TbMonster().DataList())
    if (monster.MonsterLevel == tier) list.push_back(&monster);
  return list;
}

std::vector<char32_t> CodePoints(const std::string& text) {
  std::vector<char32_t> points;
  size_t i = 0;
  while (i < text.size()) {
    unsigned char lead = static_cast<unsigned char>(text[i]);
    // The high bits of the lead byte give the length: 110 means two, 1110 three, 11110 four. 0
    // marks a byte that cannot start a sequence, such as a stray continuation byte.
    int length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || i + length > text.size()) {
      points.push_back(U'\uFFFD');
      ++i;
      continue;
    }
    // The mask drops the length bits: for E9 87 91 the length is 3, E9 & 0F leaves 9, and the next
    // two bytes add six bits each to give U+91D1.
    char32_t point = length == 1 ? lead : lead & (0xFF >> (length + 1));
    bool valid = true;
    for (int k = 1; k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next >> 6) != 0x2) valid = false;
      point = (point << 6) | (next & 0x3F);
    }
    points.push_back(valid ? point : U'\uFFFD');
    // After a bad sequence just one byte is skipped, so a valid character right behind it is still
    // found.
    i += valid ? length : 1;
  }
  return points;
}

bool HasHanzi(const std::string& text) {
  for (char32_t point : CodePoints(text))
    if ((point >= 0x4E00 && point <= 0x9FFF) || (point >= 0x3400 && point <= 0x4DBF)) return true;
  return false;
}

bool HasAsciiAlnum(const std::string& text) {
  for (char c : text)
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) return true;
  return false;
}

bool IsPictureName(const std::string& name) {
  if (name.empty()) return false;
  for (char c : name)
    if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
  return true;
}

std::vector<std::string> Split(const std::string& text, const std::string& separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  // With n separators there are n + 1 pieces, and an empty text gives one empty piece. The
  // separator must not be empty, or start would stop advancing.
  while (true) {
    size_t at = text.find(separator, start);
    if (at == std::string::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, at - start));
    start = at + separator.size();
  }
}

std::set<int> Placeholders(const std::string& text) {
  std::set<int> numbers;
  // Searching on from open + 1 lets "{{0}" yield 0 on the second round; "{}" and "{x}" are passed
  // over.
  for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
    size_t close = text.find('}', open);
    if (close == std::string::npos) break;
    std::string inner = text.substr(open + 1, close - open - 1);
    bool digits = !inner.empty();
    for (char c : inner) digits = digits && c >= '0' && c <= '9';
    if (digits) numbers.insert(std::stoi(inner));
  }
  return numbers;
}

}  // namespace content
