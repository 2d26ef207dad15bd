// The object model: objects with a rect transform, ordered children and components; weak handles
// (`Ref<T>`) that read null once their target is destroyed; the component lifecycle hooks.
#pragma once
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/RectTransform.h"

namespace engine {

class GameObject;
class Scene;
class LayoutContext;  // defined by the asset module; components read their layout fields through it

// Maps objects of an original tree to their copies, so references inside a cloned tree point into the clone.
class RefRemapper {
 public:
  void Add(const Object* original, Object* copy) { _Map[original] = copy; }
  // Points `ref` at the copy of its target when the target belongs to the cloned tree.
  template <class T>
  void operator()(Ref<T>& ref) const {
    auto it = _Map.find(ref.Get());
    if (it != _Map.end()) ref = Ref<T>(static_cast<T*>(it->second));
  }

 private:
  std::unordered_map<const Object*, Object*> _Map;
};

// Base of behaviour attached to an object. Copyable so that `Instantiate` can clone it; the copy is
// detached until it is added to an object.
class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other) : Object(other), _Enabled(other._Enabled) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  GameObject* GetGameObject() const { return _GameObject; }
  RectTransform& Transform() const;
  bool Enabled() const { return _Enabled; }
  // Switches the component on or off; the enable/disable hooks run when its object is active.
  void SetEnabled(bool enabled);
  // True when enabled and its object is active in the hierarchy.
  bool IsActiveAndEnabled() const;

  // Deep copy of the component's fields (references still pointing at the original tree).
  virtual std::unique_ptr<Component> Clone() const = 0;
  // Reads the component's fields from a layout node; throws LayoutError on a malformed value.
  virtual void Deserialize(const nlohmann::json& fields, LayoutContext& context) {}
  // Re-points the component's references into the clone after `Instantiate`.
  virtual void RemapRefs(const RefRemapper& remap) {}

 protected:
  friend class GameObject;
  friend class Scene;
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  GameObject* _GameObject = nullptr;
  bool _Enabled = true;
  bool _Awoken = false;
  bool _EnableCalled = false;
  bool _Started = false;
  bool _DestroyCalled = false;
};

// CRTP helper that gives a component its Clone from the copy constructor.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

class GameObject final : public Object {
 public:
  explicit GameObject(std::string name = "GameObject");
  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  std::string Name;

  bool ActiveSelf() const { return _ActiveSelf; }
  // Active when it and all its ancestors are active and it belongs to the scene.
  bool ActiveInHierarchy() const;
  void SetActive(bool active);

  GameObject* Parent() const { return _Parent; }
  // Moves the object under `parent` (null: a root of its scene), last among its new siblings.
  // With `worldPositionStays` the world position, rotation and scale are kept. Refused (logged) for a
  // move under its own descendant, of a detached root, and to null for an object outside any scene.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(_Children.size()); }
  GameObject* Child(int index) const { return _Children.at(index).get(); }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();
  void SetAsFirstSibling();
  // Finds a descendant by a "a/b/c" path of names (inactive ones included); null when absent.
  GameObject* Find(std::string_view path) const;
  // "Root/Child/..." from the scene root, for messages.
  std::string Path() const;

  RectTransform& Transform() { return _Transform; }
  const RectTransform& Transform() const { return _Transform; }

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  // Attaches the component and runs its Awake/OnEnable when the object is active; returns it, or null
  // when those hooks destroyed it (or its object).
  Component* AddComponent(std::unique_ptr<Component> component);
  template <class T>
  T* GetComponent() const {
    for (auto& c : _Components)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const GameObject* o = this; o; o = o->_Parent)
      if (includeInactive || o->ActiveInHierarchy())
        if (T* t = o->GetComponent<T>()) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (auto& ch : _Children)
      if (T* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  // Appends every component of type T in this subtree, depth-first in sibling order.
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    if (!includeInactive && !ActiveInHierarchy()) return;
    for (auto& c : _Components)
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    for (auto& ch : _Children) ch->GetComponentsInChildren<T>(out, includeInactive);
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return _Components; }
  const std::vector<std::unique_ptr<GameObject>>& Children() const { return _Children; }

  Scene* GetScene() const { return _Scene; }
  // True once Destroy was asked for; the object goes away at the end of the frame.
  bool IsDestroying() const { return _Destroying; }
  bool DontDestroyOnLoad = false;

 private:
  friend class Scene;
  friend class RectTransform;
  void AttachTo(Scene* scene);
  void PropagateActivation(bool nowActive);
  void RunDestroyHooks();
  std::unique_ptr<GameObject> DetachFromParent();
  std::vector<std::unique_ptr<GameObject>>* Siblings() const;

  RectTransform _Transform;
  GameObject* _Parent = nullptr;
  Scene* _Scene = nullptr;
  std::vector<std::unique_ptr<GameObject>> _Children;
  std::vector<std::unique_ptr<Component>> _Components;
  bool _ActiveSelf = true;
  bool _Destroying = false;
};

using ObjectRef = Ref<GameObject>;

}  // namespace engine
