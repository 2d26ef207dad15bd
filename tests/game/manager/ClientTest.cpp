// The game controller: managers register once, in their fixed order, and every walk follows that
// order; entering and finishing a life, its reset list, and a manager that throws halfway.
//
// Managers and the controller live for the whole process, so every test runs in a forked child
// of its own and starts with an empty registry.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Log.h"
#include "support/FreshProcess.h"
#include "support/LogLines.h"
#include "engine/core/Runtime.h"
#include "framework/events/EventManger.h"
#include "framework/save/SaveHelper.h"
#include "framework/util/DeterministicRandomUtil.h"
#include "framework/util/TimeUtil.h"
#include "game/config/Config.h"
#include "game/data/Data.h"
#include "game/data/DataSaveManager.h"
#include "game/manager/AchievementManager.h"
#include "game/manager/AttributeManager.h"
#include "game/manager/CardManager.h"
#include "game/manager/Client.h"
#include "game/manager/EventMgr.h"
#include "game/manager/PlayerManager.h"
#include "game/manager/SwordManager.h"

namespace {

using testing_support::InFreshProcess;

// The world a life runs in: an engine runtime, a store in a temporary file, a pinned clock.
struct World {
  World() {
    engine::log::SetConsoleEnabled(false);
    setenv("TZ", "CST-8", 1);  // a fixed zone, so "a minute ago" is surely the same day
    Folder = std::filesystem::temp_directory_path() / ("jx-client-" + std::to_string(getpid()));
    std::filesystem::create_directories(Folder);
    SaveHelper::Open((Folder / "store.db").string());
    auto at = std::chrono::system_clock::time_point(std::chrono::seconds(Now));
    TimeUtil::SetClock([at] { return at; });
    TimeUtil::SetServerTime(Now);
    // The rack's one sword kind (no end-of-life effect), so the end-of-life walk can read it.
    Config::SetTextSource([](const std::string& path) -> std::optional<std::string> {
      if (path == "Config/tbsword.json")
        return R"([{"id":101,"quality":1,"special":0,"swordName":"精金剑","merge":[11,11],"attack":100,)"
               R"("desc":"","effect":18,"effectValue":15,"effectValue2":0,"cost":8,"img":"Sword101"}])";
      return "[]";
    });
  }
  ~World() {
    SaveHelper::Close();
    std::filesystem::remove_all(Folder);
  }
  bool Saved() const { return SaveHelper::Store().HasKey("PlayerDataSaveKey"); }

  static constexpr int32_t Now = 1710072000;  // 2024-03-10 12:00 UTC
  std::filesystem::path Folder;
  engine::Runtime Engine;
};

// Managers that write what is done to them into one shared journal.
std::vector<std::string> g_Journal;
// The manager whose InitMgr and ClearMgr throw; empty for none.
std::string g_Thrower;

template <class Self>
struct Spy : BaseManager<Self> {
  void InitMgr() override { Step("init"); }
  void ClearMgr() override { Step("clear"); }

 private:
  void Step(const char* what) {
    g_Journal.push_back(std::string(what) + ":" + Self::Tag);
    if (g_Thrower == Self::Tag) throw std::runtime_error(Self::Tag + std::string(" failed"));
  }
};
struct Zeta : Spy<Zeta> {
  static constexpr const char* Tag = "Zeta";
};
struct Alpha : Spy<Alpha> {
  static constexpr const char* Tag = "Alpha";
};
struct Mid : Spy<Mid> {
  static constexpr const char* Tag = "Mid";
};

// A record in the middle of a life, every field set to a value of its own.
PlayerData LifeInProgress() {
  PlayerData p;
  p.AchievementData.AchievementList = {4};
  p.CardData.Cards = {{CardType::Monster, 3001, 5000, 120}};
  p.EventData.FlagList = {{4, 1}};
  p.EventData.TriggedEventList = {7, 12};
  p.ItemData.ItemList = {{1, 250}, {11, 2}};
  p.GameStart = true;
  p.Talent = 1;
  p.Fight = 2;
  p.Lucky = 3;
  p.Life = 4;
  p.Exp = 5;
  p.Level = 6;
  p.LevelQulity = 7;
  p.Attack = 8;
  p.ExtraAttack = 9;
  p.Reincarnation = 3;
  p.MonsterLevel = 11;
  p.MonsterQuality = 12;
  p.ChallengeNum = 13;
  p.Time = 14;
  p.RandomSeed = 15;
  p.TodayAdNum = 2;
  p.AdLifeNum = 17;
  p.AdJadeNum = 18;
  p.LastSaveTime = World::Now - 60;
  p.SwordData.SwordList = {{1, 101, 3, 0}};
  p.SwordData.UnlockList = {101, 205};
  p.ReincarnationSwordDamage = 20;
  return p;
}

std::vector<std::type_index> Types(const std::vector<IBaseManager*>& managers) {
  std::vector<std::type_index> out;
  for (IBaseManager* m : managers) out.emplace_back(typeid(*m));
  return out;
}

TEST(ClientTest, AManagerIsCreatedAndRegisteredOnceOnFirstAsking) {
  InFreshProcess([] {
    EXPECT_TRUE(Client::Instance().Managers().empty());
    EXPECT_EQ(Client::Instance().GetManager<CardManager>(), nullptr);  // never registered: empty, no error
    CardManager& first = CardManager::Instance();
    CardManager& second = CardManager::GetInstance();
    EXPECT_EQ(&first, &second);
    EXPECT_TRUE(first.Init());
    ASSERT_EQ(Client::Instance().Managers().size(), 1u);
    EXPECT_EQ(Client::Instance().GetManager<CardManager>(), &first);
    EXPECT_EQ(Client::Instance().GetManager<SwordManager>(), nullptr);
  });
}

TEST(ClientTest, InitClientRegistersTheSixManagersInTheirFixedOrderAndTheSaver) {
  InFreshProcess([] {
    World world;
    Client::Instance().InitClient();
    const std::vector<std::type_index> expected = {typeid(AchievementManager), typeid(AttributeManager),
                                                   typeid(CardManager),        typeid(EventMgr),
                                                   typeid(PlayerManager),      typeid(SwordManager)};
    EXPECT_EQ(Types(Client::Instance().Managers()), expected);
    EXPECT_EQ(Client::Instance().GetManager<EventMgr>(), &EventMgr::Instance());
    EXPECT_EQ(Client::Instance().GetManager<SwordManager>(), &SwordManager::Instance());

    // The saver exists and listens for save notices.
    DataSaveManager* saver = DataSaveManager::Instance();
    ASSERT_NE(saver, nullptr);
    EventManger::Instance().Excute(NoticeDataSave{});
    EXPECT_DOUBLE_EQ(saver->Timer, DataSaveManager::DataSaveTime - DataSaveManager::NoticeSpace);
  });
}

TEST(ClientTest, RegisteringAClassAgainReplacesItsEntryInPlace) {
  InFreshProcess([] {
    Zeta::Instance();
    Alpha::Instance();
    Zeta another;
    Client::Instance().RegisterManager(&another);
    Client::Instance().RegisterManager(nullptr);
    EXPECT_EQ(Types(Client::Instance().Managers()), (std::vector<std::type_index>{typeid(Zeta), typeid(Alpha)}));
    EXPECT_EQ(Client::Instance().GetManager<Zeta>(), &another);
    Client::Instance().RegisterManager(&Zeta::Instance());  // put back before `another` goes
  });
}

TEST(ClientTest, EnterGameSeedsTheDrawsThenInitialisesInRegistrationOrder) {
  InFreshProcess([] {
    World world;
    Zeta::Instance();
    Alpha::Instance();
    Mid::Instance();
    Data::PlayerData = std::make_unique<PlayerData>(LifeInProgress());
    Data::PlayerData->RandomSeed = -91;
    Client::Instance().EnterGame();
    EXPECT_EQ(DeterministicRandomUtil::GetBaseSeed(), -91);
    EXPECT_EQ(g_Journal, (std::vector<std::string>{"init:Zeta", "init:Alpha", "init:Mid"}));
    EXPECT_FALSE(world.Saved());

    Data::PlayerData.reset();
    EXPECT_THROW(Client::Instance().EnterGame(), std::logic_error);
  });
}

TEST(ClientTest, FinishGameClearsInOrderResetsTheRunFieldsAndSaves) {
  InFreshProcess([] {
    World world;
    Client::Instance().InitClient();
    Zeta::Instance();
    Alpha::Instance();
    Data::PlayerData = std::make_unique<PlayerData>(LifeInProgress());
    Client::Instance().FinishGame();
    EXPECT_EQ(g_Journal, (std::vector<std::string>{"clear:Zeta", "clear:Alpha"}));

    PlayerData expected = LifeInProgress();
    expected.GameStart = false;
    for (int32_t PlayerData::*field :
         {&PlayerData::Talent, &PlayerData::Fight, &PlayerData::Lucky, &PlayerData::Life, &PlayerData::Exp,
          &PlayerData::Level, &PlayerData::LevelQulity, &PlayerData::Attack, &PlayerData::ExtraAttack,
          &PlayerData::MonsterLevel, &PlayerData::MonsterQuality, &PlayerData::ChallengeNum, &PlayerData::Time,
          &PlayerData::AdLifeNum, &PlayerData::AdJadeNum})
      expected.*field = 0;
    // The rule managers drop the life's cards, items, swords, flags and events; kinds unlocked and
    // achievements carry over.
    expected.CardData.Cards.clear();
    expected.ItemData.ItemList.clear();
    expected.SwordData.SwordList.clear();
    expected.EventData = {};
    expected.LastSaveTime = World::Now;  // stamped by the save
    EXPECT_EQ(*Data::PlayerData, expected);
    EXPECT_EQ(Data::PlayerData->Reincarnation, 3);
    EXPECT_EQ(Data::PlayerData->TodayAdNum, 2);
    ASSERT_TRUE(world.Saved());
    EXPECT_EQ(PlayerData::FromJsonText(SaveHelper::GetString("PlayerDataSaveKey", "")), expected);
  });
}

TEST(ClientTest, AThrowingManagerStopsTheWalkAndFinishGameThenNeitherResetsNorSaves) {
  InFreshProcess([] {
    World world;
    Zeta::Instance();
    Mid::Instance();
    Alpha::Instance();
    Data::PlayerData = std::make_unique<PlayerData>(LifeInProgress());
    g_Thrower = "Mid";

    EXPECT_THROW(Client::Instance().EnterGame(), std::runtime_error);
    EXPECT_EQ(g_Journal, (std::vector<std::string>{"init:Zeta", "init:Mid"}));

    g_Journal.clear();
    EXPECT_THROW(Client::Instance().FinishGame(), std::runtime_error);
    EXPECT_EQ(g_Journal, (std::vector<std::string>{"clear:Zeta", "clear:Mid"}));
    EXPECT_EQ(*Data::PlayerData, LifeInProgress());
    EXPECT_FALSE(world.Saved());
  });
}

TEST(ClientTest, FinishAllEndsTheLifeThenReturnsToTheMenuAndLogsAFailingStep) {
  InFreshProcess([] {
    World world;
    testing_support::LogLines logs;
    Zeta::Instance();
    Data::PlayerData = std::make_unique<PlayerData>(LifeInProgress());

    // No way back to the menu yet: the life still ends and is saved, and the missing step is logged.
    Client::Instance().FinishAll();
    EXPECT_TRUE(world.Saved());
    EXPECT_EQ(Data::PlayerData->Life, 0);
    EXPECT_EQ(logs.Errors(), 1);

    bool savedBeforeMenu = false;
    Client::Instance().ReturnToMenu = [&] { savedBeforeMenu = world.Saved(); };
    SaveHelper::Store().DeleteKey("PlayerDataSaveKey");
    Client::Instance().FinishAll();
    EXPECT_TRUE(savedBeforeMenu);

    // A manager that throws ends the routine: no menu, the exception is logged, nothing escapes.
    bool menuShown = false;
    Client::Instance().ReturnToMenu = [&] { menuShown = true; };
    g_Thrower = "Zeta";
    logs.Clear();
    EXPECT_NO_THROW(Client::Instance().FinishAll());
    EXPECT_FALSE(menuShown);
    std::vector<std::string> errors = logs.ErrorLines();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("Zeta failed"), std::string::npos) << errors[0];
  });
}

TEST(ClientTest, QuitGameAsksTheEngineToEnd) {
  InFreshProcess([] {
    engine::Runtime runtime;
    EXPECT_FALSE(runtime.QuitRequested());
    Client::Instance().QuitGame();
    EXPECT_TRUE(runtime.QuitRequested());
  });
}

}  // namespace
