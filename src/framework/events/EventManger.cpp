// Owner-wide unsubscription and type names for the refusal lines.
#include "framework/events/EventManger.h"

#include <cxxabi.h>

#include <cstdlib>

void EventManger::UnRegister(const engine::GameObject* owner) {
  if (!owner) return;
  for (auto& [type, list] : _EventDict)
    for (auto& info : list)
      if (info->Owner() == owner) info->Clear();
}

std::string EventManger::SimpleName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = (status == 0 && demangled) ? demangled : type.name();
  std::free(demangled);
  // Namespaces go; template arguments (which may hold their own "::") stay.
  std::size_t cut = name.find('<');
  std::size_t scope = name.rfind("::", cut == std::string::npos ? std::string::npos : cut);
  return scope == std::string::npos ? name : name.substr(scope + 2);
}
