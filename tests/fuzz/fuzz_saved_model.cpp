// Whatever text sits under the saved model's key: loading never faults, always yields a model
// inside the playable ranges, and what it writes back reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "harvest/flow/game_config.hpp"
#include "harvest/flow/game_model.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs.hpp"

namespace {

// Parsed on the first call and kept in a static, so later inputs share one small config: a single
// collectible, and one player with one level.
std::shared_ptr<Game::Config::GameConfig> Config() {
  static const auto config = Game::Config::GameConfig::FromJson(
      nlohmann::json::parse(R"({"Collectibles": [{"Name": "Wheat", "PickUpItemIndex": 0,
        "Label": "Wheat", "CashReward": 4}], "Players": [{"Label": "Sprout", "View": "Forager",
        "BodyColor": "#C8402A", "AccentColor": "#F2C230", "Levels": [{"SpeedMove": 6,
        "Collectibles": ["Wheat"]}]}]})"),
      engine::AssetContext("fuzz config"));
  return config;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A static initialiser, so logging is turned down once per process, before the first model is
  // loaded.
  static const bool quiet = [] {
    engine::Log::SetMinimumLevel(engine::LogLevel::Exception);
    engine::Log::SetRecording(false);
    return true;
  }();
  (void)quiet;
  // A new store for each input keeps one run's saved values out of the next.
  auto store = engine::PrefStore::OpenMemory();
  engine::Prefs::Use(store.get());
  engine::Prefs::SetString(Game::Domain::GameModel::kModelKey,
                           std::string(reinterpret_cast<const char*>(data), size));
  const auto config = Config();
  Game::Domain::GameModel model = Game::Domain::GameModel::Load(*config);
  if (model.Level < 0 || model.Cash < 0 || model.CashLvl < 0) std::abort();
  // The comparison is between two ToJson results, not with the input, which may be malformed.
  const Game::Domain::GameModel again = Game::Domain::GameModel::FromJson(model.ToJson());
  if (again.ToJson() != model.ToJson()) std::abort();
  // Prefs was given a raw pointer to this function's local store, so it is detached before the
  // store goes out of scope.
  engine::Prefs::Use(nullptr);
  return 0;
}
