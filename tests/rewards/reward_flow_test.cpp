// The reward panels as a player meets them, headless, clicked through the real pointer path:
// a free spin on the wheel, a spin earned with a video on the local network, the calendar's
// day 1 with the reward box counting up, and the daily gift.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/ads_manager.hpp"
#include "audio/audio_manager.hpp"
#include "menus/currency_manager.hpp"
#include "platform/ads/ad_networks.hpp"
#include "platform/ads/local_ad_network.hpp"
#include "platform/app/application.hpp"
#include "platform/core/prefab.hpp"
#include "platform/core/time.hpp"
#include "platform/prefs/pref_store.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/selectable.hpp"
#include "reward_scene.hpp"
#include "rewards/reward_box.hpp"
#include "rewards/spin_manager.hpp"
#include "rewards/spin_wheel.hpp"
#include "support/clicks.hpp"

using namespace engine;
using testing_support::Click;
using testing_support::IsShown;

namespace {

TEST(RewardFlow, SpinClaimAndWatch) {
  rewards_test::RewardScene scene;
  auto& h = scene.harness();
  h.Frames(3);
  CurrencyManager& wallet = *CurrencyManager::instance;
  auto worth = [&] { return wallet.GetCoins() + wallet.GetGems(); };

  // The wheel: the first free spin comes four hours after the first launch.
  ASSERT_TRUE(Click(h, "OpenWheelButton"));
  EXPECT_TRUE(IsShown("SpinPanel"));
  EXPECT_FALSE(IsShown("FreeSpinButton"));
  EXPECT_TRUE(IsShown("SpinButton"));
  EXPECT_EQ(FindObject("SpinTimer")->GetComponent<ui::Text>()->text().substr(0, 3), "3h ");
  h.SetNow(Time::Now() + TimeSpan::FromHours(4) + TimeSpan::FromSeconds(2));
  h.Frames(3);
  ASSERT_TRUE(IsShown("FreeSpinButton"));
  EXPECT_FALSE(IsShown("SpinButton"));

  int before = worth();
  ASSERT_TRUE(Click(h, "FreeSpinButton"));
  EXPECT_TRUE(scene.panels().wheel->spinning);
  h.Frame();
  EXPECT_FALSE(scene.panels().spin->closeButton->IsInteractable()) << "held while turning";
  EXPECT_FALSE(scene.panels().spin->videoButton->IsInteractable());
  auto videoLabel = [] {
    return FindObject("VideoSpinButton")->GetComponentInChildren<ui::Text>()->text();
  };
  EXPECT_EQ(videoLabel(), "Wheel turning...") << "the held button says why";
  ASSERT_TRUE(scene.Await([] { return IsShown("SpinRewardPanel"); }, 13));
  EXPECT_GT(worth(), before);
  const auto& won =
      scene.panels().wheel->prize[static_cast<size_t>(scene.panels().wheel->itemNumber)];
  EXPECT_EQ(FindObject("PrizeName")->GetComponent<ui::Text>()->text(), won._name);
  // The panel's counters show the balances, gems from the wheel included.
  EXPECT_EQ(FindObject("Gems")->GetComponent<ui::Text>()->text(), std::to_string(wallet.GetGems()));
  EXPECT_EQ(FindObject("Coins")->GetComponent<ui::Text>()->text(),
            std::to_string(wallet.GetCoins()));
  ASSERT_TRUE(Click(h, "CollectButton"));
  EXPECT_FALSE(IsShown("SpinRewardPanel"));
  EXPECT_TRUE(IsShown("SpinButton"));

  // A paid spin takes 100 coins.
  before = wallet.GetCoins();
  ASSERT_TRUE(Click(h, "SpinButton"));
  EXPECT_TRUE(scene.panels().wheel->spinning);
  EXPECT_EQ(wallet.GetCoins(), before - 100);
  ASSERT_TRUE(scene.Await([] { return IsShown("SpinRewardPanel"); }, 13));
  ASSERT_TRUE(Click(h, "CollectButton"));

  EXPECT_EQ(videoLabel(), "free spin");
  // "free spin" on the wheel panel plays a video; watched to the end it spins the wheel.
  before = worth();
  ASSERT_TRUE(Click(h, "VideoSpinButton"));
  ASSERT_TRUE(h.FramesUntil([&] { return scene.network().houseAdShowing(); }, 30));
  ASSERT_TRUE(scene.Await([&] { return scene.network().countdownFinished(); }, 7));
  h.Frames(2);
  EXPECT_FALSE(scene.panels().wheel->spinning) << "not behind the video";
  const std::string countdown = Prefs::GetString(SpinManager::kLastFreeSpinKey);
  auto* close = scene.network().closeButtonObject()->GetComponent<ui::RectTransform>();
  h.Tap(close->GetWorldRect().center());
  EXPECT_FALSE(scene.network().houseAdShowing());
  h.Frames(2);
  EXPECT_TRUE(IsShown("RewardNotice"));
  EXPECT_TRUE(scene.panels().wheel->spinning) << "in view, once the video has gone";
  EXPECT_EQ(Prefs::GetString(SpinManager::kLastFreeSpinKey), countdown);
  ASSERT_TRUE(scene.Await([] { return IsShown("SpinRewardPanel"); }, 13));
  EXPECT_GT(worth(), before);
  EXPECT_FALSE(IsShown("RewardNotice"));
  ASSERT_TRUE(Click(h, "CollectButton"));
  ASSERT_TRUE(Click(h, "SpinCloseButton"));
  EXPECT_FALSE(IsShown("SpinPanel"));

  // The calendar: day 1 is ready at once; claiming it opens the box, which counts up.
  ASSERT_TRUE(Click(h, "OpenDailyButton"));
  EXPECT_TRUE(IsShown("DailyPanel"));
  h.Frames(2);
  ASSERT_TRUE(IsShown("ClaimButton"));
  before = wallet.GetCoins();
  ASSERT_TRUE(Click(h, "ClaimButton"));
  EXPECT_TRUE(IsShown("RewardBox"));
  EXPECT_EQ(wallet.GetCoins(), before + 100);
  std::vector<std::string> counted;
  auto* counter = scene.panels().box->cardsFoundText.get();
  ASSERT_TRUE(h.FramesUntil(
      [&] {
        const std::string& t = counter->text();
        if (!t.empty() && (counted.empty() || counted.back() != t)) counted.push_back(t);
        return IsShown("OkButton");
      },
      600));
  ASSERT_GE(counted.size(), 3u);
  EXPECT_EQ(counted.front(), "0");
  EXPECT_EQ(counted.back(), "100");
  EXPECT_EQ(Prefs::GetInt(RewardBox::kCoinsKey, 0), 100);
  ASSERT_TRUE(Click(h, "OkButton"));
  EXPECT_FALSE(IsShown("RewardBox"));
  h.Frames(2);
  EXPECT_FALSE(IsShown("ClaimButton"));
  EXPECT_TRUE(IsShown("RemainingTime"));

  // The daily gift from the calendar's button.
  EXPECT_TRUE(IsShown("Ready"));
  ASSERT_TRUE(Click(h, "DailyGiftButton"));
  EXPECT_TRUE(IsShown("DailyGiftPopup"));
  before = wallet.GetCoins();
  ASSERT_TRUE(Click(h, "GiftClaimButton"));
  EXPECT_EQ(wallet.GetCoins(), before + 150);
  EXPECT_TRUE(IsShown("Claimed"));
  EXPECT_FALSE(FindObject("GiftClaimButton")->GetComponent<ui::Button>()->IsInteractable());
  ASSERT_TRUE(Click(h, "GiftCloseButton"));
  h.Frames(2);
  EXPECT_FALSE(IsShown("Ready"));
  EXPECT_EQ(FindObject("DailyGiftTime")->GetComponent<ui::Text>()->text().substr(0, 5), "23 H ");
  ASSERT_TRUE(Click(h, "DailyCloseButton"));
  EXPECT_FALSE(IsShown("DailyPanel"));
}

}  // namespace
