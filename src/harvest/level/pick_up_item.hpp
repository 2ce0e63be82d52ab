// Cash pick-ups: each cut tile leaves one, which pops up once the plants are gone, waits for the
// vehicle to come near, flies to it and pays the tile's reward into the level's cash.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "harvest/core/component_pool_factory.hpp"
#include "harvest/core/injection.hpp"
#include "harvest/core/state.hpp"
#include "harvest/core/state_manager.hpp"
#include "harvest/core/timer.hpp"
#include "harvest/flow/game_model.hpp"
#include "harvest/level/module.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/transform.hpp"

namespace Game::Level::Collectibles {
class CollectibleView;
}

namespace Game::Level::PickUpItem {

class PickUpItemView : public engine::Behaviour {
 public:
  // Separate from the view's own transform, which the controller places, scales and turns. The two
  // rotations therefore combine, and the tilt does not disturb the flight.
  engine::Transform* _cashPrefab = nullptr;

  // Each time the view is taken from its pool the cash model gets a fresh tilt.
  void OnEnable() override;
};

// A slot may be null: a hit that needs it throws, while the module's Dispose skips it.
class PickUpItemModuleView : public engine::Behaviour {
 public:
  // One pool per pick-up kind, indexed by CollectibleConfig::PickUpItemIndex.
  std::vector<UI::Pool::ComponentPoolFactory*> PickUpItems;
};

namespace States {
class PickUpItemState;
}

// One pick-up on the field. It owns its state machine and borrows its view from a pool; the states
// replace one another through SwitchToState, from intro to idle to the flight.
class PickUpItemController : public Core::IDisposable {
 public:
  PickUpItemController(PickUpItemView& view, engine::Vec3 position, float plantAnimationDuration,
                       int32_t index, int32_t cashReward, Injection::Context& context);
  // The context hands this object's address to the states, so the controller must stay where it
  // was built. The module holds it by unique_ptr, which keeps the address fixed when its list
  // grows.
  PickUpItemController(const PickUpItemController&) = delete;
  PickUpItemController& operator=(const PickUpItemController&) = delete;
  ~PickUpItemController() override;

  engine::Transform& Transform() const { return _view->transform(); }
  int32_t Index() const { return _index; }
  PickUpItemView& View() const { return *_view; }
  int32_t CashReward() const { return _cashReward; }
  States::PickUpItemState* CurrentState() const;

  // Takes ownership of the new state. A state that calls this on its own controller is being
  // replaced and must not use its fields afterwards.
  template <typename T>
  void SwitchToState(std::unique_ptr<T> instance) {
    _stateManager->SwitchToState(std::move(instance));
  }
  void Dispose() override;

 private:
  PickUpItemView* _view;
  int32_t _index;
  // Declaration order matters: members are destroyed in reverse, so the state manager goes before
  // the injector, and the injector before the context it was built on.
  std::unique_ptr<Injection::Context> _context;
  std::unique_ptr<Injection::Injector> _injector;
  std::unique_ptr<Core::StateManager<States::PickUpItemState>> _stateManager;
  int32_t _cashReward;
};

namespace States {

// Adds nothing to the core state; it gives the state manager a type of its own, so a vehicle's
// movement state cannot be passed in by mistake.
class PickUpItemState : public Core::State {};

class PickUpItemIntroState : public PickUpItemState {
 public:
  explicit PickUpItemIntroState(float plantAnimationDuration)
      : _plantAnimationDuration(plantAnimationDuration) {}
  void Initialize() override;
  void Dispose() override;

  // Serves both the scale tween and the switch time, so a change here keeps the end of the growth
  // and the start of the idle state together.
  static constexpr float _duration = 0.3f;
  static constexpr float _amplitude = 5.0f;

 private:
  void PlayIntroAnimation();
  void OnTick();

  PickUpItemController* _controller = nullptr;
  Core::Timer* _timer = nullptr;
  float _progress = 0.0f;
  float _plantAnimationDuration;
  float _switchTime = 0.0f;
  // Id of the running delay tween, kept because the tween's callback points back at this state.
  uint64_t _delay = 0;

 public:
  using Injections =
      Injection::Fields<&PickUpItemIntroState::_controller, &PickUpItemIntroState::_timer>;
};

// Checks the distance on each timer tick rather than through a physics trigger, so the pick-up
// needs no collider for this.
class PickUpItemIdleState : public PickUpItemState {
 public:
  void Initialize() override;
  void Dispose() override;

  static constexpr float _distance = 1.0f;

 private:
  void OnTick();

  // Borrowed pointers, null until the injector fills them from the controller's context;
  // Initialize is the first place to use them.
  PickUpItemController* _controller = nullptr;
  Core::Timer* _timer = nullptr;
  GameManager* _gameManager = nullptr;

 public:
  using Injections =
      Injection::Fields<&PickUpItemIdleState::_controller, &PickUpItemIdleState::_timer,
                        &PickUpItemIdleState::_gameManager>;
};

class PickUpItemMoveToPlayerState : public PickUpItemState {
 public:
  void Initialize() override;
  void Dispose() override;

  // Units per second. A pick-up level with the vehicle and just under 1 away is about 1.12 from
  // the raised aim, so it arrives in roughly 0.11 seconds if the vehicle stands still.
  static constexpr float _moveSpeed = 10.0f;

 private:
  void OnFixedTick();

  PickUpItemController* _controller = nullptr;
  GameManager* _gameManager = nullptr;
  Core::Timer* _timer = nullptr;
  engine::Vec3 _offset{0, 0, 0};

 public:
  using Injections = Injection::Fields<&PickUpItemMoveToPlayerState::_controller,
                                       &PickUpItemMoveToPlayerState::_gameManager,
                                       &PickUpItemMoveToPlayerState::_timer>;
};

}  // namespace States

// Turns the vehicle's hit events into pick-ups and its pick-up events into removals. It owns the
// controllers, while the views belong to the pools.
class PickUpItemModule : public Module<PickUpItemModuleView> {
 public:
  explicit PickUpItemModule(PickUpItemModuleView& view) : Module(view) {}
  ~PickUpItemModule() override;

  void Initialize() override;
  void Dispose() override;

  // Gives the live list. A pointer taken from it is good until the pick-up is collected and the
  // next hit frees it, or until the module is disposed.
  const std::vector<std::unique_ptr<PickUpItemController>>& Controllers() const {
    return _controllers;
  }

 private:
  void CreatePickUpItem(Collectibles::CollectibleView& collectible, bool isSupportedByPlayer,
                        bool isNeedToBuyNewPlayer);
  void RemovePickUpItem(PickUpItemController& controller);

  GameManager* _gameManager = nullptr;
  Injection::Context* _context = nullptr;
  // Pick-ups not yet collected. Whatever is still here at Dispose is booked as lost cash.
  std::vector<std::unique_ptr<PickUpItemController>> _controllers;
  // Controllers taken off the field while one of them may still be running its own step.
  std::vector<std::unique_ptr<PickUpItemController>> _removed;

 public:
  using Injections =
      Injection::Fields<&PickUpItemModule::_gameManager, &PickUpItemModule::_context>;
};

}  // namespace Game::Level::PickUpItem
