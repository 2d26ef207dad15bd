// Hostile lifetimes: hooks that destroy their own object or its parent, destroy hooks that reshape the
// tree they are leaving, routines and timers that stop, cancel or re-arm one another mid-step.
// These run clean only when the engine never touches an object after a hook could have freed it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace engine;

namespace {

// A component whose hooks run whatever the test puts in them.
struct Hooked : ComponentOf<Hooked> {
  std::function<void(Hooked&)> OnAwake, OnEnabled, OnStart, OnUpdate, OnDisabled, OnDestroyed;
  std::vector<std::string>* Calls = nullptr;
  std::string Tag;
  void Note(const char* hook) {
    if (Calls) Calls->push_back(Tag + "." + hook);
  }
  void Run(const std::function<void(Hooked&)>& fn) {
    if (fn) fn(*this);
  }
  void Awake() override { Note("Awake"); Run(OnAwake); }
  void OnEnable() override { Note("OnEnable"); Run(OnEnabled); }
  void Start() override { Note("Start"); Run(OnStart); }
  void Update() override { Note("Update"); Run(OnUpdate); }
  void OnDisable() override { Note("OnDisable"); Run(OnDisabled); }
  void OnDestroy() override { Note("OnDestroy"); Run(OnDestroyed); }
};

class LifetimeTest : public ::testing::Test {
 public:
  LifetimeTest() { log::SetConsoleEnabled(false); }
  ~LifetimeTest() override { log::SetConsoleEnabled(true); }
  Hooked* Add(GameObject* o, std::string tag) {
    auto h = std::make_unique<Hooked>();
    h->Tag = std::move(tag);
    h->Calls = &Calls;
    return static_cast<Hooked*>(o->AddComponent(std::move(h)));
  }
  void Frame() { rt.Step(1.0 / 60); }

  std::vector<std::string> Calls;  // outlives the runtime: its destroy hooks still write here
  Runtime rt;
  Scene& scene = rt.GetScene();
};

// Each hook in turn destroys its own object at once; the engine must stop touching the object there.
TEST_F(LifetimeTest, AHookMayDestroyItsOwnObjectAtOnce) {
  struct Case {
    const char* Hook;
    std::function<void(Hooked&, std::function<void(Hooked&)>)> Arm;
    std::function<void(LifetimeTest&, GameObject*)> Trigger;
  };
  auto selfDestroy = [this](Hooked& h) { scene.DestroyImmediate(h.GetGameObject()); };
  const Case cases[] = {
      {"Awake", [](Hooked& h, auto fn) { h.OnAwake = fn; }, [](LifetimeTest& t, GameObject* o) { o->SetActive(true); }},
      {"OnEnable", [](Hooked& h, auto fn) { h.OnEnabled = fn; }, [](LifetimeTest& t, GameObject* o) { o->SetActive(true); }},
      {"Start", [](Hooked& h, auto fn) { h.OnStart = fn; }, [](LifetimeTest& t, GameObject* o) { o->SetActive(true); t.Frame(); }},
      {"Update", [](Hooked& h, auto fn) { h.OnUpdate = fn; }, [](LifetimeTest& t, GameObject* o) { o->SetActive(true); t.Frame(); }},
      {"OnDisable", [](Hooked& h, auto fn) { h.OnDisabled = fn; },
       [](LifetimeTest& t, GameObject* o) { o->SetActive(true); o->SetActive(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Hook);
    GameObject* parent = scene.CreateObject("Parent");
    parent->SetActive(false);
    GameObject* o = scene.CreateObject("Self", parent);
    Hooked* first = Add(o, "first");
    Add(o, "second");
    scene.CreateObject("Sibling", parent);
    c.Arm(*first, selfDestroy);
    Ref<GameObject> ref(o);
    c.Trigger(*this, parent);
    EXPECT_FALSE(ref);
    EXPECT_EQ(parent->ChildCount(), 1);
    Frame();
    scene.DestroyImmediate(parent);
  }
}

// A child's hook destroys its parent at once while the parent's activation or update walk is under way.
TEST_F(LifetimeTest, AChildHookMayDestroyItsParentAtOnce) {
  for (bool inUpdate : {false, true}) {
    SCOPED_TRACE(inUpdate ? "Update" : "OnEnable");
    GameObject* parent = scene.CreateObject("Parent");
    parent->SetActive(false);
    GameObject* child = scene.CreateObject("Child", parent);
    Hooked* h = Add(child, "child");
    auto killParent = [this, parent](Hooked&) { scene.DestroyImmediate(parent); };
    (inUpdate ? h->OnUpdate : h->OnEnabled) = killParent;
    Add(scene.CreateObject("Later", parent), "later");
    Ref<GameObject> ref(parent);
    Calls.clear();
    parent->SetActive(true);
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_TRUE(scene.Roots().empty());
    for (auto& call : Calls) EXPECT_NE(call, "later.Update") << "a destroyed object gets no Update";
  }
}

// Destroy hooks that reshape the tree being destroyed: the walk must see each object once and free all.
TEST_F(LifetimeTest, DestroyHooksMayReshapeTheTreeTheyLeave) {
  GameObject* keep = scene.CreateObject("Keep");
  GameObject* parent = scene.CreateObject("Parent");
  GameObject* a = scene.CreateObject("A", parent);
  GameObject* b = scene.CreateObject("B", parent);
  GameObject* c = scene.CreateObject("C", parent);
  Hooked* ha = Add(a, "a");
  Add(b, "b");
  Add(c, "c");
  Hooked* hp = Add(parent, "p");
  Hooked* hp2 = Add(parent, "p2");
  // A pool taking a sibling back, a child spawned into the dying parent, a sibling component removed
  // and a component added while the parent's own hooks run.
  ha->OnDestroyed = [&](Hooked&) {
    b->SetParent(keep, false);
    for (int i = 0; i < 8; ++i) scene.CreateObject("Spawn" + std::to_string(i), parent);
  };
  hp->OnDestroyed = [&](Hooked& self) {
    scene.DestroyImmediate(hp2);
    for (int i = 0; i < 8; ++i) Add(self.GetGameObject(), "late");
  };
  Ref<GameObject> rb(b);
  scene.DestroyImmediate(parent);
  ASSERT_EQ(scene.Roots().size(), 1u);
  EXPECT_TRUE(rb) << "the sibling taken back before its turn survives";
  EXPECT_EQ(b->Parent(), keep);
  int destroyedC = 0;
  for (auto& call : Calls) destroyedC += call == "c.OnDestroy";
  EXPECT_EQ(destroyedC, 1);
}

// An object that saves itself from its parent's destruction (back to a pool) and is used again must get
// its hooks, children included, when it is destroyed for good.
TEST_F(LifetimeTest, AnObjectSavedFromDestructionIsDestroyedFullyLater) {
  GameObject* pool = scene.CreateObject("Pool");
  GameObject* panel = scene.CreateObject("Panel");
  GameObject* cell = scene.CreateObject("Cell", panel);
  Add(scene.CreateObject("Label", cell), "label");
  int saves = 0;
  Add(cell, "cell")->OnDestroyed = [&](Hooked& h) {
    if (saves++ == 0) h.GetGameObject()->SetParent(pool, false);
  };
  scene.DestroyImmediate(panel);
  ASSERT_EQ(cell->Parent(), pool);
  cell->SetActive(false);
  cell->SetActive(true);
  Calls.clear();
  scene.DestroyImmediate(pool);
  EXPECT_EQ(Calls, (std::vector<std::string>{"label.OnDisable", "cell.OnDisable"}));
}

// DestroyImmediate of an object from its own OnDestroy, and of a component whose OnDisable destroys its
// object: the nested call finishes the job, the outer one must not touch what is gone.
TEST_F(LifetimeTest, DestroyReenteredFromDestroyHooks) {
  GameObject* o = scene.CreateObject("Again");
  Add(o, "again")->OnDestroyed = [this](Hooked& h) { scene.DestroyImmediate(h.GetGameObject()); };
  Ref<GameObject> ro(o);
  scene.DestroyImmediate(o);
  EXPECT_FALSE(ro);

  GameObject* p = scene.CreateObject("Holder");
  Hooked* h = Add(p, "holder");
  h->OnDisabled = [this](Hooked& self) { scene.DestroyImmediate(self.GetGameObject()); };
  Ref<GameObject> rp(p);
  scene.DestroyImmediate(h);
  EXPECT_FALSE(rp);
  EXPECT_TRUE(scene.Roots().empty());
}

// Detached trees (loaded layouts) can be rearranged, but a child of one cannot become a scene root:
// there is no scene, and letting go of it would free an object the caller still holds.
TEST_F(LifetimeTest, SetParentAcrossDetachedTrees) {
  auto treeA = std::make_unique<GameObject>("A");
  auto treeB = std::make_unique<GameObject>("B");
  GameObject* child = scene.Adopt(std::make_unique<GameObject>("Child"), treeA.get());
  Add(child, "child");
  EXPECT_TRUE(Calls.empty()) << "no hooks in a detached tree";

  child->SetParent(treeB.get());
  EXPECT_EQ(child->Parent(), treeB.get());
  EXPECT_EQ(treeA->ChildCount(), 0);
  EXPECT_EQ(treeB->ChildCount(), 1);

  Ref<GameObject> ref(child);
  child->SetParent(nullptr);
  ASSERT_TRUE(ref) << "the object must not be freed under its caller";
  EXPECT_EQ(child->Parent(), treeB.get()) << "it stays where it was";
  EXPECT_TRUE(Calls.empty());

  GameObject* inScene = scene.CreateObject("InScene");
  child->SetParent(inScene);
  EXPECT_EQ(child->GetScene(), &scene);
  EXPECT_EQ(Calls, (std::vector<std::string>{"child.Awake", "child.OnEnable"})) << "entering the scene wakes it";
  Calls.clear();
  child->SetParent(treeA.get());
  EXPECT_EQ(child->GetScene(), nullptr);
  EXPECT_EQ(Calls, (std::vector<std::string>{"child.OnDisable"})) << "leaving the scene disables it";
}

// Instantiating a tree with inactive parts wakes only the active ones; the rest wake on activation.
TEST_F(LifetimeTest, InstantiateOfATreeWithInactiveParts) {
  auto tmpl = std::make_unique<GameObject>("Panel");
  GameObject* hidden = scene.Adopt(std::make_unique<GameObject>("Hidden"), tmpl.get());
  GameObject* deep = scene.Adopt(std::make_unique<GameObject>("Deep"), hidden);
  Add(tmpl.get(), "panel");
  Add(deep, "deep")->OnAwake = [this](Hooked& h) { scene.CreateObject("FromAwake", h.GetGameObject()); };
  hidden->SetActive(false);

  GameObject* copy = scene.Instantiate(*tmpl);
  EXPECT_EQ(Calls, (std::vector<std::string>{"panel.Awake", "panel.OnEnable"}));
  Calls.clear();
  copy->Find("Hidden")->SetActive(true);
  EXPECT_EQ(Calls, (std::vector<std::string>{"deep.Awake", "deep.OnEnable"}));
  EXPECT_NE(copy->Find("Hidden/Deep/FromAwake"), nullptr);
  EXPECT_EQ(deep->ChildCount(), 0) << "the template is untouched";
  EXPECT_FALSE(hidden->ActiveSelf());
}

// --------------------------------------------------------------------------------------- scheduler

TEST_F(LifetimeTest, TimerCallbacksThatCancelOrRearmThemselves) {
  Scheduler& s = rt.GetScheduler();
  int selfCancels = 0;
  TimerId id = 0;
  id = s.Repeat(0.1, [&] {
    ++selfCancels;
    s.Cancel(id);
  });
  // A callback that re-arms itself for "now" fires again next frame, not in a loop within this one.
  int rearms = 0;
  std::function<void()> rearm = [&] {
    if (++rearms < 1000) s.Delay(0, rearm);
  };
  s.Delay(0, rearm);
  Frame();
  EXPECT_EQ(rearms, 1);
  Frame();
  EXPECT_EQ(rearms, 2);
  rt.Advance(1.0);
  EXPECT_EQ(selfCancels, 1);
  EXPECT_FALSE(s.IsPending(id));

  int never = 0;
  TimerId none = s.Repeat(0.05, [&] { ++never; }, nullptr, -1, 0);
  rt.Advance(0.5);
  EXPECT_EQ(never, 0) << "a count of zero fires no time";
  EXPECT_FALSE(s.IsPending(none));
}

// A routine that starts another which stops the first one while it is still inside the first's body.
TEST_F(LifetimeTest, RoutineStoppedByTheRoutineItStarted) {
  Scheduler& s = rt.GetScheduler();
  RoutineId outer = 0;
  bool outerContinued = false, innerDone = false;
  auto inner = [](Scheduler& s, RoutineId& outer, bool& done) -> Routine {
    s.Stop(outer);
    done = true;
    co_return;
  };
  auto outerBody = [&](Scheduler& s) -> Routine {
    co_await NextFrame();
    s.Start(inner(s, outer, innerDone));
    outerContinued = true;
    co_await NextFrame();
    outerContinued = false;  // stopped: never gets here
  };
  outer = s.Start(outerBody(s));
  rt.Advance(0.2);
  EXPECT_TRUE(innerDone);
  EXPECT_TRUE(outerContinued) << "a stopped routine finishes its current step and never resumes";
  EXPECT_FALSE(s.IsRunning(outer));
}

// A routine that destroys its owner mid-step and one that clears the whole scheduler from inside.
TEST_F(LifetimeTest, RoutineWhoseOwnerDiesWhileItRuns) {
  Scheduler& s = rt.GetScheduler();
  GameObject* o = scene.CreateObject("Owner");
  int steps = 0;
  auto body = [](Scene& scene, GameObject* o, int& steps) -> Routine {
    co_await NextFrame();
    ++steps;
    scene.DestroyImmediate(o);
    co_await NextFrame();
    ++steps;
  };
  RoutineId id = s.Start(body(scene, o, steps), o);
  rt.Advance(0.2);
  EXPECT_EQ(steps, 1);
  EXPECT_FALSE(s.IsRunning(id));

  int after = 0;
  auto clearer = [](Scheduler& s, int& after) -> Routine {
    co_await NextFrame();
    s.Clear();
    ++after;
    co_await NextFrame();
    ++after;
  };
  RoutineId c = s.Start(clearer(s, after));
  int timer = 0;
  s.Delay(1.0, [&] { ++timer; });
  rt.Advance(0.5);
  EXPECT_EQ(after, 1);
  EXPECT_FALSE(s.IsRunning(c));
  rt.Advance(1.0);
  EXPECT_EQ(timer, 0) << "cleared timers stay cleared";
}

// Runtimes ended out of order (a holder replaced while the old one still lives) keep the chain sound.
TEST(RuntimeChainTest, RuntimesEndedOutOfOrder) {
  ASSERT_FALSE(Runtime::HasCurrent());
  auto first = std::make_unique<Runtime>();
  auto second = std::make_unique<Runtime>();
  auto third = std::make_unique<Runtime>();
  second.reset();
  EXPECT_EQ(&Runtime::Current(), third.get());
  first.reset();
  EXPECT_EQ(&Runtime::Current(), third.get());
  third.reset();
  EXPECT_FALSE(Runtime::HasCurrent()) << "nothing may point at an ended runtime";
}

}  // namespace
