// The plain process-wide singleton for services that are not scene objects: created on first use
// with the parameterless constructor and kept until the process ends.
#pragma once
#include <memory>

template <class T>
class Singleton {
 public:
  // The one T, created on the first call.
  static T& Instance() {
    if (!_instance) _instance.reset(new T());
    return *_instance;
  }
  // Same as Instance().
  static T& GetInstance() { return Instance(); }
  // Returns true and does nothing else; callers use it to force creation.
  bool Init() { return true; }

 protected:
  Singleton() = default;
  Singleton(const Singleton&) = delete;
  Singleton& operator=(const Singleton&) = delete;

 private:
  inline static std::unique_ptr<T> _instance;
};
