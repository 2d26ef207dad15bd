// Reading and checking the platform settings file.
#include "platform/PlatformSettings.h"

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>

#include "engine/assets/AssetStore.h"

namespace {

using Json = nlohmann::json;

// Turns the settings JSON into a PlatformSettings, or throws one PlatformSettingsError naming the
// file and the dotted key. Load reads the text and hands it to Parse, which walks the sections
// through Member and Id; both end in Fail, so the first bad key stops the parse and no half-filled
// result reaches the caller.
[[noreturn]] void Fail(const std::string& file, const std::string& key, const std::string& what) {
  throw PlatformSettingsError(file + ": " + key + ": " + what);
}

// The reference points into the parsed tree, so it is valid only while Parse's root lives. A
// parent that is not an object counts as missing too: with "CSJ": 5 the error names CSJ.AppID.
const Json& Member(const Json& object, const std::string& name, const std::string& file, const std::string& key) {
  if (!object.is_object() || !object.contains(name)) Fail(file, key, "missing");
  return object.at(name);
}

// An id is text of exactly `digits` decimal digits: numbers would lose leading zeros.
std::string Id(const Json& section, const std::string& name, std::size_t digits, const std::string& file,
               const std::string& sectionName) {
  std::string key = sectionName + "." + name;
  const Json& value = Member(section, name, file, key);
  if (!value.is_string()) Fail(file, key, "expected a text of " + std::to_string(digits) + " decimal digits");
  std::string text = value.get<std::string>();
  // An empty text passes this test, so the length comparison below is what rejects it. The
  // unsigned char parameter matters because isdigit is undefined for negative values.
  bool decimal = std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); });
  if (text.size() != digits || !decimal)
    Fail(file, key, "expected " + std::to_string(digits) + " decimal digits, found \"" + text + "\"");
  return text;
}

}  // namespace

PlatformSettings PlatformSettings::Parse(const std::string& text, const std::string& file) {
  // With exceptions off, malformed text gives a discarded value, which becomes the same error type
  // as other failures.
  Json root = Json::parse(text, nullptr, false);
  if (root.is_discarded()) Fail(file, "(file)", "not valid JSON");
  if (!root.is_object()) Fail(file, "(file)", "expected an object");

  PlatformSettings s;
  const Json& csj = Member(root, "CSJ", file, "CSJ");
  s.AppID = Id(csj, "AppID", 7, file, "CSJ");
  s.VideoId = Id(csj, "VideoId", 9, file, "CSJ");
  const Json& mediation = Member(csj, "MediationConfig", file, "CSJ.MediationConfig");
  // Each contains test must precede its lookup, since operator[] on a const object is undefined
  // for an absent key.
  if (!mediation.is_object() || !mediation.contains("cypher") || !mediation["cypher"].is_number() ||
      !mediation.contains("message") || !mediation["message"].is_string() ||
      mediation["message"].get<std::string>().empty())
    Fail(file, "CSJ.MediationConfig", "expected an object with a numeric \"cypher\" and a \"message\" text");
  // The whole object is written back compactly, extra keys included.
  s.MediationConfig = mediation.dump();

  const Json& hykb = Member(root, "Hykb", file, "Hykb");
  s.GameId = Id(hykb, "GameId", 5, file, "Hykb");
  return s;
}

PlatformSettings PlatformSettings::Load(engine::AssetStore& assets) {
  std::string file = std::string(Path) + ".json";
  std::optional<std::string> text = assets.ReadFile(file);
  if (!text) throw PlatformSettingsError(file + ": cannot be read from the assets (" + assets.Root() + ")");
  return Parse(*text, file);
}
