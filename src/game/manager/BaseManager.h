// Base of every rule manager: a lazily created, never destroyed singleton that registers itself
// with the game controller the first time it is asked for.
#pragma once
#include <memory>

#include "game/manager/Client.h"
#include "game/manager/IBaseManager.h"

template <class T>
class BaseManager : public IBaseManager {
 public:
  // The one T; the first call creates it and registers it with Client.
  static T& Instance() {
    if (!_instance) {
      _instance.reset(new T());
      Client::Instance().RegisterManager(_instance.get());
    }
    return *_instance;
  }
  // Same as Instance().
  static T& GetInstance() { return Instance(); }
  // Returns true and does nothing else; callers use it to force creation.
  bool Init() { return true; }

  void InitMgr() override {}
  void ClearMgr() override {}

 protected:
  BaseManager() = default;
  BaseManager(const BaseManager&) = delete;
  BaseManager& operator=(const BaseManager&) = delete;

 private:
  inline static std::unique_ptr<T> _instance;
};
