// The harvest configuration: the price formulas, the crop references between levels and crop
// kinds, the shipped asset's content, and the refusals that name the file and field.
#include "harvest/flow/game_config.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace Game::Config {
namespace {

using nlohmann::json;

// Every message expected in the BadConfig table starts with this path, so renaming it here means
// editing all of those strings too.
const engine::AssetContext kCtx("assets/GameConfig.json");

// A vehicle with `levels` levels that can all cut wheat.
json Vehicle(const std::string& label, int levels) {
  // Keys such as Size and AvailableByDefault are left out on purpose, since
  // FieldsLeftOutKeepTheConstructorValues relies on a vehicle that doesn't set them. The two
  // colours cover both spellings: six digits, which give an alpha of 1, and eight digits, whose
  // last pair is the alpha.
  json v = {{"Label", label},
            {"View", "Forager"},
            {"BodyColor", "#102030"},
            {"AccentColor", "#FFFFFF80"},
            {"Levels", json::array()}};
  for (int i = 0; i < levels; ++i) {
    // Speeds start at 5 and grow by 1 per level, which stays inside the accepted range of 0.1 to
    // 100 for the few levels used here. "Wheat" has to match the crop that Config() lists, or
    // loading is refused as an unknown crop.
    v["Levels"].push_back({{"SpeedMove", 5 + i}, {"Collectibles", {"Wheat"}}});
  }
  return v;
}

// Wraps the caller's top-level fields in a complete, loadable configuration. Whatever the caller
// put under "Collectibles" or "Players" is overwritten, so tests that need other crops or levels
// edit the returned JSON instead.
json Config(json fields, int vehicles, int levels) {
  fields["Collectibles"] = {
      {{"Name", "Wheat"}, {"PickUpItemIndex", 0}, {"Label", "Wheat"}, {"CashReward", 4}}};
  fields["Players"] = json::array();
  for (int i = 0; i < vehicles; ++i) {
    // The label carries the index, so a refusal can be matched to its vehicle: the price messages
    // below name "V1" and "V2".
    fields["Players"].push_back(Vehicle("V" + std::to_string(i), levels));
  }
  return fields;
}

// One row gives the overrides, the size of the configuration and every price that must come out of
// it.
struct PriceCase {
  const char* name;
  json fields;
  int vehicles;
  int levels;
  // One entry per vehicle, in the order of "Players".
  std::vector<int32_t> prices;
  std::vector<int32_t> upgrades;  // in running order over all vehicles' levels
};

// googletest finds this by argument-dependent lookup and prints the name; without it a failing row
// would be shown as raw bytes or a dump of its members.
void PrintTo(const PriceCase& c, std::ostream* os) { *os << c.name; }

class Prices : public testing::TestWithParam<PriceCase> {};

// Vehicle i costs StartPlayerPrice x PlayerPriceMultiplier^i, and the level with running number k
// costs StartLvlUpgradePrice x LvlPriceMultiplier^k, both cut to a whole number. With the
// defaults, vehicle 2 costs 1000 x 2.5^2 = 6250, and level number 2 costs 150 x 1.75^2 = 459.375,
// stored as 459.
TEST_P(Prices, FollowTheSinglePrecisionFormulas) {
  const PriceCase& c = GetParam();
  const auto config = GameConfig::FromJson(Config(c.fields, c.vehicles, c.levels), kCtx);
  std::vector<int32_t> prices;
  std::vector<int32_t> upgrades;
  // Collecting level by level within each vehicle yields the running order that the expected
  // upgrades are written in.
  for (const PlayerConfig& p : config->Players) {
    prices.push_back(p.Price);
    for (const PlayerLevelConfig& l : p.Levels) upgrades.push_back(l.PriceUpgrade);
  }
  EXPECT_EQ(prices, c.prices);
  EXPECT_EQ(upgrades, c.upgrades);
}

// The lambda at the end turns each row's name into the test name, so names must be unique and made
// of letters and digits only.
INSTANTIATE_TEST_SUITE_P(
    Table, Prices,
    testing::Values(
        // Upgrade prices run on across vehicles: the second vehicle starts at the fourth.
        PriceCase{"Defaults",
                  json::object(),
                  3,
                  3,
                  {1000, 2500, 6250},
                  {150, 262, 459, 803, 1406, 2461, 4308, 7539, 13194}},
        // 2.5, 6.25, 15.625, 39.0625: the fraction goes, .5 included.
        PriceCase{"FractionDropped",
                  {{"PlayerPriceMultiplier", 2.5}, {"StartPlayerPrice", 1}},
                  5,
                  1,
                  {1, 2, 6, 15, 39},
                  {150, 262, 459, 803, 1406}},
        // In double precision these would be 1727 and 169: the float product decides.
        PriceCase{"SinglePrecision",
                  {{"PlayerPriceMultiplier", 1.2},
                   {"StartPlayerPrice", 1000},
                   {"LvlPriceMultiplier", 1.3},
                   {"StartLvlUpgradePrice", 100}},
                  4,
                  1,
                  {1000, 1200, 1440, 1728},
                  {100, 130, 168, 219}}),
    [](const auto& info) { return std::string(info.param.name); });

// Only the crops and one vehicle are given; every value checked here comes from a default, apart
// from the two colours set by Vehicle().
TEST(GameConfig, FieldsLeftOutKeepTheConstructorValues) {
  const auto config = GameConfig::FromJson(Config(json::object(), 1, 1), kCtx);
  EXPECT_FLOAT_EQ(config->PlayerPriceMultiplier, 2.5f);
  EXPECT_EQ(config->StartPlayerPrice, 1000);
  EXPECT_FLOAT_EQ(config->LvlPriceMultiplier, 1.75f);
  EXPECT_EQ(config->StartLvlUpgradePrice, 150);
  EXPECT_DOUBLE_EQ(config->UpgradePlayerPopupRate, 5.0);
  EXPECT_FLOAT_EQ(config->UpgradePlayerPopupDuration, 7.0f);
  EXPECT_FLOAT_EQ(config->WrongCollectibleSpeedKoef, 0.0f);
  EXPECT_EQ(config->DefaultCash, 0);
  EXPECT_EQ(config->DefaultLevel, 0);
  EXPECT_FLOAT_EQ(config->SplashScreenDuration, 0.0f);
  const PlayerConfig& p = config->Players[0];
  EXPECT_FALSE(p.AvailableByDefault);
  EXPECT_FLOAT_EQ(p.Size, 1.0f);
  // Each pair of hex digits becomes a fraction of 255: "#102030" gives 16, 32 and 48, and the
  // missing alpha counts as 1.
  EXPECT_EQ(p.BodyColor, engine::Vec4(16 / 255.0f, 32 / 255.0f, 48 / 255.0f, 1.0f));
  EXPECT_EQ(p.AccentColor, engine::Vec4(1.0f, 1.0f, 1.0f, 128 / 255.0f));
}

// Two vehicles with two levels each, where only the last level of the last vehicle also cuts corn.
// That leaves a neighbouring level to prove that the addition doesn't spread.
TEST(GameConfig, IndexesMapsAndSharesCropKinds) {
  json fields = Config(json::object(), 2, 2);
  fields["Collectibles"].push_back(
      {{"Name", "Corn"}, {"PickUpItemIndex", 1}, {"Label", "Maize"}, {"CashReward", 6}});
  // Replaces the whole list. The order matters, because corn is looked up at position 1 below.
  fields["Players"][1]["Levels"][1]["Collectibles"] = {"Wheat", "Corn"};
  const auto config = GameConfig::FromJson(fields, kCtx);

  ASSERT_EQ(config->PlayersMap().size(), 2u);
  for (int32_t i = 0; i < 2; ++i) {
    // Addresses are compared: the map points into Players and holds no copies of the vehicles.
    EXPECT_EQ(config->PlayersMap().at(i), &config->Players[static_cast<size_t>(i)]);
    EXPECT_EQ(config->Players[static_cast<size_t>(i)].Index, i);
  }
  const CollectibleConfig* wheat = config->FindCollectible("Wheat");
  const CollectibleConfig* corn = config->FindCollectible("Corn");
  ASSERT_TRUE(wheat && corn);
  EXPECT_EQ(corn->Label, "Maize");
  // Levels refer to crops by name in the JSON but hold pointers to the shared crop objects once
  // loaded, the same ones that FindCollectible() returns.
  EXPECT_EQ(config->Players[0].Levels[0].Collectibles[0], wheat);
  EXPECT_EQ(config->Players[1].Levels[1].Collectibles[1], corn);
  // Identity, not equal contents: a copy of a kind is not that kind.
  const CollectibleConfig copy = *corn;
  EXPECT_TRUE(config->Players[1].Levels[1].CanCollect(*corn));
  EXPECT_FALSE(config->Players[1].Levels[1].CanCollect(copy));
  // Level 0 of the same vehicle still lists wheat alone.
  EXPECT_FALSE(config->Players[1].Levels[0].CanCollect(*corn));
  EXPECT_EQ(config->CollectibleNames(), (std::vector<std::string>{"Wheat", "Corn"}));
}

// A row breaks an otherwise valid configuration in one respect, so the refusal can only come from
// that edit.
struct BadCase {
  const char* name;
  std::function<void(json&)> edit;
  // The complete text of the exception, compared for equality and not as a fragment.
  const char* message;
};

void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class BadConfig : public testing::TestWithParam<BadCase> {};

TEST_P(BadConfig, IsRefusedNamingTheField) {
  // Three vehicles with three levels each, so that edits may address Players[2] and the upgrade
  // numbers reach 8.
  json fields = Config(json::object(), 3, 3);
  GetParam().edit(fields);
  try {
    GameConfig::FromJson(fields, kCtx);
    // Reached only if loading didn't throw. An exception of another type isn't caught below and
    // fails the test as well.
    ADD_FAILURE() << "accepted";
  } catch (const engine::AssetError& e) {
    EXPECT_EQ(std::string(e.what()), GetParam().message);
  }
}

// The first row shows how the running number picks the reported field. Level number 5 costs 20^5 x
// 150 = 480000000, which still fits; number 6 costs 9600000000 and doesn't. With three levels per
// vehicle, number 6 is level 0 of vehicle 2, hence Players[2].Levels[0].
INSTANTIATE_TEST_SUITE_P(
    Table, BadConfig,
    testing::Values(
        BadCase{"UpgradePriceBeyond32Bits", [](json& j) { j["LvlPriceMultiplier"] = 20; },
                "assets/GameConfig.json: field 'Players[2].Levels[0]': upgrade price of vehicle "
                "\"V2\" level 0 9600000000 (=20^6 x 150) does not fit in 32 bits"},
        BadCase{"VehiclePriceBeyond32Bits",
                [](json& j) {
                  // The start price fits by itself, so vehicle 0 passes; 2000000000 x 1.5 =
                  // 3000000000 is over the limit, and vehicle 1 is the one reported.
                  j["StartPlayerPrice"] = 2000000000;
                  j["PlayerPriceMultiplier"] = 1.5;
                },
                "assets/GameConfig.json: field 'Players[1]': price of vehicle 1 \"V1\" 3000000000 "
                "(=1.5^1 x 2000000000) does not fit in 32 bits"},
        BadCase{"UnknownCrop",
                [](json& j) {
                  // "Wheat" is valid and comes first, so the message must point at index 1 and not
                  // just at the list.
                  j["Players"][1]["Levels"][0]["Collectibles"] = {"Wheat", "Rye"};
                },
                "assets/GameConfig.json: field 'Players[1].Levels[0].Collectibles[1]': unknown "
                "crop \"Rye\""},
        BadCase{"CropListedTwice",
                [](json& j) { j["Collectibles"].push_back(j["Collectibles"][0]); },
                "assets/GameConfig.json: field 'Collectibles[1].Name': crop \"Wheat\" is listed "
                "twice"},
        BadCase{"UnknownView", [](json& j) { j["Players"][0]["View"] = "Tractor"; },
                "assets/GameConfig.json: field 'Players[0].View': expected \"Mower\", "
                "\"Forager\", \"Harvester\", \"Combine\" or \"Crawler\", got \"Tractor\""},
        BadCase{"BadColour", [](json& j) { j["Players"][2]["BodyColor"] = "#12345G"; },
                "assets/GameConfig.json: field 'Players[2].BodyColor': \"#12345G\" is not a "
                "hexadecimal colour"},
        BadCase{"NoVehicles", [](json& j) { j["Players"] = json::array(); },
                "assets/GameConfig.json: field 'Players': the harvest mode needs at least one "
                "vehicle"},
        BadCase{"VehicleWithoutLevels", [](json& j) { j["Players"][1]["Levels"] = json::array(); },
                "assets/GameConfig.json: field 'Players[1].Levels': a vehicle needs at least "
                "one level"},
        BadCase{"WrongType", [](json& j) { j["StartPlayerPrice"] = "1000"; },
                "assets/GameConfig.json: field 'StartPlayerPrice': expected integer, got "
                "string"},
        BadCase{"NegativePickUpKind", [](json& j) { j["Collectibles"][0]["PickUpItemIndex"] = -1; },
                "assets/GameConfig.json: field 'Collectibles[0].PickUpItemIndex': -1 is outside "
                "the valid range 0 to 63"},
        // Tuning values that would stall or break the mode.
        BadCase{"VehicleThatCannotMove",
                [](json& j) { j["Players"][0]["Levels"][1]["SpeedMove"] = 0; },
                "assets/GameConfig.json: field 'Players[0].Levels[1].SpeedMove': 0 is outside "
                "the valid range 0.1 to 100"},
        BadCase{"EndlessSplash", [](json& j) { j["SplashScreenDuration"] = 1e9; },
                "assets/GameConfig.json: field 'SplashScreenDuration': 1000000000 is outside the "
                "valid range 0 to 30"},
        BadCase{"NegativeReward", [](json& j) { j["Collectibles"][0]["CashReward"] = -4; },
                "assets/GameConfig.json: field 'Collectibles[0].CashReward': -4 is outside the "
                "valid range 0 to 1000000"},
        BadCase{"NegativePrice", [](json& j) { j["StartPlayerPrice"] = -1000; },
                "assets/GameConfig.json: field 'StartPlayerPrice': -1000 is outside the valid "
                "range 0 to 2147483647"},
        BadCase{"LevelWithNoRoomToCount", [](json& j) { j["DefaultLevel"] = 2147483647; },
                "assets/GameConfig.json: field 'DefaultLevel': 2147483647 is outside the valid "
                "range 0 to 100000"}),
    [](const auto& info) { return std::string(info.param.name); });

// The content the game ships: enough vehicles, each of its own kind, levels that get faster and cut
// more, and crop kinds that each pay through their own pick-up.
TEST(GameConfig, ShippedAssetHasTheHarvestContent) {
  const auto config = GameConfig::Load();
  ASSERT_GE(config->Players.size(), 5u);
  // A fresh saved model selects vehicle 0, so the player has to own that one from the start.
  EXPECT_TRUE(config->Players[0].AvailableByDefault);
  std::set<PlayerViewKind> kinds;
  for (const PlayerConfig& p : config->Players) {
    // Adds the vehicle's label to any failure inside the loop body.
    SCOPED_TRACE(p.Label);
    kinds.insert(p.View);
    EXPECT_FALSE(p.Label.empty());
    EXPECT_GE(p.Levels.size(), 3u);
    EXPECT_LE(p.Levels.size(), 6u);
    // Starts at 1 because each level is compared with the one before it.
    for (size_t j = 1; j < p.Levels.size(); ++j) {
      EXPECT_GT(p.Levels[j].SpeedMove, p.Levels[j - 1].SpeedMove);
      // Each level must still cut all that the previous one did. Together with the size check
      // after the loop, this means that the last level cuts at least one crop more than the first.
      for (const CollectibleConfig* c : p.Levels[j - 1].Collectibles) {
        EXPECT_TRUE(p.Levels[j].CanCollect(*c)) << c->Name << " lost at level " << j;
      }
    }
    EXPECT_GT(p.Levels.back().Collectibles.size(), p.Levels.front().Collectibles.size());
  }
  // Every vehicle looks like itself: its own model and its own icon.
  EXPECT_EQ(kinds.size(), config->Players.size());
  // A set drops duplicates, so a size equal to the number of vehicles proves that no two share an
  // icon. The kinds above and the pick-ups below are checked the same way.
  std::set<std::string> icons;
  for (const PlayerConfig& p : config->Players) icons.insert(p.Icon);
  EXPECT_EQ(icons.size(), config->Players.size());

  ASSERT_GE(config->Collectibles.size(), 4u);
  std::set<int32_t> pickUps;
  for (const auto& c : config->Collectibles) {
    pickUps.insert(c->PickUpItemIndex);
    EXPECT_GT(c->CashReward, 0) << c->Name;
  }
  EXPECT_EQ(pickUps.size(), config->Collectibles.size());
  // The built-in default is 0, so this passes only if the asset sets its own value.
  EXPECT_GT(config->WrongCollectibleSpeedKoef, 0.0f);
  EXPECT_LT(config->WrongCollectibleSpeedKoef, 1.0f);
  EXPECT_DOUBLE_EQ(config->UpgradePlayerPopupRate, 5.0);
  EXPECT_FLOAT_EQ(config->UpgradePlayerPopupDuration, 7.0f);
}

}  // namespace
}  // namespace Game::Config
