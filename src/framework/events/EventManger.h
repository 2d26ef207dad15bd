// The typed event bus: one ordered subscription list per event record type, synchronous delivery in
// subscription order, and owned subscriptions that are dropped lazily once their owner object is
// destroyed or switched off.
#pragma once
#include <concepts>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "framework/Log.h"
#include "framework/core/Singleton.h"
#include "framework/events/Delegate.h"
#include "framework/events/Events.h"

template <class T>
concept EventRecord = std::derived_from<T, IEvent> && std::copy_constructible<T>;

// The game's one bus is Instance(), created on first use and kept for the whole process.
class EventManger : public Singleton<EventManger> {
 public:
  template <class T>
  using CallBackType = Delegate<void(const T&)>;

  // EventInfo<> is the untyped base of one subscription; EventInfo<T> a plain subscription to T.
  template <class T = void>
  class EventInfo;

  // Adds a plain subscription; refused with the log line "重复添加事件<T>" when an equal handler
  // (plain or owned) is already subscribed to T.
  template <EventRecord T>
  void Register(CallBackType<T> callBack);
  // Adds a subscription owned by `owner`; refused with "<owner name>重复添加事件<T>" when the owner
  // already holds a subscription to T, whatever its handler.
  template <EventRecord T>
  void Register(engine::GameObject* owner, CallBackType<T> callBack);
  // Calls every live subscriber of T in order, dropping dead owned and empty subscriptions on the
  // way. A handler's exception leaves at once and reaches the caller.
  template <EventRecord T>
  void Excute(const T& e);
  // Empties every subscription to T with this handler; it is dropped at the next delivery.
  template <EventRecord T>
  void UnRegister(const CallBackType<T>& callBack);
  // Empties every subscription owned by `owner`; they are dropped at their next delivery.
  void UnRegister(const engine::GameObject* owner);

  // Subscriptions held for T (empties and dead owners not yet dropped included); empty when no
  // list was ever created for T.
  template <EventRecord T>
  std::optional<std::size_t> SubscriptionCount() const;

 private:
  using List = std::vector<std::unique_ptr<EventInfo<>>>;

  // "ItemChangeEvent" for ItemChangeEvent: the type's name without namespaces.
  static std::string SimpleName(const std::type_info& type);

  template <class T>
  List& FindOrCreate() {
    return _EventDict[std::type_index(typeid(T))];
  }

  std::unordered_map<std::type_index, List> _EventDict;
};

template <>
class EventManger::EventInfo<void> {
 public:
  virtual ~EventInfo() = default;
  // The owner, for owned subscriptions while it lives; null otherwise.
  virtual const engine::GameObject* Owner() const { return nullptr; }
  // True for an owned subscription whose owner was destroyed or switched off.
  virtual bool IsOwnerGone() const { return false; }
  // Drops the handler; the subscription is removed at its next delivery.
  virtual void Clear() = 0;
};

template <class T>
class EventManger::EventInfo : public EventManger::EventInfo<void> {
 public:
  explicit EventInfo(CallBackType<T> callBack) : CallBack(std::move(callBack)) {}
  void Clear() override { CallBack = {}; }

  CallBackType<T> CallBack;
};

template <class T>
class OwnerEventInfo : public EventManger::EventInfo<T> {
 public:
  OwnerEventInfo(engine::GameObject* owner, EventManger::CallBackType<T> callBack)
      : EventManger::EventInfo<T>(std::move(callBack)), GO(owner) {}
  const engine::GameObject* Owner() const override { return GO.Get(); }
  // Only the owner's own flag counts: a subscription outlives its parent being switched off.
  bool IsOwnerGone() const override {
    const engine::GameObject* owner = GO.Get();
    return !owner || !owner->ActiveSelf();
  }

  engine::ObjectRef GO;
};

template <EventRecord T>
void EventManger::Register(CallBackType<T> callBack) {
  List& list = FindOrCreate<T>();
  for (const auto& info : list) {
    if (static_cast<const EventInfo<T>&>(*info).CallBack == callBack) {
      Log::Error("重复添加事件" + SimpleName(typeid(T)));
      return;
    }
  }
  list.push_back(std::make_unique<EventInfo<T>>(std::move(callBack)));
}

template <EventRecord T>
void EventManger::Register(engine::GameObject* owner, CallBackType<T> callBack) {
  if (!owner) {
    Log::Error("事件订阅者为空" + SimpleName(typeid(T)));
    return;
  }
  List& list = FindOrCreate<T>();
  for (const auto& info : list) {
    // An emptied subscription no longer holds its owner's place.
    if (info->Owner() == owner && static_cast<const EventInfo<T>&>(*info).CallBack) {
      Log::Error(owner->Name + "重复添加事件" + SimpleName(typeid(T)));
      return;
    }
  }
  list.push_back(std::make_unique<OwnerEventInfo<T>>(owner, std::move(callBack)));
}

template <EventRecord T>
void EventManger::Excute(const T& e) {
  auto found = _EventDict.find(std::type_index(typeid(T)));
  if (found == _EventDict.end()) return;
  // Handlers may subscribe (the list grows and may move) or raise T again (a nested walk may
  // shrink it), so the walk goes by index and reads the length before every step.
  List& list = found->second;
  for (std::size_t i = 0; i < list.size();) {
    const auto& info = static_cast<const EventInfo<T>&>(*list[i]);
    if (info.IsOwnerGone() || !info.CallBack) {
      list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    // A copy, so a nested delivery that drops this very subscription cannot pull the handler
    // out from under its own call.
    CallBackType<T> callBack = info.CallBack;
    ++i;
    callBack(e);
  }
}

template <EventRecord T>
void EventManger::UnRegister(const CallBackType<T>& callBack) {
  auto found = _EventDict.find(std::type_index(typeid(T)));
  if (found == _EventDict.end() || !callBack) return;
  for (auto& info : found->second)
    if (static_cast<EventInfo<T>&>(*info).CallBack == callBack) info->Clear();
}

template <EventRecord T>
std::optional<std::size_t> EventManger::SubscriptionCount() const {
  auto found = _EventDict.find(std::type_index(typeid(T)));
  if (found == _EventDict.end()) return std::nullopt;
  return found->second.size();
}
