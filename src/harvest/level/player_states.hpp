// The vehicle's movement states: standing (idle) and driving toward the cell before a wall
// (walk). Swipes turn the vehicle and plan a new drive; a short ray ahead of the driving vehicle
// reports the crop tiles it runs into.
#pragma once

#include "harvest/core/game_view.hpp"
#include "harvest/core/injection.hpp"
#include "harvest/core/state.hpp"
#include "harvest/core/timer.hpp"
#include "harvest/flow/game_config.hpp"
#include "platform/core/math.hpp"

namespace Game::Level::Player {
class PlayerController;
}

namespace Game::Level::Player::PlayerStates {

class PlayerState : public Core::State {
 protected:
  PlayerController* _player = nullptr;

  // Shared by both states: the turn toward a swipe, and the search for the wall ahead, which
  // either starts a drive or bumps.
  void TurnTo(engine::Vec3 direction);
  void FindLevelWall(engine::Vec3 direction, UI::GameView& gameView);
  static void Bounce(PlayerController& player, engine::Vec3 direction, float punchPos,
                     float duration, int vibrato, engine::Vec3 punchRot);

 public:
  using Injections = Injection::Fields<&PlayerState::_player>;

  static constexpr float kWallRayHeight = 1.5f;
  static constexpr float kCollectableRayHeight = 0.5f;
  static constexpr float kCameraShakeDuration = 0.2f;
};

class PlayerIdleState : public PlayerState {
 public:
  void Initialize() override;
  void Dispose() override;

  static constexpr float _rayDistanceWall = 100.0f;
  static constexpr float _duration = 0.2f;
  static constexpr int _vibrato = 9;
  static constexpr float _punchPos = 0.25f;
  static constexpr float _punchRot = 0.0f;

 private:
  void OnInput(engine::Vec3 direction);
  void OnTick();

  UI::GameView* _gameView = nullptr;
  Core::Timer* _timer = nullptr;

 public:
  using Injections =
      Injection::Join<PlayerState::Injections,
                      Injection::Fields<&PlayerIdleState::_gameView, &PlayerIdleState::_timer>>;
};

class PlayerWalkState : public PlayerState {
 public:
  PlayerWalkState(engine::Vec3 targetPosition, engine::Vec3 direction)
      : _targetPosition(targetPosition), _direction(direction) {}

  void Initialize() override;
  void Dispose() override;

  engine::Vec3 TargetPosition() const { return _targetPosition; }
  engine::Vec3 Direction() const { return _direction; }
  float MoveSpeed() const { return _moveSpeed; }
  float MoveSpeedTarget() const { return _moveSpeedTarget; }

  static constexpr float _rayDistanceWall = 100.0f;
  static constexpr float _rayDistanceCollectable = 0.5f;
  static constexpr float _speedLerpFactor = 0.2f;
  static constexpr float _duration = 0.2f;
  static constexpr int _vibrato = 9;
  static constexpr float _punchPos = 0.25f;
  static constexpr float _punchRot = 0.0f;
  static constexpr float kArrivalDistance = 0.001f;

 private:
  void OnInput(engine::Vec3 direction);
  void OnFixedTick();
  void CollectObjects();
  bool IsNeedBuyNewPlayer(const Config::CollectibleConfig& collectibleTarget) const;

  UI::GameView* _gameView = nullptr;
  Core::Timer* _timer = nullptr;
  Config::GameConfig* _config = nullptr;
  float _moveSpeed = 0.0f;
  float _moveSpeedTarget = 0.0f;
  engine::Vec3 _targetPosition;
  engine::Vec3 _direction;
  float _wrongCollectibleSpeedKoef = 0.0f;

 public:
  using Injections =
      Injection::Join<PlayerState::Injections,
                      Injection::Fields<&PlayerWalkState::_gameView, &PlayerWalkState::_timer,
                                        &PlayerWalkState::_config>>;
};

}  // namespace Game::Level::Player::PlayerStates
