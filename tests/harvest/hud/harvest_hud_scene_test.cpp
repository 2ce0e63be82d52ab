// The HUD layouts in the real harvest scene, driven the way the bot drives it: taps on the
// buttons the layouts place on screen.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "harvest/flow/game_states.hpp"
#include "harvest/hud/game_menu_hud.hpp"
#include "harvest/hud/game_play_hud.hpp"
#include "harvest/hud/level_complete_hud.hpp"
#include "harvest/hud/players_hud.hpp"
#include "harvest/hud/splash_screen_hud.hpp"
#include "harvest/level/harvest_scene_fixture.hpp"
#include "harvest/level/notification_popup.hpp"
#include "menus/profile.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/ui_system.hpp"
#include "scenes/harvest/harvest_scene.hpp"
#include "scenes/harvest_hud/harvest_hud_builder.hpp"

namespace {

using namespace Game::UI::Hud;
using harvest_test::HarvestScene;

// Plays a level of the full harvest scene by tapping the HUD buttons where the layouts put them,
// with a swipe for the drive itself. The test passes through the garage, the level-complete HUD
// and the rebuilt scene in that order, carrying the earned amount along to compare with the saved
// model and the next level's bar. Views are found by type in the live scene, so each reference is
// good only until that scene is rebuilt.
constexpr const char* kOneTile =
    "crops: w=Wheat\n"
    "#####\n"
    "#S.w#\n"
    "#####\n";

class HarvestHudSceneTest : public ::testing::Test {
 protected:
  // Updates the layout before reading the button's rectangle, so the tap lands at its current
  // centre. A failed assertion returns from this helper only; the calling test goes on.
  static void Tap(HarvestScene& scene, engine::ui::Button* button) {
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->gameObject().activeInHierarchy()) << button->gameObject().name();
    engine::ui::UpdateLayout();
    scene.harness().Tap(button->GetComponent<engine::ui::RectTransform>()->GetWorldRect().center());
  }
  template <typename V>
  static V& View() {
    // The true argument includes inactive objects, which lets a test ask for a hidden HUD and
    // check that it is hidden. A missing view throws, so callers need no null check.
    V* view = engine::FindObjectOfType<V>(true);
    if (view == nullptr) throw std::logic_error("no such view");
    return *view;
  }

  std::unique_ptr<engine::PrefStore> store_ = engine::PrefStore::OpenMemory();
};

// Every button of the mode, shown or not, answers a press like the rest of the game's.
TEST_F(HarvestHudSceneTest, EveryButtonHasThePressFeel) {
  HarvestScene scene({kOneTile}, *store_);
  scene.States().SwitchToState<Game::States::GameMenuState>();
  scene.harness().Seconds(0.3);  // the garage's slots are made when it opens
  const auto buttons = engine::FindObjectsOfType<engine::ui::Button>(true);
  ASSERT_GT(buttons.size(), 20u);
  for (engine::ui::Button* button : buttons) {
    EXPECT_NE(button->gameObject().GetComponent<ButtonAnimation>(), nullptr)
        << button->gameObject().name();
  }
}

TEST_F(HarvestHudSceneTest, PlaysALevelThroughTheGarageAndTheNextButton) {
  HarvestScene scene({kOneTile, kOneTile}, *store_);
  auto& bar = View<GamePlayHudView>();
  ASSERT_TRUE(bar.gameObject().activeInHierarchy());
  EXPECT_EQ(bar._lvlText->text(), "Level 1");
  // The splash covers the start of the level, then the tutorial panel shows.
  EXPECT_TRUE(View<SplashScreenHudView>().gameObject().activeInHierarchy());
  scene.harness().Seconds(1.6);
  EXPECT_FALSE(View<SplashScreenHudView>().gameObject().activeInHierarchy());
  EXPECT_TRUE(scene.Levels().TutorialPanel->activeSelf());

  // Into the garage and back by the buttons on screen.
  Tap(scene, bar.MenuButton());
  ASSERT_TRUE(scene.In<Game::States::GameMenuState>());
  auto& garage = View<PlayersHudView>();
  EXPECT_TRUE(garage.gameObject().activeInHierarchy());
  EXPECT_EQ(garage.SlotViews().size(), Game::Config::GameConfig::Load()->Players.size());
  EXPECT_NE(garage.Player(), nullptr) << "the preview of the vehicle in play";
  Tap(scene, View<GameMenuHudView>().BackButton());
  ASSERT_TRUE(scene.In<Game::States::GamePlayState>());

  scene.SwipeDir({200, 0});
  ASSERT_TRUE(scene.harness().FramesUntil(
      [&] { return scene.In<Game::States::GameLevelCompleteState>(); }, 600));
  auto& complete = View<LevelCompleteHudView>();
  ASSERT_TRUE(scene.harness().FramesUntil(
      [&] { return complete.CloseButton()->gameObject().activeInHierarchy(); }, 400));
  const int32_t earned = std::stoi(complete.CashLvlText()->text());
  EXPECT_GT(earned, 0);

  Tap(scene, complete.CloseButton());
  EXPECT_EQ(engine::Prefs::GetInt("Level"), 1);
  EXPECT_EQ(engine::Prefs::GetInt("HarvestTutorial"), 1);
  EXPECT_EQ(Game::Domain::GameModel::FromJson(engine::Prefs::GetString("model")).Cash, earned);
  // The harvest scene is built again for the next level, with the layouts again.
  scene.harness().Frame();
  ASSERT_TRUE(scene.In<Game::States::GamePlayState>());
  EXPECT_EQ(View<GamePlayHudView>()._lvlText->text(), "Level 2");
  EXPECT_EQ(View<GamePlayHudView>()._cashText->text(), std::to_string(earned));
}

}  // namespace

namespace {

constexpr const char* kTwoRows =
    "crops: w=Wheat\n"
    "#####\n"
    "#w..#\n"
    "#S.w#\n"
    "#####\n";

engine::ui::Button* Named(const std::string& name) {
  engine::GameObject* go = engine::FindObject(name);
  return go ? go->GetComponent<engine::ui::Button>() : nullptr;
}

// A win is in the bank as soon as it is reached, and every try of a level starts at 0 level
// cash: quitting on the level-complete screen, or restarting from the pause menu, never pays
// a level twice.
TEST_F(HarvestHudSceneTest, AWinIsBankedWhenReachedAndEveryTryStartsAtNoLevelCash) {
  int32_t earned = 0;
  {
    HarvestScene scene({kTwoRows, kOneTile}, *store_);
    scene.harness().Seconds(1.6);
    // Some cash cut, then Pause and Restart: the new try starts at 0.
    scene.SwipeDir({200, 0});
    ASSERT_TRUE(scene.harness().FramesUntil(
        [&] { return View<GamePlayHudView>()._levelCashText->text() != "Level Cash:0"; }, 300));
    Tap(scene, Named("PauseButton"));
    Tap(scene, Named("RestartButton"));
    scene.harness().Frames(3);
    ASSERT_TRUE(
        scene.harness().FramesUntil([&] { return scene.In<Game::States::GamePlayState>(); }, 120));
    EXPECT_EQ(View<GamePlayHudView>()._levelCashText->text(), "Level Cash:0");
    EXPECT_EQ(View<GamePlayHudView>()._lvlText->text(), "Level 1");

    // Win it: banked at once, before any button of the level-complete screen.
    scene.harness().Seconds(1.6);
    scene.SwipeDir({200, 0});
    scene.harness().Seconds(0.6);
    scene.SwipeDir({0, 200});
    scene.harness().Seconds(0.6);
    scene.SwipeDir({-200, 0});
    ASSERT_TRUE(scene.harness().FramesUntil(
        [&] { return scene.In<Game::States::GameLevelCompleteState>(); }, 600));
    const auto saved = Game::Domain::GameModel::FromJson(engine::Prefs::GetString("model"));
    earned = saved.Cash;
    EXPECT_GT(earned, 0);
    EXPECT_EQ(saved.CashLvl, 0);
    EXPECT_EQ(engine::Prefs::GetInt("Level"), 1);
    EXPECT_TRUE(engine::Prefs::HasKey("TutorialFinished")) << "the menu's features open";
    engine::Prefs::Save();
  }
  // The game is closed on the level-complete screen and opened again: the next field, with
  // the cash once and no level cash.
  HarvestScene again({kTwoRows, kOneTile}, *store_);
  EXPECT_EQ(View<GamePlayHudView>()._lvlText->text(), "Level 2");
  EXPECT_EQ(View<GamePlayHudView>()._levelCashText->text(), "Level Cash:0");
  EXPECT_EQ(View<GamePlayHudView>()._cashText->text(), std::to_string(earned));
}

}  // namespace

namespace {

constexpr const char* kCornAhead =
    "crops: w=Wheat c=Corn\n"
    "######\n"
    "#S.cw#\n"
    "######\n";

// Swipes into a crop the vehicle cannot cut; the popup that says so shows.
engine::GameObject* UpgradePopup(HarvestScene& scene) {
  scene.harness().Seconds(1.6);
  scene.SwipeDir({200, 0});
  engine::GameObject* popup = nullptr;
  scene.harness().FramesUntil(
      [&] {
        for (auto* v :
             engine::FindObjectsOfType<Game::Level::NotificationPopup::UpgradePlayerPopupView>(
                 false))
          popup = &v->gameObject();
        return popup != nullptr;
      },
      300);
  scene.harness().Seconds(0.5);  // it has flown in
  return popup;
}

TEST_F(HarvestHudSceneTest, TheUpgradePopupLeadsToTheGarageBuysWhenAffordableAndCloses) {
  {
    HarvestScene scene({kCornAhead}, *store_);
    engine::GameObject* popup = UpgradePopup(scene);
    ASSERT_NE(popup, nullptr);
    // Its close button puts it away and play goes on.
    Tap(scene, Named("UpgradePopupClose"));
    EXPECT_FALSE(popup->activeInHierarchy());
    EXPECT_TRUE(scene.In<Game::States::GamePlayState>());
  }
  {
    // Too little cash: the garage opens on the vehicle in play, with its Upgrade button.
    HarvestScene scene({kCornAhead}, *store_);
    engine::Prefs::DeleteKey("UpgradePlayerNotificationTime");  // the popup's own rate
    scene.Manager().Model.Cash = 0;
    engine::GameObject* popup = UpgradePopup(scene);
    ASSERT_NE(popup, nullptr);
    Tap(scene, Named("UpgradeButton"));
    ASSERT_TRUE(scene.In<Game::States::GameMenuState>());
    auto& garage = View<PlayersHudView>();
    EXPECT_TRUE(garage.gameObject().activeInHierarchy());
    EXPECT_EQ(scene.Manager().Model.Cash, 0);
  }
  {
    // Enough cash: the upgrade is bought at once, and the garage shows it.
    HarvestScene scene({kCornAhead}, *store_);
    engine::Prefs::DeleteKey("UpgradePlayerNotificationTime");  // the popup's own rate
    scene.Manager().Model.Cash = 100000;
    const int32_t lvl = scene.Manager().Model.LoadPlayerLvl(0);
    engine::GameObject* popup = UpgradePopup(scene);
    ASSERT_NE(popup, nullptr);
    Tap(scene, Named("UpgradeButton"));
    EXPECT_EQ(scene.Manager().Model.LoadPlayerLvl(0), lvl + 1);
    EXPECT_LT(scene.Manager().Model.Cash, 100000);
    EXPECT_TRUE(scene.In<Game::States::GameMenuState>());
  }
}

}  // namespace
