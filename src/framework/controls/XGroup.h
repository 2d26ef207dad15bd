// The list renderer of every repeated row or grid: copies of one hidden template item, as many shown
// as needed and the rest hidden, each shown item rendered on every refresh. Items are reused, never
// destroyed by the group. T is the item's component (the item's element index in this game).
#pragma once
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

template <class T>
class XGroup {
 public:
  using RenderCallBack = std::function<void(int index, T* item)>;

  // The number of items in use (shown).
  int Count = 0;

  // Template mode: `obj` is the hidden template, `renderCallBack` renders an item, then Refresh(cout).
  void Init(T* obj, RenderCallBack renderCallBack, int cout) {
    _Origial = obj;
    _RenderItem = std::move(renderCallBack);
    _List.emplace();
    if (obj) obj->GetGameObject()->SetActive(false);
    Count = cout;
    Refresh(cout);
  }
  // Adopt mode: every T on the active objects of `parent`'s subtree (itself included) in hierarchy
  // order becomes an item; no template, so the group cannot grow past them.
  void Init(engine::GameObject* parent, bool refresh) {
    _Origial = nullptr;
    _List.emplace();
    if (parent) {
      std::vector<T*> found;
      parent->GetComponentsInChildren<T>(found, false);
      for (T* t : found) _List->emplace_back(t);
    }
    Count = static_cast<int>(_List->size());
    if (refresh) Refresh(Count);
  }

  // Shows `count` items, creating copies past the existing ones, renders each shown item (a non-null
  // `renderCallBack` replaces the render function first) and hides the rest. Throws std::runtime_error
  // "T obj is null" when it must grow without a template; the items handled so far keep their state.
  void Refresh(int count, RenderCallBack renderCallBack = nullptr) {
    if (renderCallBack) _RenderItem = std::move(renderCallBack);
    if (!_List) _List.emplace();
    for (int index = 0; index < count; ++index) {
      if (index >= static_cast<int>(_List->size())) _List->emplace_back(Create());
      // An item destroyed by someone else is replaced in its place.
      if (!(*_List)[index]) (*_List)[index] = Create();
      T* item = (*_List)[index].Get();
      item->GetGameObject()->SetActive(true);
      if (_RenderItem) _RenderItem(index, item);
    }
    for (size_t i = count < 0 ? 0 : static_cast<size_t>(count); i < _List->size(); ++i)
      if (T* item = (*_List)[i].Get()) item->GetGameObject()->SetActive(false);
    Count = count;
  }

  // A new copy of the template, last under the template's parent, inactive as the template is. Throws
  // std::runtime_error "T obj is null" without a (live) template.
  T* Create() {
    T* original = _Origial.Get();
    if (!original) throw std::runtime_error("T obj is null");
    engine::GameObject& object = *original->GetGameObject();
    engine::Scene* scene = object.GetScene() ? object.GetScene() : &engine::Runtime::Current().GetScene();
    engine::GameObject* copy = scene->Instantiate(object, object.Parent());
    return copy->GetComponent<T>();
  }

  void SetRender(RenderCallBack renderCallBack) { _RenderItem = std::move(renderCallBack); }

  // Position of `obj` among the items, −1 when absent or before Init.
  int IndexOf(const T* obj) const {
    if (!_List || !obj) return -1;
    for (size_t i = 0; i < _List->size(); ++i)
      if ((*_List)[i].Get() == obj) return static_cast<int>(i);
    return -1;
  }

  // The item at `index`; throws std::out_of_range past the items made so far.
  T* operator[](int index) const {
    if (!_List || index < 0) throw std::out_of_range("XGroup index out of range");
    return _List->at(static_cast<size_t>(index)).Get();
  }

 private:
  engine::Ref<T> _Origial;
  std::optional<std::vector<engine::Ref<T>>> _List;
  RenderCallBack _RenderItem;
};
