// Standing and driving: swipes, the wall search, the bump, and the crop ray.
#include "harvest/level/player_states.hpp"

#include <algorithm>
#include <memory>

#include "harvest/level/camera_controller.hpp"
#include "harvest/level/collectibles.hpp"
#include "harvest/level/player.hpp"
#include "harvest/level/touch_manager.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/core/tween.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"

namespace Game::Level::Player::PlayerStates {

namespace {
// Moves the vehicle by swipes through two states that replace each other. Standing, it plays the
// idle animation and waits for input; a swipe turns it and casts a ray for a wall, which leads
// either to a walk toward that wall or to a bump when it is already there. Walking, each physics
// step looks for a crop ahead, reports it to the player's listeners, moves the vehicle and eases
// its speed, until arrival brings back the idle state. Each state subscribes in Initialize and
// must unsubscribe in Dispose, or a replaced state would go on receiving input and ticks.
constexpr const char* kWallTag = "Wall";
constexpr const char* kCollectableTag = "Collectable";
}  // namespace

void PlayerState::TurnTo(engine::Vec3 direction) {
  // A zero direction would make the vehicle look at its own position, which defines no heading.
  if (direction == engine::Vector3::zero) return;
  engine::Transform& vehicle = _player->Transform();
  const engine::Vec3 p = vehicle.position();
  // The vehicle's own height is used for the point, so it turns without tilting.
  vehicle.LookAt(engine::Vec3(p.x + direction.x, p.y, p.z + direction.z));
}

void PlayerState::FindLevelWall(engine::Vec3 direction, UI::GameView& gameView) {
  engine::Transform& vehicle = _player->Transform();
  const engine::Vec3 position = vehicle.position();
  engine::RaycastHit hit;
  if (!engine::Physics::Raycast(position + engine::Vector3::up * kWallRayHeight, direction,
                                PlayerIdleState::_rayDistanceWall, hit)) {
    return;
  }
  // The ray's hit decides alone: if it is something other than a wall, the swipe starts neither a
  // walk nor a bump.
  if (hit.collider == nullptr || !hit.collider->CompareTag(kWallTag)) return;
  // The stop lies one direction vector short of the wall's position. With direction (1, 0, 0) and
  // a wall at (5, 0, 0) the target is (4, 0, 0).
  const engine::Vec3 target = hit.collider->transform().position() - direction;
  // An exact comparison with zero works because the walk ends by setting the position to the
  // target itself. A small remainder would count as another slide instead of a bump.
  if (engine::Vector3::Distance(position, target) > 0) {
    if (_player->SlideCounter != nullptr) ++*_player->SlideCounter;
    // The state running this code may be the one replaced, so nothing of it is touched after the
    // switch.
    _player->SwitchToState(std::make_unique<PlayerWalkState>(target, direction));
    return;
  }
  Bounce(*_player, direction, PlayerIdleState::_punchPos, PlayerIdleState::_duration,
         PlayerIdleState::_vibrato, engine::Vec3(PlayerIdleState::_punchRot));
  if (gameView.CameraController != nullptr) gameView.CameraController->Shake(kCameraShakeDuration);
}

void PlayerState::Bounce(PlayerController& player, engine::Vec3 direction, float punchPos,
                         float duration, int vibrato, engine::Vec3 punchRot) {
  engine::Transform& vehicle = player.Transform();
  engine::Tweens::PunchPosition(vehicle, direction * punchPos, duration, vibrato, 1.0f, false);
  engine::Tweens::PunchRotation(vehicle, punchRot, duration, vibrato, 1.0f);
}

void PlayerIdleState::Initialize() {
  _gameView->TouchManager->ON_INPUT().Add(
      Core::Delegate<void(engine::Vec3)>::Of<&PlayerIdleState::OnInput>(this));
  _timer->TICK().Add(Core::Delegate<void()>::Of<&PlayerIdleState::OnTick>(this));
}

void PlayerIdleState::Dispose() {
  _timer->TICK().Remove(Core::Delegate<void()>::Of<&PlayerIdleState::OnTick>(this));
  _gameView->TouchManager->ON_INPUT().Remove(
      Core::Delegate<void(engine::Vec3)>::Of<&PlayerIdleState::OnInput>(this));
}

void PlayerIdleState::OnInput(engine::Vec3 direction) {
  TurnTo(direction);
  FindLevelWall(direction, *_gameView);
}

void PlayerIdleState::OnTick() { _player->View().Idle(); }

void PlayerWalkState::Initialize() {
  _wrongCollectibleSpeedKoef = _config->WrongCollectibleSpeedKoef;
  // Current and target speed start equal, so a walk begins at full speed and changes only once a
  // crop sets another target.
  _moveSpeed = _moveSpeedTarget = _player->Model().LvlConfig.SpeedMove;
  _gameView->TouchManager->ON_INPUT().Add(
      Core::Delegate<void(engine::Vec3)>::Of<&PlayerWalkState::OnInput>(this));
  _timer->FIXED_TICK().Add(Core::Delegate<void()>::Of<&PlayerWalkState::OnFixedTick>(this));
}

void PlayerWalkState::Dispose() {
  _timer->FIXED_TICK().Remove(Core::Delegate<void()>::Of<&PlayerWalkState::OnFixedTick>(this));
  _gameView->TouchManager->ON_INPUT().Remove(
      Core::Delegate<void(engine::Vec3)>::Of<&PlayerWalkState::OnInput>(this));
}

// A swipe during a walk is accepted too: a wall found elsewhere starts a new walk from the present
// position and counts as another slide.
void PlayerWalkState::OnInput(engine::Vec3 direction) {
  TurnTo(direction);
  FindLevelWall(direction, *_gameView);
}

void PlayerWalkState::OnFixedTick() {
  // Comes before the move, so the crop is looked for from the position where the step begins.
  CollectObjects();
  _player->View().Walk();
  engine::Transform& vehicle = _player->Transform();
  vehicle.SetPosition(engine::Vector3::MoveTowards(vehicle.position(), _targetPosition,
                                                   _moveSpeed * engine::Time::deltaTime()));
  // Closes a fixed share of the gap per step, whatever the step's length. With a factor of 0.5, a
  // speed of 10 heading for 4 would go to 7, then 5.5. The new value is used from the next step
  // on.
  _moveSpeed = _moveSpeed + (_moveSpeedTarget - _moveSpeed) * _speedLerpFactor;
  if (engine::Vector3::Distance(vehicle.position(), _targetPosition) <= kArrivalDistance) {
    // Lands exactly on the target, which FindLevelWall's distance test relies on.
    vehicle.SetPosition(_targetPosition);
    _player->SwitchToState(std::make_unique<PlayerIdleState>());
  }
}

void PlayerWalkState::CollectObjects() {
  const engine::Vec3 origin =
      _player->Transform().position() + engine::Vector3::up * kCollectableRayHeight;
  engine::RaycastHit hit;
  // With no crop ahead the target speed stays as the last crop set it.
  if (!engine::Physics::Raycast(origin, _direction, _rayDistanceCollectable, hit)) return;
  if (hit.collider == nullptr || !hit.collider->CompareTag(kCollectableTag)) return;
  auto* collectible = hit.collider->gameObject().GetComponent<Collectibles::CollectibleView>();
  if (collectible == nullptr) return;
  const Config::CollectibleConfig& config = collectible->Config();
  const auto& supported = _player->Model().LvlConfig.Collectibles;
  const bool isSupportedByPlayer =
      std::find(supported.begin(), supported.end(), &config) != supported.end();
  const bool isNeedToBuyNewPlayer = IsNeedBuyNewPlayer(config);
  // Set from the full speed each time, so repeated hits on a wrong crop do not multiply the
  // slowdown.
  _moveSpeedTarget = _player->Model().LvlConfig.SpeedMove;
  if (!isSupportedByPlayer) _moveSpeedTarget *= _wrongCollectibleSpeedKoef;
  // A crop that stays in front is reported again on each step, so listeners have to cope with
  // repeats.
  _player->FireHitCollectible(*collectible, isSupportedByPlayer, isNeedToBuyNewPlayer);
}

// Looks through the levels of the vehicle, including those not yet reached. A crop listed only at
// a higher level gives false, which calls for an upgrade; one listed at none gives true.
bool PlayerWalkState::IsNeedBuyNewPlayer(const Config::CollectibleConfig& collectibleTarget) const {
  for (const Config::PlayerLevelConfig& level : _player->Model().Levels) {
    const auto& crops = level.Collectibles;
    if (std::find(crops.begin(), crops.end(), &collectibleTarget) != crops.end()) return false;
  }
  return true;
}

}  // namespace Game::Level::Player::PlayerStates
