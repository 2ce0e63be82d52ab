// A task zone entered at full speed in the real farm level: the player lets go of the throttle
// as the button appears, the tractor's engine braking stops it by the zone, the button is still
// there and pressing it (a click, or E on the keyboard) starts the task.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "farm/game_manager.hpp"
#include "farm/level_manager.hpp"
#include "menus/app_controller.hpp"
#include "platform/ads/fake_ad_networks.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "scenes/build_table.hpp"
#include "scenes/farm/farm_level_data.hpp"
#include "scenes/farm/farm_level_fixture.hpp"
#include "scenes/farm/farm_pilot.hpp"

using namespace engine;
using farm_test::Pilot;
using testing_support::IsShown;

namespace {

struct FullSpeedZoneCase {
  int mode;
  const char* zone;
  const char* button;
  const char* started;  // shown once the task runs
  bool byKey;           // pressed with E instead of a click
};

class FullSpeedZone
    : public farm_test::FarmLevelBase<::testing::TestWithParam<FullSpeedZoneCase>> {};

TEST_P(FullSpeedZone, ReleasingTheThrottleOnEnteringStillGivesTheButton) {
  const FullSpeedZoneCase c = GetParam();
  const auto modes = scenes::farm::LoadModes();
  const auto data = scenes::farm::LoadLevel(scenes::farm::LevelName(modes, c.mode, 0));
  const Vec3 zone = data.Zone(c.zone)->at.position;
  AppController::SelectedMode = c.mode;
  AppController::SelectedLevel = 0;
  AppController::IsNextBtn = true;
  h_.engine().LoadSceneNow(3);
  ASSERT_TRUE(pilot_.Until([] { return SceneManager::activeSceneIndex() == 4; }, 10));
  ASSERT_TRUE(pilot_.Until([] { return IsShown("Farmer"); }, 30)) << "the intro did not end";
  GameObject* tractor = Pilot::Tractor();
  ASSERT_NE(tractor, nullptr);
  // Parked 45 m short of the zone, facing it, on a clear straight run (whatever the map puts
  // around the zone), so it reaches full speed on the way.
  Vec3 along(0);
  for (int k = 0; k < 16 && along == Vec3(0); ++k) {
    const Vec3 out = Rotation::Euler(0, 22.5f * static_cast<float>(k), 0) * Vec3(0, 0, 1);
    bool clear = true;
    for (float side : {-1.6f, 0.0f, 1.6f}) {
      const Vec3 from = zone + Vec3(0, 1, 0) + Vec3(out.z, 0, -out.x) * side;
      RaycastHit hit;
      if (Physics::Raycast(from, out, 50, hit, QueryTriggers::Ignore)) clear = false;
    }
    if (clear) along = -out;
  }
  ASSERT_NE(along, Vec3(0)) << "no clear approach to the zone";
  tractor->transform().SetPosition(zone - along * 45.0f + Vec3(0, 0.3f, 0));
  tractor->transform().SetRotation(Rotation::LookRotation(along));
  GameManager::Instance->DoorOpen();
  ASSERT_TRUE(pilot_.Until([] { return IsShown("VehicleUi"); }, 3));

  auto* body = tractor->GetComponent<Rigidbody>();
  auto* vehicle = tractor->GetComponent<VehicleController>();
  const float top = vehicle->settings.maxSpeed;
  Input::SetKey(Key::Up, true);
  ASSERT_TRUE(pilot_.Until([&] { return IsShown(c.button); }, 20)) << "never reached the zone";
  EXPECT_GT(glm::length(body->velocity()), 0.85f * top) << "not at full speed";
  // The new player's reflex: let go of everything.
  pilot_.ReleaseAll();
  pilot_.Wait(6);
  EXPECT_LT(glm::length(body->velocity()), 0.3f) << "still rolling";
  ASSERT_TRUE(IsShown(c.button)) << "the button went before the tractor stopped";
  if (c.byKey) {
    Input::SetKey(Key::E, true);
    pilot_.Frame();
    Input::SetKey(Key::E, false);
    pilot_.Frame();
  } else {
    ASSERT_TRUE(pilot_.Click(c.button));
  }
  EXPECT_TRUE(pilot_.Until([&] { return IsShown(c.started); }, 2));
  // The task runs to its end and the level moves on to the next objective.
  EXPECT_TRUE(pilot_.Until([] { return LevelManager::Instance->targetcount == 1; }, 12));
}

INSTANTIATE_TEST_SUITE_P(
    Zones, FullSpeedZone,
    ::testing::Values(FullSpeedZoneCase{0, "stand", "AttachBtn", "PloughBtn", false},
                      FullSpeedZoneCase{2, "pump", "FuelBtn", "FuelImgObj", true}),
    [](const ::testing::TestParamInfo<FullSpeedZoneCase>& info) {
      return std::string(info.param.button);
    });

}  // namespace
