// The harvest ad controller against the fake ad-unit network: the 3-second request cadence on
// game time, availability events, and the reward reported with the last identifier shown.
#include "ads/ads_controller.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/fake_ad_networks.hpp"
#include "platform/app/application.hpp"
#include "support/harness.hpp"

using Game::Core::Delegate;
using testing_support::FakeAdNetworks;
using testing_support::Harness;

namespace {

// Drives the ad controller through request, fill, show and close on a fake network that answers
// only when a test tells it to. SetUp builds a scene with one controller and subscribes a counter
// and a list of rewards to its events. Each test then alternates controller calls, answers from
// the fake and frames, because the controller's state and events are checked after a frame has
// run. Time moves only through the harness, which makes the request cadence exact to check.
class AdsControllerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Application::ResetToDefaults();
    h.Build([&](engine::Scene& s) { c = &s.Create("Ads").AddComponent<AdsController>(); });
    c->ON_REWARDED_UPDATED.Add(Delegate<void()>::Of(onUpdated));
    c->ON_REWARD_USER.Add(Delegate<void(const std::string&)>::Of(onReward));
  }
  void TearDown() override { engine::Application::ResetToDefaults(); }

  int RewardedRequests() const {
    int n = 0;
    // The comparison adds 1 for a rewarded request and 0 for any other kind.
    for (const auto& r : ads.units.loadRequests) n += r.kind == "rewarded";
    return n;
  }

  // The harness has to be declared before the fake networks, which are built from its engine and
  // destroyed before it.
  Harness h;
  FakeAdNetworks ads{h.engine()};
  AdsController* c = nullptr;
  int updates = 0;
  std::vector<std::string> rewards;
  std::function<void()> onUpdated = [this] { ++updates; };
  std::function<void(const std::string&)> onReward = [this](const std::string& id) {
    rewards.push_back(id);
  };
};

TEST_F(AdsControllerTest, LoadsAheadAndReportsTheRewardWithTheLastIdentifier) {
  h.Frame();
  EXPECT_EQ(ads.units.initializeCalls, 1);
  ASSERT_EQ(RewardedRequests(), 1) << "the first request goes out in the first frame";
  EXPECT_EQ(ads.units.loadRequests[0].adUnitId, c->RewardedAndroid);
  EXPECT_FALSE(c->IsRewardedLoaded());

  ads.units.Fill(*c->rewardedAd());
  h.Frame();
  EXPECT_TRUE(c->IsRewardedLoaded());
  EXPECT_EQ(updates, 1);
  // Four seconds is longer than the request interval, so a controller that kept asking would be
  // caught here.
  h.Seconds(4);
  EXPECT_EQ(RewardedRequests(), 1) << "no request while one is ready";

  c->ShowRewarded("adsCashLvl");
  c->ShowRewarded("adsGetPlayer");  // before the video opens: replaces the identifier
  h.Frame();
  EXPECT_FALSE(c->IsRewardedLoaded());
  // Showing the video uses up the loaded ad, and that change raises the event a second time.
  EXPECT_EQ(updates, 2);
  ads.units.Close(/*earned=*/true);
  h.Frame();
  // One entry in the list also shows that two calls to ShowRewarded led to a single reward.
  EXPECT_EQ(rewards, std::vector<std::string>{"adsGetPlayer"});
  h.Seconds(3.1);
  EXPECT_EQ(RewardedRequests(), 2) << "the next request follows within 3 seconds";
}

TEST_F(AdsControllerTest, ClosingWithoutEarningPaysNothing) {
  h.Frame();
  ads.units.Fill(*c->rewardedAd());
  h.Frame();
  c->ShowRewarded("cashForAds");
  h.Frame();
  ads.units.Close(/*earned=*/false);
  h.Frame();
  EXPECT_TRUE(rewards.empty());
}

TEST_F(AdsControllerTest, FailedLoadsRetryEveryThreeGameSecondsAndNotWhilePaused) {
  h.Frame();
  ads.units.FailLoading(*c->rewardedAd(), "No fill.");
  h.Frame();
  EXPECT_FALSE(c->IsRewardedLoaded());
  // A failed load raises the event too, even though nothing is ready.
  EXPECT_EQ(updates, 1);
  // The two waits fall on either side of the 3-second mark: no retry after 2.5 seconds, one after
  // 3.5.
  h.Seconds(2.5);
  EXPECT_EQ(RewardedRequests(), 1);
  h.Seconds(1);
  EXPECT_EQ(RewardedRequests(), 2);

  // A pending load older than 3 seconds is replaced; a paused game asks for nothing.
  h.engine().SetTimeScale(0);
  h.Seconds(10);
  EXPECT_EQ(RewardedRequests(), 2);
  h.engine().SetTimeScale(1);
  // The second request was never answered, so it is the pending load that the third one replaces.
  h.Seconds(3.1);
  EXPECT_EQ(RewardedRequests(), 3);
  EXPECT_FALSE(ads.units.droppedIds.empty()) << "the replaced pending load was dropped";
}

TEST_F(AdsControllerTest, LateSubscriberSeesTheStateButNoEvent) {
  h.Frame();
  ads.units.Fill(*c->rewardedAd());
  h.Frame();
  int late = 0;
  std::function<void()> onLate = [&] { ++late; };
  c->ON_REWARDED_UPDATED.Add(Delegate<void()>::Of(onLate));
  EXPECT_TRUE(c->IsRewardedLoaded());
  // Subscribing does not replay the earlier fill; the counter moves only at the next change, which
  // is the show below.
  h.Frames(3);
  EXPECT_EQ(late, 0);
  c->ShowRewarded("adsCashLvl");
  h.Frame();
  EXPECT_EQ(late, 1);
  // The callback and the counter it captures are locals, so the subscription is ended before they
  // go.
  c->ON_REWARDED_UPDATED.Remove(Delegate<void()>::Of(onLate));
}

}  // namespace
