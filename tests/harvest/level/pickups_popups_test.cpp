// Pick-ups and popups in play: a pick-up pays the level when the vehicle comes, one the vehicle
// leaves lying is lost when play ends, a crop the vehicle cannot cut drops late; the
// upgrade-or-buy popup's two forms, its button, and its rate limit across restarts of the app.
#include <gtest/gtest.h>

#include "harvest/hud/collectible_slot_view.hpp"
#include "harvest/level/harvest_scene_fixture.hpp"
#include "harvest/level/notification_popup.hpp"
#include "harvest/level/pick_up_item.hpp"
#include "platform/prefs/temp_dir.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/selectable.hpp"

namespace {

using harvest_test::HarvestScene;
namespace PU = Game::Level::PickUpItem;
namespace NP = Game::Level::NotificationPopup;

// Gives a test direct access to a running level module, found by its type among those of the
// current play state. The scene must be in GamePlayState, and the reference is good only as long
// as that state keeps its modules.
template <typename M>
M& ModuleOf(HarvestScene& scene) {
  auto* play = dynamic_cast<Game::States::GamePlayState*>(scene.States().Current());
  EXPECT_NE(play, nullptr);
  for (const auto& module : play->LevelModules()) {
    if (auto* m = dynamic_cast<M*>(module.get())) return *m;
  }
  // A reference must be returned, so a missing module can only end in an exception, which
  // GoogleTest reports as a failure of the calling test.
  throw std::logic_error("no such module in play");
}

// Each test gets a fresh store in memory. The scenes are locals of the test body, so they are gone
// before the store they use.
class PickUpTest : public ::testing::Test {
 protected:
  std::unique_ptr<engine::PrefStore> store_ = engine::PrefStore::OpenMemory();
};

// The wheat lies against the right wall, so the slide ends on its cell and the vehicle is there
// when the pick-up appears.
TEST_F(PickUpTest, APickUpUnderTheVehiclePaysTheLevelAndShowsItsCash) {
  HarvestScene scene({"crops: w=Wheat\n#####\n#S.w#\n#####\n"}, *store_);
  auto& pickUps = ModuleOf<PU::PickUpItemModule>(scene);
  auto& popups = ModuleOf<NP::NotificationPopupModule>(scene);
  scene.SwipeDir({200, 0});
  // FramesUntil stops at the first frame that meets the condition, so the pick-up is caught while
  // it still exists. The cash is then 0: cutting pays nothing, collecting does.
  ASSERT_TRUE(scene.harness().FramesUntil([&] { return pickUps.Controllers().size() == 1u; }, 60));
  EXPECT_EQ(scene.Manager().Model.CashLvl, 0);
  ASSERT_TRUE(scene.harness().FramesUntil([&] { return pickUps.Controllers().empty(); }, 90));
  EXPECT_EQ(scene.Manager().Model.CashLvl, 4) << "wheat pays 4";
  ASSERT_EQ(popups.CashPopups().size(), 1u);
  EXPECT_EQ(popups.CashPopups()[0]->_text->text(), "4");
  // 1.1 seconds is just past the one-second drift, which leaves a few frames of slack.
  scene.harness().Seconds(1.1);
  EXPECT_TRUE(popups.CashPopups().empty()) << "the cash popup goes after its one-second drift";
}

TEST_F(PickUpTest, LevelCashStopsAtTheLargest32BitValue) {
  HarvestScene scene({"crops: w=Wheat\n#####\n#S.w#\n#####\n"}, *store_);
  // One below the largest value: adding the wheat's 4 would overflow a signed 32-bit integer, so
  // the sum has to be clamped and not wrapped to a negative amount.
  scene.Manager().Model.CashLvl = 2147483646;
  auto& pickUps = ModuleOf<PU::PickUpItemModule>(scene);
  scene.SwipeDir({200, 0});
  ASSERT_TRUE(scene.harness().FramesUntil([&] { return pickUps.Controllers().size() == 1u; }, 60));
  ASSERT_TRUE(scene.harness().FramesUntil([&] { return pickUps.Controllers().empty(); }, 90));
  EXPECT_EQ(scene.Manager().Model.CashLvl, 2147483647);
}

TEST_F(PickUpTest, PickUpsLeftLyingAreLostWhenPlayEndsAndAnUncutCropDropsLate) {
  // The vehicle slides from column 1 to column 6, over wheat in column 3 and corn in column 4, and
  // stops too far away to collect either. The wheat below the spawn is not on this path, so a crop
  // still stands and the level is not finished by the swipe.
  HarvestScene scene({"crops: w=Wheat c=Corn\n########\n#S.wc..#\n#w######\n########\n"}, *store_);
  auto& pickUps = ModuleOf<PU::PickUpItemModule>(scene);
  scene.SwipeDir({200, 0});
  ASSERT_TRUE(scene.DriveUntilIdle());
  ASSERT_EQ(pickUps.Controllers().size(), 2u);
  // The pick-ups are listed in the order in which the vehicle hit their crops, so wheat comes
  // first.
  PU::PickUpItemController& wheat = *pickUps.Controllers()[0];
  PU::PickUpItemController& corn = *pickUps.Controllers()[1];
  ASSERT_EQ(corn.CashReward(), 6);
  scene.harness().Seconds(1.0);
  EXPECT_NE(dynamic_cast<PU::States::PickUpItemIdleState*>(wheat.CurrentState()), nullptr);
  EXPECT_NE(dynamic_cast<PU::States::PickUpItemIntroState*>(corn.CurrentState()), nullptr)
      << "an uncut crop's plants take 4.2 s to go";
  // Together with the second above this makes 4.8 seconds, past the 4.2 the corn needs.
  scene.harness().Seconds(3.8);
  EXPECT_NE(dynamic_cast<PU::States::PickUpItemIdleState*>(corn.CurrentState()), nullptr);
  EXPECT_EQ(scene.Manager().Model.CashLvl, 0) << "both lie two and three cells away";

  // The level ends with both lying: they are the level's lost cash, offered back for a video.
  scene.States().SwitchToState<Game::States::GameLevelCompleteState>();
  // The lost cash is the sum of what still lies there: 4 for the wheat and 6 for the corn.
  EXPECT_EQ(scene.Manager().Model.CashLvlLost, 10);
  const auto& pools = engine::FindObjectOfType<PU::PickUpItemModuleView>()->PickUpItems;
  // Leaving play must also clear the pools, or pick-ups of this level would still be lying in the
  // next.
  for (auto* pool : pools) EXPECT_EQ(pool->CountInstances(), 0);
}

// Corn is on a higher level of the first vehicle; pumpkin on none of its levels.
constexpr const char* kCornFirst = "crops: c=Corn p=Pumpkin\n#######\n#S.c.p#\n#######\n";
// The same field with the crops swapped. The first crop hit decides which form the popup takes,
// here the one that offers another vehicle.
constexpr const char* kPumpkinFirst = "crops: c=Corn p=Pumpkin\n#######\n#S.p.c#\n#######\n";

// The same day as the fixture's default clock. FromParts returns an optional that is read
// unchecked, so the hour and minute must be valid.
engine::DateTime At(int hour, int minute) {
  return *engine::DateTime::FromParts(2026, 5, 4, hour, minute, 0);
}

// What one run leaves behind: the number of popups open at its end, and the stored time as a
// decimal string of ticks.
struct Shown {
  size_t popups;
  std::string stored;
};

// One start of the app: plays the layout until both crops are hit and reports the popup.
Shown PlayOnce(const std::string& file, const char* layout, engine::DateTime now,
               bool clickBuy = false) {
  // A store on disk, opened anew on each call, is what makes two calls with the same file act as a
  // restart of the app.
  auto store = engine::PrefStore::OpenFile(file);
  Shown shown{};
  {
    HarvestScene scene({layout}, *store, now);
    auto& popups = ModuleOf<NP::NotificationPopupModule>(scene);
    scene.SwipeDir({200, 0});
    // A crop stops standing when it is hit, even if the vehicle cannot cut it, so an empty list
    // means both crops have had their chance to raise the popup.
    EXPECT_TRUE(scene.harness().FramesUntil([&] { return scene.Standing().empty(); }, 200));
    shown.popups = popups.UpgradePlayerPopups().size();
    shown.stored = engine::Prefs::GetString("UpgradePlayerNotificationTime");
    if (shown.popups == 1) {
      NP::UpgradePlayerPopupView& popup = *popups.UpgradePlayerPopups()[0];
      // This compares addresses, not text, so callers must pass the constant itself for the buy
      // form to be expected.
      const bool buy = layout == kPumpkinFirst;
      EXPECT_EQ(popup._buyButton->gameObject().activeSelf(), buy);
      EXPECT_EQ(popup._buyPlayerText->gameObject().activeSelf(), buy);
      EXPECT_EQ(popup._upgradeButton->gameObject().activeSelf(), !buy);
      EXPECT_EQ(popup._upgradePlayerText->gameObject().activeSelf(), !buy);
      EXPECT_EQ(popup._collectibleSlot->_labelText->text(), buy ? "Pumpkin" : "Corn");
      if (clickBuy) {
        // The click removes the popup and leaves play, so neither the popup reference nor the play
        // modules should be relied on for anything further.
        popup._buyButton->onClick().Invoke();
        EXPECT_TRUE(popups.UpgradePlayerPopups().empty());
        EXPECT_TRUE(scene.In<Game::States::GameMenuState>()) << "the button opens the garage";
      }
    }
    // Written out while the scene is still alive, so that the next call on the same file finds the
    // stored time.
    store->Save();
  }
  return shown;
}

TEST(UpgradePopupTest, ShownAtMostOncePerRateAcrossRestartsOfTheApp) {
  furrow_test::TempDir dir;
  const std::string file = dir.File("prefs.db");
  // The stored moment is the hit, a fraction of a second into the play.
  const auto within = [](const std::string& stored, engine::DateTime start) {
    const engine::TimeSpan after = engine::DateTime::FromTicks(std::stoll(stored)) - start;
    return after >= engine::TimeSpan{} && after < engine::TimeSpan::FromSeconds(2);
  };

  const Shown first = PlayOnce(file, kCornFirst, At(12, 0));
  EXPECT_EQ(first.popups, 1u) << "no stored time: the first unsupported crop shows the popup";
  EXPECT_TRUE(within(first.stored, At(12, 0))) << "the second crop met a popup already shown";

  // Three minutes is within the rate of five. The stored time must stay as it was, since a popup
  // that was held back does not restart the wait.
  const Shown soon = PlayOnce(file, kCornFirst, At(12, 3));
  EXPECT_EQ(soon.popups, 0u) << "three minutes later, after a restart";
  EXPECT_EQ(soon.stored, first.stored);

  // Six minutes after the popup that was shown, but three after the one held back. It appears
  // because the wait runs from the former; counted from 12:03 it would still be too early.
  const Shown later = PlayOnce(file, kPumpkinFirst, At(12, 6), true);
  EXPECT_EQ(later.popups, 1u) << "past the five-minute rate";
  EXPECT_TRUE(within(later.stored, At(12, 6)));
}

// A stored time ahead of the clock counts from now: the popup shows again one rate later, not
// on the stored day.
TEST(UpgradePopupTest, AStoredTimeInTheFutureCountsFromNow) {
  furrow_test::TempDir dir;
  const std::string file = dir.File("prefs.db");
  {
    // The inner block lets go of the store before PlayOnce opens the same file.
    auto store = engine::PrefStore::OpenFile(file);
    const engine::DateTime future = *engine::DateTime::FromParts(2030, 1, 1, 0, 0, 0);
    // Stored in the form the game uses, a decimal count of ticks, which the tests read back with
    // stoll.
    store->SetString("UpgradePlayerNotificationTime", std::to_string(future.Ticks()));
  }
  const Shown first = PlayOnce(file, kCornFirst, At(12, 0));
  EXPECT_EQ(first.popups, 0u) << "the clamped time is now: within the rate";
  // The time is rewritten although no popup was shown. If 2030 were kept, the popup would stay
  // away until then.
  const engine::TimeSpan after = engine::DateTime::FromTicks(std::stoll(first.stored)) - At(12, 0);
  EXPECT_TRUE(after >= engine::TimeSpan{} && after < engine::TimeSpan::FromSeconds(2))
      << first.stored << ": rewritten as the moment of play";
  const Shown later = PlayOnce(file, kCornFirst, At(12, 6));
  EXPECT_EQ(later.popups, 1u) << "past the five-minute rate from the clamped time";
}

TEST(UpgradePopupTest, GoesByItselfAfterItsDuration) {
  auto store = engine::PrefStore::OpenMemory();
  // The wheat below the spawn is off the path of the swipe, so play goes on and the popup can run
  // its full time instead of being removed with the level.
  HarvestScene scene({"crops: w=Wheat c=Corn\n########\n#S.c..#\n#w######\n########\n"}, *store);
  auto& popups = ModuleOf<NP::NotificationPopupModule>(scene);
  scene.SwipeDir({200, 0});
  ASSERT_TRUE(
      scene.harness().FramesUntil([&] { return popups.UpgradePlayerPopups().size() == 1u; }, 60));
  // The two waits bracket the seven seconds: at 6.9 the popup must still be there, and at 7.1 it
  // must be gone.
  scene.harness().Seconds(6.9);
  EXPECT_EQ(popups.UpgradePlayerPopups().size(), 1u);
  scene.harness().Seconds(0.2);
  EXPECT_TRUE(popups.UpgradePlayerPopups().empty()) << "seven seconds after it was shown";
}

}  // namespace
