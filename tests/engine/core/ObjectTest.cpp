// Object lifetime, activation hooks, cloning and weak handles.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// These tests drive the scene's object tree and check what its hooks report. A test builds
// objects, attaches Probe components, and then either acts on the scene directly or steps the
// runtime, which is what brings on Start, Update and the delayed half of Destroy. Each hook
// appends its tag and name to this one shared log, so a comparison with the log checks both which
// hooks ran and their order. Handles and component pointers are compared for the tests on cloning,
// lookup and sibling order.
std::vector<std::string> g_Calls;

// RemapRefs hands Target to the remapper, which is how Instantiate gets to redirect a reference
// held by a copied component.
struct Probe : ComponentOf<Probe> {
  std::string Tag;
  Ref<GameObject> Target;
  explicit Probe(std::string tag = "") : Tag(std::move(tag)) {}
  void RemapRefs(const RefRemapper& remap) override { remap(Target); }
  void Awake() override { g_Calls.push_back(Tag + ".Awake"); }
  void OnEnable() override { g_Calls.push_back(Tag + ".OnEnable"); }
  void Start() override { g_Calls.push_back(Tag + ".Start"); }
  void Update() override { g_Calls.push_back(Tag + ".Update"); }
  void OnDisable() override { g_Calls.push_back(Tag + ".OnDisable"); }
  void OnDestroy() override { g_Calls.push_back(Tag + ".OnDestroy"); }
};

class ObjectTest : public ::testing::Test {
 protected:
  // The fixture is built anew for each test but the log is global, so entries of an earlier test
  // would stay without this.
  void SetUp() override { g_Calls.clear(); }
  Runtime rt;
  // Bound from rt, so it has to be declared after it: members are initialised in declaration
  // order.
  Scene& scene = rt.GetScene();
};

TEST_F(ObjectTest, DestroyTakesEffectAtEndOfFrameAndImmediateAtOnce) {
  GameObject* a = scene.CreateObject("A");
  GameObject* child = scene.CreateObject("Child", a);
  child->AddComponent<Probe>("c");
  // The handles are taken while both objects live. After the step below, only they may be asked,
  // since the raw pointers no longer lead to live objects.
  Ref<GameObject> ra(a), rc(child);

  scene.Destroy(a);
  EXPECT_TRUE(ra) << "Destroy must wait for the end of the frame";
  EXPECT_TRUE(a->IsDestroying());
  rt.Step(1.0 / 60);
  EXPECT_FALSE(ra);
  EXPECT_FALSE(rc) << "children go with their parent";
  EXPECT_EQ(g_Calls.back(), "c.OnDestroy");

  GameObject* b = scene.CreateObject("B");
  Ref<GameObject> rb(b);
  scene.DestroyImmediate(b);
  EXPECT_FALSE(rb);
  EXPECT_TRUE(scene.Roots().empty());
}

TEST_F(ObjectTest, DestroyRunsChildrenFirst) {
  GameObject* a = scene.CreateObject("A");
  a->AddComponent<Probe>("parent");
  scene.CreateObject("C", a)->AddComponent<Probe>("child");
  // Adding the probes to active objects has already logged Awake and OnEnable; dropping those
  // leaves only the teardown to compare.
  g_Calls.clear();
  scene.DestroyImmediate(a);
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"child.OnDisable", "child.OnDestroy", "parent.OnDisable",
                                               "parent.OnDestroy"}));
}

TEST_F(ObjectTest, ActivationHooksFollowHierarchy) {
  GameObject* a = scene.CreateObject("A");
  GameObject* b = scene.CreateObject("B", a);
  a->SetActive(false);
  b->AddComponent<Probe>("b");
  EXPECT_TRUE(g_Calls.empty()) << "no Awake under an inactive parent";
  a->SetActive(true);
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"b.Awake", "b.OnEnable"}));
  rt.Step(0.01);
  EXPECT_EQ(g_Calls.back(), "b.Update");
  // The log now reads Awake, OnEnable, Start, Update, so Start is the last entry but one: it comes
  // in the same frame as the first Update and before it.
  EXPECT_EQ(g_Calls[g_Calls.size() - 2], "b.Start");
  g_Calls.clear();
  a->SetActive(false);
  rt.Step(0.01);
  EXPECT_EQ(g_Calls, (std::vector<std::string>{"b.OnDisable"})) << "inactive objects get no Update";
  EXPECT_FALSE(b->ActiveInHierarchy());
  EXPECT_TRUE(b->ActiveSelf());
}

TEST_F(ObjectTest, InstantiateCopiesTreeAndRemapsInternalRefs) {
  GameObject* outside = scene.CreateObject("Outside");
  GameObject* root = scene.CreateObject("Cell");
  GameObject* label = scene.CreateObject("S_Label", root);
  label->Transform().SetAnchoredPosition({5, 6});
  auto* p = root->AddComponent<Probe>("orig");
  p->Target = Ref<GameObject>(label);
  auto* q = label->AddComponent<Probe>("orig2");
  // This target lies outside the tree rooted at `root`, so the copy has no counterpart for it and
  // must keep the original pointer.
  q->Target = Ref<GameObject>(outside);
  label->SetActive(false);

  GameObject* copy = scene.Instantiate(*root, outside);
  ASSERT_EQ(copy->Name, "Cell");
  EXPECT_EQ(copy->Parent(), outside);
  GameObject* copyLabel = copy->Find("S_Label");
  ASSERT_NE(copyLabel, nullptr);
  EXPECT_NE(copyLabel, label);
  EXPECT_FALSE(copyLabel->ActiveSelf());
  EXPECT_EQ(copyLabel->Transform().AnchoredPosition(), (Vec2{5, 6}));
  EXPECT_EQ(copy->GetComponent<Probe>()->Target.Get(), copyLabel) << "reference inside the tree follows the copy";
  EXPECT_EQ(copyLabel->GetComponent<Probe>()->Target.Get(), outside) << "reference outside stays";
}

TEST_F(ObjectTest, FindObjectsOfTypeListsActiveEnabledInHierarchyOrder) {
  GameObject* a = scene.CreateObject("A");
  auto* p1 = a->AddComponent<Probe>("1");
  GameObject* b = scene.CreateObject("B", a);
  auto* p2 = b->AddComponent<Probe>("2");
  GameObject* c = scene.CreateObject("C");
  auto* p3 = c->AddComponent<Probe>("3");
  // D sits between B and C in the hierarchy, so listing its disabled probe by mistake would put a
  // fourth entry in the middle.
  scene.CreateObject("D", a)->AddComponent<Probe>("off")->SetEnabled(false);
  GameObject* e = scene.CreateObject("E");
  e->AddComponent<Probe>("hidden");
  e->SetActive(false);
  // The order is depth first: B comes right after its parent A and before the root C. Going level
  // by level would give p1, p3, p2.
  EXPECT_EQ(scene.FindObjectsOfType<Probe>(), (std::vector<Probe*>{p1, p2, p3}));
}

TEST_F(ObjectTest, SiblingOrderAndReparenting) {
  GameObject* p = scene.CreateObject("P");
  GameObject* a = scene.CreateObject("a", p);
  GameObject* b = scene.CreateObject("b", p);
  a->SetAsLastSibling();
  EXPECT_EQ(p->Child(0), b);
  EXPECT_EQ(a->SiblingIndex(), 1);

  GameObject* q = scene.CreateObject("Q");
  q->Transform().SetAnchoredPosition({100, 50});
  q->Transform().SetRotation(90);
  b->Transform().SetAnchoredPosition({10, 0});
  Vec2 before = b->Transform().Position();
  // The true argument keeps the world pose, so the local values have to change to make up for the
  // new parent.
  b->SetParent(q, true);
  EXPECT_EQ(b->Parent(), q);
  Vec2 after = b->Transform().Position();
  EXPECT_NEAR(before.X, after.X, 1e-3);
  EXPECT_NEAR(before.Y, after.Y, 1e-3);
  // Rotation is relative to the parent: b faced 0 degrees in the world and q is turned by 90, so b
  // needs 0 - 90 = -90.
  EXPECT_NEAR(b->Transform().Rotation(), -90, 1e-3);
}

}  // namespace
