// A pool of scene objects per integer kind (a scene singleton). It never makes objects itself: Get
// hands back only objects released to it before.
#pragma once
#include <map>
#include <vector>

#include "engine/core/Object.h"
#include "framework/core/SceneSingleton.h"

class Pool : public SceneSingleton<Pool> {
 public:
  static constexpr int DefaultCapacity = 10;
  static constexpr int MaxSize = 10000;

  // The released objects of one kind, last released on top.
  struct ObjectPool {
    std::vector<engine::ObjectRef> Inactive;
    ObjectPool() { Inactive.reserve(DefaultCapacity); }
  };
  std::map<int, ObjectPool> PoolDict;

  // The object released last for `type` (still inactive and under the pool's object), or null.
  engine::GameObject* Get(int type);
  // Puts `obj` back: deactivated and moved under the pool's object. Releasing an object already in the
  // pool is logged and ignored; past MaxSize kept objects the object is destroyed instead.
  void Release(int type, engine::GameObject* obj);
  // Empties every pool, destroying what they held, and forgets them.
  void Init();
};
