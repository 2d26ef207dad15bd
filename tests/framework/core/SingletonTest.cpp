// The two singleton patterns: the plain one created once on first use, and the scene one found or
// created on the scene, refused after a destroy or quit, with its log lines.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "support/LogLines.h"
#include "engine/core/Runtime.h"
#include "framework/core/SceneSingleton.h"
#include "framework/core/Singleton.h"

namespace {

using LogLines = testing_support::LogLines;

// ---- Singleton<T> ----

struct Counter : Singleton<Counter> {
  inline static int Made = 0;
  Counter() { ++Made; }
  int Value = 0;
};

TEST(SingletonTest, CreatedOnceOnFirstUseAndSharedByEveryAccessor) {
  EXPECT_EQ(Counter::Made, 0);
  Counter& first = Counter::Instance();
  first.Value = 7;
  EXPECT_EQ(&Counter::GetInstance(), &first);
  EXPECT_TRUE(Counter::Instance().Init());
  EXPECT_EQ(Counter::Instance().Value, 7);
  EXPECT_EQ(Counter::Made, 1);
}

// ---- SceneSingleton<T> ----

namespace game {
// In a namespace, so the marker name shows that the full name is used.
class Saver : public SceneSingleton<Saver> {
 public:
  std::vector<bool> Pauses;
  void OnApplicationPause(bool paused) override { Pauses.push_back(paused); }
};
}  // namespace game

// Asks for its own instance while it is being created, as a service's Awake may.
class Eager : public SceneSingleton<Eager> {
 public:
  Eager* SeenInAwake = nullptr;

 protected:
  void Awake() override { SeenInAwake = Instance(); }
};

class SceneSingletonTest : public ::testing::Test {
 protected:
  engine::Scene& World() { return Engine.GetScene(); }
  engine::GameObject* WithSaver(const std::string& name) {
    engine::GameObject* o = World().CreateObject(name);
    o->AddComponent<game::Saver>();
    return o;
  }

  engine::Runtime Engine;
  LogLines Log;
};

TEST_F(SceneSingletonTest, CreatesAMarkedSurvivorWhenTheSceneHasNone) {
  game::Saver* saver = game::Saver::Instance();
  ASSERT_NE(saver, nullptr);
  ASSERT_EQ(World().Roots().size(), 1u);
  engine::GameObject* object = saver->GetGameObject();
  EXPECT_EQ(object->Name, "(singleton) (anonymous namespace)::game::Saver");
  EXPECT_TRUE(object->DontDestroyOnLoad);
  EXPECT_EQ(game::Saver::GetInstance(), saver);
  EXPECT_EQ(World().Roots().size(), 1u);
  EXPECT_TRUE(Log.Lines.empty());
}

TEST_F(SceneSingletonTest, FindsTheActiveOneAlreadyInTheScene) {
  // An inactive one does not count; the active one is handed out and named in an information line.
  WithSaver("Asleep")->SetActive(false);
  engine::GameObject* awake = WithSaver("Awake");
  EXPECT_EQ(game::Saver::Instance(), awake->GetComponent<game::Saver>());
  EXPECT_EQ(World().Roots().size(), 2u);
  EXPECT_EQ(Log.At(engine::log::Level::Info),
            std::vector<std::string>{"[Singleton] Using instance already created: Awake"});
}

TEST_F(SceneSingletonTest, TwoInTheSceneLogTheErrorAndStillGiveOne) {
  engine::GameObject* first = WithSaver("First");
  WithSaver("Second");
  EXPECT_EQ(game::Saver::Instance(), first->GetComponent<game::Saver>());
  EXPECT_EQ(game::Saver::Instance(), first->GetComponent<game::Saver>());
  EXPECT_EQ(Log.At(engine::log::Level::Error),
            std::vector<std::string>{"[Singleton] There should never be more than one "
                                     "(anonymous namespace)::game::Saver singleton in the scene! Reopening "
                                     "the scene might fix it."});
  EXPECT_EQ(World().Roots().size(), 2u);
}

TEST_F(SceneSingletonTest, NullWithTheWarningOnceOneWasDestroyedOrTheApplicationQuits) {
  const std::string warning =
      "[Singleton] Instance '(anonymous namespace)::game::Saver' was already destroyed on application quit; "
      "it is not created again, returning null.";
  struct Case {
    const char* Name;
    void (*End)(engine::Scene&, game::Saver*);
  };
  const Case cases[] = {
      {"destroyed at once", [](engine::Scene& s, game::Saver* v) { s.DestroyImmediate(v->GetGameObject()); }},
      {"destroyed at the end of the frame",
       [](engine::Scene& s, game::Saver* v) {
         s.Destroy(v->GetGameObject());
         s.FlushDestroys();
       }},
      {"a second one destroyed", [](engine::Scene& s, game::Saver*) {
         engine::GameObject* extra = s.CreateObject("Extra");
         s.DestroyImmediate(extra->AddComponent<game::Saver>());
       }},
      {"application quit", [](engine::Scene&, game::Saver*) { SceneSingletonBase::SendApplicationQuit(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    engine::Runtime run;  // each case starts a fresh run of the application
    LogLines log;
    game::Saver* saver = game::Saver::Instance();
    ASSERT_NE(saver, nullptr);
    c.End(run.GetScene(), saver);
    EXPECT_TRUE(game::Saver::IsQuitting());
    EXPECT_EQ(game::Saver::Instance(), nullptr);
    EXPECT_EQ(log.At(engine::log::Level::Warning), std::vector<std::string>{warning});
  }
  // The runtime of the fixture never saw any of it.
  EXPECT_FALSE(game::Saver::IsQuitting());
  EXPECT_NE(game::Saver::Instance(), nullptr);
}

TEST_F(SceneSingletonTest, AskingDuringItsOwnCreationGivesTheOneBeingMade) {
  Eager* eager = Eager::Instance();
  ASSERT_NE(eager, nullptr);
  EXPECT_EQ(eager->SeenInAwake, eager);
  EXPECT_EQ(World().Roots().size(), 1u);
  EXPECT_EQ(Eager::Instance(), eager);
}

TEST_F(SceneSingletonTest, PauseReachesTheActiveSingletons) {
  game::Saver* saver = game::Saver::Instance();
  SceneSingletonBase::SendApplicationPause(true);
  SceneSingletonBase::SendApplicationPause(false);
  EXPECT_EQ(saver->Pauses, (std::vector<bool>{true, false}));
}

TEST(SceneSingletonWithoutRuntimeTest, GivesNull) {
  ASSERT_FALSE(engine::Runtime::HasCurrent());
  LogLines log;
  EXPECT_EQ(game::Saver::Instance(), nullptr);
  EXPECT_EQ(log.At(engine::log::Level::Warning).size(), 1u);
}

}  // namespace
