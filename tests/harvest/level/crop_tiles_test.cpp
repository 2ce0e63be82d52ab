// A crop tile in play: the stubble bed under its plants stays hidden while the crop stands and
// shows on the tile the vehicle cuts, and on no other.
#include <gtest/gtest.h>

#include "harvest/level/harvest_scene_fixture.hpp"

namespace {

using Game::Level::Collectibles::CollectibleView;
using harvest_test::Cell;
using harvest_test::HarvestScene;

bool StubbleShown(const CollectibleView& tile) {
  return tile._stubble != nullptr && tile._stubble->gameObject().activeInHierarchy();
}

TEST(CropTiles, StubbleShowsOnlyOnceATileIsCut) {
  auto store = engine::PrefStore::OpenMemory();
  // A swipe to the right cuts the wheat beside the vehicle; the tile below stays standing.
  HarvestScene scene({"crops: w=Wheat\n#####\n#Sw.#\n#w..#\n#####\n"}, *store);
  const std::vector<CollectibleView*> tiles = scene.Standing();
  ASSERT_EQ(tiles.size(), 2u);
  CollectibleView* cut = nullptr;
  CollectibleView* standing = nullptr;
  for (CollectibleView* t : tiles) {
    ASSERT_NE(t->_stubble, nullptr);
    EXPECT_FALSE(StubbleShown(*t)) << "stubble under a standing crop";
    (glm::length(t->transform().position() - Cell(2, 1)) < 0.1f ? cut : standing) = t;
  }
  ASSERT_NE(cut, nullptr);
  ASSERT_NE(standing, nullptr);
  scene.SwipeDir({200, 0});
  ASSERT_TRUE(scene.DriveUntilIdle());
  EXPECT_FALSE(cut->IsStanding());
  EXPECT_TRUE(StubbleShown(*cut));
  EXPECT_TRUE(standing->IsStanding());
  EXPECT_FALSE(StubbleShown(*standing));
}

}  // namespace
