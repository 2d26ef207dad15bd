// The game controller's registry walks and the life cycle built on them.
#include "game/manager/Client.h"

#include <exception>
#include <stdexcept>

#include "engine/core/Runtime.h"
#include "framework/Log.h"
#include "framework/util/DeterministicRandomUtil.h"
#include "framework/util/TimeUtil.h"
#include "game/data/Data.h"
#include "game/data/DataSaveManager.h"
#include "game/manager/AchievementManager.h"
#include "game/manager/AttributeManager.h"
#include "game/manager/CardManager.h"
#include "game/manager/EventMgr.h"
#include "game/manager/PlayerManager.h"
#include "game/manager/SwordManager.h"

void Client::InitClient() {
  // This order is the order of every later InitMgr and ClearMgr walk.
  AchievementManager::Instance().Init();
  AttributeManager::Instance().Init();
  CardManager::Instance().Init();
  EventMgr::Instance().Init();
  PlayerManager::Instance().Init();
  SwordManager::Instance().Init();
  if (DataSaveManager* saver = DataSaveManager::Instance()) saver->Init();
}

void Client::RegisterManager(IBaseManager* manager) {
  if (!manager) {
    Log::Error("Client.RegisterManager: no manager given");
    return;
  }
  std::type_index type(typeid(*manager));
  for (auto& [registered, entry] : _ManagerDict) {
    if (registered == type) {
      entry = manager;
      return;
    }
  }
  _ManagerDict.emplace_back(type, manager);
}

std::vector<IBaseManager*> Client::Managers() const {
  std::vector<IBaseManager*> out;
  out.reserve(_ManagerDict.size());
  for (const auto& entry : _ManagerDict) out.push_back(entry.second);
  return out;
}

void Client::EnterGame() {
  if (!Data::PlayerData) throw std::logic_error("Client.EnterGame: no player record is loaded");
  DeterministicRandomUtil::SetBaseSeed(Data::PlayerData->RandomSeed);
  // A copy: a manager's InitMgr may register another manager without disturbing the walk.
  for (IBaseManager* manager : Managers()) manager->InitMgr();
}

namespace {

// The life being ended, or nothing when the record holds none: its run fields are reset at every end,
// and a life being lived has lifespan, turns or a realm.
void KeepLife(LifeEnd how) {
  const PlayerData* p = Data::PlayerData.get();
  if (!p || (p->Life == 0 && p->Time == 0 && p->Level == 0 && p->Exp == 0)) return;
  LifeEntry life{.Life = p->Reincarnation, .Level = p->Level, .LevelQulity = p->LevelQulity, .Turns = p->Time,
                 .Trials = p->MonsterLevel, .End = how, .Seed = p->RandomSeed,
                 .At = static_cast<int32_t>(TimeUtil::GetTimeStamp())};
  LifeHistory::Append(life);
  LifeHistory::NoteDaily(life);
}

}  // namespace

void Client::FinishGame(LifeEnd how) {
  KeepLife(how);
  // Before any manager clears: the effect must see the rack of the life that ends.
  SwordManager::Instance().TriggerSwordEffect(0, {cfg::Effect::Reincarnation_AddDamage});
  for (IBaseManager* manager : Managers()) manager->ClearMgr();

  if (PlayerData* p = Data::PlayerData.get()) {
    p->GameStart = false;
    p->Talent = 0;
    p->Fight = 0;
    p->Lucky = 0;
    p->Life = 0;
    p->Exp = 0;
    p->Level = 0;
    p->LevelQulity = 0;
    p->Attack = 0;
    p->ExtraAttack = 0;
    p->MonsterLevel = 0;
    p->MonsterQuality = 0;
    p->ChallengeNum = 0;
    p->Time = 0;
    p->AdLifeNum = 0;
    p->AdJadeNum = 0;
    p->LevelUpRewardDue = false;
  }
  Data::SaveData();
}

void Client::FinishAll(LifeEnd how) {
  try {
    FinishGame(how);
    if (!ReturnToMenu) {
      Log::Error("Client.FinishAll: no way back to the menu is set");
      return;
    }
    ReturnToMenu();
  } catch (const std::exception& e) {
    Log::Error(std::string("Client.FinishAll: ") + e.what());
  }
}

void Client::QuitGame() {
  if (engine::Runtime::HasCurrent()) engine::Runtime::Current().RequestQuit();
}
