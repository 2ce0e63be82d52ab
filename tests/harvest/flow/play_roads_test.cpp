// Roads a player takes through a level that once lost them something: the rewarded videos of
// the local ad network, the garage between the last cut and the completion, a garage visit
// with cash on the field, Home on the level-complete screen, the keys behind screens that
// cover play, and the controller's settings read from the shipped asset.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "ads/ads_controller.hpp"
#include "harvest/core/game_view.hpp"
#include "harvest/flow/game_states.hpp"
#include "harvest/hud/game_menu_hud.hpp"
#include "harvest/hud/game_play_hud.hpp"
#include "harvest/hud/level_complete_hud.hpp"
#include "harvest/hud/settings_hud.hpp"
#include "harvest/hud/shop_hud.hpp"
#include "harvest/level/harvest_scene_fixture.hpp"
#include "harvest/level/notification_popup.hpp"
#include "harvest/level/pick_up_item.hpp"
#include "platform/core/time.hpp"
#include "platform/input/input.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/resources/resources.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_system.hpp"

namespace {

using harvest_test::HarvestScene;
using namespace Game::UI::Hud;
namespace St = Game::States;

constexpr const char* kOneTile = "crops: w=Wheat\n#####\n#S.w#\n#####\n";

template <typename V>
V& View() {
  V* view = engine::FindObjectOfType<V>(true);
  if (view == nullptr) throw std::logic_error("no such view");
  return *view;
}

template <typename M>
M& ModuleOf(HarvestScene& scene) {
  auto* play = dynamic_cast<St::GamePlayState*>(scene.States().Current());
  if (play == nullptr) throw std::logic_error("not in play");
  for (const auto& module : play->LevelModules()) {
    if (auto* m = dynamic_cast<M*>(module.get())) return *m;
  }
  throw std::logic_error("no such module in play");
}

bool Shown(const engine::GameObject* go) { return go != nullptr && go->activeInHierarchy(); }
bool Shown(const engine::Component* c) { return c != nullptr && Shown(&c->gameObject()); }

void TapAt(HarvestScene& scene, const engine::GameObject& go) {
  engine::ui::UpdateLayout();
  scene.harness().Tap(go.GetComponent<engine::ui::RectTransform>()->GetWorldRect().center());
}

void Tap(HarvestScene& scene, const engine::ui::Button* button) {
  ASSERT_NE(button, nullptr);
  ASSERT_TRUE(Shown(button)) << button->gameObject().name();
  TapAt(scene, button->gameObject());
}

void Key(HarvestScene& scene, engine::Key key) {
  engine::Input::SetKey(key, true);
  scene.harness().Frame();
  engine::Input::SetKey(key, false);
  scene.harness().Frame();
}

int32_t SavedCash() {
  return Game::Domain::GameModel::FromJson(engine::Prefs::GetString("model")).Cash;
}

engine::LocalAdSettings SureAds() {
  engine::LocalAdSettings s;
  s.failureShare = 0;
  s.fillDelaySeconds = 0.5f;
  s.countdownSeconds = 5;
  return s;
}

class PlayRoadsTest : public ::testing::Test {
 protected:
  // Plays the one-tile level to its complete screen with the buttons shown.
  static LevelCompleteHudView& Complete(HarvestScene& scene) {
    scene.SwipeDir({200, 0});
    EXPECT_TRUE(
        scene.harness().FramesUntil([&] { return scene.In<St::GameLevelCompleteState>(); }, 600));
    auto& complete = View<LevelCompleteHudView>();
    EXPECT_TRUE(scene.harness().FramesUntil([&] { return Shown(complete.CloseButton()); }, 400));
    return complete;
  }

  std::unique_ptr<engine::PrefStore> store_ = engine::PrefStore::OpenMemory();
};

TEST_F(PlayRoadsTest, DoubledRewardOnTheLocalNetworkStaysUpPaysOnceAndHoldsTime) {
  HarvestScene scene({kOneTile, kOneTile}, *store_, SureAds());
  engine::LocalAdNetwork& net = *scene.localAds();
  const int32_t start = scene.Manager().Model.Cash;
  LevelCompleteHudView& complete = Complete(scene);
  const int32_t earned = std::stoi(complete.CashLvlText()->text());
  ASSERT_GT(earned, 0);
  EXPECT_EQ(SavedCash(), start + earned) << "banked when won";
  ASSERT_TRUE(Shown(complete.AdsCashLvlButton())) << "a video is ready on the local network";

  Tap(scene, complete.AdsCashLvlButton());
  ASSERT_TRUE(net.houseAdShowing());
  scene.harness().Frame();  // the opening reaches the controller
  AdsController& ads = *scene.Entry().GetComponent<AdsController>();
  Game::Core::Timer& timer = *scene.Entry().Timer();
  const float gameTime = engine::Time::time();
  const float modeTime = timer.Time();
  // Longer than the countdown and than the controller's request cadence.
  scene.harness().Seconds(8);
  ASSERT_TRUE(net.houseAdShowing()) << "a shown ad lives until it is closed";
  EXPECT_TRUE(ads.IsHoldingTime());
  EXPECT_FLOAT_EQ(engine::Time::time(), gameTime) << "game time stands behind the ad";
  EXPECT_FLOAT_EQ(timer.Time(), modeTime) << "and so does the mode's timer";
  EXPECT_EQ(complete.CashLvlText()->text(), std::to_string(earned * 2)) << "paid at the end";

  TapAt(scene, *net.closeButtonObject());
  EXPECT_FALSE(net.houseAdShowing());
  scene.harness().Frame();  // the closing reaches the controller
  EXPECT_FALSE(ads.IsHoldingTime());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.0f);
  scene.harness().Seconds(1);
  EXPECT_GT(engine::Time::time(), gameTime);
  EXPECT_GT(timer.Time(), modeTime);
  EXPECT_EQ(complete.CashLvlText()->text(), std::to_string(earned * 2)) << "paid once";
  EXPECT_FALSE(Shown(complete.AdsCashLvlButton())) << "doubled already";

  // Home keeps the doubled win: banked, the level advanced, then the menu.
  Tap(scene, complete.HomeButton());
  EXPECT_EQ(SavedCash(), start + earned * 2);
  EXPECT_EQ(engine::Prefs::GetInt("Level"), 1);
  scene.harness().Frame();
  EXPECT_EQ(engine::SceneManager::activeSceneIndex(), HarvestGameManager::kMainMenuScene);
}

TEST_F(PlayRoadsTest, ShopVideoOnTheLocalNetworkPaysOnceAndEscapeClosesIt) {
  HarvestScene scene({kOneTile}, *store_, SureAds());
  engine::LocalAdNetwork& net = *scene.localAds();
  scene.harness().Seconds(2);
  Tap(scene, View<GamePlayHudView>().ShopButton());
  auto& shop = View<ShopHudView>();
  ASSERT_TRUE(Shown(shop.CashForAdsSlot()));
  const int32_t cash = scene.Manager().Model.Cash;
  Tap(scene, shop.CashForAdsSlot()->_button.get());
  ASSERT_TRUE(net.houseAdShowing());
  scene.harness().Seconds(6);
  ASSERT_TRUE(net.houseAdShowing());
  Key(scene, engine::Key::Escape);
  EXPECT_FALSE(net.houseAdShowing()) << "Escape is the ad's close button";
  EXPECT_TRUE(Shown(&shop)) << "and goes no further than the ad";
  EXPECT_EQ(scene.Manager().Model.Cash, cash + ShopHudMediator::_cashForAdsAmount);
  scene.harness().Seconds(4);
  EXPECT_EQ(scene.Manager().Model.Cash, cash + ShopHudMediator::_cashForAdsAmount) << "once";
  EXPECT_EQ(SavedCash(), cash + ShopHudMediator::_cashForAdsAmount);
}

TEST_F(PlayRoadsTest, GarageBetweenTheLastCutAndTheCompletionStillCompletes) {
  // Pumpkin is on none of the first vehicle's levels: its popup offers the garage.
  HarvestScene scene({"crops: p=Pumpkin\n#####\n#S.p#\n#####\n"}, *store_);
  auto& popups = ModuleOf<Game::Level::NotificationPopup::NotificationPopupModule>(scene);
  scene.harness().Seconds(2);  // past the splash
  scene.SwipeDir({200, 0});
  ASSERT_TRUE(scene.harness().FramesUntil([&] { return scene.Standing().empty(); }, 300));
  ASSERT_EQ(popups.UpgradePlayerPopups().size(), 1u);
  Tap(scene, popups.UpgradePlayerPopups()[0]->_buyButton);
  ASSERT_TRUE(scene.In<St::GameMenuState>());
  Tap(scene, View<GameMenuHudView>().BackButton());
  ASSERT_TRUE(scene.In<St::GamePlayState>());
  EXPECT_TRUE(
      scene.harness().FramesUntil([&] { return scene.In<St::GameLevelCompleteState>(); }, 300));
}

TEST_F(PlayRoadsTest, AGarageVisitKeepsTheLevelsCashAndThePickUpsLying) {
  HarvestScene scene({"crops: w=Wheat c=Corn\n########\n#S.wc..#\n#w####w#\n########\n"}, *store_);
  // Down onto the wheat below the start: picked up at once. Then back and along the row,
  // leaving wheat and corn lying behind the vehicle; one more wheat stands at the far end.
  scene.SwipeDir({0, -200});
  ASSERT_TRUE(scene.DriveUntilIdle());
  ASSERT_TRUE(scene.harness().FramesUntil([&] { return scene.Manager().Model.CashLvl == 4; }, 120));
  scene.SwipeDir({0, 200});
  ASSERT_TRUE(scene.DriveUntilIdle());
  scene.SwipeDir({200, 0});
  ASSERT_TRUE(scene.DriveUntilIdle());
  ASSERT_EQ(ModuleOf<Game::Level::PickUpItem::PickUpItemModule>(scene).Controllers().size(), 2u);

  Tap(scene, View<GamePlayHudView>().MenuButton());
  ASSERT_TRUE(scene.In<St::GameMenuState>());
  Tap(scene, View<GameMenuHudView>().BackButton());
  ASSERT_TRUE(scene.In<St::GamePlayState>());
  EXPECT_EQ(scene.Manager().Model.CashLvl, 14) << "4 picked up, 4 + 6 lying";
  scene.SwipeDir({0, -200});
  ASSERT_TRUE(
      scene.harness().FramesUntil([&] { return scene.In<St::GameLevelCompleteState>(); }, 400));
  auto& complete = View<LevelCompleteHudView>();
  ASSERT_TRUE(scene.harness().FramesUntil([&] { return Shown(complete.CloseButton()); }, 400));
  EXPECT_EQ(complete.CashLvlText()->text(), "18");
}

TEST_F(PlayRoadsTest, KeysGoToTheTopScreenOnlyAndEscapeClosesIt) {
  HarvestScene scene({"crops: w=Wheat\n######\n#S..w#\n######\n"}, *store_);
  scene.harness().Seconds(2);
  const engine::Vec3 start = scene.VehiclePosition();
  GamePlayHudView& bar = View<GamePlayHudView>();
  engine::GameObject& pausePanel = *scene.Levels().PausePanel;

  // Escape pauses play; arrows behind the pause panel never reach the vehicle, not even later.
  Key(scene, engine::Key::Escape);
  ASSERT_TRUE(pausePanel.activeSelf());
  Key(scene, engine::Key::Right);
  Key(scene, engine::Key::Escape);
  EXPECT_FALSE(pausePanel.activeSelf()) << "Escape resumes from the pause panel";
  scene.harness().Seconds(1);
  EXPECT_EQ(scene.VehiclePosition(), start);

  // The settings and the shop cover play the same way, and Escape closes them.
  Tap(scene, bar.SettingsButton());
  ASSERT_TRUE(Shown(&View<SettingsHudView>()));
  Key(scene, engine::Key::Right);
  Key(scene, engine::Key::Escape);
  EXPECT_FALSE(Shown(&View<SettingsHudView>()));
  EXPECT_FALSE(pausePanel.activeSelf()) << "one Escape closes one screen";
  Tap(scene, bar.ShopButton());
  ASSERT_TRUE(Shown(&View<ShopHudView>()));
  Key(scene, engine::Key::Left);
  Key(scene, engine::Key::Escape);
  EXPECT_FALSE(Shown(&View<ShopHudView>()));
  scene.harness().Seconds(1);
  EXPECT_EQ(scene.VehiclePosition(), start);

  // The garage: Escape goes back to play.
  Tap(scene, bar.MenuButton());
  ASSERT_TRUE(scene.In<St::GameMenuState>());
  Key(scene, engine::Key::Escape);
  ASSERT_TRUE(scene.In<St::GamePlayState>());
  scene.harness().Seconds(1);
  EXPECT_EQ(scene.VehiclePosition(), start);

  // With nothing on top the arrows drive.
  Key(scene, engine::Key::Right);
  EXPECT_TRUE(scene.harness().FramesUntil([&] { return scene.Standing().empty(); }, 300));
}

TEST_F(PlayRoadsTest, TheControllerReadsItsShippedSettings) {
  HarvestScene scene({kOneTile}, *store_);
  const nlohmann::json shipped = engine::Resources::LoadJson("ads").at("harvestController");
  const AdsController& ads = *scene.Entry().GetComponent<AdsController>();
  EXPECT_EQ(ads.RewardedAndroid, shipped.at("RewardedAndroid").get<std::string>());
  EXPECT_NE(ads.RewardedAndroid, AdsController::_rewardedAndroidTest);
  scene.harness().Frame();
  ASSERT_FALSE(scene.fakeAds()->loadRequests.empty());
  EXPECT_EQ(scene.fakeAds()->loadRequests.back().adUnitId, ads.RewardedAndroid);
}

}  // namespace

namespace {

// On the local network, the pick-up video closed before its end: nothing is paid and the offer
// comes back with the next video, beside the doubling.
TEST_F(PlayRoadsTest, APickUpVideoClosedEarlyKeepsTheOffer) {
  // Pick-ups left lying when the level ends are the cash the video recovers.
  HarvestScene scene({"crops: w=Wheat\n######\n#S.ww#\n######\n", kOneTile}, *store_, SureAds());
  engine::LocalAdNetwork& net = *scene.localAds();
  LevelCompleteHudView& complete = Complete(scene);
  ASSERT_TRUE(scene.harness().FramesUntil([&] { return Shown(complete.AdsCashLvlLostButton()); },
                                          300))
      << "lost cash " << complete.CashLvlLostText()->text();
  const int32_t banked = SavedCash();
  Tap(scene, complete.AdsCashLvlLostButton());
  ASSERT_TRUE(net.houseAdShowing());
  scene.harness().Seconds(1);
  TapAt(scene, *net.closeButtonObject());  // long before its countdown ran out
  EXPECT_FALSE(net.houseAdShowing());
  ASSERT_TRUE(scene.harness().FramesUntil(
      [&] { return Shown(complete.AdsCashLvlLostButton()); }, 60 * 6))
      << "the pick-up offer comes back with the next video";
  EXPECT_TRUE(Shown(complete.AdsCashLvlButton()));
  EXPECT_EQ(SavedCash(), banked);
}

}  // namespace
