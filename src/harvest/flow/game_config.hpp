// The harvest mode's tuning asset "GameConfig": vehicles, their upgrade levels, the crop kinds
// and the price formulas. Loaded once per start of the harvest scene and never written back.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/math.hpp"
#include "platform/core/prefab.hpp"
#include "platform/resources/resources.hpp"

namespace Game::Config {

// One crop kind. The asset keeps one object per kind and every level list points at it, so
// "this level can cut that crop" is a comparison of identity.
struct CollectibleConfig {
  int32_t PickUpItemIndex = 0;
  std::string Label;
  std::string Icon;
  int32_t CashReward = 0;

  // The name levels and layouts use to refer to the kind.
  std::string Name;
  // Colour of the plant models the level builder makes for this kind.
  engine::Vec4 Color{1.0f, 1.0f, 1.0f, 1.0f};
};

struct PlayerLevelConfig {
  int32_t PriceUpgrade = 0;
  float SpeedMove = 0.0f;
  std::vector<const CollectibleConfig*> Collectibles;

  bool CanCollect(const CollectibleConfig& collectible) const;
};

// Which model a vehicle gets. Mowers and foragers cut with spinning knives at the front; the
// harvester, the combine and the crawler gather with a rotor header.
enum class PlayerViewKind { Forager, Harvester, Mower, Combine, Crawler };

std::string_view ToString(PlayerViewKind kind);
// True for the models whose cutter is a rotor (PlayerHarvesterView), false for knives.
bool HasRotor(PlayerViewKind kind);

struct PlayerConfig {
  int32_t Index = 0;
  bool AvailableByDefault = false;
  // Filled by the harvest scene builder from the view data below; empty in the asset.
  engine::Prefab Prefab;
  std::string Label;
  std::string Icon;
  int32_t Price = 0;
  std::vector<PlayerLevelConfig> Levels;

  // What the vehicle's model is built from.
  PlayerViewKind View = PlayerViewKind::Forager;
  engine::Vec4 BodyColor{1.0f, 1.0f, 1.0f, 1.0f};
  engine::Vec4 AccentColor{1.0f, 1.0f, 1.0f, 1.0f};
  float Size = 1.0f;
};

// The objects inside point at each other (levels at crop kinds, the map at the vehicles), so a
// configuration is never copied or moved; it lives behind a shared pointer.
class GameConfig {
 public:
  float PlayerPriceMultiplier = 2.5f;
  int32_t StartPlayerPrice = 1000;
  float LvlPriceMultiplier = 1.75f;
  int32_t StartLvlUpgradePrice = 150;
  double UpgradePlayerPopupRate = 5.0;
  float UpgradePlayerPopupDuration = 7.0f;
  float WrongCollectibleSpeedKoef = 0.0f;
  int32_t DefaultCash = 0;
  int32_t DefaultLevel = 0;
  float SplashScreenDuration = 0.0f;
  std::vector<PlayerConfig> Players;

  // The crop kinds, in the asset's order; the levels' lists point into these.
  std::vector<std::unique_ptr<CollectibleConfig>> Collectibles;

  GameConfig() = default;
  GameConfig(const GameConfig&) = delete;
  GameConfig& operator=(const GameConfig&) = delete;

  // The asset "GameConfig" from the game's resources, with prices filled in. Bad content
  // (a wrong field, an unknown crop, a price beyond 32 bits) throws engine::AssetError.
  static std::shared_ptr<GameConfig> Load();
  // The same from JSON already read; `context` names the file in messages.
  static std::shared_ptr<GameConfig> FromJson(const nlohmann::json& json,
                                              const engine::AssetContext& context);

  // Vehicle by index, filled when the configuration loads.
  const std::map<int32_t, PlayerConfig*>& PlayersMap() const { return _playersMap; }

  const CollectibleConfig* FindCollectible(std::string_view name) const;
  std::vector<std::string> CollectibleNames() const;

 private:
  void Init(const engine::AssetContext& context);
  int32_t GetPlayerPrice(int32_t currentPlayerIndex, const engine::AssetContext& where) const;
  // `vehicle` and `level` only name the price in the message of a price beyond 32 bits.
  int32_t GetLevelUpgradePrice(int32_t currentLvlIndex, const engine::AssetContext& where,
                               std::string_view vehicle, size_t level) const;

  std::map<int32_t, PlayerConfig*> _playersMap;
};

}  // namespace Game::Config
