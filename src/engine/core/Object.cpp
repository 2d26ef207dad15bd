// Objects, components and the scene: activation propagation, re-parenting, cloning and destruction.
#include "engine/core/Object.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

// ---------------------------------------------------------------------------------------- Component

RectTransform& Component::Transform() const { return _GameObject->Transform(); }

bool Component::IsActiveAndEnabled() const {
  return _Enabled && _GameObject && _GameObject->ActiveInHierarchy();
}

// _EnableCalled keeps OnEnable and OnDisable paired, and changes before the hook runs so that a
// nested call sees the new state. On an object that is not active only _Enabled changes;
// PropagateActivation runs OnEnable later.
void Component::SetEnabled(bool enabled) {
  if (_Enabled == enabled) return;
  _Enabled = enabled;
  if (!_GameObject || !_GameObject->ActiveInHierarchy()) return;
  if (enabled && !_EnableCalled) {
    // Reached when an earlier hook enables this component while PropagateActivation is still on
    // its way to it: Awake must still come before OnEnable.
    if (!_Awoken) {
      Ref<Component> self(this);
      _Awoken = true;
      Awake();
      if (!self || _EnableCalled || !IsActiveAndEnabled()) return;  // Awake destroyed, enabled or hid it
    }
    _EnableCalled = true;
    OnEnable();
  } else if (!enabled && _EnableCalled) {
    _EnableCalled = false;
    OnDisable();
  }
}

// --------------------------------------------------------------------------------------- GameObject

GameObject::GameObject(std::string name) : Name(std::move(name)), _Transform(this) {}

GameObject::~GameObject() = default;

// Needs every object up to the root switched on, and a scene. A tree outside a scene is therefore
// inactive, which keeps hooks from running while CloneTree builds a copy.
bool GameObject::ActiveInHierarchy() const {
  for (const GameObject* o = this; o; o = o->_Parent)
    if (!o->_ActiveSelf) return false;
  return _Scene != nullptr;
}

void GameObject::SetActive(bool active) {
  if (_ActiveSelf == active) return;
  bool was = ActiveInHierarchy();
  _ActiveSelf = active;
  bool now = ActiveInHierarchy();
  // Hooks follow the effective state, not the flag: under an inactive parent both readings are
  // false, and only _ActiveSelf changes.
  if (was != now) PropagateActivation(now);
}

void GameObject::PropagateActivation(bool nowActive) {
  // Hooks may add or remove components and children, change activity, or destroy this object or an
  // ancestor outright: walk handles taken up front and re-check everything after each call. What a
  // hook adds runs its own hooks as it is added.
  Ref<GameObject> self(this);
  std::vector<Ref<Component>> components;
  for (auto& c : _Components) components.emplace_back(c.get());
  for (auto& ref : components) {
    Component* c = ref.Get();
    if (!self) return;
    if (!c || c->_GameObject != this) continue;
    // A hook switched the activity back, and the nested propagation has already told the
    // components; going on would run hooks for a state that no longer holds.
    if (ActiveInHierarchy() != nowActive) return;
    if (nowActive) {
      if (!c->_Awoken) {
        c->_Awoken = true;
        c->Awake();
        if (!self) return;
        if (!ref) continue;
      }
      if (c->_Enabled && !c->_EnableCalled && ActiveInHierarchy()) { c->_EnableCalled = true; c->OnEnable(); }
    } else if (c->_EnableCalled) {
      c->_EnableCalled = false;
      c->OnDisable();
    }
  }
  if (!self) return;
  std::vector<Ref<GameObject>> children;
  for (auto& ch : _Children) children.emplace_back(ch.get());
  for (auto& ref : children) {
    GameObject* ch = ref.Get();
    if (!self) return;
    // A child switched off itself is inactive before and after, so its whole subtree is left out.
    if (ch && ch->_Parent == this && ch->_ActiveSelf) ch->PropagateActivation(nowActive);
  }
}

// Takes ownership. On an active object Awake and OnEnable run before this returns, and the result
// is null when one of them destroyed the component; elsewhere the hooks wait for activation.
Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* c = component.get();
  c->_GameObject = this;
  _Components.push_back(std::move(component));
  if (ActiveInHierarchy()) {
    Ref<Component> ref(c);
    c->_Awoken = true;
    c->Awake();
    if (!ref) return nullptr;  // Awake destroyed it (or its object)
    if (c->_Enabled && !c->_EnableCalled && ActiveInHierarchy()) { c->_EnableCalled = true; c->OnEnable(); }
    if (!ref) return nullptr;
  }
  return c;
}

void GameObject::AttachTo(Scene* scene) {
  _Scene = scene;
  for (auto& ch : _Children) ch->AttachTo(scene);
}

// Hands ownership to the caller: dropping the result frees the object and its subtree, which is
// how DestroyImmediate deletes. _Scene keeps its old value, so a caller that re-inserts the object
// must call AttachTo.
std::unique_ptr<GameObject> GameObject::DetachFromParent() {
  auto& list = _Parent ? _Parent->_Children : (_Scene ? _Scene->_Roots : _Children);
  if (!_Parent && !_Scene) return nullptr;  // a detached root is owned by whoever created it
  auto it = std::find_if(list.begin(), list.end(), [this](auto& p) { return p.get() == this; });
  if (it == list.end()) return nullptr;
  std::unique_ptr<GameObject> self = std::move(*it);
  list.erase(it);
  _Parent = nullptr;
  RectTransform::Touch();
  return self;
}

void GameObject::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == _Parent && (parent || _Scene)) {
    SetAsLastSibling();
    return;
  }
  // Starts at the new parent itself, so making an object its own parent is refused too. A cycle
  // would leave the walks up the _Parent links without an end.
  for (GameObject* p = parent; p; p = p->_Parent)
    if (p == this) { log::Error("SetParent: an object cannot become its own descendant: " + Path()); return; }
  Scene* scene = parent ? parent->_Scene : _Scene;
  // Outside a scene there is no root list to join; letting go of the object would free it under its caller.
  if (!parent && !scene) {
    log::Error("SetParent: an object outside the scene cannot become a root: " + Path());
    return;
  }
  // The world matrix and the activity both depend on the parent chain, so they are read before
  // DetachFromParent cuts it.
  Mat3 oldWorld = _Transform.WorldMatrix();
  bool wasActive = ActiveInHierarchy();
  std::unique_ptr<GameObject> self = DetachFromParent();
  if (!self) { log::Error("SetParent: a detached root cannot be moved: " + Name); return; }
  if (parent) {
    parent->_Children.push_back(std::move(self));
    _Parent = parent;
  } else if (scene) {
    scene->_Roots.push_back(std::move(self));
  }
  AttachTo(scene);
  if (worldPositionStays) {
    Mat3 parentWorld = parent ? parent->_Transform.WorldMatrix() : Mat3::Identity();
    // Solves parentWorld * local = oldWorld. With a parent moved by (100, 0) and the object at
    // (130, 20) in the world, local is (30, 20). A singular parent inverts to zeros, so the scale
    // and position become zero as well.
    Mat3 local = parentWorld.Inverse() * oldWorld;
    _Transform._Rotation = local.RotationDegrees();
    _Transform._LocalScale = local.ScaleFactors();
    RectTransform::Touch();
    _Transform.SetLocalPosition({local.Tx, local.Ty});
  }
  RectTransform::Touch();
  bool now = ActiveInHierarchy();
  // A move between two active parents runs no enable or disable hooks; only a change of the
  // effective state does.
  if (now != wasActive) PropagateActivation(now);
}

std::vector<std::unique_ptr<GameObject>>* GameObject::Siblings() const {
  if (_Parent) return &_Parent->_Children;
  if (_Scene) return &_Scene->_Roots;
  return nullptr;
}

int GameObject::SiblingIndex() const {
  auto* list = Siblings();
  if (!list) return 0;
  for (size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].get() == this) return static_cast<int>(i);
  return 0;
}

// The index is the final position, counted after the object has been taken out: in [a, b, c, d],
// moving a to 2 gives [b, c, a, d]. Out-of-range values are clamped, which SetAsLastSibling relies
// on.
void GameObject::SetSiblingIndex(int index) {
  auto* list = Siblings();
  if (!list) return;
  int from = SiblingIndex();
  int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
  if (from == to) return;
  auto self = std::move((*list)[from]);
  list->erase(list->begin() + from);
  list->insert(list->begin() + to, std::move(self));
  RectTransform::Touch();
}

void GameObject::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void GameObject::SetAsFirstSibling() { SetSiblingIndex(0); }

// Each path part names a direct child, and the first child with that name is taken without trying
// its namesakes if the rest of the path fails. An empty path gives the object itself; inactive
// objects are found too.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* cur = this;
  while (!path.empty() && cur) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const GameObject* next = nullptr;
    for (auto& ch : cur->_Children)
      if (ch->Name == name) { next = ch.get(); break; }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<GameObject*>(cur);
}

std::string GameObject::Path() const {
  std::string p = Name;
  for (const GameObject* o = _Parent; o; o = o->_Parent) p = o->Name + "/" + p;
  return p;
}

void GameObject::RunDestroyHooks() {
  // Hooks may move, add or destroy children and components, or destroy this object itself: each
  // round picks the next child this call has not walked yet (children first), else the next component
  // not yet finished, until none is left or the object is gone. A walked child is remembered by handle,
  // so a new object that reuses a freed one's address is still walked.
  Ref<GameObject> self(this);
  std::unordered_map<const GameObject*, Ref<GameObject>> walked;
  auto isWalked = [&walked](const GameObject* o) {
    auto it = walked.find(o);
    return it != walked.end() && it->second.Get() == o;
  };
  for (;;) {
    auto child = std::find_if(_Children.begin(), _Children.end(), [&](auto& ch) { return !isWalked(ch.get()); });
    if (child != _Children.end()) {
      GameObject* ch = child->get();
      walked[ch] = Ref<GameObject>(ch);
      ch->RunDestroyHooks();
      if (!self) return;
      continue;
    }
    auto comp = std::find_if(_Components.begin(), _Components.end(),
                             [](auto& c) { return c->_EnableCalled || !c->_DestroyCalled; });
    if (comp == _Components.end()) return;
    Component* c = comp->get();
    // OnDisable and OnDestroy take separate rounds, with a fresh search between them, because
    // either hook may change _Components and invalidate the iterator. The flags change before the
    // calls, so a nested walk does not repeat a hook.
    if (c->_EnableCalled) {
      c->_EnableCalled = false;
      c->OnDisable();
    } else {
      c->_DestroyCalled = true;
      c->OnDestroy();
    }
    if (!self) return;
  }
}

// -------------------------------------------------------------------------------------------- Scene

Scene::~Scene() { Clear(); }

GameObject* Scene::CreateObject(std::string name, GameObject* parent) {
  return Adopt(std::make_unique<GameObject>(std::move(name)), parent);
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> tree, GameObject* parent) {
  GameObject* raw = tree.get();
  if (parent) {
    parent->_Children.push_back(std::move(tree));
    raw->_Parent = parent;
    raw->AttachTo(parent->_Scene);
  } else {
    _Roots.push_back(std::move(tree));
    raw->AttachTo(this);
  }
  // The object is linked and attached before any hook runs, so Awake already sees its final parent
  // and scene.
  RectTransform::Touch();
  if (raw->ActiveInHierarchy()) raw->PropagateActivation(true);
  return raw;
}

std::unique_ptr<GameObject> Scene::CloneTree(const GameObject& o, RefRemapper& remap) {
  auto copy = std::make_unique<GameObject>(o.Name);
  copy->_ActiveSelf = o._ActiveSelf;
  copy->DontDestroyOnLoad = o.DontDestroyOnLoad;
  copy->_Transform.CopyValuesFrom(o._Transform);
  // Each original is noted with its copy; RemapTree later uses these pairs to redirect references
  // inside the tree.
  remap.Add(&o, copy.get());
  remap.Add(&o._Transform, &copy->_Transform);
  for (auto& c : o._Components) {
    Component* cc = copy->AddComponent(c->Clone());  // the copy is detached, so no hooks run yet
    remap.Add(c.get(), cc);
  }
  for (auto& ch : o._Children) {
    auto childCopy = CloneTree(*ch, remap);
    childCopy->_Parent = copy.get();
    copy->_Children.push_back(std::move(childCopy));
  }
  RectTransform::Touch();  // the new parent links change every copied matrix
  return copy;
}

static void RemapTree(GameObject* o, const RefRemapper& remap) {
  for (auto& c : o->Components()) c->RemapRefs(remap);
  for (auto& ch : o->Children()) RemapTree(ch.get(), remap);
}

std::unique_ptr<GameObject> Scene::CloneDetached(const GameObject& original) {
  RefRemapper remap;
  auto tree = CloneTree(original, remap);
  // Waits until the whole tree is copied, since a component may refer to an object that is cloned
  // after it. Instantiate adopts the tree only afterwards, so Awake runs with the references
  // already remapped.
  RemapTree(tree.get(), remap);
  return tree;
}

GameObject* Scene::Instantiate(const GameObject& original, GameObject* parent) {
  return Adopt(CloneDetached(original), parent);
}

// Only queues the object, which stays alive and in its place until FlushDestroys. _Destroying
// keeps a second request from queuing it again.
void Scene::Destroy(GameObject* object) {
  if (!object || object->_Destroying) return;
  object->_Destroying = true;
  _PendingObjects.emplace_back(object);
}

void Scene::Destroy(Component* component) {
  if (component) _PendingComponents.emplace_back(component);
}

void Scene::DestroyImmediate(GameObject* object) {
  if (!object) return;
  Ref<GameObject> ref(object);
  object->_Destroying = true;
  object->RunDestroyHooks();
  if (!ref) return;  // a destroy hook destroyed it already
  // The hooks ran while the object was still in the hierarchy; now it is unlinked, and the subtree
  // is freed when owned goes out of scope.
  std::unique_ptr<GameObject> owned = object->DetachFromParent();
  if (!owned) log::Error("DestroyImmediate: a detached root is owned by its creator: " + object->Name);
}

void Scene::DestroyImmediate(Component* component) {
  if (!component) return;
  // Its hooks may destroy the component or its object on their own; then there is nothing left to do.
  Ref<Component> ref(component);
  if (component->_EnableCalled) { component->_EnableCalled = false; component->OnDisable(); }
  if (!ref) return;
  if (!component->_DestroyCalled) { component->_DestroyCalled = true; component->OnDestroy(); }
  if (!ref) return;
  GameObject* o = component->_GameObject;
  if (!o) return;
  auto& list = o->_Components;
  // Searched for only now, because the hooks above may have added or removed components and
  // shifted the list.
  auto it = std::find_if(list.begin(), list.end(), [component](auto& p) { return p.get() == component; });
  if (it != list.end()) list.erase(it);
}

void Scene::FlushDestroys() {
  // Destroy hooks may ask for more destruction; keep going until nothing is pending.
  while (!_PendingObjects.empty() || !_PendingComponents.empty()) {
    // Both lists are moved out because hooks may append to them during the loops; such requests
    // wait for the next pass. An entry destroyed in the meantime, or queued twice, reads null
    // through its handle and is skipped.
    auto objects = std::move(_PendingObjects);
    auto components = std::move(_PendingComponents);
    _PendingObjects.clear();
    _PendingComponents.clear();
    for (auto& c : components)
      if (Component* p = c.Get()) DestroyImmediate(p);
    for (auto& o : objects)
      if (GameObject* p = o.Get()) DestroyImmediate(p);
  }
}

// Looks up the last root afresh each time, since destroy hooks may add or remove roots; a root
// added by a hook is destroyed too.
void Scene::Clear() {
  while (!_Roots.empty()) DestroyImmediate(_Roots.back().get());
  _PendingObjects.clear();
  _PendingComponents.clear();
}

GameObject* Scene::Find(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  for (auto& r : _Roots) {
    if (r->Name != rootName) continue;
    if (slash == std::string_view::npos) return r.get();
    // Roots that share a name are tried in turn: with two roots called "UI", "UI/Panel" is found
    // under the second when the first has no such child.
    if (GameObject* f = r->Find(path.substr(slash + 1))) return f;
  }
  return nullptr;
}

// Collects enabled components in hierarchy order, an object's own before its children's, and cuts
// off at each inactive object. Handles are stored because a hook may destroy components further
// down the list.
void Scene::SnapshotActive(std::vector<Ref<Component>>& out) const {
  out.clear();
  struct Walker {
    static void Walk(const GameObject* o, std::vector<Ref<Component>>& out) {
      if (!o->ActiveSelf()) return;
      for (auto& c : o->Components())
        if (c->Enabled()) out.emplace_back(c.get());
      for (auto& ch : o->Children()) Walk(ch.get(), out);
    }
  };
  for (auto& r : _Roots) Walker::Walk(r.get(), out);
}

void Scene::RunHook(void (Component::*hook)()) {
  SnapshotActive(_Snapshot);
  // The snapshot is moved out so a hook that runs a nested frame step cannot clobber it.
  auto list = std::move(_Snapshot);
  for (auto& ref : list) {
    Component* c = ref.Get();
    if (!c || !c->IsActiveAndEnabled()) continue;
    // Start runs once, just before the component's first FixedUpdate or Update, whichever comes
    // first. It may disable the component or hide its object, hence the second check before the
    // hook.
    if (!c->_Started) {
      c->_Started = true;
      c->Start();
      if (!ref) continue;  // Start destroyed it
    }
    if (c->IsActiveAndEnabled()) (c->*hook)();
  }
  // Hands the buffer back so the next step can reuse its capacity.
  _Snapshot = std::move(list);
}

void Scene::RunFixedUpdate() { RunHook(&Component::FixedUpdate); }
void Scene::RunUpdate() { RunHook(&Component::Update); }

}  // namespace engine
