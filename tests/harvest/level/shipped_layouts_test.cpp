// The shipped harvest scene: it starts on the first layout, and planned slides played as
// swipes end where the planner says and finish the level, which holds only if walls and tiles
// stand where the vehicle's two rays expect them.
#include <gtest/gtest.h>

#include "harvest/hud/fields_regrown_hud.hpp"
#include "harvest/level/harvest_scene_fixture.hpp"
#include "harvest/level/slide_planner.hpp"

namespace {

using harvest_test::HarvestScene;

engine::Vec2 SwipeOf(Game::Level::SlideDirection direction) {
  const glm::vec3 world = Game::Level::ToWorld(direction);
  return engine::Vec2(world.x, world.z) * 200.0f;
}

class ShippedLayoutTest : public ::testing::TestWithParam<int> {};

TEST_P(ShippedLayoutTest, PlannedSlidesFinishTheLevel) {
  auto store = engine::PrefStore::OpenMemory();
  engine::Prefs::Use(store.get());
  engine::Prefs::SetInt("Level", GetParam());
  const auto config = Game::Config::GameConfig::Load();
  const auto& layouts = scenes::harvest::ShippedLayouts(*config);
  const Game::Level::Layout& layout = layouts.at(static_cast<size_t>(GetParam()));

  HarvestScene scene(HarvestScene::Parsed{layouts}, *store);
  ASSERT_TRUE(scene.In<Game::States::GamePlayState>());
  ASSERT_EQ(scene.Standing().size(), layout.tiles.size());
  EXPECT_EQ(scene.VehiclePosition(), Game::Level::CellToWorld(layout.spawn));

  const Game::Level::SlidePlan plan = Game::Level::SlidePlanner(layout).Plan();
  ASSERT_TRUE(plan.Complete()) << layout.fileName;
  // A field that brings something new opens with its notice, which closes first.
  if (!layout.notice.empty()) {
    auto* notice = engine::FindObjectOfType<Game::UI::Hud::FieldsRegrownHudView>();
    ASSERT_NE(notice, nullptr) << layout.fileName;
    EXPECT_EQ(notice->Message(), layout.notice);
    notice->CloseButton()->onClick().Invoke();
  }
  for (const Game::Level::SlideMove& move : plan.moves) {
    scene.SwipeDir(SwipeOf(move.direction));
    // The level completes a moment after the last cut, and the first vehicle crawls over crops
    // it cannot cut: the last slide may still be under way when play ends.
    const bool last = &move == &plan.moves.back();
    ASSERT_TRUE(scene.harness().FramesUntil(
        [&] {
          return dynamic_cast<Game::Level::Player::PlayerStates::PlayerIdleState*>(
                     scene.Vehicle().CurrentState()) != nullptr ||
                 (last && scene.In<Game::States::GameLevelCompleteState>());
        },
        600))
        << layout.fileName << " move " << Game::Level::ToString(move.direction) << " from "
        << move.from.col << "," << move.from.row << " to " << move.to.col << "," << move.to.row;
    if (scene.In<Game::States::GameLevelCompleteState>()) break;
    ASSERT_EQ(scene.VehiclePosition(), Game::Level::CellToWorld(move.to))
        << layout.fileName << " move " << Game::Level::ToString(move.direction);
  }
  EXPECT_TRUE(scene.Standing().empty()) << layout.fileName;
  EXPECT_TRUE(scene.harness().FramesUntil(
      [&] { return scene.In<Game::States::GameLevelCompleteState>(); }, 200));
}

// Every shipped field is proven winnable by the planner, and its stored par is the planner's
// move count; there are enough of them for a long career.
TEST(ShippedLayouts, EachIsWinnableAndCarriesThePlannersPar) {
  const auto config = Game::Config::GameConfig::Load();
  const auto& layouts = scenes::harvest::ShippedLayouts(*config);
  EXPECT_GE(layouts.size(), 150u);
  for (const Game::Level::Layout& layout : layouts) {
    const Game::Level::SlidePlan plan = Game::Level::SlidePlanner(layout).Plan();
    EXPECT_TRUE(plan.Complete()) << layout.fileName;
    EXPECT_EQ(layout.par, static_cast<int32_t>(plan.moves.size())) << layout.fileName;
  }
}

// The first field, the one that brings corn and the one that brings blocks (the largest take
// long under the sanitizers).
INSTANTIATE_TEST_SUITE_P(Layouts, ShippedLayoutTest, ::testing::Values(0, 4, 9));

}  // namespace
