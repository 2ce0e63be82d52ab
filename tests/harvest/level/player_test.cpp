// The vehicle's model (stored level out of range, the last level, ownership) and the views'
// animation: wheels turn only while driving, knives and rotors faster while driving.
#include <gtest/gtest.h>

#include <memory>

#include "harvest/flow/game_config.hpp"
#include "harvest/flow/game_model.hpp"
#include "harvest/level/player.hpp"
#include "platform/core/game_object.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs.hpp"
#include "scenes/harvest/harvest_models.hpp"
#include "support/harness.hpp"

namespace {

using Game::Level::Player::PlayerModel;

// Both suites load the game's real configuration, so expected values are taken from it or from a
// first measurement rather than written in. The model tests write levels and purchases through
// GameModel into an in-memory preference store, then build a PlayerModel over the same data and
// compare. The view test needs no stored data: it instantiates a vehicle for each view kind, calls
// Idle and Walk directly and compares rotations before and after.
class PlayerModelTest : public ::testing::Test {
 protected:
  // Members are initialised before this body runs, so store_ already exists although it is
  // declared further down.
  PlayerModelTest() { engine::Prefs::Use(store_.get()); }
  // Detaches the store while it is still alive; members are destroyed after this body.
  ~PlayerModelTest() override { engine::Prefs::Use(nullptr); }

  std::unique_ptr<engine::PrefStore> store_ = engine::PrefStore::OpenMemory();
  std::shared_ptr<Game::Config::GameConfig> config_ = Game::Config::GameConfig::Load();
  Game::Domain::GameModel model_;
};

TEST_F(PlayerModelTest, TheStoredLevelIsKeptInsideTheVehiclesLevels) {
  const Game::Config::PlayerConfig& vehicle = config_->Players[0];
  const int32_t last = static_cast<int32_t>(vehicle.Levels.size()) - 1;
  struct Case {
    int32_t stored;
    int32_t lvl;
    bool max;
  };
  // The first and third rows are only right for a vehicle with at least two levels. With five,
  // last is 4: a stored 8 comes back as 4, and -3 as 0.
  for (const Case c : {Case{0, 0, false}, Case{last, last, true}, Case{last + 4, last, true},
                       Case{-3, 0, false}}) {
    model_.SavePlayerLvl(vehicle.Index, c.stored);
    const PlayerModel player(vehicle, model_, *config_);
    EXPECT_EQ(player.Lvl, c.lvl) << "stored " << c.stored;
    // LvlNext is not clamped: on the last level it is one past the end, so it must not index
    // Levels there. LvlTotal is the highest index, not the number of levels.
    EXPECT_EQ(player.LvlNext, c.lvl + 1);
    EXPECT_EQ(player.LvlTotal, last);
    EXPECT_EQ(player.IsUpgradedMax(), c.max);
    EXPECT_EQ(player.LvlConfig.SpeedMove, vehicle.Levels[static_cast<size_t>(c.lvl)].SpeedMove);
    if (c.max) {
      EXPECT_EQ(player.LvlConfigNext.PriceUpgrade, 0);
      EXPECT_EQ(player.LvlConfigNext.SpeedMove, 0.0f);
      EXPECT_TRUE(player.LvlConfigNext.Collectibles.empty());
    } else {
      EXPECT_EQ(player.LvlConfigNext.SpeedMove,
                vehicle.Levels[static_cast<size_t>(c.lvl + 1)].SpeedMove);
    }
  }
}

TEST_F(PlayerModelTest, OwnershipFollowsTheStoreAndTheDefault) {
  const Game::Config::PlayerConfig& first = config_->Players[0];
  const Game::Config::PlayerConfig& second = config_->Players[1];
  ASSERT_TRUE(first.AvailableByDefault);
  ASSERT_FALSE(second.AvailableByDefault);
  EXPECT_TRUE(PlayerModel(first, model_, *config_).IsBeenBought);
  EXPECT_FALSE(PlayerModel(second, model_, *config_).IsBeenBought);
  model_.SavePlayerBeenBought(second.Index, "InGame");
  PlayerModel bought(second, model_, *config_);
  EXPECT_TRUE(bought.IsBeenBought);
  model_.SavePlayerLvl(second.Index, 1);
  // This level was saved after the model was built, so UpdateLvls has to fetch it.
  bought.UpdateLvls(model_);
  EXPECT_EQ(bought.Lvl, 1);
}

// Turns of a part since the first frame, as the angle of its rotation.
float Turned(const engine::Transform& part, engine::Quat start) {
  // The angle carries no direction, so it shows how far a part turned but not which way.
  return glm::degrees(glm::angle(part.localRotation() * glm::inverse(start)));
}

TEST(PlayerViewTest, WheelsTurnOnlyWhileDrivingAndCuttersFasterThen) {
  testing_support::Harness harness;
  auto config = Game::Config::GameConfig::Load();
  using Kind = Game::Config::PlayerViewKind;
  for (auto kind : {Kind::Mower, Kind::Forager, Kind::Harvester, Kind::Combine, Kind::Crawler}) {
    // A copy, because View is overwritten for each kind and the loaded configuration must stay as
    // it is.
    Game::Config::PlayerConfig vehicle = config->Players[0];
    vehicle.View = kind;
    engine::GameObject& root = engine::Instantiate(scenes::harvest::VehiclePrefab(vehicle));
    auto& view = *root.GetComponent<Game::Level::Player::PlayerView>();
    engine::Transform& wheels = *root.transform().Find("WheelsFront");
    engine::Transform& cutter = Game::Config::HasRotor(kind) ? *root.transform().Find("Rotor")
                                                             : *root.transform().Find("Knife");
    harness.Frame();
    const engine::Quat wheels0 = wheels.localRotation();
    engine::Quat cutter0 = cutter.localRotation();
    // No frame runs between these calls, so the measured turn comes from Idle alone.
    for (int i = 0; i < 3; ++i) view.Idle();
    EXPECT_FLOAT_EQ(Turned(wheels, wheels0), 0.0f) << ToString(kind);
    const float idle = Turned(cutter, cutter0);
    EXPECT_GT(idle, 0.0f) << ToString(kind);
    // The cutter turned while idling, so its start is taken again; wheels0 still holds because the
    // wheels stood still.
    cutter0 = cutter.localRotation();
    for (int i = 0; i < 3; ++i) view.Walk();
    EXPECT_GT(Turned(wheels, wheels0), 0.0f) << ToString(kind);
    EXPECT_GT(Turned(cutter, cutter0), idle * 1.5f) << ToString(kind);
  }
}

}  // namespace
