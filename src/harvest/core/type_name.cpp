// Dotted class names from the compiler's type information, computed once per class.
#include "harvest/core/type_name.hpp"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>
#include <unordered_map>

namespace Game::Core {
namespace {

// Turns a type key into a readable dotted name: the mangled name is demangled, each "::" becomes a
// dot, and the result is cached per key. If demangling fails, the mangled text itself is used.
std::string Demangle(const char* mangled) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> plain(
      abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
  std::string name = status == 0 && plain ? plain.get() : mangled;
  std::string dotted;
  dotted.reserve(name.size());
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
      dotted.push_back('.');
      ++i;
    } else {
      dotted.push_back(name[i]);
    }
  }
  return dotted;
}

}  // namespace

const std::string& FullName(TypeKey type) {
  static std::unordered_map<TypeKey, std::string> names;
  auto it = names.find(type);
  // Map elements keep their address through rehashing, so references returned earlier stay valid
  // as names are added.
  if (it == names.end()) it = names.emplace(type, Demangle(type.name())).first;
  return it->second;
}

}  // namespace Game::Core
