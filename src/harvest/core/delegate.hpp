// A handler with identity: a receiver and the function called on it. Two delegates are equal
// when they name the same function on the same receiver, so a handler subscribed in one place
// can be unsubscribed from another without keeping the original object around.
#pragma once

#include <functional>
#include <type_traits>

namespace Game::Core {

template <typename Signature>
class Delegate;

template <typename R, typename... Args>
class Delegate<R(Args...)> {
 public:
  // An empty delegate: a hole in a listener list.
  constexpr Delegate() = default;

  // `Method` called on `receiver`; const members are accepted for const receivers too.
  template <auto Method, typename C>
  requires std::is_member_function_pointer_v<decltype(Method)> &&
      std::is_invocable_r_v<R, decltype(Method), C*, Args...>
  static Delegate Of(C* receiver) {
    return Delegate(const_cast<void*>(static_cast<const void*>(receiver)), &CallMember<Method, C>);
  }

  // A free or static function.
  template <auto Function>
  requires(!std::is_member_function_pointer_v<decltype(Function)> &&
           std::is_invocable_r_v<R, decltype(Function), Args...>) static Delegate Of() {
    return Delegate(nullptr, &CallFree<Function>);
  }

  // A callable object the caller keeps alive (a lambda held in a member, say); its identity is
  // the object's address, so the same lambda object subscribes and unsubscribes.
  template <typename F>
  requires(std::is_invocable_r_v<R, F&, Args...> &&
           !std::is_same_v<std::decay_t<F>, Delegate>) static Delegate Of(F& callable) {
    return Delegate(const_cast<void*>(static_cast<const void*>(&callable)), &CallObject<F>);
  }
  template <typename F>
  static Delegate Of(const F&&) = delete;

  R operator()(Args... args) const { return thunk_(receiver_, std::forward<Args>(args)...); }

  explicit operator bool() const { return thunk_ != nullptr; }
  bool operator==(const Delegate& other) const = default;

 private:
  using Thunk = R (*)(void*, Args...);

  constexpr Delegate(void* receiver, Thunk thunk) : receiver_(receiver), thunk_(thunk) {}

  template <auto Method, typename C>
  static R CallMember(void* receiver, Args... args) {
    return std::invoke(Method, static_cast<C*>(receiver), std::forward<Args>(args)...);
  }
  template <auto Function>
  static R CallFree(void*, Args... args) {
    return std::invoke(Function, std::forward<Args>(args)...);
  }
  template <typename F>
  static R CallObject(void* receiver, Args... args) {
    return std::invoke(*static_cast<F*>(receiver), std::forward<Args>(args)...);
  }

  void* receiver_ = nullptr;
  Thunk thunk_ = nullptr;
};

}  // namespace Game::Core
