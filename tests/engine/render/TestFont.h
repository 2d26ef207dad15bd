// The CJK font the render tests set text in, read once into FontData bytes.
#pragma once
#include <fstream>
#include <iterator>
#include <memory>

#include "engine/render/Text.h"

namespace render_test {
inline std::shared_ptr<const engine::FontData> CjkFont() {
  static const std::shared_ptr<const engine::FontData> font = [] {
    auto data = std::make_shared<engine::FontData>();
    data->Name = "NotoSansCJK-Regular";
    std::ifstream in("/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc", std::ios::binary);
    data->Bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return data;
  }();
  return font;
}
}  // namespace render_test
