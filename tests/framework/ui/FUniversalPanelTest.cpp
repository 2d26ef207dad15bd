// The element index: collected once per layout asset, looked up by name, missing names answered with
// one logged off-screen placeholder, typed lookups cached per name.
#include <gtest/gtest.h>

#include "Panels.h"
#include "framework/controls/XButton.h"
#include "framework/controls/XControls.h"
#include "framework/ui/FUniversalPanel.h"
#include "support/Approx.h"

namespace fwtest {
namespace {

// Each test writes prefab layouts, instantiates one through Open and compares what the panel's
// index holds and logs. The fixture's constructor writes the default layout before a test body
// runs, and Open returns the panel component from the instance's root. Names reads the index in
// its stored order, so the tests check order as well as content. Lookups change the index and the
// log, so the steps inside a test depend on their order.
class FUniversalPanelTest : public FrameworkTest {
 protected:
  FUniversalPanelTest() {
    // The names cover the edges of the prefix rule: one nested in another collected element
    // (F_Deep), the bare prefix (F_), another prefix (S_Row), and the prefix away from the start
    // (XF_Other). Body is inactive and has no prefix itself, yet its children still count.
    Write("UIPanel/Index.prefab", R"({"name": "Index", "components": [{"type": "FUniversalPanel"}],
      "children": [
        {"name": "F_Title", "components": [{"type": "XButton"}, {"type": "XImage"}]},
        {"name": "Body", "active": false, "children": [
          {"name": "F_Hidden", "children": [{"name": "F_Deep"}]},
          {"name": "F_"},
          {"name": "S_Row"},
          {"name": "XF_Other"}]},
        {"name": "F_Icon"}]})");
  }
  FUniversalPanel* Open(const std::string& layout = "UIPanel/Index") {
    engine::GameObject* o = World().Instantiate(*Assets.LoadLayout(layout), nullptr);
    return o->GetComponent<FUniversalPanel>();
  }
  static std::vector<std::string> Names(const FUniversalPanel& fp) {
    std::vector<std::string> out;
    // An entry whose object has been destroyed tests false, so it is written as "(dead)" instead
    // of being dereferenced.
    for (auto& r : fp.mValue) out.push_back(r ? r->Name : "(dead)");
    return out;
  }
};

TEST_F(FUniversalPanelTest, TheIndexCollectsPrefixedNamesDepthFirstIncludingInactiveOnes) {
  FUniversalPanel* fp = Open();
  // F_Hidden and F_Deep come before F_Icon because Body's whole subtree is walked before its next
  // sibling. The bare "F_" is left out: a name needs something after the prefix.
  EXPECT_EQ(Names(*fp), (std::vector<std::string>{"F_Title", "F_Hidden", "F_Deep", "F_Icon"}));
  // The instance's index points into the instance, not into the stored template.
  for (auto& r : fp->mValue) EXPECT_EQ(r->GetScene(), &World());
  EXPECT_EQ(fp->GetFObject("F_Deep"), fp->GetGameObject()->Find("Body/F_Hidden/F_Deep"));
  EXPECT_EQ(Logs.Errors(), 0);
}

TEST_F(FUniversalPanelTest, ListItemsCollectTheirOwnPrefix) {
  // The component's "key" replaces the default prefix, so F_Outer is passed over here and a bare
  // "S_" is dropped just as a bare "F_" is.
  Write("UIPanel/Item.prefab", R"({"name": "Item", "components": [{"type": "FUniversalPanel", "key": "S_"}],
      "children": [{"name": "S_Name"}, {"name": "F_Outer"}, {"name": "S_"}]})");
  EXPECT_EQ(Names(*Open("UIPanel/Item")), std::vector<std::string>{"S_Name"});
}

TEST_F(FUniversalPanelTest, RepeatedNamesAreRenamedOnceWhenTheLayoutIsRead) {
  Write("UIPanel/Dups.prefab", R"({"name": "Dups", "components": [{"type": "FUniversalPanel"}],
      "children": [{"name": "F_Dup"}, {"name": "F_Dup"}, {"name": "Box", "children": [{"name": "F_Dup"}]}]})");
  FUniversalPanel* first = Open("UIPanel/Dups");
  std::vector<std::string> names = Names(*first);
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0], "F_Dup");
  // The first F_Dup in depth-first order keeps its name; the later two are renamed, although one
  // of them sits under another parent.
  for (int i : {1, 2}) {
    // The length pins a suffix of exactly five digits: six characters of "F_Dup@" plus five make
    // 11.
    ASSERT_EQ(names[i].size(), std::string("F_Dup@12345").size()) << names[i];
    EXPECT_EQ(names[i].substr(0, 6), "F_Dup@");
    int suffix = std::stoi(names[i].substr(6));
    EXPECT_GE(suffix, 10000);
    EXPECT_LT(suffix, 99999);
    EXPECT_EQ(Logs.Errors("有重名物体:" + names[i]), 1);
  }
  EXPECT_EQ(Logs.Errors("有重名物体:"), 2);
  // A second screen from the same asset shares the index built for it: no new names, no new lines.
  EXPECT_EQ(Names(*Open("UIPanel/Dups")), names);
  EXPECT_EQ(Logs.Errors("有重名物体:"), 2);
}

TEST_F(FUniversalPanelTest, AMissingNameGivesOneLoggedPlaceholderFarOffScreen) {
  FUniversalPanel* fp = Open();
  // This has to be asked before the first lookup, because GetFObject puts its placeholder into the
  // index.
  EXPECT_FALSE(fp->IsHave("F_Missing"));
  EXPECT_EQ(Logs.Errors(), 0);  // asking never logs
  engine::GameObject* first = fp->GetFObject("F_Missing");
  engine::GameObject* second = fp->GetFObject("F_Missing");
  ASSERT_NE(first, nullptr);
  // The second call finds the placeholder made by the first, which is why the log below holds one
  // line and not two.
  EXPECT_EQ(first, second);
  EXPECT_EQ(Logs.ErrorLines(), std::vector<std::string>{"没有找到物体F_Missing"});
  EXPECT_EQ(first->Name, "F_Missing");
  EXPECT_EQ(first->Parent(), fp->GetGameObject());
  EXPECT_TRUE(testing_support::Near(first->Transform().LocalPosition(), {99999, 99999}));
  EXPECT_FLOAT_EQ(first->Transform().LocalZ(), 99999);
  // After a failed lookup IsHave no longer tells a placeholder from a real element.
  EXPECT_TRUE(fp->IsHave("F_Missing"));
  EXPECT_TRUE(fp->IsHave("F_Icon"));
}

TEST_F(FUniversalPanelTest, TypedLookupsAreCachedPerNameAndMissingComponentsAdded) {
  FUniversalPanel* fp = Open();
  // F_Title carries both an XButton and an XImage. This first typed lookup decides which type is
  // cached under the name.
  XButton* button = fp->GetFObject<XButton>("F_Title");
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(fp->GetFObject<XButton>("F_Title"), button);
  // Cached as a button: another type is found through that element each time, never cached or added.
  XImage* image = fp->GetFObject<XImage>("F_Title");
  EXPECT_EQ(image, button->GetGameObject()->GetComponent<XImage>());
  EXPECT_NE(image, nullptr);
  // With a button cached under the name, a type the element lacks gives null and adds nothing.
  // F_Icon below has no cached component yet, so there the missing type is added.
  EXPECT_EQ(fp->GetFObject<XToggle>("F_Title"), nullptr);
  EXPECT_EQ(button->GetGameObject()->GetComponent<XToggle>(), nullptr);
  EXPECT_EQ(fp->GetFObject<XButton>("F_Title"), button);
  EXPECT_EQ(Logs.Errors(), 0);

  // An element without the component gets one, with one line.
  XText* text = fp->GetFObject<XText>("F_Icon");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->GetGameObject()->Name, "F_Icon");
  EXPECT_EQ(fp->GetFObject<XText>("F_Icon"), text);
  EXPECT_EQ(Logs.ErrorLines(), std::vector<std::string>{"没有在F_Icon物体上找到相应脚本:XText"});
}

TEST_F(FUniversalPanelTest, ADestroyedElementGivesNullWithALine) {
  FUniversalPanel* fp = Open();
  // The index entry outlives its object. A name that is known but dead therefore gives null, not
  // the placeholder an unknown name gets.
  World().DestroyImmediate(fp->GetFObject("F_Icon"));
  EXPECT_EQ(fp->GetFObject<XImage>("F_Icon"), nullptr);
  EXPECT_EQ(Logs.ErrorLines(), std::vector<std::string>{"没有找到物体：F_Icon"});
  // A cached component that was destroyed is looked up afresh.
  XButton* button = fp->GetFObject<XButton>("F_Title");
  // Only the component goes; the element stays alive. The next lookup therefore finds F_Title
  // without a button and takes the path that adds one, with its log line.
  World().DestroyImmediate(static_cast<engine::Component*>(button));
  Logs.Clear();
  XButton* again = fp->GetFObject<XButton>("F_Title");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(Logs.Errors("没有在F_Title物体上找到相应脚本:XButton"), 1);
}

TEST_F(FUniversalPanelTest, AScreenWithoutIndexLooksUpThroughAnEmptyOne) {
  // The object is built bare, without a layout, so OnInit finds no index component and logs that
  // once.
  PanelA* a = World().CreateObject("Screen")->AddComponent<PanelA>();
  a->OnInit();
  EXPECT_EQ(Logs.Errors("没有找到FUniversalPanel"), 1);
  engine::GameObject* title = a->GetFObject("F_Title");
  ASSERT_NE(title, nullptr);
  // The placeholder hangs under the screen's own object, so callers of GetFObject still get
  // something to work on.
  EXPECT_EQ(title->Parent(), a->GetGameObject());
  EXPECT_EQ(Logs.Errors("没有找到物体F_Title"), 1);
}

}  // namespace
}  // namespace fwtest
