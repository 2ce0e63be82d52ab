// The edge of the farm's ground in the real level: a tractor driven flat out at it and the
// farmer walking at it are both stopped by the real physics before the ground ends.
#include <gtest/gtest.h>

#include <algorithm>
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
#include "scenes/farm/farm_parts.hpp"
#include "scenes/farm/farm_level_fixture.hpp"

using namespace engine;
using farm_test::Pilot;
using testing_support::IsShown;

namespace {

class FarmEdge : public farm_test::FarmLevelTest {};

constexpr float kHalf = scenes::farm::kGroundSize * 0.5f;

// How far out along `dir` (a unit axis) a point is.
float Out(Vec3 p, Vec3 dir) { return glm::dot(p, dir); }

TEST_F(FarmEdge, NeitherTheTractorNorTheFarmerLeavesTheGround) {
  ASSERT_TRUE(Open(0, 0)) << "the level did not open or its intro did not end";
  GameObject* farmer = FindObject("Farmer");
  ASSERT_NE(farmer, nullptr);
  const Vec3 dirs[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};

  // On foot: a long walk straight at each edge from 20 m inside it.
  for (const Vec3 dir : dirs) {
    SCOPED_TRACE(testing::Message() << "walking towards " << dir.x << "," << dir.z);
    farmer->transform().SetPosition(dir * (kHalf - 20) + Vec3(0, 0.05f, 0));
    pilot_.Frame();
    float farthest = -1e9f;
    pilot_.WalkTo(
        dir * (kHalf + 100),
        [&] {
          farthest = std::max(farthest, Out(farmer->transform().position(), dir));
          return false;
        },
        14);
    EXPECT_GT(farthest, kHalf - 12) << "he was stopped well short of the edge";
    EXPECT_LT(farthest, kHalf) << "he walked off the ground";
    EXPECT_GT(farmer->transform().position().y, -1.0f) << "he fell";
  }

  // Driving: flat out at each edge from 30 m inside it.
  GameObject* tractor = Pilot::Tractor();
  ASSERT_NE(tractor, nullptr);
  GameManager::Instance->DoorOpen();
  ASSERT_TRUE(pilot_.Until([] { return IsShown("VehicleUi"); }, 3));
  auto* body = tractor->GetComponent<Rigidbody>();
  ASSERT_NE(body, nullptr);
  for (const Vec3 dir : dirs) {
    SCOPED_TRACE(testing::Message() << "driving towards " << dir.x << "," << dir.z);
    body->SetVelocity(Vec3(0));
    body->SetAngularVelocity(Vec3(0));
    tractor->transform().SetPosition(dir * (kHalf - 30) + Vec3(0, 0.4f, 0));
    tractor->transform().SetRotation(Rotation::LookRotation(dir));
    pilot_.Wait(0.5);
    Input::SetKey(Key::Up, true);
    float farthest = -1e9f;
    pilot_.Until(
        [&] {
          farthest = std::max(farthest, Out(tractor->transform().position(), dir));
          return false;
        },
        14);
    pilot_.ReleaseAll();
    pilot_.Brake();
    EXPECT_GT(farthest, kHalf - 20) << "stopped well short of the edge";
    EXPECT_LT(farthest, kHalf) << "drove off the ground";
    EXPECT_GT(tractor->transform().position().y, -1.0f) << "fell off the ground";
  }
}

}  // namespace
