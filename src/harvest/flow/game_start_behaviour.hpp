// The harvest scene's entry component: builds the framework (timer, injection context, state
// manager, HUD manager) on its first frame and forwards the frame loop's beats to the timer.
#pragma once

#include <memory>
#include <utility>

#include "harvest/core/hud_manager.hpp"
#include "harvest/core/injection.hpp"
#include "harvest/core/timer.hpp"
#include "harvest/flow/game_states.hpp"
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"

namespace Game {

class GameStartBehaviour : public engine::Behaviour {
 public:
  ~GameStartBehaviour() override;

  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  void OnDestroy() override;

  // Ends the current state, disposes the context and starts up again in place.
  void Reload();

  // Set at the end of start-up; none before.
  Injection::Context* Context() const { return _published; }
  Core::Timer* Timer() const { return _timer.get(); }

  // Target frame rate asked for at start-up.
  static constexpr int kTargetFrameRate = 60;

 private:
  void StartUp();
  void TearDown();

  std::unique_ptr<Core::Timer> _timer;
  std::unique_ptr<Injection::Context> _context;
  // What start-up installs and the context only refers to. Owned here rather than by the
  // context: child contexts copy their parent's registrations, and a vehicle's context held by
  // a state of the state manager would otherwise keep the state manager alive in a cycle.
  std::unique_ptr<Injection::Injector> _injector;
  std::unique_ptr<States::GameStateManager> _stateManager;
  std::unique_ptr<Managers::HudManager> _hudManager;
  Injection::Context* _published = nullptr;

 public:
  // Adds a component to the entry object so that start-up can install it under its own class.
  template <typename C, typename... Args>
  static C& AddEntryComponent(engine::GameObject& entry, Args&&... args) {
    Injection::Classes::Register<C>();
    return entry.AddComponent<C>(std::forward<Args>(args)...);
  }
};

}  // namespace Game
