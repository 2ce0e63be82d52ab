// A steady frame of the harvest play allocates nothing: the vehicle standing in a part-cut
// field with pick-ups lying and plants standing, the HUD up, the interface's draw list filled
// each frame as a drawing backend would. Counting allocations is a correctness property (a
// frame that allocates stutters on a phone sooner or later), so this is a test, not a timing.
#include <gtest/gtest.h>

#include <vector>

#include "harvest/core/allocation_counter.hpp"
#include "harvest/level/harvest_scene_fixture.hpp"
#include "harvest/level/pick_up_item.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/ui_draw_list.hpp"
#include "platform/ui/ui_system.hpp"

namespace {

using harvest_test::HarvestScene;

// Row 1 is cut by one slide to the right; the pick-ups it leaves lie behind the vehicle, and
// row 3 keeps the level going.
constexpr const char* kField =
    "crops: w=Wheat\n"
    "############\n"
    "#Swwwwwwww.#\n"
    "#..........#\n"
    "#wwwwwwwwww#\n"
    "############\n";

size_t LivePickUps() {
  return engine::FindObjectsOfType<Game::Level::PickUpItem::PickUpItemView>().size();
}

TEST(SteadyFrameAllocationTest, HundredIdleFramesWithPickUpsLyingAllocateNothing) {
  auto store = engine::PrefStore::OpenMemory();
  HarvestScene scene({kField}, *store);
  // As the game's own network does, the rewarded ad fills, so the ads controller stops asking
  // every few seconds (each request makes a new ad object).
  auto* ads = dynamic_cast<testing_support::FakeAdUnitNetwork*>(&engine::AdNetworks::Units());
  ASSERT_NE(ads, nullptr);
  ads->autoFill = true;
  std::vector<engine::ui::UiDrawItem> drawList;
  auto frame = [&] {
    scene.harness().Frame();
    drawList.clear();
    engine::ui::CollectDrawList(drawList);
  };
  ASSERT_TRUE(scene.DriveUntilIdle());
  scene.SwipeDir({400, 0});
  ASSERT_TRUE(scene.DriveUntilIdle());
  // Cut plants finish their animation, pick-ups drop and settle, popups and tweens end.
  for (int i = 0; i < 240; ++i) frame();
  ASSERT_GT(LivePickUps(), 0u) << "the steady frame should include pick-ups on the field";
  ASSERT_FALSE(scene.Standing().empty()) << "and plants still standing";
  ASSERT_GT(drawList.size(), 0u) << "and the HUD";

  furrow_test::AllocationCounter counter;
  for (int i = 0; i < 100; ++i) frame();
  EXPECT_EQ(counter.Count(), 0u);
}

}  // namespace
