// Platform tests over the one platform value.
#include "framework/util/PlatformHelper.h"

// Answers platform questions by comparing one static value, which stays Editor until
// InitPlatformInfo runs, so IsEditor and IsWindowPlay hold before then.
void PlatformHelper::InitPlatformInfo() { PlatformType = ::PlatformType::Andriod; }

// The leading :: reaches the enum, because inside the class the static member of the same name
// hides it.
bool PlatformHelper::IsAndroid() { return PlatformType == ::PlatformType::Andriod; }

bool PlatformHelper::IsWX() {
  switch (PlatformType) {
    case ::PlatformType::WX_Android:
    case ::PlatformType::WX_IOS:
    case ::PlatformType::WX_PC:
    case ::PlatformType::WX_DevTools:
      return true;
    // Both WebGL values land here, as would a newly added enum value.
    default:
      return false;
  }
}

bool PlatformHelper::IsEditor() { return PlatformType == ::PlatformType::Editor; }

bool PlatformHelper::IsWindowPlay() {
  return PlatformType == ::PlatformType::Editor || PlatformType == ::PlatformType::WebGL_Windows;
}

bool PlatformHelper::IsWX_Android() { return PlatformType == ::PlatformType::WX_Android; }
bool PlatformHelper::IsWX_IOS() { return PlatformType == ::PlatformType::WX_IOS; }
bool PlatformHelper::IsWX_Devtools() { return PlatformType == ::PlatformType::WX_DevTools; }

void PlatformHelper::Shake() {}
