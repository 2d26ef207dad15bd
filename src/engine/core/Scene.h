// The scene: owns the root objects, runs the per-frame and fixed-step hooks of active components in
// hierarchy order, and carries out destruction now or at the end of the frame.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Scene {
 public:
  Scene() = default;
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  // Creates an active object under `parent` (null: a new root), last among its siblings.
  GameObject* CreateObject(std::string name, GameObject* parent = nullptr);
  // Puts a detached tree into the scene under `parent` and runs its components' awake/enable hooks.
  GameObject* Adopt(std::unique_ptr<GameObject> tree, GameObject* parent = nullptr);
  // Deep copy of `original` (which may be detached, as a loaded layout is) under `parent`, keeping its
  // local layout values; references inside the tree point into the copy. The copy keeps the name.
  GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
  // Deep copy that stays outside the scene (no hooks run); used to keep loaded layouts as templates.
  static std::unique_ptr<GameObject> CloneDetached(const GameObject& original);

  // Marks the object (and so its children) for destruction at the end of the frame.
  void Destroy(GameObject* object);
  void Destroy(Component* component);
  // Destroys at once: children first, each component's OnDestroy, handles read null afterwards.
  void DestroyImmediate(GameObject* object);
  void DestroyImmediate(Component* component);
  // Carries out every destruction asked for with Destroy (the end-of-frame step).
  void FlushDestroys();
  // Destroys every object, survivors of scene changes included.
  void Clear();

  const std::vector<std::unique_ptr<GameObject>>& Roots() const { return _Roots; }
  // Finds a root by name, then follows "a/b" below it; null when absent.
  GameObject* Find(std::string_view path) const;

  // Every active and enabled component of type T, in hierarchy order.
  template <class T>
  std::vector<T*> FindObjectsOfType() const {
    std::vector<T*> out;
    for (auto& r : _Roots) Collect<T>(r.get(), out);
    return out;
  }

  // Frame steps, called by the runtime in its fixed order.
  void RunFixedUpdate();
  void RunUpdate();

 private:
  friend class GameObject;
  template <class T>
  static void Collect(const GameObject* o, std::vector<T*>& out) {
    if (!o->ActiveInHierarchy()) return;
    for (auto& c : o->Components())
      if (auto* t = dynamic_cast<T*>(c.get()); t && c->Enabled()) out.push_back(t);
    for (auto& ch : o->Children()) Collect<T>(ch.get(), out);
  }
  void SnapshotActive(std::vector<Ref<Component>>& out) const;
  void RunHook(void (Component::*hook)());
  static std::unique_ptr<GameObject> CloneTree(const GameObject& original, RefRemapper& remap);

  std::vector<std::unique_ptr<GameObject>> _Roots;
  std::vector<Ref<GameObject>> _PendingObjects;
  std::vector<Ref<Component>> _PendingComponents;
  std::vector<Ref<Component>> _Snapshot;
};

}  // namespace engine
