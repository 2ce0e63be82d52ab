// Rewarded videos: the free spin and the doubled level reward they pay, the notices for a
// skipped video and for none, the test id, and that each video pays exactly once into the
// scene that showed it. The main roads run on the local network the desktop build ships.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "ads/ads_manager.hpp"
#include "platform/ads/ad_networks.hpp"
#include "platform/ads/ad_units.hpp"
#include "platform/ads/local_ad_network.hpp"
#include "platform/app/application.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"
#include "platform/ui/ui.hpp"
#include "rewards/reward_ad_panels.hpp"
#include "rewards/rewarded_ad_manager.hpp"
#include "rewards/spin_manager.hpp"
#include "rewards/spin_wheel.hpp"
#include "rewards_fixture.hpp"

using namespace engine;

namespace {

bool Logged(const std::string& line) {
  const auto& r = Log::Recent();
  return std::find(r.begin(), r.end(), line) != r.end();
}

// Fills at once and lets the test report rewards for the video on screen, as often as it likes.
class EchoNetwork final : public AdUnitNetwork {
 public:
  explicit EchoNetwork(Engine& e) : AdUnitNetwork(e) {}
  void Reward() {
    if (auto ad = showing()) ReportReward(static_cast<RewardedAd&>(*ad), {"Reward", 1});
  }
  void Close() {
    if (auto ad = showing()) ReportClosed(*ad);
  }
  std::vector<std::string> requestedIds;
  std::vector<float> requestedAt;
  bool fail = false;

 protected:
  void BeginLoad(FullScreenAd& ad) override {
    requestedIds.push_back(ad.adUnitId());
    requestedAt.push_back(Time::realtimeSinceStartup());
    if (fail) {
      FailLoad(ad, {AdError::kNoFill, "no fill"});
    } else {
      CompleteLoad(ad);
    }
  }
  void BeginShow(FullScreenAd& ad) override { ReportOpening(ad); }
  void BeginBannerLoad(BannerView& b) override { CompleteBannerLoad(b); }
};

class RewardedVideos : public rewards_test::RewardsTest {
 protected:
  void SetUp() override {
    RewardsTest::SetUp();
    Application::ResetToDefaults();
    Log::ClearRecent();
    RewardAdPanels::DoubleLevelReward = [this] { ++doubled_; };
  }
  void TearDown() override {
    RewardAdPanels::DoubleLevelReward = nullptr;
    AdNetworks::Uninstall();
    RewardsTest::TearDown();
  }
  // The reward panels, their video manager and a wheel; with `adsManager` the farm ad manager
  // too (which needs both networks).
  void BuildScene(bool adsManager, bool showTestAds = true) {
    Build([&](Scene& s) {
      if (adsManager) {
        auto& m = s.Create("Ads").AddComponent<AdsManager>();
        m.showTestAds = showTestAds;
        m.PlacementGameId = "desktop";
      }
      GameObject& root = s.Create("Rewards");
      videos_ = &root.AddComponent<RewardedAdManager>();
      videos_->rewardedAdId = "production-id";
      panels_ = &root.AddComponent<RewardAdPanels>();
      panels_->Reward = &s.Create("Reward", &root.transform());
      panels_->Skipped = &s.Create("Skipped", &root.transform());
      panels_->Failed = &s.Create("Failed", &root.transform());
      for (auto* p : {&*panels_->Reward, &*panels_->Skipped, &*panels_->Failed})
        p->SetActive(false);
      GameObject& wheelPanel = s.Create("WheelPanel");
      wheel_ = &s.Create("Wheel", &wheelPanel.transform()).AddComponent<SpinWheel>();
      Tovo_Reward ten;
      ten._name = "Ten";
      ten._rewards = {{"Coins", 10, true}};
      wheel_->prize = {ten};
      wheel_->animationCurves = {rewards::AnimationCurve({{0, 0, 1, 1}, {1, 1, 1, 1}})};
      spin_ = &s.Create("Spin").AddComponent<SpinManager>();
      spin_->_spinWheel = wheel_;
      spin_->_spinPanel = &wheelPanel;
      spin_->TimeToOpen = SpinManager::kFreeSpinIntervalMs;
      panels_->SpinWheel = spin_;
    });
  }
  std::unique_ptr<LocalAdNetwork> Local(float countdown = 1.0f) {
    LocalAdSettings settings;
    settings.failureShare = 0;
    settings.fillDelaySeconds = 0.5f;
    settings.countdownSeconds = countdown;
    auto net = std::make_unique<LocalAdNetwork>(h_.engine(), settings);
    net->Install();
    return net;
  }

  RewardedAdManager* videos_ = nullptr;
  RewardAdPanels* panels_ = nullptr;
  SpinWheel* wheel_ = nullptr;
  SpinManager* spin_ = nullptr;
  int doubled_ = 0;
};

TEST_F(RewardedVideos, FreeSpinAndDoubleRewardOnTheLocalNetwork) {
  auto net = Local();
  BuildScene(true);
  h_.Seconds(1);
  ASSERT_TRUE(videos_->rewardedAd && videos_->rewardedAd->IsLoaded());
  EXPECT_EQ(videos_->rewardedAd->adUnitId(), RewardedAdManager::kTestRewardedAdId)
      << "test ads use the test id whatever the production id says";
  EXPECT_TRUE(Logged("HandleRewardedAdLoaded"));

  // Num 0: the video is watched to the end; once it has closed the wheel spins for free, in
  // view, and the free-spin countdown is left as it was.
  Prefs::SetString(SpinManager::kLastFreeSpinKey, "1");
  const uint64_t timerBefore = spin_->lastFreeSpinUsed;
  const int coins = wallet().GetCoins();
  videos_->ShowRewardedAd(0);
  EXPECT_TRUE(Logged("AdLoaded"));
  h_.Frame();
  ASSERT_TRUE(net->houseAdShowing());
  ASSERT_TRUE(h_.FramesUntil([&] { return Logged("HandleUserEarnedReward"); }, 120));
  h_.Frames(2);
  EXPECT_FALSE(wheel_->spinning) << "the wheel waits for the video to close";
  EXPECT_FALSE(panels_->Reward->activeSelf());
  net->CloseHouseAd();
  h_.Frames(2);
  EXPECT_TRUE(panels_->Reward->activeSelf());
  EXPECT_TRUE(wheel_->spinning);
  EXPECT_EQ(spin_->lastFreeSpinUsed, timerBefore);
  EXPECT_EQ(Prefs::GetString(SpinManager::kLastFreeSpinKey), "1");
  h_.Seconds(2.1);
  EXPECT_FALSE(panels_->Reward->activeSelf());
  EXPECT_FALSE(panels_->Skipped->activeSelf()) << "a watched video is not a skipped one";
  ASSERT_TRUE(h_.FramesUntil([&] { return !wheel_->spinning; }, 60 * 13));
  EXPECT_EQ(wallet().GetCoins(), coins + 10);

  // The next video was asked for when the last one closed: the next press plays it.
  ASSERT_TRUE(videos_->IsReady());
  // Num 1: the level's reward doubles once and the notice is gone 2 s later.
  panels_->Reward->SetActive(true);
  videos_->ShowRewardedAd(1);
  ASSERT_TRUE(h_.FramesUntil([&] { return doubled_ > 0; }, 120));
  EXPECT_EQ(doubled_, 1);
  EXPECT_FALSE(wheel_->spinning) << "the doubling does not spin the wheel";
  net->CloseHouseAd();
  h_.Seconds(2.1);
  EXPECT_FALSE(panels_->Reward->activeSelf());
  EXPECT_EQ(doubled_, 1);

  // Pressed twice in a row: the second press, with the next video still loading, says so.
  videos_->ShowRewardedAd(1);
  h_.Frame();
  ASSERT_TRUE(net->houseAdShowing());
  net->CloseHouseAd();
  h_.Frame();
  Log::ClearRecent();
  videos_->ShowRewardedAd(1);
  EXPECT_TRUE(Logged("NotLoaded"));
  EXPECT_TRUE(panels_->Failed->activeSelf()) << "the player is told there is no video yet";
  h_.Frame();
  EXPECT_FALSE(net->houseAdShowing());
  ASSERT_TRUE(h_.FramesUntil([&] { return videos_->IsReady(); }, 120));
}

TEST_F(RewardedVideos, AFailedLoadIsTriedAgainAfterGrowingWaits) {
  EchoNetwork net(h_.engine());
  net.fail = true;
  AdNetworks::Install(&net, nullptr);
  BuildScene(false);
  h_.Seconds(40);
  ASSERT_GE(net.requestedAt.size(), 4u);
  for (size_t i = 1; i + 1 < net.requestedAt.size(); ++i) {
    const float before = net.requestedAt[i] - net.requestedAt[i - 1];
    const float after = net.requestedAt[i + 1] - net.requestedAt[i];
    EXPECT_NEAR(after, 2 * before, 0.1f) << i;
  }
  EXPECT_NEAR(net.requestedAt[1] - net.requestedAt[0], RewardedAdManager::kFirstRetrySeconds,
              0.1f);
  // A press while it waits says so and tries at once; a network back on fills it.
  net.fail = false;
  const size_t asked = net.requestedAt.size();
  videos_->ShowRewardedAd(0);
  EXPECT_TRUE(panels_->Failed->activeSelf());
  EXPECT_EQ(net.requestedAt.size(), asked + 1);
  h_.Frame();
  EXPECT_TRUE(videos_->IsReady());
  EXPECT_EQ(videos_->retryIn(), 0.0f);
}

TEST_F(RewardedVideos, SkippedAndUnavailableVideosOnTheLocalNetwork) {
  auto net = Local(5.0f);
  BuildScene(true);
  h_.Seconds(1);
  const int coins = wallet().GetCoins();
  videos_->ShowRewardedAd(0);
  h_.Seconds(1);
  ASSERT_TRUE(net->houseAdShowing());
  net->CloseHouseAd();  // long before its countdown ran out
  h_.Frame();
  EXPECT_TRUE(panels_->Skipped->activeSelf());
  EXPECT_FALSE(wheel_->spinning);
  h_.Seconds(2.1);
  EXPECT_FALSE(panels_->Skipped->activeSelf());
  EXPECT_EQ(wallet().GetCoins(), coins);

  // Another ad is on screen when the video is asked for: it cannot show, and the notice says so.
  h_.Seconds(1);
  ASSERT_TRUE(videos_->rewardedAd->IsLoaded());
  AdsManager::instance->ShowRewardedAd();
  AdsManager::instance->LoadRewardedAd();
  h_.Seconds(1);
  AdsManager::instance->ShowRewardedAd();
  h_.Frame();
  ASSERT_TRUE(net->houseAdShowing());
  videos_->ShowRewardedAd(0);
  h_.Frame();
  EXPECT_TRUE(panels_->Failed->activeSelf());
  EXPECT_TRUE(Logged("HandleRewardedAdFailedToShow"));
  EXPECT_TRUE(Logged("No Ad"));
  h_.Seconds(2.1);
  EXPECT_FALSE(panels_->Failed->activeSelf());
  net->CloseHouseAd();
}

TEST_F(RewardedVideos, ProductionIdWithoutTestAds) {
  auto net = Local();
  BuildScene(true, false);
  h_.Frame();
  ASSERT_TRUE(videos_->rewardedAd);
  EXPECT_EQ(videos_->rewardedAd->adUnitId(), "production-id");
}

TEST_F(RewardedVideos, EachVideoPaysOnceAndOnlyIntoItsScene) {
  EchoNetwork net(h_.engine());
  AdNetworks::Install(&net, nullptr);
  BuildScene(false);
  h_.Frames(2);
  EXPECT_EQ(net.requestedIds, std::vector<std::string>{"production-id"});
  videos_->ShowRewardedAd(1);
  h_.Frame();
  net.Reward();
  net.Reward();
  h_.Frame();
  EXPECT_EQ(doubled_, 1) << "a second reward notice for the same video pays nothing";
  net.Close();
  h_.Frame();
  EXPECT_FALSE(panels_->Skipped->activeSelf());

  // A video still on screen when the scene goes pays nothing into the next one.
  h_.Frame();
  videos_->ShowRewardedAd(1);
  h_.Frame();
  auto shown = net.showing();
  ASSERT_TRUE(shown);
  BuildScene(false);
  h_.Frame();
  net.Reward();
  h_.Frames(2);
  EXPECT_EQ(doubled_, 1);
}

TEST_F(RewardedVideos, NoticesHideTwoSecondsAfterTheFirstCall) {
  EchoNetwork net(h_.engine());
  AdNetworks::Install(&net, nullptr);
  BuildScene(false);
  h_.Frame();
  panels_->SkippedAd();
  h_.Seconds(1);
  panels_->SkippedAd();
  EXPECT_TRUE(panels_->Skipped->activeSelf());
  h_.Seconds(1.05);
  EXPECT_FALSE(panels_->Skipped->activeSelf());
  h_.Seconds(1.05);
  EXPECT_FALSE(panels_->Skipped->activeSelf());

  // Game time: a paused game keeps the notice up.
  panels_->NoAdAvailable();
  Time::SetTimeScale(0);
  h_.Seconds(3);
  EXPECT_TRUE(panels_->Failed->activeSelf());
  Time::SetTimeScale(1);
  h_.Seconds(2.1);
  EXPECT_FALSE(panels_->Failed->activeSelf());

  // A video's spin while the wheel turns: the notice shows, the turn goes on, the free-spin
  // countdown is not touched.
  const uint64_t timer = spin_->lastFreeSpinUsed;
  wheel_->Spin(0);
  const float target = wheel_->targetAngle();
  h_.Seconds(0.5);
  panels_->FreeSpin();
  EXPECT_TRUE(panels_->Reward->activeSelf());
  EXPECT_FLOAT_EQ(wheel_->targetAngle(), target);
  EXPECT_EQ(spin_->lastFreeSpinUsed, timer);
}

}  // namespace
