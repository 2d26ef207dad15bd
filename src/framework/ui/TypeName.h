// Names of C++ types as the screens and their log lines use them: the full name with namespaces
// ("engine::Image") and the bare class name that also names a screen's layout ("MenuPanel").
#pragma once
#include <string>
#include <typeinfo>

// The demangled name of `type`, namespaces kept.
std::string DemangledName(const std::type_info& type);
// `fullName` without its namespaces: the part after the last "::" outside template arguments.
std::string BareName(const std::string& fullName);

template <class T>
std::string FullTypeName() {
  return DemangledName(typeid(T));
}
template <class T>
std::string ClassName() {
  return BareName(DemangledName(typeid(T)));
}
