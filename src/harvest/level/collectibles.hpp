// Crop tiles and their plants, the module that counts the tiles still standing and completes the
// level when the last one is cut, and the level root's view with the vehicle's spawn point.
#pragma once

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "harvest/core/hud_manager.hpp"
#include "harvest/core/timer.hpp"
#include "harvest/flow/game_config.hpp"
#include "harvest/flow/game_model.hpp"
#include "harvest/level/module.hpp"
#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/object.hpp"
#include "platform/core/transform.hpp"

namespace engine {
class BoxCollider;
}
namespace Game::States {
class GameStateManager;
}

namespace Game::Level {

class LevelView : public engine::Behaviour {
 public:
  // Set by the level's builder before the level wakes.
  engine::Transform* _playerPosition = nullptr;
  engine::Transform* _playerGround = nullptr;
  engine::GameObject* _positionMarker = nullptr;
  // The field's extent on the ground, walls included (world x and z).
  engine::Vec2 _boardMin{0, 0};
  engine::Vec2 _boardMax{0, 0};
  // The layout's file (the key its best stars are kept under) and its par.
  std::string _layoutFile;
  int32_t _par = 0;
  // The layout's notice for its first play ("" when it brings nothing new).
  std::string _notice;
  // Slides started on this field so far, garage trips included.
  int32_t _moves = 0;

  engine::Transform& PlayerPosition() const { return *_playerPosition; }

  void Awake() override;
  void SetPlayerPosition(const engine::Transform& player);
};

}  // namespace Game::Level

namespace Game::Level::Collectibles {

class PlantView : public engine::Behaviour {
 public:
  engine::Transform* _plant = nullptr;
  engine::Transform* _plantRoot = nullptr;

  engine::Transform& Plant() const { return *_plant; }
  engine::Transform& PlantRoot() const { return *_plantRoot; }
};

class CollectibleView : public engine::Behaviour {
 public:
  engine::Transform* _holder = nullptr;
  // The cut stubble under the plants, hidden while they stand.
  engine::Transform* _stubble = nullptr;
  const Config::CollectibleConfig* _config = nullptr;
  // The crop kind as the layout names it. A level template is built before the configuration
  // of the play is loaded, so the tile is bound to that configuration's crop when spawned.
  std::string CropName;

  const Config::CollectibleConfig& Config() const { return *_config; }
  float PlantAnimationDuration() const { return _plantAnimationDuration; }
  // Whether the tile can still be hit.
  bool IsStanding() const;

  void Awake() override;
  void OnPlayerHit(bool isSupportedByPlayer);

  static constexpr float _animationDurationNominal = 0.35f;
  static constexpr float _amplitude = 1.0f;
  static constexpr float _unsupportedMultiplier = 12.0f;

 private:
  engine::BoxCollider* _collider = nullptr;
  float _plantAnimationDuration = _animationDurationNominal;
};

class CollectiblesModuleView : public engine::Behaviour {
 public:
  void Awake() override;

  // Points every tile at the crop of `config` it names; throws for a crop the configuration
  // does not have.
  void BindCrops(const Config::GameConfig& config);

  const std::vector<CollectibleView*>& AllCollectibleViews() const { return _collectibleViews; }
  // The tiles still standing.
  std::vector<CollectibleView*> CollectibleViews;

 private:
  std::vector<CollectibleView*> _collectibleViews;
};

class CollectiblesModule : public Module<CollectiblesModuleView> {
 public:
  explicit CollectiblesModule(CollectiblesModuleView& view) : Module(view) {}

  void Initialize() override;
  void Dispose() override;

  static constexpr float _delayLevelComplete = 1.5f;

 private:
  void OnPlayerHitCollectible(CollectibleView& collectible, bool isSupportedByPlayer,
                              bool isNeedToBuyNewPlayer);
  void OnTick();

  GameManager* _gameManager = nullptr;
  States::GameStateManager* _gameStateManager = nullptr;
  Managers::HudManager* _hudManager = nullptr;
  Core::Timer* _timer = nullptr;
  float _time = std::numeric_limits<float>::max();

 public:
  using Injections =
      Injection::Fields<&CollectiblesModule::_gameManager, &CollectiblesModule::_gameStateManager,
                        &CollectiblesModule::_hudManager, &CollectiblesModule::_timer>;
};

}  // namespace Game::Level::Collectibles
