// Layouts loaded ahead for the screens the one on show opens: each from its own later frame, kept for
// the opening, skipped when missing, and never for an owner gone before its time.
#include <gtest/gtest.h>

#include <filesystem>

#include "Panels.h"

namespace fwtest {
namespace {

class PrefetchTest : public PanelTest {
 protected:
  PrefetchTest() { Ui().InitRoot(); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // The layout's file gone: only a template loaded before can open the screen now.
  void Forget(const std::string& name) { std::filesystem::remove(AssetRoot / ("UIPanel/" + name + ".prefab")); }
};

TEST_F(PrefetchTest, LoadedLayoutsOpenTheirScreensWithoutTheirFilesAndAMissingOneIsSkipped) {
  Ui().PrefetchLater({"Nowhere", "PanelA", "PanelB"}, nullptr, 0.1);
  Frames(30);
  Forget("PanelA");
  Forget("PanelB");
  EXPECT_NE(Ui().Show<PanelA>(), nullptr);
  EXPECT_NE(Ui().Show<PanelB>(), nullptr);
  EXPECT_GE(Logs.Count("Nowhere"), 1);
}

TEST_F(PrefetchTest, NothingIsLoadedBeforeItsTimeOrForAnOwnerGoneFirst) {
  PanelC* owner = Ui().Show<PanelC>();
  ASSERT_NE(owner, nullptr);
  Ui().PrefetchLater({"PanelA"}, nullptr, 0.1);
  Ui().PrefetchLater({"PanelB"}, owner, 0.1);
  Frames(3);  // 50 ms: too early
  Forget("PanelA");
  Ui().Close<PanelC>();
  Frames(30);
  Forget("PanelB");
  EXPECT_EQ(Ui().Show<PanelA>(), nullptr);
  EXPECT_EQ(Ui().Show<PanelB>(), nullptr);
}

}  // namespace
}  // namespace fwtest
