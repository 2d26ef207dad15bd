// The base of every screen: a component on the root object of the screen's layout, with its layer,
// its drawing order, the element lookup through the screen's element index, and event subscriptions
// owned by the screen's object.
#pragma once
#include <concepts>
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/core/Object.h"
#include "framework/events/EventManger.h"
#include "framework/ui/FUniversalPanel.h"
#include "framework/ui/UIManager.h"

// A screen is declared as `class MenuPanel : public engine::ComponentOf<MenuPanel, BasePanel>`, registered
// in the component registry under its class name, and opened from "UIPanel/MenuPanel.prefab".
class BasePanel : public engine::Component {
 public:
  // The drawing order last given by ChangeSort.
  std::int32_t SortLayer = 0;
  // Where the screen wants to be shown; Normal unless the layout says otherwise ("uiLayer").
  UIManager::UILayer UILayer = UIManager::UILayer::Normal;

  // Takes the element index from the screen's own root object. Screens call it first in their own OnInit,
  // then fetch their elements, bind their buttons and subscribe to events.
  virtual void OnInit();
  // Called before the screen is unlisted and destroyed.
  virtual void OnClose() {}
  // Not called by the manager; kept for screens that react to their own order changes.
  virtual void OnSortChange() {}
  // Runs when the screen's object is destroyed.
  virtual void OnClear() {}
  // The back key reached this screen, the topmost one. The base presses the screen's close button (the
  // first shown of "F_CloseBtn", "F_BackBtn" and "F_CancelBtn"), as a tap would, or does nothing
  // when it has none. Returns false to let the key through to the screen below (a layer that
  // covers nothing, such as floating tips).
  virtual bool OnBack();

  // The element named `name` (see FUniversalPanel::GetFObject).
  engine::GameObject* GetFObject(const std::string& name);
  // The component T on that element (see FUniversalPanel::GetFObject<T>).
  template <class T>
  T* GetFObject(const std::string& name) {
    return Fp().GetFObject<T>(name);
  }

  // Subscribes to event T with the screen's object as owner; the bus drops the subscription once the
  // object is destroyed or switched off, and refuses a second one of the same type.
  template <EventRecord T>
  void SubEvent(EventManger::CallBackType<T> callBack) {
    EventManger::Instance().Register<T>(GetGameObject(), std::move(callBack));
  }
  // The same with any callable, e.g. SubEvent<InitFinish>([this](const InitFinish&) { ... }).
  template <EventRecord T, class F>
    requires(!std::is_same_v<std::decay_t<F>, EventManger::CallBackType<T>> && std::invocable<F&, const T&>)
  void SubEvent(F&& callBack) {
    SubEvent<T>(EventManger::CallBackType<T>::Keyed(this, std::forward<F>(callBack)));
  }

  // UIManager::Close(this).
  void CloseSelf();
  // Stores the order; with a canvas on the root object, that canvas overrides the inherited order with
  // it and the object moves to local (0, 0) at depth −10 × order.
  void ChangeSort(std::int32_t sortLayer);

  // Field: "uiLayer" ("Low", "Normal", "High" or 0..2). Screens that read fields of their own call this.
  void Deserialize(const nlohmann::json& fields, engine::LayoutContext& context) override;

 protected:
  BasePanel() = default;
  // The index is taken again by the copy's own OnInit.
  BasePanel(const BasePanel& other) : engine::Component(other), SortLayer(other.SortLayer), UILayer(other.UILayer) {}
  void OnDestroy() final { OnClear(); }

  // The element index, taken on first need when OnInit has not run yet.
  FUniversalPanel& Fp();
  engine::Ref<FUniversalPanel> _Fp;
};
