// Prize records and the payout walk.
#include "rewards/tovo_reward.hpp"

#include <limits>

#include <fmt/format.h>

#include "menus/currency_manager.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/prefs.hpp"

// Turns prize records read from JSON into Tovo_Reward values and pays their entries out to the
// wallet or the preference store. Loading fills in the name, icon, draw weight and entries, and
// PayOut later walks those entries in list order. The order matters, because an entry can build on
// a base read by an earlier one.
const engine::Sprite* Tovo_Reward::Sprite() const {
  // By name first: the sprite table may have been painted again since the prize was read.
  if (!spriteName.empty()) return engine::Sprites::Find(spriteName);
  return _sp;
}

Tovo_Reward Tovo_Reward::FromJson(const nlohmann::json& json, const engine::AssetContext& ctx) {
  using engine::FieldOr;
  Tovo_Reward r;
  r._name = FieldOr(json, "name", r._name, ctx);
  r.spriteName = FieldOr(json, "sprite", r.spriteName, ctx);
  // Zero or less is accepted here; the wheel's draw table then holds no slot for the prize.
  r.priority = FieldOr(json, "priority", r.priority, ctx);
  if (json.contains("rewards")) {
    const auto& list = engine::ArrayField(json, "rewards", ctx);
    const auto listCtx = ctx.Member("rewards");
    for (size_t i = 0; i < list.size(); ++i) {
      const auto e = listCtx.Element(i);
      multiReward m;
      m.prefsValue = FieldOr(list[i], "prefsValue", m.prefsValue, e);
      // A left-out key has already become "Coins", so only an explicitly empty one fails here.
      if (m.prefsValue.empty()) e.Member("prefsValue").Fail("a prize needs a key to pay into");
      m.value = FieldOr(list[i], "value", m.value, e);
      m.addValue = FieldOr(list[i], "addValue", m.addValue, e);
      r._rewards.push_back(std::move(m));
    }
  }
  if (!r.spriteName.empty()) r._sp = engine::Sprites::Find(r.spriteName);
  return r;
}

std::vector<Tovo_Reward> Tovo_Reward::ListFromJson(const nlohmann::json& json, const char* field,
                                                   const engine::AssetContext& ctx) {
  const auto& list = engine::ArrayField(json, field, ctx);
  const auto listCtx = ctx.Member(field);
  std::vector<Tovo_Reward> out;
  out.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) out.push_back(FromJson(list[i], listCtx.Element(i)));
  return out;
}

namespace rewards {

namespace {

// Adds in 64 bits so the sum cannot overflow before it is clamped: 2147483000 + 1000 gives
// 2147483647.
int32_t SaturatingAdd(int32_t a, int32_t b) {
  const int64_t s = static_cast<int64_t>(a) + b;
  if (s > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (s < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(s);
}

}  // namespace

void PayOut(const std::vector<multiReward>& entries) {
  CurrencyManager* wallet = CurrencyManager::instance.get();
  const std::string coinKey = wallet ? wallet->_coinsPref : "Coins";
  const std::string gemKey = wallet ? wallet->_gemsPref : "Crystals";
  int32_t base = 0;
  for (const multiReward& e : entries) {
    // The base is not raised by what an entry pays. With A at 10, an adding entry of 5 for A
    // stores 15, and a following non-adding entry of 3 for B stores 13. A non-adding first entry
    // starts from 0, so it overwrites its key.
    if (e.addValue) base = engine::Prefs::GetInt(e.prefsValue, 0);
    const bool viaWallet = e.prefsValue == coinKey || e.prefsValue == gemKey;
    if (viaWallet && wallet) {
      if (e.prefsValue == coinKey) {
        // The wallet gets the bare value; base and addValue affect only the logged amount here.
        wallet->AddCoins(e.value);
      } else {
        wallet->AddGems(e.value);
      }
    } else {
      // Without a wallet the prize still lands in the store rather than being lost.
      if (viaWallet) engine::Log::Warning("No wallet to pay a prize through; storing it directly");
      engine::Prefs::SetInt(e.prefsValue, SaturatingAdd(base, e.value));
    }
    engine::Log::Info(fmt::format("Prize {} : {}", e.prefsValue, SaturatingAdd(base, e.value)));
  }
}

}  // namespace rewards
