// The game controller: the registry of rule managers, walked in registration order, and the life
// cycle of one life (enter, finish, back to the menu, quit).
#pragma once
#include <functional>
#include <typeindex>
#include <utility>
#include <vector>

#include "framework/core/Singleton.h"
#include "game/data/LifeHistory.h"
#include "game/manager/IBaseManager.h"

class Client : public Singleton<Client> {
 public:
  // Creates and registers the six rule managers in their fixed order, then the saver. Once at start.
  void InitClient();
  // Stores `manager` under its own run-time class; an earlier entry of that class is replaced in
  // place, so the walk order stays the order of first registration. A null manager is refused
  // with an error line.
  void RegisterManager(IBaseManager* manager);
  // The registered manager of class T, or null when none is.
  template <class T>
  T* GetManager() const;
  // The registered managers in registration order.
  std::vector<IBaseManager*> Managers() const;

  // Seeds the life's draws from the record and calls every manager's InitMgr in registration
  // order. A manager's exception stops the walk and reaches the caller; throws std::logic_error
  // when no record is loaded.
  void EnterGame();
  // Keeps the life in the history as ended by `how` (when one was being lived: a record already reset
  // keeps nothing), fires the end-of-life sword effect, calls every ClearMgr in order, resets the run
  // fields of the record and saves it. A manager's exception stops the walk and reaches the caller,
  // and then the record is neither reset nor saved.
  void FinishGame(LifeEnd how = LifeEnd::Fate);
  // Ends the life and goes back to the menu through ReturnToMenu; a failing step is logged and the
  // steps after it do not run.
  void FinishAll(LifeEnd how = LifeEnd::Fate);
  // Asks the engine to end the application.
  void QuitGame();

  // Closes every screen, then opens the menu and the tip layer above it (the end of FinishAll).
  // Set by the entry once the screen manager exists; FinishAll logs an error while it is empty.
  std::function<void()> ReturnToMenu;

 private:
  // Insertion-ordered: every walk goes in registration order.
  std::vector<std::pair<std::type_index, IBaseManager*>> _ManagerDict;
};

template <class T>
T* Client::GetManager() const {
  for (const auto& [type, manager] : _ManagerDict)
    if (type == std::type_index(typeid(T))) return dynamic_cast<T*>(manager);
  return nullptr;
}
