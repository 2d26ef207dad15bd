// `Object`, the base of everything a weak handle can name, and `Ref<T>`, the weak handle that reads
// null once its target is destroyed (dead owners are detected this way everywhere).
#pragma once
#include <cstddef>
#include <memory>
#include <type_traits>

namespace engine {

class Object {
 public:
  Object() : _Life(std::make_shared<char>(0)) {}
  // A copy is a new object with a life of its own.
  Object(const Object&) : Object() {}
  Object& operator=(const Object&) { return *this; }
  virtual ~Object() = default;
  // Expires when the object is destroyed.
  std::weak_ptr<const void> LifeToken() const { return _Life; }

 private:
  std::shared_ptr<char> _Life;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : _Target(target) {
    if (target) _Life = static_cast<const Object*>(target)->LifeToken();
  }
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.Get())) {}

  // The target, or null once it was destroyed (or never set).
  T* Get() const { return _Life.expired() ? nullptr : _Target; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* p) const { return Get() == p; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }

 private:
  T* _Target = nullptr;
  std::weak_ptr<const void> _Life;
};

}  // namespace engine
