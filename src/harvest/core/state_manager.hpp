// A state machine that runs one state at a time. States made by type are cached and reused, and
// every state is injected each time it is entered. A state may switch onward from inside its
// own Initialize() or from its handlers.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "harvest/core/disposable.hpp"
#include "harvest/core/graveyard.hpp"
#include "harvest/core/injection.hpp"
#include "harvest/core/log.hpp"
#include "harvest/core/one_listener.hpp"
#include "harvest/core/state.hpp"
#include "harvest/core/type_name.hpp"

namespace Game::Core {

template <typename T>
class StateManager : public IDisposable {
 public:
  StateManager() {
    static_assert(std::is_base_of_v<State, T>, "states derive from Game::Core::State");
    _statesMap.reserve(kCacheCapacity);
  }
  StateManager(const StateManager&) = delete;
  StateManager& operator=(const StateManager&) = delete;
  ~StateManager() override = default;

  // Handlers receive the state that is current once the switch is done.
  Event<T&> CHANGE_STATE() { return Event<T&>(_onChangeState); }

  // The current state; none before the first switch and after Dispose().
  virtual T* Current() const { return _state; }

  // The cached instance of `type`, made on first use.
  void SwitchToState(TypeKey type) {
    BeginSwitch();
    auto it = _statesMap.find(type);
    if (it == _statesMap.end()) {
      it = _statesMap.emplace(type, Factories<T>::Create(type)).first;
    }
    T& state = *it->second;
    RequireInjector().Inject(&state);
    RetireAdopted();
    Current(state);
  }

  template <typename T1>
  void SwitchToState() {
    Factories<T>::template Register<T1>();
    SwitchToState(TypeOf<T1>());
  }

  // A caller-made instance (one that needs constructor arguments). It is not cached; the manager
  // owns it until it is replaced.
  template <typename T1>
  void SwitchToState(std::unique_ptr<T1> state) {
    static_assert(std::is_base_of_v<T, T1>);
    if (!state) throw std::invalid_argument("cannot switch to none");
    Injection::Classes::Register<T1>();
    BeginSwitch();
    RequireInjector().Inject(static_cast<T*>(state.get()));
    RetireAdopted();
    _adopted = std::move(state);
    Current(*_adopted);
  }

  // Ends the current state and forgets every cached one; no log line and no CHANGE_STATE.
  void Dispose() override {
    if (_state != nullptr) _state->Dispose();
    _state = nullptr;
    RetireAdopted();
    for (auto& entry : _statesMap) _retired.Bury(std::move(entry.second));
    _statesMap.clear();
  }

 protected:
  // The switching step.
  virtual void Current(T& state) {
    if (_state != nullptr) _state->Dispose();
    _state = &state;
    Log::Info("Change state " + FullName(TypeOf(state)));
    state.Initialize();
    // Read again: a state that switched onward inside Initialize() is no longer current, and
    // listeners hear of the state that is. One that disposed the manager leaves none to tell.
    if (_state != nullptr) _onChangeState.Invoke(*_state);
  }

 private:
  static constexpr std::size_t kCacheCapacity = 10;

  Injection::Injector& RequireInjector() const {
    if (_injector == nullptr) {
      throw std::logic_error(FullName(TypeOf(*this)) + " switched before it was injected");
    }
    return *_injector;
  }

  // A state left behind may still be running (one that switched from its own handler is on the
  // stack below this switch), so it is freed only in a later frame.
  void BeginSwitch() { _retired.Sweep(); }
  void RetireAdopted() { _retired.Bury(std::move(_adopted)); }

  OneListener<T&> _onChangeState;

 protected:
  Injection::Injector* _injector = nullptr;

 private:
  std::unordered_map<TypeKey, std::unique_ptr<T>> _statesMap;

 protected:
  T* _state = nullptr;

 private:
  std::unique_ptr<T> _adopted;  // owns the current state when it was caller-made
  Graveyard<T> _retired;

 public:
  using Injections = Injection::Fields<&StateManager::_injector>;
};

}  // namespace Game::Core
