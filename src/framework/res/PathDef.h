// Asset paths the game loads, relative to the asset store root; "{0}" is filled by the caller
// through PathDef::Format.
#pragma once
#include <string>
#include <string_view>

struct PathDef {
  static constexpr const char* UIRootPath = "UIRoot.prefab";
  static constexpr const char* UIPanelPath = "UIPanel/{0}.prefab";
  static constexpr const char* ConfigPath = "Config/";
  static constexpr const char* UISwordPath = "Image/Sword/{0}.png";
  static constexpr const char* UIForgePath = "Image/Forge/{0}.png";
  static constexpr const char* UICommonPath = "Image/Common/{0}.png";
  static constexpr const char* UIItemPath = "Image/Item/{0}.png";
  static constexpr const char* UIMonsterPath = "Image/Monster/{0}.png";
  static constexpr const char* UIButtonPath = "Image/Button/{0}.png";

  // `pattern` with every "{0}" replaced by `arg`; a pattern without "{0}" comes back unchanged.
  static std::string Format(std::string_view pattern, std::string_view arg) {
    std::string out;
    out.reserve(pattern.size() + arg.size());
    for (size_t i = 0; i < pattern.size();) {
      if (pattern.compare(i, 3, "{0}") == 0) {
        out.append(arg);
        i += 3;
      } else {
        out.push_back(pattern[i++]);
      }
    }
    return out;
  }
};
