// The red-dot tree: paths and their errors, leaves set directly, inner nodes summed one level per
// Update, listeners and the red-dot component.
#include <gtest/gtest.h>

#include <stdexcept>

#include "framework/FwFixture.h"
#include "framework/reddot/RedDef.h"
#include "framework/reddot/ReddotMananger.h"
#include "framework/reddot/XRed.h"

namespace fwtest {
namespace {

// Exercises the red-dot tree through its one shared instance, so the fixture empties the tree
// before and after each test and drops its callbacks at the end. Tests write leaves with
// ChangeValue, which reports at once, then call Update to carry sums towards the root. The
// recorder turns every reported change into a "path=value" entry in Changes, which lets a test
// check the order of reports as well as the values. The last tests cover the path segments the
// tree is keyed by and the component that shows or hides an object by its counter.
class ReddotTest : public FrameworkTest {
 protected:
  ReddotTest() {
    Red().RemoveAllTreeNode();
    // Runs before the recorder is attached, so recounts still pending after the removal do not end
    // up in Changes.
    Red().Update();
    Red().NodeNumChangeCallback = nullptr;
    Red().NodeValueChangeCallback = [this](TreeNode* node, int value) {
      Changes.push_back(node->FullPath() + "=" + std::to_string(value));
    };
  }
  ~ReddotTest() override {
    // The callbacks go before the tree is emptied: a test's lambda may refer to its own locals,
    // such as added, and those are already gone here.
    Red().NodeValueChangeCallback = nullptr;
    Red().NodeNumChangeCallback = nullptr;
    Red().RemoveAllTreeNode();
  }
  static ReddotMananger& Red() { return ReddotMananger::Instance(); }
  static std::string ErrorOf(const std::string& path) {
    try {
      Red().GetTreeNode(path);
    } catch (const std::runtime_error& e) {
      return e.what();
    }
    return "";
  }

  std::vector<std::string> Changes;
};

TEST_F(ReddotTest, InnerNodesSumTheirChildrenOneLevelPerUpdate) {
  Red().ChangeValue("a/b", 1);
  Red().ChangeValue("a/c", 2);
  EXPECT_EQ(Red().GetValue("a"), 0);
  Red().Update();
  EXPECT_EQ(Red().GetValue("a"), 3);
  Red().Update();
  EXPECT_EQ(Red().Root->Value, 0);  // the root is never recomputed

  // The first pass brings the 1 from x/a/b to x/a, the second from x/a to x, so a leaf two levels
  // down needs two passes to show at the top.
  Red().ChangeValue("x/a/b", 1);
  Red().Update();
  EXPECT_EQ(Red().GetValue("x/a"), 1);
  EXPECT_EQ(Red().GetValue("x"), 0);
  Red().Update();
  EXPECT_EQ(Red().GetValue("x"), 1);
  EXPECT_EQ(Changes, (std::vector<std::string>{"a/b=1", "a/c=2", "a=3", "x/a/b=1", "x/a=1", "x=1"}));
}

TEST_F(ReddotTest, MalformedPathsFailWithTheirMessages) {
  const std::pair<std::string, std::string> cases[] = {
      {"", "路径不合法，不能为空"},
      {"a//b", "路径不合法，不能存在连续的路径分隔符或以路径分隔符开头：a//b"},
      {"/a", "路径不合法，不能存在连续的路径分隔符或以路径分隔符开头：/a"},
      {"a/", "路径不合法，不能以路径分隔符结尾：a/"},
      {"/", "路径不合法，不能以路径分隔符结尾：/"},
  };
  // A lone "/" both starts and ends with the separator and gets the trailing message, so that
  // check wins over the leading one.
  for (const auto& [path, message] : cases) EXPECT_EQ(ErrorOf(path), message) << "path \"" << path << "\"";
  EXPECT_EQ(ErrorOf("a/b/c"), "");
}

TEST_F(ReddotTest, OnlyLeavesAreSetAndAnUnchangedValueIsSilent) {
  int heard = 0;
  struct Counter {
    int* N;
    void On(int) { ++*N; }
  } counter{&heard};
  Red().AddListener("q/leaf", MakeDelegate<&Counter::On>(&counter));
  Red().ChangeValue("q/leaf", 0);  // already 0
  Red().Update();
  EXPECT_EQ(heard, 0);
  EXPECT_TRUE(Changes.empty());
  Red().ChangeValue("q/leaf", 4);
  EXPECT_EQ(heard, 1);
  try {
    // Having the child q/leaf makes q an inner node, whose value comes only from its children.
    Red().ChangeValue("q", 1);
    FAIL() << "an inner node took a value";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "不允许直接改变非叶子节点的值：q");
  }
  Red().RemoveListener("q/leaf", MakeDelegate<&Counter::On>(&counter));
  Red().ChangeValue("q/leaf", 5);
  EXPECT_EQ(heard, 1);
  // A listener without a callback is ignored.
  EXPECT_EQ(Red().AddListener("q/leaf", {}), nullptr);
}

TEST_F(ReddotTest, NodesKnowTheirPathsChildrenAndRefuseDuplicates) {
  int added = 0;
  Red().NodeNumChangeCallback = [&added] { ++added; };
  TreeNode* b = Red().GetTreeNode("t/a/b");
  EXPECT_EQ(added, 3);
  EXPECT_EQ(b->FullPath(), "t/a/b");
  EXPECT_EQ(b->Name, "b");
  EXPECT_EQ(Red().GetTreeNode("t/a/b"), b);
  Red().GetTreeNode("t/c");
  // The count covers the whole subtree, not just direct children: a, a/b and c make 3.
  EXPECT_EQ(Red().GetTreeNode("t")->ChildrenCount(), 3);
  try {
    Red().GetTreeNode("t")->AddChild(RangeString("a"));
    FAIL() << "a second child of one name";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "子节点添加失败，不允许重复添加：t");
  }
}

TEST_F(ReddotTest, RemovedNodesLeaveTheTreeAndTheirParentsRecount) {
  Red().ChangeValue("r/a", 2);
  Red().ChangeValue("r/b/c", 3);
  Red().Update();
  // The second pass is needed for r/b/c: its 3 reaches r/b first and only then joins the 2 of r/a
  // in r.
  Red().Update();
  EXPECT_EQ(Red().GetValue("r"), 5);
  // Only paths asked for by name can be removed, even when the node exists as part of a longer one.
  EXPECT_FALSE(Red().RemoveTreeNode("r/b"));
  // This read asks for r/b by name, which is what lets the same removal succeed on the next line.
  EXPECT_EQ(Red().GetValue("r/b"), 3);
  EXPECT_TRUE(Red().RemoveTreeNode("r/b"));
  Red().Update();
  EXPECT_EQ(Red().GetValue("r"), 2);
  // The path below the removed node is forgotten: asking again makes a fresh node.
  EXPECT_EQ(Red().GetValue("r/b/c"), 0);
  Red().RemoveAllTreeNode();
  EXPECT_EQ(Red().Root->ChildrenCount(), 0);
  EXPECT_EQ(Red().GetValue("r/a"), 0);
}

TEST_F(ReddotTest, SegmentsCompareByCharactersAndHashOverThem) {
  auto source = std::make_shared<const std::string>("ab/ab/abc");
  // Both ends are inclusive: 0 to 1 and 3 to 4 are each "ab", 6 to 8 is "abc". An empty segment
  // therefore ends at -1.
  RangeString first(source, 0, 1), second(source, 3, 4), longer(source, 6, 8);
  EXPECT_EQ(first, second);
  EXPECT_FALSE(first == longer);
  // With 'a' as 97 and 'b' as 98 this is 3105; the position in the source plays no part.
  EXPECT_EQ(first.GetHashCode(), 31 * 'a' + 'b');
  EXPECT_EQ(first.GetHashCode(), second.GetHashCode());
  EXPECT_EQ(first.ToString(), "ab");
  EXPECT_EQ(RangeString(""), RangeString(std::shared_ptr<const std::string>(), 0, -1));
  EXPECT_FALSE(RangeString("") == first);
  EXPECT_GE(Logs.Count(engine::log::Level::Info, "RangeString,source:ab/ab/abc,start:3,end:4"), 1);
}

TEST_F(ReddotTest, ARedDotShowsWhileItsCounterIsPositive) {
  engine::GameObject* dot = World().CreateObject("Red");
  XRed* red = dot->AddComponent<XRed>();
  red->SetRed(RedDef::TaskRed);
  EXPECT_FALSE(dot->ActiveSelf());  // the counter holds 0: hidden at once
  // The dot is inactive at this point, so its listener has to keep working while the object is
  // hidden, or it could never show again. No Update is needed for a leaf.
  Red().ChangeValue(RedDef::TaskRed, 2);
  EXPECT_TRUE(dot->ActiveSelf());
  Red().ChangeValue(RedDef::TaskRed, 0);
  EXPECT_FALSE(dot->ActiveSelf());

  // A dot of its own listener, called once at once with the current value.
  std::vector<int> seen;
  struct Seen {
    std::vector<int>* Out;
    void On(int n) { Out->push_back(n); }
  } sink{&seen};
  // Set before the listener exists, so the 7 seen below can only come from the call SetRed makes
  // itself.
  Red().ChangeValue(RedDef::SouvenirRed, 7);
  XRed* other = World().CreateObject("Other")->AddComponent<XRed>();
  other->SetRed(RedDef::SouvenirRed, MakeDelegate<&Seen::On>(&sink));
  EXPECT_EQ(seen, std::vector<int>{7});

  // Gone, it no longer listens.
  World().DestroyImmediate(dot);
  World().DestroyImmediate(other->GetGameObject());
  // Both components are destroyed by now; a listener left in the tree would be called on a dead
  // object here.
  Red().ChangeValue(RedDef::TaskRed, 1);
  Red().ChangeValue(RedDef::SouvenirRed, 8);
  EXPECT_EQ(seen, std::vector<int>{7});
}

}  // namespace
}  // namespace fwtest
