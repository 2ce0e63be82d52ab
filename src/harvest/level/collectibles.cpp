// Crop tiles, the tiles-standing count that completes a level, and the level root's view.
#include "harvest/level/collectibles.hpp"

#include <algorithm>
#include <stdexcept>

#include "audio/audio_manager.hpp"
#include "harvest/flow/game_states.hpp"
#include "harvest/hud/game_play_hud.hpp"
#include "harvest/level/player.hpp"
#include "platform/core/time.hpp"
#include "platform/core/tween.hpp"
#include "platform/physics/collider.hpp"

namespace Game::Level {

namespace {
// Does nothing when there is no AudioManager instance, so cutting a tile and completing the level
// don't depend on sound.
void PlaySound(const char* name) {
  if (AudioManager* audio = AudioManager::instance.get()) audio->PlaySound(name);
}
}  // namespace

void LevelView::Awake() {
  // Each pointer is tested before use, so a level built without a marker or a ground piece still
  // wakes.
  if (_positionMarker != nullptr) _positionMarker->SetActive(false);
  if (_playerGround != nullptr && _playerPosition != nullptr) {
    _playerGround->gameObject().SetActive(true);
    _playerGround->SetPosition(_playerPosition->position());
  }
}

void LevelView::SetPlayerPosition(const engine::Transform& player) {
  // Unlike Awake, this writes to _playerPosition without a null test, so the builder must have set
  // it.
  _playerPosition->SetPosition(player.position());
  _playerPosition->SetEulerAngles(player.eulerAngles());
}

}  // namespace Game::Level

namespace Game::Level::Collectibles {

void CollectibleView::Awake() {
  // The tile's own box is looked up once here; until then _collider is null and IsStanding answers
  // false.
  _collider = gameObject().GetComponent<engine::BoxCollider>();
  _plantAnimationDuration = _animationDurationNominal;
}

// There is no separate "cut" flag: the box being enabled is the tile's state.
bool CollectibleView::IsStanding() const { return _collider != nullptr && _collider->enabled(); }

void CollectibleView::OnPlayerHit(bool isSupportedByPlayer) {
  PlaySound("PickUp");
  // Switching the box off makes IsStanding false at once, while the plants are still shrinking.
  if (_collider != nullptr) _collider->SetEnabled(false);
  // An unsupported hit shrinks the plants over 0.35 * 12 = 4.2 seconds instead of 0.35.
  if (!isSupportedByPlayer)
    _plantAnimationDuration = _animationDurationNominal * _unsupportedMultiplier;
  // This comes before the holder test, so a tile without plants still shows its stubble.
  if (_stubble != nullptr) _stubble->gameObject().SetActive(true);
  if (_holder == nullptr) return;
  for (engine::Transform* child : _holder->children()) {
    auto* plant = child->gameObject().GetComponent<PlantView>();
    if (plant == nullptr || plant->_plant == nullptr) continue;
    // The completion callback runs long after this loop has ended, so it captures the Transform
    // pointer itself by value.
    engine::Transform* shrinking = plant->_plant;
    engine::Tweens::Scale(*shrinking, engine::Vec3(0), _plantAnimationDuration)
        .SetEase(engine::Ease::InSine, _amplitude)
        .OnComplete([shrinking] { shrinking->gameObject().SetActive(false); });
  }
}

void CollectiblesModuleView::Awake() {
  _collectibleViews = gameObject().GetComponentsInChildren<CollectibleView>();
  // Two lists start out equal: the private one keeps every tile, the public one shrinks as tiles
  // are cut. BindCrops walks the private one, so it has work to do only after this.
  CollectibleViews.insert(CollectibleViews.end(), _collectibleViews.begin(),
                          _collectibleViews.end());
}

void CollectiblesModuleView::BindCrops(const Config::GameConfig& config) {
  for (CollectibleView* tile : _collectibleViews) {
    if (tile->CropName.empty()) continue;
    const Config::CollectibleConfig* crop = config.FindCollectible(tile->CropName);
    if (crop == nullptr) {
      throw std::invalid_argument("crop tile '" + tile->gameObject().name() + "' names the crop '" +
                                  tile->CropName + "', which the configuration does not have");
    }
    // The tile keeps a pointer, not a copy, so the crop entry must outlive the tile's use of it.
    tile->_config = crop;
  }
}

void CollectiblesModule::Initialize() {
  // The largest float means that no completion is scheduled, since OnTick waits until the clock
  // reaches _time.
  _time = std::numeric_limits<float>::max();
  // Play can be left between the last cut and the completion (the upgrade popup's button goes
  // to the garage); a field with nothing standing completes whatever road led back to it.
  if (_view.CollectibleViews.empty()) _time = engine::Time::time() + _delayLevelComplete;
  _gameManager->Player->ON_HIT_COLLECTIBLE.Add(
      Core::Delegate<void(CollectibleView&, bool,
                          bool)>::Of<&CollectiblesModule::OnPlayerHitCollectible>(this));
  _timer->TICK().Add(Core::Delegate<void()>::Of<&CollectiblesModule::OnTick>(this));
}

void CollectiblesModule::Dispose() {
  // Removal builds the same method-and-object delegate that Initialize added, so the two lists of
  // handlers must be kept in step.
  _gameManager->Player->ON_HIT_COLLECTIBLE.Remove(
      Core::Delegate<void(CollectibleView&, bool,
                          bool)>::Of<&CollectiblesModule::OnPlayerHitCollectible>(this));
  _timer->TICK().Remove(Core::Delegate<void()>::Of<&CollectiblesModule::OnTick>(this));
}

void CollectiblesModule::OnPlayerHitCollectible(CollectibleView& collectible,
                                                bool isSupportedByPlayer, bool) {
  collectible.OnPlayerHit(isSupportedByPlayer);
  auto& standing = _view.CollectibleViews;
  standing.erase(std::remove(standing.begin(), standing.end(), &collectible), standing.end());
  // The last cut schedules the end instead of switching at once: cut at 10.0 s, the level
  // completes on the first tick from 11.5 s on.
  if (standing.empty()) {
    _hudManager->HideAdditional<UI::Hud::GamePlayHudMediator>();
    _time = engine::Time::time() + _delayLevelComplete;
  }
}

void CollectiblesModule::OnTick() {
  if (engine::Time::time() < _time) return;
  PlaySound("LevelComplete");
  _gameStateManager->SwitchToState<States::GameLevelCompleteState>();
}

}  // namespace Game::Level::Collectibles
