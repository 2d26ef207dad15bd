// The application shell: the portrait viewport inside any window, where the assets are found, the
// layout preview's failures, and the log's name given by the application.
#include <gtest/gtest.h>
#include <unistd.h>

#include <SDL.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/app/Application.h"
#include "engine/app/Preview.h"
#include "engine/core/Log.h"
#include "support/LogLines.h"

namespace fs = std::filesystem;

namespace {

// Checks the shell with plain values where it can and with real files where it must. Viewport
// sizes come from a table, the asset root search makes and removes a folder beside the test
// program, and the preview tests render headless from prefabs in a temporary folder. The fixture
// writes those prefabs first, and each application is then pointed at them through Options.
TEST(Viewport, FitKeepsTallWindowsWholeAndCentresA9By16ColumnInWiderOnes) {
  struct Case {
    int W, H;
    // Given as X, Y, Width, Height. In a wide window the column is height × 9 / 16, rounded down,
    // and the spare width is halved, rounded down too: 1080 gives 607, and (1920 - 607) / 2 gives
    // 656. For 541 × 960 the one spare pixel halves to 0.
    engine::Viewport Want;
  } cases[] = {
      {540, 960, {0, 0, 540, 960}},      // exactly 9:16
      {1080, 2400, {0, 0, 1080, 2400}},  // a taller phone uses the whole screen
      {1920, 1080, {656, 0, 607, 1080}},
      {1000, 1000, {219, 0, 562, 1000}},
      {541, 960, {0, 0, 540, 960}},      // one pixel too wide: the column, flush left after rounding
      {0, 0, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.W << "x" << c.H);
    engine::Viewport v = engine::Viewport::Fit(c.W, c.H);
    EXPECT_EQ(v.X, c.Want.X);
    EXPECT_EQ(v.Y, c.Want.Y);
    EXPECT_EQ(v.Width, c.Want.Width);
    EXPECT_EQ(v.Height, c.Want.Height);
  }
}

TEST(FindAssetRoot, AGivenRootWinsThenAssetsBesideTheProgramThenTheFallback) {
  EXPECT_EQ(engine::FindAssetRoot("/given", "/fallback"), "/given");
  char* base = SDL_GetBasePath();
  ASSERT_NE(base, nullptr);
  fs::path beside = fs::path(base) / "assets";
  SDL_free(base);
  // The test deletes this folder at its end, so it must not run where real assets already lie.
  if (fs::exists(beside)) GTEST_SKIP() << beside << " exists already";
  EXPECT_EQ(engine::FindAssetRoot("", "/fallback"), "/fallback");
  fs::create_directories(beside);
  std::string found = engine::FindAssetRoot("", "/fallback");
  // Removed before the comparison, so a wrong answer leaves no folder behind to make the next run
  // skip.
  fs::remove_all(beside);
  EXPECT_EQ(found, beside.string());
}

class PreviewTest : public ::testing::Test {
 protected:
  PreviewTest() {
    // The process id keeps test processes running side by side out of each other's folder.
    Folder = fs::temp_directory_path() / ("jx-preview-" + std::to_string(getpid()));
    fs::create_directories(Folder / "UIPanel");
    std::ofstream(Folder / "UIPanel" / "Plain.prefab") << R"({"name": "Plain"})";
    // This parses as JSON and differs from Plain only by the key "colour", so that key is what
    // gets it refused.
    std::ofstream(Folder / "UIPanel" / "Broken.prefab") << R"({"name": "Plain", "colour": 1})";
  }
  ~PreviewTest() override { fs::remove_all(Folder); }
  engine::AppOptions Options() const {
    engine::AppOptions o;
    o.Headless = true;
    o.Width = 108;
    o.Height = 192;
    o.AssetRoot = Folder.string();
    return o;
  }
  fs::path Folder;
};

TEST_F(PreviewTest, AMissingOrBrokenLayoutOrAnUnwritableFileFailsWithALogLineAndNoPicture) {
  struct Case {
    const char* Layout;
    std::string Out;
  } cases[] = {
      {"UIPanel/Missing", (Folder / "missing.png").string()},
      {"UIPanel/Broken", (Folder / "broken.png").string()},
      {"UIPanel/Plain", (Folder / "no-such-folder" / "plain.png").string()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Layout);
    engine::Application app(Options());
    // A new recorder for each case, made after the application, so errors from an earlier case
    // cannot satisfy this one's count.
    testing_support::LogLines logs;
    EXPECT_FALSE(engine::RenderPreview(app, c.Layout, c.Out));
    EXPECT_GE(logs.Errors(), 1);
    EXPECT_FALSE(fs::exists(c.Out));
  }
  // The layout that failed above now succeeds with a writable path, which shows that the missing
  // folder caused that failure.
  engine::Application app(Options());
  std::string out = (Folder / "plain.png").string();
  EXPECT_TRUE(engine::RenderPreview(app, "UIPanel/Plain", out));
  EXPECT_GT(fs::file_size(out), 0u);
}

TEST(Log, TheConsoleLinesCarryTheNameTheApplicationGives) {
  engine::log::SetConsoleEnabled(true);
  testing::internal::CaptureStderr();
  engine::log::SetName("试剑app");
  engine::log::Info("hello");
  std::string written = testing::internal::GetCapturedStderr();
  // Turned off again before the checks, so the console setting does not carry over into later
  // tests.
  engine::log::SetConsoleEnabled(false);
  EXPECT_NE(written.find("[试剑app]"), std::string::npos) << written;
  EXPECT_NE(written.find("hello"), std::string::npos) << written;
}

}  // namespace
