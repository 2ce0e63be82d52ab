// The harvest vehicle in play: its controller (events, movement state machine), the model of one
// vehicle's stats and ownership, and the animated views of the two kinds of vehicle.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "harvest/core/injection.hpp"
#include "harvest/core/observable.hpp"
#include "harvest/core/one_listener.hpp"
#include "harvest/core/state.hpp"
#include "harvest/core/state_manager.hpp"
#include "harvest/flow/game_config.hpp"
#include "harvest/flow/game_model.hpp"
#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/core/prefab.hpp"
#include "platform/core/transform.hpp"

namespace Game::Level::Collectibles {
class CollectibleView;
}
namespace Game::Level::PickUpItem {
class PickUpItemController;
}

namespace Game::Level::Player {

namespace PlayerStates {
class PlayerState;
}

class PlayerModel : public ::Core::Observable {
 public:
  PlayerModel(const Config::PlayerConfig& config, const Domain::GameModel& gameModel,
              const Config::GameConfig& gameConfig);

  int32_t Index = 0;
  bool AvailableByDefault = false;
  engine::Prefab Prefab;
  std::string Label;
  std::string Icon;
  int32_t Price = 0;
  std::vector<Config::PlayerLevelConfig> Levels;
  int32_t Lvl = 0;
  int32_t LvlNext = 0;
  int32_t LvlTotal = 0;
  bool IsBeenBought = false;
  bool IsClicked = false;
  bool IsSelected = false;
  Config::PlayerLevelConfig LvlConfig;
  Config::PlayerLevelConfig LvlConfigNext;

  const Config::GameConfig& GameConfig() const { return *_gameConfig; }

  // Reads the upgrade level and the ownership from the store again; no change notice.
  void UpdateLvls(const Domain::GameModel& gameModel);
  bool IsUpgradedMax() const;

 private:
  const Config::GameConfig* _gameConfig;
};

// Root component of a vehicle's template.
class PlayerView : public engine::Behaviour {
 public:
  // One animation step while driving (per physics step) and while standing (per frame).
  virtual void Walk() {}
  virtual void Idle() {}

 protected:
  // Body jitter toward a fresh random point around the body's rest position.
  static void ShakeBody(engine::Transform& body, engine::Vec3 initPos, float speed);
  // A turn of `part` about its own right axis through its own position.
  static void SpinRight(engine::Transform& part, float degrees);
};

class PlayerForagerView : public PlayerView {
 public:
  float ShakeSpeed = 0.2f;
  float ShakeSpeedKoef = 2.0f;
  float WheelsSpeed = 1.0f;
  float KnifeSpeed = 1.0f;
  float KnifeSpeedKoef = 3.0f;

  // The parts, set by the template's builder.
  void SetParts(engine::Transform& body, engine::Transform& wheelsFront,
                engine::Transform& wheelsBack, std::vector<engine::Transform*> knifeRight,
                std::vector<engine::Transform*> knifeLeft);

  void Awake() override;
  void Walk() override;
  void Idle() override;

 private:
  void RotateKnifes(float speed);

  engine::Transform* _body = nullptr;
  engine::Transform* _wheelsFront = nullptr;
  engine::Transform* _wheelsBack = nullptr;
  std::vector<engine::Transform*> _knifeRight;
  std::vector<engine::Transform*> _knifeLeft;
  engine::Vec3 _bodyInitPos{0, 0, 0};
};

class PlayerHarvesterView : public PlayerView {
 public:
  float ShakeSpeed = 0.15f;
  float ShakeSpeedKoef = 3.0f;
  float RotorSpeed = 120.0f;
  float RotorSpeedKoef = 4.0f;
  float WheelsSpeed = 260.0f;

  void SetParts(engine::Transform& body, engine::Transform& rotor, engine::Transform& wheelsFront,
                engine::Transform& wheelsBack);

  void Awake() override;
  void Walk() override;
  void Idle() override;

 private:
  void Rotor(float speed);
  void Wheels();

  engine::Transform* _body = nullptr;
  engine::Transform* _rotor = nullptr;
  engine::Transform* _wheelsFront = nullptr;
  engine::Transform* _wheelsBack = nullptr;
  engine::Vec3 _bodyInitPos{0, 0, 0};
};

// Scene component on the harvest scene's entry object: makes the view template of a vehicle from
// its view data, since the configuration asset names the model but cannot hold scene objects.
class PlayerPrefabs : public engine::Behaviour {
 public:
  std::function<engine::Prefab(const Config::PlayerConfig&)> Make;

  // Gives every vehicle without a template one made by Make.
  void Fill(Config::GameConfig& config) const;
};

class PlayerController : public Core::IDisposable {
 public:
  PlayerController(const Config::PlayerConfig& config, engine::Transform& playerPosition,
                   const Domain::GameModel& gameModel, Injection::Context& context);
  PlayerController(const PlayerController&) = delete;
  PlayerController& operator=(const PlayerController&) = delete;
  ~PlayerController() override;

  // Listeners are called in the order they subscribed.
  Core::OneListener<Collectibles::CollectibleView&, bool, bool> ON_HIT_COLLECTIBLE;
  Core::OneListener<PickUpItem::PickUpItemController&> ON_PICK_UP_ITEM;
  // Counts the slides started, when set (the field's move count for its stars).
  int32_t* SlideCounter = nullptr;

  const PlayerModel& Model() const { return *_model; }
  PlayerModel& Model() { return *_model; }
  engine::Transform& Transform() const { return _view->transform(); }
  PlayerView& View() const { return *_view.get(); }
  // None once the view's object has been destroyed.
  PlayerView* LiveView() const { return _view.get(); }
  // The movement state now running; none before the first switch and after Dispose().
  PlayerStates::PlayerState* CurrentState() const;

  template <typename T>
  void SwitchToState(std::unique_ptr<T> instance) {
    _stateManager->SwitchToState(std::move(instance));
  }

  void Dispose() override;

  void FireHitCollectible(Collectibles::CollectibleView& collectable, bool isSupportedByPlayer,
                          bool isNeedToBuyNewPlayer);
  void FirePickUpItem(PickUpItem::PickUpItemController& pickUpItem);

 private:
  std::unique_ptr<PlayerModel> _model;
  engine::Ref<PlayerView> _view;
  std::unique_ptr<Injection::Context> _context;
  std::unique_ptr<Injection::Injector> _injector;
  std::unique_ptr<Core::StateManager<PlayerStates::PlayerState>> _stateManager;
};

}  // namespace Game::Level::Player
