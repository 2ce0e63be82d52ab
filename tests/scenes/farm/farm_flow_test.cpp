// One level of every kind played from the loading hub to the win panel, headless, through the
// keyboard and pointer clicks: walk to the tractor, get in, do the tasks, win, check the coins
// and the unlock, and press Next into the following level.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "farm/game_manager.hpp"
#include "farm/level_manager.hpp"
#include "menus/app_controller.hpp"
#include "menus/currency_manager.hpp"
#include "platform/ads/fake_ad_networks.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/time.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs.hpp"
#include "scenes/build_table.hpp"
#include "scenes/farm/farm_level_data.hpp"
#include "scenes/farm/farm_level_fixture.hpp"
#include "scenes/farm/farm_pilot.hpp"

using namespace engine;
using farm_test::Pilot;
using testing_support::IsShown;

namespace {

struct LevelCase {
  int mode;
  int level;
  const char* kind;
};

class FarmFlow : public farm_test::FarmLevelBase<::testing::TestWithParam<LevelCase>> {
 protected:
  scenes::farm::LevelData Data(int mode, int level) {
    const auto modes = scenes::farm::LoadModes();
    return scenes::farm::LoadLevel(scenes::farm::LevelName(modes, mode, level));
  }

  Vec3 ZoneAt(const scenes::farm::LevelData& d, const std::string& id) {
    return d.Zone(id)->at.position;
  }
};

TEST_P(FarmFlow, PlaysToTheWinPanelAndOn) {
  const LevelCase c = GetParam();
  const auto data = Data(c.mode, c.level);
  const std::string key = "uLevels" + std::to_string(c.mode);
  // The level is the highest one open, so winning it opens the next.
  Prefs::SetInt(key, c.level);
  AppController::SelectedMode = c.mode;
  AppController::SelectedLevel = c.level;
  AppController::IsNextBtn = true;
  h_.engine().LoadSceneNow(3);
  ASSERT_TRUE(pilot_.Until([] { return SceneManager::activeSceneIndex() == 4; }, 10));
  ASSERT_TRUE(pilot_.Until([] { return CurrencyManager::instance.get() != nullptr; }, 2));
  const int coins = CurrencyManager::instance->GetCoins();

  // Intro, then the farmer walks to the tractor's door.
  ASSERT_TRUE(pilot_.Until([] { return IsShown("CutScene"); }, 2));
  ASSERT_TRUE(pilot_.Until([] { return IsShown("Farmer"); }, 25)) << "the intro did not end";
  engine::GameObject* door = engine::FindObject("DoorZone");
  ASSERT_NE(door, nullptr);
  ASSERT_TRUE(pilot_.WalkTo(
      door->transform().position(), [] { return IsShown("DoorBtn"); }, 30))
      << "the farmer did not reach the door";
  ASSERT_TRUE(pilot_.Click("DoorBtn"));
  ASSERT_TRUE(pilot_.Until([] { return IsShown("VehicleUi"); }, 3));

  auto taskAt = [&](Vec3 where, const char* button, double seconds) {
    return pilot_.DriveUntil(
               where, [button] { return IsShown(button); }, seconds) &&
           pilot_.Click(button);
  };
  // The tasks before the field or the trip, in the level's order.
  for (const auto& o : data.objectives) {
    if (o.target == "rings") {
      // The course is an objective of its own: through every ring in order.
      std::vector<Vec3> ring;
      for (const auto& r : data.rings) ring.push_back(r.position);
      ASSERT_TRUE(pilot_.DriveThrough(ring, 120, 6.0f, 2.5f)) << o.text;
      continue;
    }
    const auto* zone = data.Zone(o.target);
    if (!zone) continue;
    using scenes::farm::ZoneKind;
    if (zone->kind == ZoneKind::Fuel) {
      ASSERT_TRUE(taskAt(zone->at.position, "FuelBtn", 40)) << o.text;
      ASSERT_TRUE(pilot_.Until([] { return IsShown("VehicleUi"); }, 12));
    } else if (zone->kind == ZoneKind::Repair) {
      ASSERT_TRUE(taskAt(zone->at.position, "RepairBtn", 40)) << o.text;
      ASSERT_TRUE(pilot_.Until([] { return IsShown("VehicleUi"); }, 12));
    } else if (zone->kind == ZoneKind::Attach) {
      ASSERT_TRUE(taskAt(zone->at.position, "AttachBtn", 40)) << o.text;
      pilot_.Wait(0.5);
    } else if (zone->kind == ZoneKind::Load) {
      ASSERT_TRUE(taskAt(zone->at.position, "TransportBtn", 60)) << o.text;
      // The loading scene: the animals walk in while the tractor stands.
      ASSERT_TRUE(pilot_.Until([] { return IsShown("Idle 0"); }, 14)) << "no animals loaded";
    } else if (zone->kind == ZoneKind::Unload) {
      if (data.grainTrigger.empty()) {
        ASSERT_TRUE(taskAt(zone->at.position, "GrainFillOutBtn", 60)) << o.text;
      } else {
        // The animal trolley unloads as soon as it is in.
        ASSERT_TRUE(pilot_.DriveUntil(
            zone->at.position, [] { return IsShown("Group 0"); }, 60))
            << o.text;
      }
    }
  }
  if (data.field.present) {
    const bool harvest = data.IsHarvestLevel;
    ASSERT_TRUE(pilot_.Click(harvest ? "HarvestBtn" : "PloughBtn"));
    ASSERT_TRUE(pilot_.WorkField(data.field.centre, data.field.columns, data.field.rows,
                                 data.field.patchSize, 400))
        << "the field was not finished";
  }

  ASSERT_TRUE(pilot_.Until([] { return IsShown("Winpanel"); }, 25)) << "no win panel";
  const int reward = GameManager::Instance->Reward;
  EXPECT_GE(reward, 500);
  EXPECT_LE(reward, 999);
  EXPECT_EQ(CurrencyManager::instance->GetCoins(), coins + reward);
  EXPECT_EQ(Prefs::GetInt(key), c.level + 1);

  ASSERT_TRUE(pilot_.Click("NextBtn"));
  EXPECT_EQ(AppController::SelectedLevel, c.level + 1);
  EXPECT_TRUE(Prefs::HasKey("TutorialFinished"));
  ASSERT_TRUE(pilot_.Until([] { return SceneManager::activeSceneIndex() == 3; }, 3));
  ASSERT_TRUE(pilot_.Until([] { return SceneManager::activeSceneIndex() == 4; }, 10));
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, FarmFlow,
    ::testing::Values(LevelCase{0, 0, "Ploughing"}, LevelCase{0, 1, "Sowing"},
                      LevelCase{0, 2, "Watering"}, LevelCase{0, 3, "Spraying"},
                      LevelCase{0, 4, "Harvesting"}, LevelCase{0, 5, "Clearing"},
                      LevelCase{1, 0, "GrainTransport"}, LevelCase{1, 1, "AnimalTransport"},
                      LevelCase{1, 2, "RingCourse"}, LevelCase{2, 2, "RepairLevel"}),
    [](const ::testing::TestParamInfo<LevelCase>& info) { return std::string(info.param.kind); });

}  // namespace
