// Demangling through the C++ ABI of the toolchain.
#include "framework/ui/TypeName.h"

#include <cxxabi.h>

#include <cstdlib>

std::string DemangledName(const std::type_info& type) {
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  // If demangling fails, the raw name from `type_info` is used.
  std::string name = (status == 0 && demangled) ? demangled : type.name();
  // The ABI call allocates the buffer with malloc, and `name` already holds its own copy.
  std::free(demangled);
  return name;
}

// Tracks template depth: "a::Box<b::Item>" gives "Box<b::Item>", as the "::" inside the brackets
// is skipped.
std::string BareName(const std::string& fullName) {
  int depth = 0;
  size_t start = 0;
  for (size_t i = 0; i < fullName.size(); ++i) {
    char c = fullName[i];
    if (c == '<') ++depth;
    else if (c == '>') --depth;
    else if (depth == 0 && c == ':' && i + 1 < fullName.size() && fullName[i + 1] == ':') start = i + 2;
  }
  return fullName.substr(start);
}
