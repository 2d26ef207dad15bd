// The object pool.
#include "framework/pool/Pool.h"

#include <algorithm>
#include <string>

#include "engine/core/Runtime.h"
#include "framework/Log.h"

// Recycles scene objects through one stack per kind: Release switches an object off and pushes it,
// and Get pops the newest one that still exists. Get returns null once the stack runs dry, so
// callers must be ready to supply an object themselves, and to activate the one they receive.
engine::GameObject* Pool::Get(int type) {
  ObjectPool& pool = PoolDict[type];
  while (!pool.Inactive.empty()) {
    engine::ObjectRef top = pool.Inactive.back();
    pool.Inactive.pop_back();
    // Objects destroyed while pooled are skipped.
    if (engine::GameObject* o = top.Get()) return o;
  }
  return nullptr;
}

void Pool::Release(int type, engine::GameObject* obj) {
  if (!obj) return;
  ObjectPool& pool = PoolDict[type];
  if (std::find(pool.Inactive.begin(), pool.Inactive.end(), engine::ObjectRef(obj)) != pool.Inactive.end()) {
    Log::Error("对象池重复回收: " + obj->Name + " (" + std::to_string(type) + ")");
    return;
  }
  // Dead references are purged before the size test, so they cannot use up MaxSize and get a live
  // object destroyed.
  std::erase_if(pool.Inactive, [](const engine::ObjectRef& r) { return !r; });
  if (static_cast<int>(pool.Inactive.size()) >= MaxSize) {
    engine::Runtime::Current().GetScene().Destroy(obj);
    return;
  }
  obj->SetActive(false);
  obj->SetParent(GetGameObject(), true);
  pool.Inactive.emplace_back(obj);
}

void Pool::Init() {
  engine::Scene& scene = engine::Runtime::Current().GetScene();
  for (auto& [type, pool] : PoolDict)
    for (auto& ref : pool.Inactive)
      if (engine::GameObject* o = ref.Get()) scene.Destroy(o);
  PoolDict.clear();
}
