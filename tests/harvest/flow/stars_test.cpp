// Stars: the thresholds against the par, and a finished field showing and keeping its best.
#include "harvest/flow/stars.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "harvest/hud/level_complete_hud.hpp"
#include "harvest/level/harvest_scene_fixture.hpp"
#include "harvest/level/layout.hpp"
#include "platform/prefs/prefs.hpp"

namespace {

using Game::Domain::StarsFor;

// Up to par gives three stars, up to one and a half times par two, and more than that one. For par
// 4 the limit is 6, so 7 moves earn one star; for par 1 it is 1.5, so 2 moves already do. Par 0
// gives none.
TEST(StarsTest, ThreeAtParTwoWithinHalfAgainOneOtherwise) {
  struct Case {
    int32_t moves, par, stars;
  };
  for (const Case& c : {Case{4, 4, 3}, Case{3, 4, 3}, Case{5, 4, 2}, Case{6, 4, 2}, Case{7, 4, 1},
                        Case{1, 1, 3}, Case{2, 1, 1}, Case{3, 2, 2}, Case{9, 0, 0}}) {
    EXPECT_EQ(StarsFor(c.moves, c.par), c.stars) << c.moves << " moves, par " << c.par;
  }
}

TEST(StarsTest, ParIsAHeaderOfTheLayout) {
  EXPECT_EQ(Game::Level::Parse("par: 7\ncrops: w=Wheat\n####\n#Sw#\n####\n", "a.txt").par, 7);
  EXPECT_EQ(Game::Level::Parse("crops: w=Wheat\n####\n#Sw#\n####\n", "b.txt").par, 0);
  // Zero is refused when written out, because 0 is what a layout without the header reports.
  // Negative, trailing and empty values throw as well.
  for (const char* bad : {"par: 0\n", "par: -2\n", "par: 3x\n", "par:\n"}) {
    EXPECT_THROW(
        Game::Level::Parse(std::string(bad) + "crops: w=Wheat\n####\n#Sw#\n####\n", "c.txt"),
        Game::Level::LayoutError)
        << bad;
  }
}

// The bump must not count as a move: with par 1 a second move would leave one star instead of
// three.
TEST(StarsTest, AFinishedFieldShowsItsStarsAndKeepsTheBest) {
  auto store = engine::PrefStore::OpenMemory();
  harvest_test::HarvestScene scene({"par: 1\ncrops: w=Wheat\n#####\n#S.w#\n#####\n"}, *store);
  scene.SwipeDir({0, 200});  // a wall right ahead: a bump, not a slide
  scene.harness().Seconds(0.5);
  scene.SwipeDir({200, 0});
  ASSERT_TRUE(scene.harness().FramesUntil(
      [&] { return scene.In<Game::States::GameLevelCompleteState>(); }, 600));
  // The view is looked up before it is active, so the test then waits for it to appear.
  auto* complete = engine::FindObjectOfType<Game::UI::Hud::LevelCompleteHudView>(true);
  ASSERT_TRUE(
      scene.harness().FramesUntil([&] { return complete->gameObject().activeInHierarchy(); }, 400));
  EXPECT_EQ(complete->ShownStars(), 3);
  EXPECT_EQ(complete->_movesText->text(), "1 moves, par 1");
  EXPECT_EQ(Game::Domain::BestStars("test0.txt"), 3);
  // A worse replay keeps the best.
  EXPECT_EQ(Game::Domain::KeepBestStars("test0.txt", 1), 3);
}

}  // namespace
