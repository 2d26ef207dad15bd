// A list of callbacks a control runs when something happens to it (a click, a value change).
// Listeners are added by code at run time, so a cloned control starts with none of them.
#pragma once
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

template <class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;
  Signal() = default;
  Signal(const Signal&) {}
  Signal& operator=(const Signal&) { return *this; }

  // Adds a listener; returns an id for RemoveListener.
  int AddListener(Listener fn) {
    _Listeners.push_back({++_NextId, std::move(fn)});
    return _NextId;
  }
  // Removes the listener with that id; unknown ids are ignored.
  void RemoveListener(int id) { std::erase_if(_Listeners, [id](const Entry& e) { return e.Id == id; }); }
  void RemoveAllListeners() { _Listeners.clear(); }
  int ListenerCount() const { return static_cast<int>(_Listeners.size()); }
  // Calls every listener in the order added; listeners added or removed meanwhile take effect next time.
  // Every listener gets the values as they were when the signal fired: the arguments are copied first,
  // because they often refer into the control (its text), which a listener may change or destroy.
  void Invoke(Args... args) const {
    std::vector<Entry> copy = _Listeners;
    std::tuple<std::decay_t<Args>...> values(args...);
    for (auto& e : copy) std::apply(e.Fn, values);
  }

 private:
  struct Entry {
    int Id;
    Listener Fn;
  };
  std::vector<Entry> _Listeners;
  int _NextId = 0;
};

}  // namespace engine
