// Reads the picture names out of the shipped tables, so a new row gets its picture without new code.
#include <nlohmann/json.hpp>

#include <cstdio>
#include <fstream>
#include <stdexcept>

#include "Art.h"

namespace art {
namespace {

// A missing table gives an empty array, so EachRow has nothing to walk and the tables that are
// there still get their pictures. A table that is there but does not parse, or whose top level is
// not an array, throws instead.
nlohmann::json Load(const std::string& path) {
  std::ifstream in(path);
  if (!in) {
    std::fprintf(stderr, "artgen: %s not found, no pictures from it\n", path.c_str());
    return nlohmann::json::array();
  }
  try {
    nlohmann::json doc = nlohmann::json::parse(in);
    if (!doc.is_array()) throw std::runtime_error("top level is not an array");
    return doc;
  } catch (const std::exception& e) {
    // Both the parser's errors and the check above pass through here, so either message starts
    // with the path of the table.
    throw std::runtime_error(path + ": " + e.what());
  }
}

// A picture name becomes a file name: it must not reach outside its folder.
std::string PictureName(const nlohmann::json& row, const char* key, bool mayBeEmpty) {
  std::string name = row.at(key).get<std::string>();
  if (name.empty() && !mayBeEmpty) throw std::runtime_error(std::string("empty \"") + key + "\"");
  // Two dots are refused anywhere in the name, so "a..b" fails as well as "../a" and "a/b", while
  // "sword_01" passes.
  if (name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos)
    throw std::runtime_error(std::string("\"") + key + "\" is not a plain picture name: " + name);
  return name;
}

// Numbers are truncated toward zero as the game reads them.
int Int(const nlohmann::json& row, const char* key) { return static_cast<int>(row.at(key).get<double>()); }

// Hands the records to the reader in file order. The first record that throws ends the run, with
// the table's path and the zero-based index put before the message: the third row reports as
// record 2.
template <class F>
void EachRow(const std::string& path, F&& read) {
  nlohmann::json doc = Load(path);
  for (size_t i = 0; i < doc.size(); ++i) {
    try {
      read(doc[i]);
    } catch (const std::exception& e) {
      throw std::runtime_error(path + " record " + std::to_string(i) + ": " + e.what());
    }
  }
}

}  // namespace

// An item may leave its picture name empty; a sword or a monster may not. A table that is missing
// leaves its list empty.
TableRows ReadTables(const std::string& dir) {
  TableRows rows;
  EachRow(dir + "/tbitem.json", [&](const nlohmann::json& r) {
    rows.Items.push_back({Int(r, "id"), r.at("name").get<std::string>(), PictureName(r, "iconRes", true)});
  });
  EachRow(dir + "/tbsword.json", [&](const nlohmann::json& r) {
    SwordRow s{Int(r, "id"), Int(r, "quality"), r.at("swordName").get<std::string>(), PictureName(r, "img", false), {}};
    // The elements have no key of their own for Int to look up, so the same truncation is written
    // out here: 3.9 becomes 3.
    for (const auto& m : r.at("merge")) s.Merge.push_back(static_cast<int>(m.get<double>()));
    rows.Swords.push_back(std::move(s));
  });
  EachRow(dir + "/tbmonster.json", [&](const nlohmann::json& r) {
    rows.Monsters.push_back({Int(r, "id"), Int(r, "monsterLevel"), Int(r, "quality"),
                             r.at("mosnterName").get<std::string>(), PictureName(r, "sprite", false)});
  });
  return rows;
}

void WriteNineSlice(const std::string& pngPath, int left, int bottom, int right, int top) {
  // Cuts the last four characters, so the path must end in an extension such as ".png":
  // "Frame.png" gets "Frame.json" beside it.
  std::string path = pngPath.substr(0, pngPath.size() - 4) + ".json";
  std::ofstream out(path);
  // The order is left, bottom, right, top, so DrawButton's sidecar reads {"border":[44,44,44,40]}.
  out << nlohmann::json{{"border", {left, bottom, right, top}}}.dump() << "\n";
  if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace art
