// The harvest mode's dependency injection: a context holds at most one object per type, an
// injector fills the dependency fields of any object from a context.
//
// A class names its injected fields in one table next to them, after their declarations:
//
//   Injection::Context* _context = nullptr;
//   Game::UI::GameView* _gameView = nullptr;
//  public:
//   using Injections = Injection::Fields<&GamePlayState::_context, &GamePlayState::_gameView>;
//
// Each field is a pointer, and its pointee is the exact type it is looked up under. A class
// without its own table uses its base's; one that adds fields joins them:
//   using Injections = Injection::Join<Base::Injections, Injection::Fields<&Derived::_x>>;
#pragma once

#include <cstddef>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "harvest/core/disposable.hpp"
#include "harvest/core/type_name.hpp"

namespace Injection {

using Game::Core::TypeKey;
using Game::Core::TypeOf;

template <auto... Members>
struct Fields {};

namespace detail {
template <typename... Tables>
struct JoinTables;
template <>
struct JoinTables<> {
  using type = Fields<>;
};
template <auto... A>
struct JoinTables<Fields<A...>> {
  using type = Fields<A...>;
};
template <auto... A, auto... B, typename... Rest>
struct JoinTables<Fields<A...>, Fields<B...>, Rest...> {
  using type = typename JoinTables<Fields<A..., B...>, Rest...>::type;
};
}  // namespace detail

template <typename... Tables>
using Join = typename detail::JoinTables<Tables...>::type;

// A lookup of a type nothing is registered under: a programming error in the scene's wiring.
class MissingRegistration : public std::out_of_range {
 public:
  explicit MissingRegistration(TypeKey type);
};

// One injectable field of a class: the type it is looked up under and how to store the found
// object into an instance of the class.
struct FieldInfo {
  TypeKey type;
  void (*set)(void* instance, void* dependency);
};

using FieldTable = std::vector<FieldInfo>;
using TableBuilder = FieldTable (*)();

namespace detail {

template <typename M>
struct MemberField;
template <typename D, typename C>
struct MemberField<D * C::*> {
  using Dependency = D;
};

template <typename C, auto Member>
void SetField(void* instance, void* dependency) {
  using D = typename MemberField<decltype(Member)>::Dependency;
  static_cast<C*>(instance)->*Member = static_cast<D*>(dependency);
}

template <typename C, auto... Members>
FieldTable Expand(Fields<Members...>) {
  return {FieldInfo{TypeOf<typename MemberField<decltype(Members)>::Dependency>(),
                    &SetField<C, Members>}...};
}

template <typename T>
struct IsSharedPtr : std::false_type {};
template <typename T>
struct IsSharedPtr<std::shared_ptr<T>> : std::true_type {};

template <typename T>
void* MostDerived(T& object) {
  if constexpr (std::is_polymorphic_v<T>) {
    return const_cast<void*>(dynamic_cast<const void*>(&object));
  } else {
    return const_cast<void*>(static_cast<const void*>(&object));
  }
}

template <typename T>
Game::Core::IDisposable* AsDisposable(T& object) {
  if constexpr (std::is_base_of_v<Game::Core::IDisposable, T>) {
    return static_cast<Game::Core::IDisposable*>(&object);
  } else if constexpr (std::is_polymorphic_v<T>) {
    return dynamic_cast<Game::Core::IDisposable*>(&object);
  } else {
    return nullptr;
  }
}

}  // namespace detail

template <typename C>
FieldTable TableOf() {
  if constexpr (requires { typename C::Injections; }) {
    return detail::Expand<C>(typename C::Injections{});
  } else {
    return {};
  }
}

// The field tables of classes met by type, for objects reached through a base pointer whose
// run-time class the injector must still fill completely.
class Classes {
 public:
  template <typename C>
  static void Register() {
    static const bool registered = (Add(TypeOf<C>(), &TableOf<C>), true);
    (void)registered;
  }
  static TableBuilder Find(TypeKey type);

 private:
  static void Add(TypeKey type, TableBuilder table);
};

class Injector;

class Context : public Game::Core::IDisposable {
 public:
  // A root context.
  Context();
  // A child context: a copy of the parent's registrations as they are now (the same objects),
  // with itself in place of the parent. Explicit, so that a context is never copied by accident.
  explicit Context(const Context& parent);
  Context& operator=(const Context&) = delete;
  ~Context() override = default;

  // Each object goes under its exact run-time class, replacing what was there; not under its
  // bases. A reference leaves the object with its owner; a shared pointer shares ownership.
  template <typename... Ts>
  void Install(Ts&&... objects) {
    (InstallOne(std::forward<Ts>(objects)), ...);
  }

  // Registers `object` under `K`, for objects that must be found under a base or an interface.
  template <typename K, typename T>
  void InstallByType(T&& object) {
    using U = std::remove_cvref_t<T>;
    if constexpr (detail::IsSharedPtr<U>::value) {
      static_assert(std::is_base_of_v<K, typename U::element_type>);
      Require(object.get());
      Put(TypeOf<K>(), Make(static_cast<K*>(object.get()), *object, object));
    } else if constexpr (std::is_pointer_v<U>) {
      Require(object);
      InstallByType<K>(*object);
    } else {
      static_assert(std::is_lvalue_reference_v<T> && std::is_base_of_v<K, U>);
      Put(TypeOf<K>(), Make(static_cast<K*>(&object), object, nullptr));
    }
  }

  // Injects every registered object, in registration order, with the registered injector.
  void ApplyInstall();

  // Removes whatever is registered under each object's exact class.
  template <typename... Ts>
  void Uninstall(const Ts&... objects) {
    (UninstallOne(objects), ...);
  }

  template <typename T>
  T& Get() const {
    return *static_cast<T*>(Get(TypeOf<T>()));
  }
  // The registered object as a pointer to `type`; throws MissingRegistration.
  void* Get(TypeKey type) const;
  bool Has(TypeKey type) const { return _objectsMap.contains(type); }

  // Disposes every registered disposable (not this context), in registration order, then
  // forgets all registrations. An object registered twice is disposed twice.
  void Dispose() override;

 private:
  friend class Injector;

  struct Registration {
    void* object = nullptr;    // as the key's type: what Get returns
    void* instance = nullptr;  // the whole object: what the injector fills
    TypeKey cls = TypeOf<void>();
    TableBuilder table = nullptr;  // the class's table when known statically
    Game::Core::IDisposable* disposable = nullptr;
    std::shared_ptr<void> owner;
  };

  template <typename T>
  static Registration Make(void* asKey, T& object, std::shared_ptr<void> owner) {
    Classes::Register<T>();
    Registration r;
    r.object = asKey;
    r.instance = detail::MostDerived(object);
    r.cls = TypeOf(object);
    r.table = r.cls == TypeOf<T>() ? &TableOf<T> : nullptr;
    r.disposable = detail::AsDisposable(object);
    r.owner = std::move(owner);
    return r;
  }

  template <typename T>
  void InstallOne(T&& object) {
    using U = std::remove_cvref_t<T>;
    if constexpr (detail::IsSharedPtr<U>::value) {
      Require(object.get());
      Registration r = Make(detail::MostDerived(*object), *object, object);
      Put(r.cls, std::move(r));
    } else if constexpr (std::is_pointer_v<U>) {
      Require(object);
      InstallOne(*object);
    } else {
      static_assert(std::is_lvalue_reference_v<T>,
                    "install an object by reference, pointer or shared pointer");
      Registration r = Make(detail::MostDerived(object), object, nullptr);
      Put(r.cls, std::move(r));
    }
  }
  template <typename T>
  void UninstallOne(const T& object) {
    if constexpr (detail::IsSharedPtr<T>::value || std::is_pointer_v<T>) {
      Require(std::to_address(object));
      Remove(TypeOf(*object));
    } else {
      Remove(TypeOf(object));
    }
  }

  static void Require(const void* object);
  void Put(TypeKey key, Registration registration);
  void Remove(TypeKey key);

  std::unordered_map<TypeKey, Registration> _objectsMap;
  std::vector<TypeKey> _order;  // registration order of the keys in _objectsMap
};

class Injector {
 public:
  explicit Injector(Context& context) : _context(&context) {}
  Injector(const Injector&) = delete;
  Injector& operator=(const Injector&) = delete;

  // Fills every injectable field of `value`'s run-time class from the context; a field whose
  // type is not registered throws MissingRegistration and leaves the earlier fields set.
  template <typename T>
  void Inject(T* value) {
    if (value == nullptr) return;
    if constexpr (std::is_polymorphic_v<T>) {
      const TypeKey cls = TypeOf(*value);
      if (cls != TypeOf<T>()) {
        InjectInstance(detail::MostDerived(*value), cls, nullptr);
        return;
      }
    }
    InjectInstance(detail::MostDerived(*value), TypeOf<T>(), &TableOf<T>);
  }
  template <typename T>
  void Inject(T& value) {
    Inject(&value);
  }

 private:
  friend class Context;

  void InjectInstance(void* instance, TypeKey cls, TableBuilder known);

  std::unordered_map<TypeKey, FieldTable> _fieldsMap;
  Context* _context;
};

}  // namespace Injection
