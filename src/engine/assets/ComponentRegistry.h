// Component types by name, so layout files can create engine, framework and game components alike.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace engine {

class ComponentRegistry {
 public:
  using Factory = std::function<std::unique_ptr<Component>()>;
  // Registers `name`; a second registration of the same name replaces the first.
  void Register(const std::string& name, Factory factory) { _Factories[name] = std::move(factory); }
  template <class T>
  void Register(const std::string& name) {
    Register(name, [] { return std::make_unique<T>(); });
  }
  // A new component of that type, or null when the name is unknown.
  std::unique_ptr<Component> Create(const std::string& name) const {
    auto it = _Factories.find(name);
    return it == _Factories.end() ? nullptr : it->second();
  }
  bool Has(const std::string& name) const { return _Factories.count(name) != 0; }

 private:
  std::map<std::string, Factory> _Factories;
};

}  // namespace engine
