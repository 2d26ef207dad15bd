// The platform tests over every platform value.
#include <gtest/gtest.h>

#include <vector>

#include "framework/util/PlatformHelper.h"

namespace {

// Sets the static PlatformHelper::PlatformType to each listed value in turn and compares all seven
// predicates with a table row. The predicates take no argument and read that shared value, so both
// tests put it back to Editor at the end.
TEST(PlatformHelperTest, EachPlatformAnswersItsTests) {
  struct Case {
    PlatformType Type;
    bool Android, WX, Editor, WindowPlay, WXAndroid, WXIOS, WXDevtools;
  };
  // The groups overlap: the four WX values all answer IsWX, and three of them also have a test of
  // their own, while WX_PC has none. Editor counts as window play along with WebGL_Windows, and
  // WebGL_Phone answers false to everything.
  const std::vector<Case> cases = {
      {PlatformType::Editor, false, false, true, true, false, false, false},
      {PlatformType::Andriod, true, false, false, false, false, false, false},
      {PlatformType::WebGL_Windows, false, false, false, true, false, false, false},
      {PlatformType::WebGL_Phone, false, false, false, false, false, false, false},
      {PlatformType::WX_Android, false, true, false, false, true, false, false},
      {PlatformType::WX_IOS, false, true, false, false, false, true, false},
      {PlatformType::WX_PC, false, true, false, false, false, false, false},
      {PlatformType::WX_DevTools, false, true, false, false, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.Type));
    PlatformHelper::PlatformType = c.Type;
    EXPECT_EQ(PlatformHelper::IsAndroid(), c.Android);
    EXPECT_EQ(PlatformHelper::IsWX(), c.WX);
    EXPECT_EQ(PlatformHelper::IsEditor(), c.Editor);
    EXPECT_EQ(PlatformHelper::IsWindowPlay(), c.WindowPlay);
    EXPECT_EQ(PlatformHelper::IsWX_Android(), c.WXAndroid);
    EXPECT_EQ(PlatformHelper::IsWX_IOS(), c.WXIOS);
    EXPECT_EQ(PlatformHelper::IsWX_Devtools(), c.WXDevtools);
  }
  PlatformHelper::PlatformType = PlatformType::Editor;
}

TEST(PlatformHelperTest, InitPlatformInfoSelectsAndroid) {
  // Starting from another value makes the change by InitPlatformInfo visible.
  PlatformHelper::PlatformType = PlatformType::Editor;
  PlatformHelper::InitPlatformInfo();
  EXPECT_EQ(PlatformHelper::PlatformType, PlatformType::Andriod);
  // Pins the enumerator's number too, so reordering the enum fails here.
  EXPECT_EQ(static_cast<int>(PlatformHelper::PlatformType), 1);
  PlatformHelper::PlatformType = PlatformType::Editor;
}

}  // namespace
