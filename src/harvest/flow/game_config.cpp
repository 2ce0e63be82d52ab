// Reading "GameConfig" and the price formulas. Prices are worked out in single precision and
// the fraction is dropped, so the numbers the garage shows are the ones the asset implies.
#include "harvest/flow/game_config.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include <fmt/format.h>

namespace Game::Config {
namespace {

using engine::AssetContext;
using engine::Field;
using engine::FieldOr;
using nlohmann::json;

// Used both to load the JSON and to build the context, so failures are reported against the asset
// that was actually read.
constexpr const char* kAssetName = "GameConfig";

// Valid ranges of the tuning values: beyond them the mode stalls (a vehicle that cannot move,
// a splash that never ends), pays out negative cash or overflows its counters.
constexpr int32_t kMaxMoney = std::numeric_limits<int32_t>::max();
constexpr float kMaxMultiplier = 100.0f;
constexpr int32_t kMaxLevel = 100000;
constexpr int32_t kMaxPickUpKinds = 64;
constexpr int32_t kMaxReward = 1000000;
constexpr float kMaxSpeed = 100.0f;
constexpr float kMinSpeed = 0.1f;
constexpr float kMaxSplashSeconds = 30.0f;
constexpr float kMaxPopupSeconds = 600.0f;
constexpr float kMaxSize = 10.0f;

// Gives 0 to 15 for a digit of either case and -1 for anything else; callers must test for -1
// before combining two digits.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
engine::Vec4 ColorField(const json& obj, const char* field, const AssetContext& ctx) {
  const std::string text = Field<std::string>(obj, field, ctx);
  // Length 7 or 9 leaves an even number of digits after the '#', which is what lets the loop below
  // read text[i + 1] without running past the end.
  const bool sized = text.size() == 7 || text.size() == 9;
  if (!sized || text[0] != '#') {
    ctx.Member(field).Fail(
        fmt::format("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"{}\"", text));
  }
  // Alpha starts at 1, so a colour given with six digits comes out fully opaque.
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  // Here i steps over digit pairs at 1, 3, 5 and possibly 7, while c counts the channel from 0 to
  // 3.
  for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
    const int hi = HexDigit(text[i]);
    const int lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) {
      ctx.Member(field).Fail(fmt::format("\"{}\" is not a hexadecimal colour", text));
    }
    // A pair maps 0..255 onto 0..1: "80" gives 8 * 16 + 0 = 128, and 128 / 255 is about 0.502.
    channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

// Matches the text exactly, case included, against ToString(), so the asset's spelling and the
// printed name cannot drift apart. A new kind has to be added to this list as well as to
// ToString(), or the asset cannot select it.
PlayerViewKind ViewField(const json& obj, const AssetContext& ctx) {
  const std::string text = Field<std::string>(obj, "View", ctx);
  for (PlayerViewKind kind :
       {PlayerViewKind::Forager, PlayerViewKind::Harvester, PlayerViewKind::Mower,
        PlayerViewKind::Combine, PlayerViewKind::Crawler}) {
    if (text == ToString(kind)) return kind;
  }
  // Nothing is returned after this call: the function relies on Fail() not coming back.
  ctx.Member("View").Fail(fmt::format(
      "expected \"Mower\", \"Forager\", \"Harvester\", \"Combine\" or \"Crawler\", got \"{}\"",
      text));
}

// Each crop gets its own heap object, so its address stays the same while the config's list grows;
// vehicle levels keep plain pointers to these objects.
std::unique_ptr<CollectibleConfig> ReadCollectible(const json& obj, const AssetContext& ctx) {
  auto c = std::make_unique<CollectibleConfig>();
  // Indexes count from zero, so the upper bound is one less than the number of kinds: 63 for 64.
  c->PickUpItemIndex = engine::FieldIn(obj, "PickUpItemIndex", 0, kMaxPickUpKinds - 1, ctx);
  c->Label = Field<std::string>(obj, "Label", ctx);
  c->Icon = FieldOr<std::string>(obj, "Icon", std::string(), ctx);
  c->CashReward = engine::FieldIn(obj, "CashReward", 0, kMaxReward, ctx);
  c->Name = Field<std::string>(obj, "Name", ctx);
  // The name is the key by which levels refer to a crop, so a blank one is refused.
  if (c->Name.empty()) ctx.Member("Name").Fail("must not be empty");
  // An absent colour keeps the default of CollectibleConfig; one that is present must be well
  // formed.
  if (obj.contains("Color")) c->Color = ColorField(obj, "Color", ctx);
  return c;
}

}  // namespace

// Compares addresses, not names: the argument must be the config's own object, as
// FindCollectible() returns it. A copy with the same name is not found.
bool PlayerLevelConfig::CanCollect(const CollectibleConfig& collectible) const {
  return std::find(Collectibles.begin(), Collectibles.end(), &collectible) != Collectibles.end();
}

std::string_view ToString(PlayerViewKind kind) {
  switch (kind) {
    case PlayerViewKind::Forager:
      return "Forager";
    case PlayerViewKind::Harvester:
      return "Harvester";
    case PlayerViewKind::Mower:
      return "Mower";
    case PlayerViewKind::Combine:
      return "Combine";
    case PlayerViewKind::Crawler:
      return "Crawler";
  }
  // Reached only by a value that matches no enumerator above.
  return "Forager";
}

// A new kind counts as having no rotor until it is listed here.
bool HasRotor(PlayerViewKind kind) {
  return kind == PlayerViewKind::Harvester || kind == PlayerViewKind::Combine ||
         kind == PlayerViewKind::Crawler;
}

std::shared_ptr<GameConfig> GameConfig::Load() {
  return FromJson(engine::Resources::LoadJson(kAssetName), engine::Resources::Context(kAssetName));
}

// The order matters: crops are read before vehicles because levels resolve crop names to pointers,
// and prices come last because they need the multipliers and the complete vehicle list.
std::shared_ptr<GameConfig> GameConfig::FromJson(const json& root, const AssetContext& ctx) {
  auto config = std::make_shared<GameConfig>();
  GameConfig& c = *config;
  if (!root.is_object()) ctx.Fail(fmt::format("expected object, got {}", root.type_name()));

  // Fields left out of the asset keep the constructor's values, as an edited asset would.
  using engine::FieldOrIn;
  c.PlayerPriceMultiplier =
      FieldOrIn(root, "PlayerPriceMultiplier", c.PlayerPriceMultiplier, 0.0f, kMaxMultiplier, ctx);
  c.StartPlayerPrice = FieldOrIn(root, "StartPlayerPrice", c.StartPlayerPrice, 0, kMaxMoney, ctx);
  c.LvlPriceMultiplier =
      FieldOrIn(root, "LvlPriceMultiplier", c.LvlPriceMultiplier, 0.0f, kMaxMultiplier, ctx);
  c.StartLvlUpgradePrice =
      FieldOrIn(root, "StartLvlUpgradePrice", c.StartLvlUpgradePrice, 0, kMaxMoney, ctx);
  c.UpgradePlayerPopupRate = FieldOrIn(root, "UpgradePlayerPopupRate", c.UpgradePlayerPopupRate,
                                       0.0, static_cast<double>(kMaxPopupSeconds), ctx);
  c.UpgradePlayerPopupDuration =
      FieldOrIn(root, "UpgradePlayerPopupDuration", c.UpgradePlayerPopupDuration, 0.0f,
                kMaxPopupSeconds, ctx);
  c.WrongCollectibleSpeedKoef =
      FieldOrIn(root, "WrongCollectibleSpeedKoef", c.WrongCollectibleSpeedKoef, 0.0f, 1.0f, ctx);
  c.DefaultCash = FieldOrIn(root, "DefaultCash", c.DefaultCash, 0, kMaxMoney, ctx);
  c.DefaultLevel = FieldOrIn(root, "DefaultLevel", c.DefaultLevel, 0, kMaxLevel, ctx);
  c.SplashScreenDuration =
      FieldOrIn(root, "SplashScreenDuration", c.SplashScreenDuration, 0.0f, kMaxSplashSeconds, ctx);

  const json& crops = engine::ArrayField(root, "Collectibles", ctx);
  const AssetContext cropsCtx = ctx.Member("Collectibles");
  for (size_t i = 0; i < crops.size(); ++i) {
    auto crop = ReadCollectible(crops[i], cropsCtx.Element(i));
    // Checked before the crop is appended, otherwise it would find itself.
    if (c.FindCollectible(crop->Name)) {
      cropsCtx.Element(i).Member("Name").Fail(
          fmt::format("crop \"{}\" is listed twice", crop->Name));
    }
    c.Collectibles.push_back(std::move(crop));
  }

  const json& players = engine::ArrayField(root, "Players", ctx);
  const AssetContext playersCtx = ctx.Member("Players");
  // Play always needs vehicle 0 and its current level, so neither list may be empty.
  if (players.empty()) playersCtx.Fail("the harvest mode needs at least one vehicle");
  c.Players.reserve(players.size());
  for (size_t i = 0; i < players.size(); ++i) {
    const json& p = players[i];
    const AssetContext pCtx = playersCtx.Element(i);
    PlayerConfig player;
    player.AvailableByDefault = FieldOr(p, "AvailableByDefault", false, pCtx);
    player.Label = Field<std::string>(p, "Label", pCtx);
    player.Icon = FieldOr<std::string>(p, "Icon", std::string(), pCtx);
    player.View = ViewField(p, pCtx);
    player.BodyColor = ColorField(p, "BodyColor", pCtx);
    player.AccentColor = ColorField(p, "AccentColor", pCtx);
    player.Size = FieldOr(p, "Size", player.Size, pCtx);
    // Written as a negated test so that NaN fails too; it also excludes zero, the lower bound of
    // the range check that follows.
    if (!(player.Size > 0.0f)) pCtx.Member("Size").Fail("must be greater than 0");
    engine::CheckRange(player.Size, 0.0f, kMaxSize, pCtx.Member("Size"));

    const json& levels = engine::ArrayField(p, "Levels", pCtx);
    const AssetContext levelsCtx = pCtx.Member("Levels");
    if (levels.empty()) levelsCtx.Fail("a vehicle needs at least one level");
    for (size_t j = 0; j < levels.size(); ++j) {
      const json& l = levels[j];
      const AssetContext lCtx = levelsCtx.Element(j);
      PlayerLevelConfig level;
      level.SpeedMove = engine::FieldIn(l, "SpeedMove", kMinSpeed, kMaxSpeed, lCtx);
      const auto names = Field<std::vector<std::string>>(l, "Collectibles", lCtx);
      for (size_t n = 0; n < names.size(); ++n) {
        // The level borrows the crop from this config, so the pointer is good only while the
        // config lives.
        const CollectibleConfig* crop = c.FindCollectible(names[n]);
        if (!crop) {
          lCtx.Member("Collectibles").Element(n).Fail(fmt::format("unknown crop \"{}\"", names[n]));
        }
        level.Collectibles.push_back(crop);
      }
      player.Levels.push_back(std::move(level));
    }
    c.Players.push_back(std::move(player));
  }

  // Must follow the last change to Players, since Init() stores pointers to its elements.
  c.Init(ctx);
  return config;
}

// A linear search with exact comparison, null when nothing matches. During loading it sees just
// the crops appended so far.
const CollectibleConfig* GameConfig::FindCollectible(std::string_view name) const {
  for (const auto& c : Collectibles) {
    if (c->Name == name) return c.get();
  }
  return nullptr;
}

std::vector<std::string> GameConfig::CollectibleNames() const {
  std::vector<std::string> names;
  names.reserve(Collectibles.size());
  for (const auto& c : Collectibles) names.push_back(c->Name);
  return names;
}

void GameConfig::Init(const AssetContext& context) {
  const AssetContext playersCtx = context.Member("Players");
  // Runs on across vehicles instead of restarting: if vehicle 0 has three levels they take steps
  // 0, 1 and 2, and the first level of vehicle 1 takes step 3.
  int32_t k = 0;
  for (size_t i = 0; i < Players.size(); ++i) {
    PlayerConfig& player = Players[i];
    const auto index = static_cast<int32_t>(i);
    // Points into the Players vector; growing or reordering that vector afterwards would leave the
    // map dangling.
    _playersMap[index] = &player;
    player.Index = index;
    player.Price = GetPlayerPrice(index, playersCtx.Element(i));
    for (size_t j = 0; j < player.Levels.size(); ++j) {
      player.Levels[j].PriceUpgrade = GetLevelUpgradePrice(
          k, playersCtx.Element(i).Member("Levels").Element(j), player.Label, j);
      ++k;
    }
  }
}

namespace {

// The formula's float, or a configuration error when its integer part leaves the 32-bit range.
int32_t TruncatedPrice(float multiplier, int32_t step, int32_t start, const AssetContext& where,
                       std::string_view what) {
  // Step 0 yields the start price, as any base to the power 0 is 1. With multiplier 1.5 and start
  // 100, steps 0 to 3 give 100, 150, 225 and 337.5, the last stored as 337.
  const float price = ::powf(multiplier, static_cast<float>(step)) * static_cast<float>(start);
  // 2^31 is exact in a float; anything from there up (or below -2^31, or not a number) cannot
  // be held by the game's 32-bit cash.
  constexpr float kLimit = 2147483648.0f;
  // Negated so that NaN is refused as well: multiplier 100 at step 20 overflows to infinity, and
  // infinity times a start of 0 is NaN. A start of 2147483647 rounds up to 2^31 as a float and is
  // refused even at step 0.
  if (!(price < kLimit && price >= -kLimit)) {
    where.Fail(fmt::format("{} {} (={}^{} x {}) does not fit in 32 bits", what, price, multiplier,
                           step, start));
  }
  // Drops the fraction towards zero; the check above keeps the conversion defined.
  return static_cast<int32_t>(price);
}

}  // namespace

// The index must already be valid in Players, because the label for the message is read from there
// on every call, not only on failure.
int32_t GameConfig::GetPlayerPrice(int32_t currentPlayerIndex, const AssetContext& where) const {
  return TruncatedPrice(PlayerPriceMultiplier, currentPlayerIndex, StartPlayerPrice, where,
                        fmt::format("price of vehicle {} \"{}\"", currentPlayerIndex,
                                    Players[static_cast<size_t>(currentPlayerIndex)].Label));
}

// Only currentLvlIndex, the count running over all vehicles, affects the price; vehicle and level,
// the position within that vehicle, serve the message.
int32_t GameConfig::GetLevelUpgradePrice(int32_t currentLvlIndex, const AssetContext& where,
                                         std::string_view vehicle, size_t level) const {
  return TruncatedPrice(LvlPriceMultiplier, currentLvlIndex, StartLvlUpgradePrice, where,
                        fmt::format("upgrade price of vehicle \"{}\" level {}", vehicle, level));
}

}  // namespace Game::Config
