// The harvest player's progress: the saved model (a compact JSON text under "model"), the
// per-vehicle keys beside it, and the game manager that holds the model for one play.
#pragma once

#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>

#include "harvest/core/disposable.hpp"
#include "harvest/core/observable.hpp"
#include "harvest/flow/game_config.hpp"

namespace Game::Domain {

// A saved model text that cannot be taken as a model.
class ModelFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Cash sums stop at the 32-bit limits instead of wrapping round to a negative balance.
constexpr int32_t SaturatingAdd(int32_t a, int32_t b) {
  using L = std::numeric_limits<int32_t>;
  const int64_t sum = static_cast<int64_t>(a) + static_cast<int64_t>(b);
  if (sum > L::max()) return L::max();
  if (sum < L::min()) return L::min();
  return static_cast<int32_t>(sum);
}

class GameModel : public ::Core::Observable {
 public:
  // These five, in this order, are the saved JSON.
  int32_t SelectedPlayer = 0;
  int32_t Cash = 0;
  int32_t CashLvl = 0;
  int32_t CashLvlLost = 0;
  int32_t Level = 0;

  // The saved model, a fresh one when nothing is saved, or a fresh one with the failure logged
  // when the saved text is not a model. Neither level cash nor lost cash carries over from an
  // earlier try: every try of a level starts at 0.
  static GameModel Load(const Config::GameConfig& config);

  // Writes the model under "model" and flushes the store.
  void Save() const;
  // Deletes the "model" key and flushes.
  static void Remove();
  // Deletes every key of the store, the farm career's too, and flushes.
  static void DeleteAll();

  // {"SelectedPlayer":0,"Cash":300,"CashLvl":0,"CashLvlLost":0,"Level":1}
  std::string ToJson() const;
  // Members missing from `text` read as 0; members the model does not have are ignored.
  // A member that is not a 32-bit integer is logged and reads as 0. Throws ModelFormatError
  // for text that is not a JSON object.
  static GameModel FromJson(const std::string& text);

  void AddCash(int32_t amount) { Cash = SaturatingAdd(Cash, amount); }
  void AddCashLvl(int32_t amount) { CashLvl = SaturatingAdd(CashLvl, amount); }
  void AddCashLvlLost(int32_t amount) { CashLvlLost = SaturatingAdd(CashLvlLost, amount); }

  // The vehicle to play: SelectedPlayer when it names one of the configured vehicles;
  // otherwise SelectedPlayer becomes 0 and the model is saved, so the repair sticks.
  int32_t ValidSelectedPlayer(const Config::GameConfig& config);

  // Per-vehicle facts, each under a key of its own. These writes do not flush the store.
  bool LoadIsPlayerBeenBought(int32_t index, bool availableByDefault) const;
  // `currency` names how the vehicle was got ("InGame", "Ads"); it is not stored.
  void SavePlayerBeenBought(int32_t index, const std::string& currency);
  void SavePlayerLvl(int32_t index, int32_t lvl);
  int32_t LoadPlayerLvl(int32_t index) const;
  void SavePlayerProgress(int32_t playerIndex, int32_t progress);
  int32_t LoadPLayerProgress(int32_t playerIndex) const;

  static constexpr const char* kModelKey = "model";

 private:
  static constexpr const char* _playerBeenBoughtKey = "PlayerBeenBought";
  static constexpr const char* _playerLvlKey = "PlayerLvl";
  static constexpr const char* _playerProgressKey = "PlayerProgress";

  static GameModel Fresh(const Config::GameConfig& config);
  static std::string BoughtKey(int32_t index);
  static std::string LvlKey(int32_t index);
  static std::string ProgressKey(int32_t index);
};

}  // namespace Game::Domain

namespace Game {

namespace Level::Player {
class PlayerController;
}

// What one play of a level shares: the model loaded when play starts, and the vehicle in play.
class GameManager : public Core::IDisposable {
 public:
  explicit GameManager(const Config::GameConfig& config);
  GameManager(const GameManager&) = delete;
  GameManager& operator=(const GameManager&) = delete;

  Domain::GameModel Model;
  // The level cash banked when the level was won, for the level-complete screen to count up.
  int32_t WonCash = 0;
  // Owned by the play state that creates it.
  Level::Player::PlayerController* Player = nullptr;

  void Dispose() override {}
};

}  // namespace Game
