// Type keys for the framework's registries, and the dotted full name of a class
// ("Game.States.GameMenuState") for log lines and failure messages.
#pragma once

#include <string>
#include <typeindex>
#include <typeinfo>

namespace Game::Core {

using TypeKey = std::type_index;

template <typename T>
TypeKey TypeOf() {
  return TypeKey(typeid(T));
}

// The run-time class of a polymorphic object, the static one otherwise.
template <typename T>
TypeKey TypeOf(const T& object) {
  return TypeKey(typeid(object));
}

// Namespaces and class joined with dots, as the C++ name reads with "::" replaced. The string
// lives as long as the program.
const std::string& FullName(TypeKey type);

}  // namespace Game::Core
