// Swipes and driving: the swipe-to-direction table, turning without a wall, the bump at a wall
// right ahead, reversing mid-drive, the slowdown on a crop the vehicle cannot cut, and a swipe
// through the real input path onto the swipe surface.
#include <gtest/gtest.h>

#include "harvest/level/camera_controller.hpp"
#include "harvest/level/harvest_scene_fixture.hpp"
#include "platform/core/tween.hpp"
#include "platform/input/input.hpp"

namespace {

using Game::Level::Player::PlayerStates::PlayerIdleState;
using Game::Level::Player::PlayerStates::PlayerWalkState;
using harvest_test::Cell;
using harvest_test::HarvestScene;

// The larger component of the drag decides: sideways gives world x, up or down gives world z.
// Equal components, including a tap with no drag at all, give the zero vector, which means no
// direction.
TEST(TouchDirection, DragsMapToFourDirectionsOrNone) {
  struct Case {
    engine::Vec3 drag;
    engine::Vec3 direction;
  };
  const Case cases[] = {
      {{0.8f, 0.6f, 0}, {1, 0, 0}},
      {{-0.8f, 0.6f, 0}, {-1, 0, 0}},
      {{0.6f, 0.8f, 0}, {0, 0, 1}},
      {{0.6f, -0.8f, 0}, {0, 0, -1}},
      {{0, 0, 0}, {0, 0, 0}},
      {{0.7071f, 0.7071f, 0}, {0, 0, 0}},
      {{-0.7071f, -0.7071f, 0}, {0, 0, 0}},
      {{0, -1, 0}, {0, 0, -1}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TouchManager::Direction(c.drag), c.direction) << c.drag.x << "," << c.drag.y;
  }
}

// The vehicle stands at (3,1): a wall right above it, room to the right and left; the one tile
// is out of the way.
constexpr const char* kRoom =
    "crops: w=Wheat\n"
    "########\n"
    "#..S...#\n"
    "#w.....#\n"
    "########\n";

// The store lives in the fixture while each scene is local to its test, so the scene is destroyed
// first and never outlives the store it refers to.
class MovementTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::PrefStore> store_ = engine::PrefStore::OpenMemory();
};

// Asks by state type and not by position, because a vehicle that has only just started a drive has
// not moved yet.
bool Idle(HarvestScene& scene) {
  return dynamic_cast<PlayerIdleState*>(scene.Vehicle().CurrentState()) != nullptr;
}

// Runs five frames after each drag, so a turn or move that begins late is caught too. Position and
// rotation are compared exactly.
TEST_F(MovementTest, TapsAndDiagonalDragsNeitherTurnNorMove) {
  HarvestScene scene({kRoom}, *store_);
  const engine::Quat facing = scene.Vehicle().Transform().rotation();
  for (engine::Vec2 drag : {engine::Vec2(0, 0), engine::Vec2(150, 150), engine::Vec2(-90, 90)}) {
    scene.SwipeDir(drag);
    scene.harness().Frames(5);
    EXPECT_TRUE(Idle(scene));
    EXPECT_EQ(scene.VehiclePosition(), Cell(3, 1));
    EXPECT_EQ(scene.Vehicle().Transform().rotation(), facing);
  }
}

// An upward drag points at the wall cell (3,0) directly above the vehicle. It turns and bumps but
// never enters the walk state.
TEST_F(MovementTest, ASwipeAtAWallRightAheadBumpsAndShakesTheCamera) {
  HarvestScene scene({kRoom}, *store_);
  CameraController& rig = *engine::FindObjectOfType<CameraController>();
  scene.SwipeDir({0, 200});
  EXPECT_TRUE(Idle(scene));
  // Two separate tweens start in the same call, one on the camera's shake transform and one on the
  // vehicle itself.
  EXPECT_TRUE(engine::Tweens::IsTweening(rig._shakeTransform));
  EXPECT_TRUE(engine::Tweens::IsTweening(&scene.Vehicle().Transform()));
  float farthest = 0;
  // The punch swings out and back, so its greatest reach is gathered frame by frame; looking only
  // at the end would show no movement.
  for (int i = 0; i < 6; ++i) {
    scene.harness().Frame();
    farthest = std::max(farthest, scene.VehiclePosition().z - Cell(3, 1).z);
  }
  EXPECT_GT(farthest, 0.05f) << "the punch swings toward the wall";
  EXPECT_LE(farthest, 0.25f + 1e-4f);
  // Together with the six frames above this makes about 0.4 seconds, by which both tweens must
  // have finished.
  scene.harness().Seconds(0.3);
  EXPECT_EQ(scene.VehiclePosition(), Cell(3, 1)) << "the punch ends where it began";
  EXPECT_FALSE(engine::Tweens::IsTweening(rig._shakeTransform));
  EXPECT_NEAR(scene.Vehicle().Transform().forward().z, 1.0f, 1e-4f) << "it turned to the wall";
}

// From column 3 the way right is free up to column 6, with the wall in column 7, so the target is
// (6,1). It is known as soon as the swipe is handled, before any frame runs.
TEST_F(MovementTest, DrivesOneCellShortOfTheWallAndASecondSwipeThereBumps) {
  HarvestScene scene({kRoom}, *store_);
  scene.SwipeDir({200, 0});
  auto* walk = dynamic_cast<PlayerWalkState*>(scene.Vehicle().CurrentState());
  ASSERT_NE(walk, nullptr);
  EXPECT_EQ(walk->TargetPosition(), Cell(6, 1));
  ASSERT_TRUE(scene.DriveUntilIdle());
  // Exact equality holds only if arrival places the vehicle on the target and does not stop it
  // wherever the last step ended.
  EXPECT_EQ(scene.VehiclePosition(), Cell(6, 1)) << "exactly on the target";
  scene.SwipeDir({200, 0});
  EXPECT_TRUE(Idle(scene));
}

// The second swipe comes while the vehicle is between cells; it must not first finish the drive to
// (6,1).
TEST_F(MovementTest, ASwipeBackDuringADriveReversesAtOnce) {
  HarvestScene scene({kRoom}, *store_);
  scene.SwipeDir({200, 0});
  scene.harness().Frames(6);
  const float x = scene.VehiclePosition().x;
  ASSERT_GT(x, 3.0f);
  scene.SwipeDir({-200, 0});
  // The state is fetched again after the swipe, since the earlier one may have been replaced. The
  // new target is (1,1), next to the wall in column 0.
  auto* walk = dynamic_cast<PlayerWalkState*>(scene.Vehicle().CurrentState());
  ASSERT_NE(walk, nullptr);
  EXPECT_EQ(walk->Direction(), engine::Vec3(-1, 0, 0));
  EXPECT_EQ(walk->TargetPosition(), Cell(1, 1));
  scene.harness().Frames(3);
  EXPECT_LT(scene.VehiclePosition().x, x);
  ASSERT_TRUE(scene.DriveUntilIdle());
  EXPECT_EQ(scene.VehiclePosition(), Cell(1, 1));
}

// Corn is on the first vehicle's second level only; wheat on its first.
constexpr const char* kCropRow =
    "crops: w=Wheat c=Corn\n"
    "#########\n"
    "#S.ccww.#\n"
    "#########\n";

// The row holds four tiles, corn at columns 3 and 4 and wheat at 5 and 6, so the number still
// standing tells where the vehicle is.
TEST_F(MovementTest, ACropTheVehicleCannotCutSlowsItUntilACropItCan) {
  HarvestScene scene({kCropRow}, *store_);
  const float full = scene.Vehicle().Model().LvlConfig.SpeedMove;
  const float koef = scene.Context().Get<Game::Config::GameConfig>().WrongCollectibleSpeedKoef;
  // With a factor of 1 or more there would be no slowdown to observe, and the checks below would
  // mean nothing.
  ASSERT_LT(koef, 1.0f);
  scene.SwipeDir({200, 0});
  auto* walk = dynamic_cast<PlayerWalkState*>(scene.Vehicle().CurrentState());
  ASSERT_NE(walk, nullptr);
  // Three left standing means the first corn has just been reached.
  ASSERT_TRUE(scene.harness().FramesUntil([&] { return scene.Standing().size() == 3u; }, 120));
  EXPECT_FLOAT_EQ(walk->MoveSpeedTarget(), full * koef);
  // Only the target speed changes at once; the real speed moves towards it over several frames, so
  // it is read a little later.
  scene.harness().Frames(10);
  EXPECT_LT(walk->MoveSpeed(), full);
  // One left means both corn tiles and the first wheat are passed, and cutting the wheat restores
  // the full target speed.
  ASSERT_TRUE(scene.harness().FramesUntil([&] { return scene.Standing().size() == 1u; }, 300));
  EXPECT_FLOAT_EQ(walk->MoveSpeedTarget(), full);
  ASSERT_TRUE(scene.DriveUntilIdle());
  EXPECT_TRUE(scene.Standing().empty()) << "every tile counts, cut or not";
}

TEST_F(MovementTest, ASwipeOnTheSurfaceDrivesOnlyWhilePlaying) {
  HarvestScene scene({kRoom}, *store_);
  // The splash covers the screen while it loads.
  scene.harness().Seconds(scene.Context().Get<Game::Config::GameConfig>().SplashScreenDuration +
                          0.1);
  // Goes through the harness input, unlike SwipeDir, which calls the surface directly. The drag is
  // 300 across and 20 up, so it counts as right.
  scene.harness().Swipe({500, 300}, {800, 320});
  auto* walk = dynamic_cast<PlayerWalkState*>(scene.Vehicle().CurrentState());
  ASSERT_NE(walk, nullptr) << "the swipe surface turned the drag into a drive";
  EXPECT_EQ(walk->Direction(), engine::Vec3(1, 0, 0));
  ASSERT_TRUE(scene.DriveUntilIdle());

  scene.States().SwitchToState<Game::States::GameMenuState>();
  EXPECT_FALSE(scene.Touch().enabled());
  // The key is pressed and released while the menu is open. Nothing may be kept from it and acted
  // on once play resumes.
  engine::Input::SetKey(engine::Key::Left, true);
  scene.harness().Frame();
  engine::Input::SetKey(engine::Key::Left, false);
  scene.States().SwitchToState<Game::States::GamePlayState>();
  scene.harness().Frame();
  EXPECT_TRUE(Idle(scene)) << "no input reaches a vehicle outside play";

  // The same key now works, which shows that the idle result above came from the menu state. The
  // vehicle stands at (6,1) after the first drive, so there is room to the left.
  engine::Input::SetKey(engine::Key::Left, true);
  scene.harness().Frame();
  engine::Input::SetKey(engine::Key::Left, false);
  EXPECT_NE(dynamic_cast<PlayerWalkState*>(scene.Vehicle().CurrentState()), nullptr)
      << "the arrow keys swipe too";
}

}  // namespace
