// The CJK font the render tests set text in, read once into FontData bytes.
#pragma once
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Text.h"

namespace render_test {
// A whole file in one read (empty when it cannot be opened): the system's CJK font is 19 MB, which a
// character-by-character copy took seconds over in an unoptimised, sanitized test.
inline std::vector<unsigned char> ReadBytes(const std::string& path) {
  std::vector<unsigned char> bytes;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return bytes;
  bytes.resize(static_cast<size_t>(in.tellg()));
  in.seekg(0);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

inline std::shared_ptr<const engine::FontData> CjkFont() {
  static const std::shared_ptr<const engine::FontData> font = [] {
    auto data = std::make_shared<engine::FontData>();
    data->Name = "NotoSansCJK-Regular";
    data->Bytes = ReadBytes("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc");
    return data;
  }();
  return font;
}
}  // namespace render_test
