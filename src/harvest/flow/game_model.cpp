// Saving and loading the harvest model. A saved text that does not read as a model never stops
// the game: the failure is logged and the player starts again from the defaults.
#include "harvest/flow/game_model.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "harvest/core/log.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/resources/resources.hpp"

namespace Game::Domain {
namespace {

// The saved members in the order they are written.
constexpr std::array<int32_t GameModel::*, 5> kMembers = {
    &GameModel::SelectedPlayer, &GameModel::Cash, &GameModel::CashLvl, &GameModel::CashLvlLost,
    &GameModel::Level};
// Paired by index with kMembers: ToJson and FromJson walk both arrays with one counter, so a name
// out of step would store one member's value under another's key. A new member goes into both
// arrays at the same place.
constexpr std::array<const char*, 5> kMemberNames = {"SelectedPlayer", "Cash", "CashLvl",
                                                     "CashLvlLost", "Level"};

int32_t ReadMember(const nlohmann::json& value, const char* name) {
  using L = std::numeric_limits<int32_t>;
  // Fractions are refused even when whole, so 3.0 fails here just as null or "3" does.
  if (!value.is_number_integer()) {
    throw ModelFormatError(
        fmt::format("saved model: member '{}' is {}, not an integer", name, value.dump()));
  }
  // The parser keeps non-negative integers as unsigned and negative ones as signed, so each is
  // compared in its own type. Read as int64_t, 18446744073709551615 would turn into -1 and pass;
  // as uint64_t it is above 2147483647 and is refused.
  const bool fits = value.is_number_unsigned()
                        ? value.get<uint64_t>() <= static_cast<uint64_t>(L::max())
                        : value.get<int64_t>() >= L::min() && value.get<int64_t>() <= L::max();
  if (!fits) {
    throw ModelFormatError(fmt::format("saved model: member '{}' = {} is outside the 32-bit range",
                                       name, value.dump()));
  }
  // The range test has to come first, because this conversion narrows without complaint.
  return value.get<int32_t>();
}

// A saved level or sum no play can reach (a level the counter has no room past, negative cash)
// is brought back into range; returns whether anything changed.
constexpr int32_t kMaxSavedLevel = 100000;

bool ClampToPlayable(GameModel& model) {
  bool changed = false;
  auto clamp = [&](int32_t& v, int32_t lo, int32_t hi) {
    const int32_t c = std::clamp(v, lo, hi);
    changed = changed || c != v;
    v = c;
  };
  clamp(model.Level, 0, kMaxSavedLevel);
  clamp(model.Cash, 0, std::numeric_limits<int32_t>::max());
  clamp(model.CashLvl, 0, std::numeric_limits<int32_t>::max());
  return changed;
}

}  // namespace

// The owned key puts the index first ("3PlayerBeenBought"); the other two put it last.
std::string GameModel::BoughtKey(int32_t index) {
  return fmt::format("{}{}", index, _playerBeenBoughtKey);
}
std::string GameModel::LvlKey(int32_t index) { return fmt::format("{}{}", _playerLvlKey, index); }
std::string GameModel::ProgressKey(int32_t index) {
  return fmt::format("{}{}", _playerProgressKey, index);
}

GameModel GameModel::Fresh(const Config::GameConfig& config) {
  // CashLvl, CashLvlLost and SelectedPlayer keep their zero initialisers. Nothing reaches the
  // store until Save is called.
  GameModel model;
  model.Cash = config.DefaultCash;
  model.Level = config.DefaultLevel;
  return model;
}

GameModel GameModel::Load(const Config::GameConfig& config) {
  const std::string text = engine::Prefs::GetString(kModelKey);
  GameModel model;
  if (text.empty()) {
    model = Fresh(config);
  } else {
    try {
      model = FromJson(text);
      if (ClampToPlayable(model)) {
        engine::Log::Warningf("saved model: values out of range were repaired ({})", text);
        model.Save();
      }
    } catch (const ModelFormatError& e) {
      Log::Exception(e);
      model = Fresh(config);
    }
  }
  model.CashLvl = 0;
  model.CashLvlLost = 0;
  return model;
}

void GameModel::Save() const {
  engine::Prefs::SetString(kModelKey, ToJson());
  // The flush covers the whole store, so per-vehicle values set earlier without one go out here
  // too.
  engine::Prefs::Save();
}

void GameModel::Remove() {
  engine::Prefs::DeleteKey(kModelKey);
  engine::Prefs::Save();
}

void GameModel::DeleteAll() {
  engine::Prefs::DeleteAll();
  engine::Prefs::Save();
}

std::string GameModel::ToJson() const {
  // The ordered type keeps insertion order; the plain json type would sort the keys and put Cash
  // before SelectedPlayer.
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (size_t i = 0; i < kMembers.size(); ++i) json[kMemberNames[i]] = this->*kMembers[i];
  return json.dump();
}

GameModel GameModel::FromJson(const std::string& text) {
  nlohmann::json json;
  try {
    json = engine::Resources::ParseJson(text, "saved model");
  } catch (const engine::AssetError& e) {
    throw ModelFormatError(e.what());
  }
  if (!json.is_object()) {
    throw ModelFormatError(fmt::format("saved model is {}, not an object", json.type_name()));
  }
  // One damaged member costs only that member: the rest of the player's progress is kept.
  GameModel model;
  for (size_t i = 0; i < kMembers.size(); ++i) {
    const auto it = json.find(kMemberNames[i]);
    if (it == json.end()) continue;
    try {
      model.*kMembers[i] = ReadMember(*it, kMemberNames[i]);
    } catch (const ModelFormatError& e) {
      Log::Warning(fmt::format("{}; it reads as 0", e.what()));
    }
  }
  return model;
}

int32_t GameModel::ValidSelectedPlayer(const Config::GameConfig& config) {
  // A negative index is as unusable as one past the end: both would look up a missing vehicle.
  if (SelectedPlayer >= 0 && static_cast<size_t>(SelectedPlayer) < config.Players.size()) {
    return SelectedPlayer;
  }
  // With an empty Players list this path is taken for any index, and 0 is still returned.
  SelectedPlayer = 0;
  Save();
  return 0;
}

bool GameModel::LoadIsPlayerBeenBought(int32_t index, bool availableByDefault) const {
  // The default counts only while the key is absent: a stored 0 means not bought even for a
  // vehicle that is available by default.
  return engine::Prefs::GetInt(BoughtKey(index), availableByDefault ? 1 : 0) == 1;
}

void GameModel::SavePlayerBeenBought(int32_t index, const std::string& currency) {
  (void)currency;
  engine::Prefs::SetInt(BoughtKey(index), 1);
}

void GameModel::SavePlayerLvl(int32_t index, int32_t lvl) {
  engine::Prefs::SetInt(LvlKey(index), lvl);
}

namespace {

// A stored counter below its floor (an edited or damaged store) is repaired and written back.
int32_t ReadAtLeastZero(const std::string& key, int32_t most) {
  const int32_t stored = engine::Prefs::GetInt(key, 0);
  const int32_t repaired = std::clamp(stored, 0, most);
  if (repaired != stored) {
    engine::Log::Warningf("Stored {} = {} is out of range; using {}", key, stored, repaired);
    engine::Prefs::SetInt(key, repaired);
  }
  return repaired;
}

}  // namespace

int32_t GameModel::LoadPlayerLvl(int32_t index) const {
  return ReadAtLeastZero(LvlKey(index), std::numeric_limits<int32_t>::max());
}

void GameModel::SavePlayerProgress(int32_t playerIndex, int32_t progress) {
  engine::Prefs::SetInt(ProgressKey(playerIndex), progress);
}

int32_t GameModel::LoadPLayerProgress(int32_t playerIndex) const {
  // Progress towards a vehicle is a percentage.
  return ReadAtLeastZero(ProgressKey(playerIndex), 100);
}

}  // namespace Game::Domain

namespace Game {

// The store is read once, at construction. GamePlayState builds a new manager on each entry, so
// model changes left unsaved do not reach the next play.
GameManager::GameManager(const Config::GameConfig& config)
    : Model(Domain::GameModel::Load(config)) {}

}  // namespace Game
