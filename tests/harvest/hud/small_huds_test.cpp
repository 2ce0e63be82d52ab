// The gameplay bar, the splash, the shop, the settings, the game-over HUD and the
// not-enough-cash notice.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "harvest/hud/game_over_hud.hpp"
#include "harvest/hud/game_play_hud.hpp"
#include "harvest/hud/not_enough_cash_hud.hpp"
#include "harvest/hud/settings_hud.hpp"
#include "harvest/hud/shop_hud.hpp"
#include "harvest/hud/splash_screen_hud.hpp"
#include "hud_fixture.hpp"
#include "platform/app/application.hpp"
#include "platform/prefs/prefs.hpp"

namespace harvest_hud_test {
namespace {

using namespace Game::UI::Hud;

using SmallHudsTest = HudFixture;

// Labels are read once right after the bar opens and again after a model change, then the three
// buttons are clicked in turn. The shop and the settings are closed before the next click, so a
// HUD left open by one step cannot satisfy the check of another.
TEST_F(SmallHudsTest, GameplayBarFollowsTheLevelKeyAndTheModel) {
  model().Level = 7;
  model().Cash = 42;
  hudManager.ShowAdditional<GamePlayHudMediator>();
  GamePlayHudView& bar = *layout.gamePlay;
  EXPECT_EQ(bar._lvlText->text(), "Level 1");  // the key counted from 1, not the model's Level
  EXPECT_EQ(bar._cashText->text(), "42");
  EXPECT_EQ(bar._levelCashText->text(), "Level Cash:0");
  // SetChanged comes after the new amount is in the model and before the label is read, so the
  // refresh sees 0 + 15 = 15.
  model().AddCashLvl(15);
  model().SetChanged();
  EXPECT_EQ(bar._levelCashText->text(), "Level Cash:15");

  Click(bar.ShopButton());
  EXPECT_TRUE(Shown(layout.shop));
  Click(layout.shop->CloseButton());
  EXPECT_FALSE(Shown(layout.shop));
  Click(bar.SettingsButton());
  EXPECT_TRUE(Shown(layout.settings));
  Click(layout.settings->CloseButton());
  EXPECT_FALSE(Shown(layout.settings));
  Click(bar.MenuButton());
  // This has to be an ASSERT, because back() on an empty vector is undefined behaviour.
  ASSERT_FALSE(states.switched.empty());
  EXPECT_EQ(states.switched.back(), StateName<Game::States::GameMenuState>());

  // Closed, the bar no longer reacts to its buttons.
  hudManager.HideAdditional<GamePlayHudMediator>();
  // A listener left on the button after closing would fire a second time once the bar is opened
  // again.
  EXPECT_EQ(bar.MenuButton()->onClick().listenerCount(), 0);
}

TEST_F(SmallHudsTest, SplashClosesOnTheHundredAndTwentiethTickAtSixtyFrames) {
  hudManager.ShowAdditional<SplashScreenHudMediator>();
  // rfind with position 0 can match at the very start alone, so this is a starts-with test. The
  // version after the "v" is left open.
  EXPECT_EQ(layout.splash->AppVersionText()->text().rfind("v", 0), 0u);
  int ticks = 0;
  // The bound of 200 ends the loop if the splash stays open, so the test fails on the count below
  // instead of hanging. The frame that closes the splash is counted too.
  while (Shown(layout.splash) && ticks < 200) {
    h.Frame();
    ++ticks;
  }
  EXPECT_EQ(ticks, 120);
  EXPECT_LT(layout.splash->FillBarImage()->fillAmount(), 1.0f);
}

// Follows the offer through its whole cycle: hidden with no video, shown once one loads, hidden
// again while it plays, and paid after it closes.
TEST_F(SmallHudsTest, ShopOfferFollowsVideosAndPaysPerWatchedVideo) {
  model().Cash = 5;
  hudManager.ShowAdditional<ShopHudMediator>();
  ShopHudView& shop = *layout.shop;
  ShopSlotView& slot = *shop.CashForAdsSlot();
  EXPECT_FALSE(Shown(&slot));
  EXPECT_EQ(slot._titleText->text(), "Cash for Ads");
  EXPECT_EQ(slot._amountText->text(), "100");
  EXPECT_EQ(slot._priceText->text(), "<sprite=\"AdsIcon\" index=0> Watch");

  // A reward meant for another HUD changes nothing here.
  LoadVideo();
  // The reward is tied to the name given to ShowRewarded. This one is not the shop's, so the cash
  // must stay at 5 although the shop is open and a video was watched.
  ads->ShowRewarded("adsCashLvl");
  WatchVideo();
  EXPECT_EQ(model().Cash, 5);

  // Starting from 5, the first video gives 5 + 100 = 105 and the second 105 + 100 = 205. The
  // second round shows that the offer comes back and that one video pays once, not twice.
  for (int32_t expected : {105, 205}) {
    LoadVideo();
    ASSERT_TRUE(Shown(&slot));  // shown without reopening the shop
    Click(slot.Button());
    h.Frame();
    EXPECT_FALSE(Shown(&slot));  // the video has opened
    network->Close(true);
    h.Frame();
    EXPECT_EQ(model().Cash, expected);
    EXPECT_EQ(shop._cashText->text(), std::to_string(expected));
    // The saved model is parsed again from the preferences, so the reward is known to be stored
    // and not just held in memory.
    EXPECT_EQ(Game::Domain::GameModel::FromJson(engine::Prefs::GetString("model")).Cash, expected);
  }
}

TEST_F(SmallHudsTest, SettingsDeveloperButtonsAddCashAndWipeEverything) {
  // A release build hides the developer buttons; a debug build shows them.
  engine::Application::SetDebugBuild(false);
  hudManager.ShowAdditional<SettingsHudMediator>();
  SettingsHudView& settings = *layout.settings;
  EXPECT_FALSE(Shown(settings.AddCashButton()));
  EXPECT_FALSE(Shown(settings.ResetButton()));
  // The HUD is closed and opened again around the change of build flag, so that the second opening
  // works from the new value.
  hudManager.HideAdditional<SettingsHudMediator>();
  engine::Application::SetDebugBuild(true);
  hudManager.ShowAdditional<SettingsHudMediator>();
  ASSERT_TRUE(Shown(settings.AddCashButton()));
  Click(settings.AddCashButton());
  EXPECT_EQ(model().Cash, 10000);
  EXPECT_EQ(Game::Domain::GameModel::FromJson(engine::Prefs::GetString("model")).Cash, 10000);
  // A key outside the saved model; its absence after the reset shows that more than the model is
  // wiped.
  engine::Prefs::SetInt("Coins", 77);
  Click(settings.ResetButton());
  EXPECT_FALSE(engine::Prefs::HasKey("model"));
  EXPECT_FALSE(engine::Prefs::HasKey("Coins"));
  EXPECT_EQ(engine::SceneManager::activeSceneIndex(), 0);
  // The build flag is static state shared by the whole test program, so the override is removed
  // for the tests that follow.
  engine::Application::SetDebugBuild(std::nullopt);
}

// Showing an open notice again must not stack a second copy: one click closes it, and the
// manager's list ends up empty.
TEST_F(SmallHudsTest, NoticeOpenedTwiceClosesAtOnce) {
  hudManager.ShowAdditional<NotEnoughCashHudMediator>();
  hudManager.ShowAdditional<NotEnoughCashHudMediator>();
  Click(layout.notEnoughCash->CloseButton());
  EXPECT_FALSE(Shown(layout.notEnoughCash));
  EXPECT_TRUE(hudManager.AdditionalHuds().empty());
}

TEST_F(SmallHudsTest, GameOverShowsSpriteTenOrFifteenAndReplays) {
  // The set keeps the distinct texts of sixty openings. If both sprites are equally likely, the
  // odds of seeing just one of them are about 1 in 2^59, and a third text would break the
  // comparison too.
  std::set<std::string> seen;
  for (int i = 0; i < 60; ++i) {
    hudManager.ShowAdditional<GameOverHudMediator>();
    seen.insert(layout.gameOver->_lvlCompleteText->text());
    hudManager.HideAdditional<GameOverHudMediator>();
  }
  EXPECT_EQ(seen, (std::set<std::string>{"<sprite index=10>", "<sprite index=15>"}));
  // The loop leaves the HUD closed, so it is opened once more for its button to be clicked.
  hudManager.ShowAdditional<GameOverHudMediator>();
  Click(layout.gameOver->CloseButton());
  ASSERT_FALSE(states.switched.empty());
  EXPECT_EQ(states.switched.back(), StateName<Game::States::GameLoadLevelState>());
}

}  // namespace
}  // namespace harvest_hud_test
