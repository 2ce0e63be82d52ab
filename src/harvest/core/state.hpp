// The base of every state of the harvest mode's state machines, and the registry that makes a
// state from its type key.
#pragma once

#include <memory>
#include <stdexcept>
#include <type_traits>
#include <unordered_map>

#include "harvest/core/disposable.hpp"
#include "harvest/core/injection.hpp"
#include "harvest/core/type_name.hpp"

namespace Game::Core {

// Initialize() when the state becomes current, Dispose() when it stops being current. A cached
// state is entered many times, so it resets its working data in Initialize().
class State : public IDisposable {
 public:
  virtual void Initialize() = 0;
  void Dispose() override = 0;
};

// Makers of default-constructed objects of classes derived from `Base`, keyed by class. A class
// is entered the first time code names it by type; its injection table is recorded with it.
template <typename Base>
class Factories {
 public:
  using Maker = std::unique_ptr<Base> (*)();

  template <typename D>
  static void Register() {
    static_assert(std::is_base_of_v<Base, D>, "the class does not derive from the base");
    static_assert(std::is_default_constructible_v<D>,
                  "the class needs a constructor without "
                  "arguments to be made by type");
    static const bool registered =
        (Map().emplace(TypeOf<D>(), &Make<D>), Injection::Classes::Register<D>(), true);
    (void)registered;
  }

  // Throws when the class was never registered: it cannot be made from its key alone.
  static std::unique_ptr<Base> Create(TypeKey type) {
    const auto it = Map().find(type);
    if (it == Map().end()) {
      throw std::logic_error("cannot make " + FullName(type) + " by type: not a known " +
                             FullName(TypeOf<Base>()));
    }
    return it->second();
  }

 private:
  template <typename D>
  static std::unique_ptr<Base> Make() {
    return std::make_unique<D>();
  }
  static std::unordered_map<TypeKey, Maker>& Map() {
    static std::unordered_map<TypeKey, Maker> makers;
    return makers;
  }
};

}  // namespace Game::Core
