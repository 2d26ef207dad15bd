// Which platform the game runs on, set once at start-up, and the tests the rest of the game asks of it.
#pragma once
#include <cstdint>

enum class PlatformType : std::int32_t {
  Editor = 0,
  Andriod = 1,
  WebGL_Windows = 2,
  WebGL_Phone = 3,
  WX_Android = 4,
  WX_IOS = 5,
  WX_PC = 6,
  WX_DevTools = 7,
};

class PlatformHelper {
 public:
  // The running platform; `Editor` until the entry routine calls InitPlatformInfo.
  inline static ::PlatformType PlatformType = ::PlatformType::Editor;

  // Marks this build as running on Android.
  static void InitPlatformInfo();
  // True on Android.
  static bool IsAndroid();
  // True on any of the four mini-game host types.
  static bool IsWX();
  // True in the editor.
  static bool IsEditor();
  // True where the game plays in a desktop window: the editor or a desktop browser.
  static bool IsWindowPlay();
  static bool IsWX_Android();
  static bool IsWX_IOS();
  static bool IsWX_Devtools();
  // A short device vibration; none of our builds vibrate, so it does nothing.
  static void Shake();
};
