// A prize: what a wheel segment or a day of the daily gift gives. Prizes are game data in
// assets/rewards/; the payout walk that puts them into the store lives here too, so the wheel
// and the daily gift pay the same way.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/render/sprite.hpp"
#include "platform/resources/resources.hpp"

struct multiReward {
  std::string prefsValue = "Coins";
  int32_t value = 0;
  bool addValue = true;
};

struct Tovo_Reward {
  std::string _name;
  // The icon. Kept by name too so a prize read before the sprites were painted still finds it.
  const engine::Sprite* _sp = nullptr;
  std::string spriteName;
  std::vector<multiReward> _rewards;
  int32_t priority = 100;

  // The icon, looked up by name when the prize has one; null when there is none.
  const engine::Sprite* Sprite() const;

  // {"name", "sprite", "priority", "rewards": [{"prefsValue", "value", "addValue"}]}; fields
  // left out keep their defaults, anything mistyped fails naming the file and field.
  static Tovo_Reward FromJson(const nlohmann::json& json, const engine::AssetContext& context);
  // The member `field` of the asset: an array of prizes.
  static std::vector<Tovo_Reward> ListFromJson(const nlohmann::json& json, const char* field,
                                               const engine::AssetContext& context);
};

namespace rewards {

// Walks a prize's entries in order with one running base for the whole walk: an entry with
// addValue reads its key as the new base, one without keeps the base it finds. Coins and gems
// always go through the wallet, so its events follow every change; every other key gets
// base + value. Sums saturate at the 32-bit range. Each entry logs "Prize <key> : <amount>".
void PayOut(const std::vector<multiReward>& entries);

}  // namespace rewards
