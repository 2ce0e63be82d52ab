// The valley's river in the real farm level: a tractor driven at its water off the bridge is
// stopped on the bank by the real physics, and one driven along the bridge crosses.
#include <gtest/gtest.h>

#include <memory>

#include "farm/game_manager.hpp"
#include "menus/app_controller.hpp"
#include "platform/ads/fake_ad_networks.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/rigidbody.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs.hpp"
#include "scenes/build_table.hpp"
#include "scenes/farm/farm_level_data.hpp"
#include "scenes/farm/farm_map_data.hpp"
#include "scenes/farm/farm_level_fixture.hpp"

using namespace engine;
using farm_test::Pilot;
using testing_support::IsShown;

namespace {

class FarmRiver : public farm_test::FarmLevelTest {};

// Where the river's middle line crosses the line z on the map.
float RiverX(const scenes::farm::MapData& map, float z) {
  for (size_t i = 0; i + 1 < map.river.size(); ++i) {
    const Vec2 a = map.river[i], b = map.river[i + 1];
    if (z >= a.y && z <= b.y) return a.x + (b.x - a.x) * (z - a.y) / (b.y - a.y);
  }
  return map.river.front().x;
}

TEST_F(FarmRiver, TheBankStopsATractorOffTheBridgeAndTheBridgeCarriesItAcross) {
  const auto modes = scenes::farm::LoadModes();
  // A valley level whose drive crosses the bridge.
  const auto data = scenes::farm::LoadLevel(scenes::farm::LevelName(modes, 0, 6));
  const scenes::farm::MapData map = scenes::farm::LoadMap(data.map);
  ASSERT_FALSE(map.river.empty());
  ASSERT_FALSE(map.bridges.empty());
  const Vec2 bridge = map.bridges.front().centre;
  AppController::SelectedMode = 0;
  AppController::SelectedLevel = 6;
  AppController::IsNextBtn = true;
  h_.engine().LoadSceneNow(3);
  ASSERT_TRUE(pilot_.Until([] { return SceneManager::activeSceneIndex() == 4; }, 10));
  ASSERT_TRUE(pilot_.Until([] { return IsShown("Farmer"); }, 30)) << "the intro did not end";
  GameObject* tractor = Pilot::Tractor();
  ASSERT_NE(tractor, nullptr);
  GameManager::Instance->DoorOpen();
  ASSERT_TRUE(pilot_.Until([] { return IsShown("VehicleUi"); }, 3));
  auto* body = tractor->GetComponent<Rigidbody>();

  struct Case {
    const char* name;
    float z;  // the line driven along +X, at full throttle from 16 m short of the water
    bool crosses;
  };
  const Case cases[] = {
      {"30 m upstream of the bridge", bridge.y + 30, false},
      {"28 m downstream", bridge.y - 28, false},
      {"along the bridge", bridge.y, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const float water = RiverX(map, c.z);
    const float near = water - map.riverWidth * 0.5f;
    body->SetVelocity(Vec3(0));
    body->SetAngularVelocity(Vec3(0));
    tractor->transform().SetPosition(Vec3(near - 16, 0.4f, c.z));
    tractor->transform().SetRotation(Rotation::LookRotation(Vec3(1, 0, 0)));
    pilot_.Wait(0.5);
    Input::SetKey(Key::Up, true);
    float farthest = -1e9f;
    pilot_.Until(
        [&] {
          farthest = std::max(farthest, tractor->transform().position().x);
          return false;
        },
        9);
    pilot_.ReleaseAll();
    pilot_.Brake();
    if (c.crosses) {
      EXPECT_GT(farthest, water + map.riverWidth * 0.5f + 3) << "did not cross on the bridge";
    } else {
      // The tractor's centre stays a few metres back from the water: its nose met the bank.
      EXPECT_LT(farthest, near - 1.0f) << "drove into the river";
      EXPECT_GT(farthest, near - 6.0f) << "stopped short of the bank";
      EXPECT_GT(tractor->transform().up().y, 0.9f) << "the bank overturned it";
    }
  }
}

}  // namespace
