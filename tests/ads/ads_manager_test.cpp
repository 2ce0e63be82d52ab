// The farm ad manager against the fake networks: start online and offline, the interstitial
// cycle, banners and the delayed placement load, test ids, the survivor rule and its log lines.
#include "ads/ads_manager.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/ads/fake_ad_networks.hpp"
#include "platform/app/application.hpp"
#include "platform/core/log.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/time.hpp"
#include "platform/resources/resources.hpp"
#include "support/harness.hpp"

using engine::Application;
using engine::NetworkReachability;
using testing_support::FakeAdNetworks;
using testing_support::Harness;

namespace {

// Runs an AdsManager component on a simulated frame loop against fake ad networks that answer only
// when a test tells them to. Start sets the reachability, builds the scene and runs a frame. A
// test then calls the manager, has a fake fill, fail or close an ad, and runs another frame so
// that the manager's reaction is in place before it is checked. Results are read from the fakes'
// counters and lists, from the manager's public handles and from the recent log lines.
// Reachability, the log and AdsManager::instance are shared by the whole process, so the fixture
// resets the first two around tests.
constexpr const char* kBannerId = "prod/banner";
constexpr const char* kBigBannerId = "prod/big-banner";
constexpr const char* kInterstitialId = "prod/interstitial";

class AdsManagerTest : public ::testing::Test {
 protected:
  // GoogleTest builds the fixture's members before this runs, so the harness and the fakes already
  // exist when the defaults come back. Clearing the log keeps a line from an earlier test from
  // satisfying Logged.
  void SetUp() override {
    Application::ResetToDefaults();
    engine::Log::ClearRecent();
  }
  void TearDown() override { Application::ResetToDefaults(); }

  // Builds a scene with a manager carrying production ids and lets it start.
  AdsManager& Start(bool online = true, bool hasBanner = true, bool bannerAtStart = false,
                    bool testAds = false) {
    // Must come before the frame below: the manager looks at reachability as it starts, and
    // offline it contacts neither network.
    Application::SetInternetReachability(online ? NetworkReachability::ReachableViaLocalAreaNetwork
                                                : NetworkReachability::NotReachable);
    AdsManager* m = nullptr;
    // The fields are filled inside the build callback, before the first frame, because the manager
    // reads its ids and flags when it starts. Setting them on the returned reference would be too
    // late for anything done at start.
    h.Build([&](engine::Scene& s) {
      m = &s.Create("Ads").AddComponent<AdsManager>();
      m->BannerAdId = kBannerId;
      m->BigBannerAdId = kBigBannerId;
      m->InterstitialAdId = kInterstitialId;
      m->PlacementGameId = "4242";
      m->bHasBanner = hasBanner;
      m->bShowBannerAtStart = bannerAtStart;
      m->showTestAds = testAds;
    });
    h.Frame();  // Start
    return *m;
  }

  // Compares whole lines, so a changed prefix or an extra character makes the check fail. The
  // expected text has to be the exact line the manager logs.
  static bool Logged(const std::string& line) {
    const auto& r = engine::Log::Recent();
    return std::find(r.begin(), r.end(), line) != r.end();
  }
  // For checks where a repeated line would be an error, which Logged cannot tell from a single
  // one.
  static int CountLogged(const std::string& line) {
    const auto& r = engine::Log::Recent();
    return static_cast<int>(std::count(r.begin(), r.end(), line));
  }

  // Declared before the fakes because they are constructed from its engine. Members are destroyed
  // in reverse order, so the engine also outlives them.
  Harness h;
  FakeAdNetworks ads{h.engine()};
};

TEST_F(AdsManagerTest, StartOnlineInitialisesBothNetworksAndPreloadsAnInterstitial) {
  AdsManager& m = Start();
  EXPECT_EQ(AdsManager::instance.get(), &m);
  EXPECT_EQ(ads.units.initializeCalls, 1);
  EXPECT_EQ(ads.placements.initializeCalls, 1);
  EXPECT_EQ(ads.placements.gameId(), "4242");
  EXPECT_FALSE(ads.placements.testMode());
  ASSERT_TRUE(m.interstitial);
  EXPECT_EQ(m.interstitial->adUnitId(), kInterstitialId);
  EXPECT_TRUE(ads.units.banners().empty()) << "no banner at start unless asked";
  EXPECT_TRUE(Logged(Application::platform() + " supported by Advertisement"));
  // Start has run one frame; this second one lets the answer to the initialisation reach the log.
  h.Frame();
  EXPECT_TRUE(Logged("Init Success"));
  EXPECT_TRUE(ads.placements.loads.empty()) << "no top banner, so no placement load";
}

// The banner at start is asked for on purpose: with it requested, an empty banner list shows that
// being offline is what stopped it.
TEST_F(AdsManagerTest, StartOfflineTouchesNeitherNetwork) {
  AdsManager& m = Start(/*online=*/false, true, /*bannerAtStart=*/true);
  // Longer than the two-second delay of the placement load, so a load scheduled by mistake would
  // have shown up by now.
  h.Seconds(3);
  EXPECT_TRUE(Logged("Network Not Avaliable"));
  EXPECT_EQ(ads.units.initializeCalls, 0);
  EXPECT_EQ(ads.placements.initializeCalls, 0);
  EXPECT_FALSE(m.interstitial);
  EXPECT_TRUE(ads.units.banners().empty());
  EXPECT_TRUE(ads.units.loadRequests.empty());

  // Every operation stays silent while offline.
  m.ShowInter();
  m.ShowBanner();
  m.ShowBigBanner();
  m.ShowPlacementAd();
  m.LoadRewardedAd();
  h.Frame();
  EXPECT_TRUE(ads.units.loadRequests.empty());
  EXPECT_TRUE(ads.placements.loads.empty());

  // Online later: the first ShowInter only requests one and shows nothing.
  Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
  // Start preloaded nothing while offline, so there is no interstitial to show and this call takes
  // the requesting path.
  m.ShowInter();
  ASSERT_TRUE(m.interstitial);
  EXPECT_EQ(ads.units.loadRequests.size(), 1u);
  EXPECT_TRUE(ads.units.shownAdUnitIds.empty());
}

// A filled big banner and a loaded interstitial are both in place before the connection drops, so
// the lost connection is the only reason left for nothing to happen.
TEST_F(AdsManagerTest, NotReachableAfterStartStopsEveryOperation) {
  AdsManager& m = Start();
  m.ShowBigBanner();
  ads.units.FillBanner(*m.bigBannerView);
  ads.units.Fill(*m.interstitial);
  h.Frame();
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  // Start and the big banner have already made requests, so the check compares with this count
  // rather than with zero.
  const auto requests = ads.units.loadRequests.size();
  m.ShowInter();
  m.CloseBigBanner();
  h.Frame();
  EXPECT_TRUE(ads.units.shownAdUnitIds.empty());
  EXPECT_EQ(ads.units.loadRequests.size(), requests);
  EXPECT_TRUE(m.bigBannerView->onScreen()) << "closing needs the device to be online";
}

TEST_F(AdsManagerTest, ShowInterShowsOnlyALoadedInterstitialAndPreloadsAfterEveryClose) {
  AdsManager& m = Start();
  // Holding a reference keeps the first ad alive after the manager lets go of it. The later
  // comparison is then between two living objects, not with an address that might have been used
  // again.
  auto first = m.interstitial;
  ads.units.Fill(*first);
  h.Frame();
  EXPECT_TRUE(Logged("HandleAdLoaded event received"));

  m.ShowInter();
  EXPECT_EQ(ads.units.shownAdUnitIds, std::vector<std::string>{kInterstitialId});
  EXPECT_EQ(m.interstitial, first) << "showing does not replace it";
  h.Frame();
  EXPECT_TRUE(Logged("HandleAdOpened event received"));
  // Closing only raises the event; the manager logs it and requests the next interstitial by the
  // end of the following frame.
  ads.units.Close();
  h.Frame();
  EXPECT_TRUE(Logged("HandleAdClosed event received"));
  ASSERT_TRUE(m.interstitial);
  EXPECT_NE(m.interstitial, first) << "a fresh one is requested after the close";
  EXPECT_EQ(m.interstitial->state(), engine::FullScreenAd::State::Loading);
  // One request came from the start and one from the close. Showing the ad makes none of its own.
  EXPECT_EQ(ads.units.loadRequests.size(), 2u);
}

TEST_F(AdsManagerTest, ShowInterWithoutALoadedOneRequestsANewOneInstead) {
  AdsManager& m = Start();
  // Still loading: the pending request is replaced and its load cancelled.
  auto pending = m.interstitial;
  // The id is noted because the object itself is about to go, and a new ad could be given the same
  // address.
  const uint64_t pendingId = pending->id();
  // Gives up the test's own reference. While it was held, replacing the manager's handle would not
  // release the ad, and its id would not appear among the dropped ones.
  pending.reset();
  m.ShowInter();
  EXPECT_NE(m.interstitial->id(), pendingId);
  EXPECT_EQ(ads.units.droppedIds, std::vector<uint64_t>{pendingId});
  EXPECT_TRUE(ads.units.shownAdUnitIds.empty());

  // Failed to load: logged with the error's text, then the next ShowInter asks again.
  ads.units.FailLoading(*m.interstitial, "No fill.");
  h.Frame();
  EXPECT_TRUE(Logged("HandleFailedToReceiveAd event received with message: No fill."));
  const auto failedId = m.interstitial->id();
  m.ShowInter();
  EXPECT_NE(m.interstitial->id(), failedId);
  // Three requests in all: the one at start, the one replacing the pending ad and the one after
  // the failure.
  EXPECT_EQ(ads.units.loadRequests.size(), 3u);
  EXPECT_TRUE(ads.units.shownAdUnitIds.empty());
}

// The manager holds a handle to the newest big banner only. A second ShowBigBanner moves the
// handle on and leaves the first view alive, so CloseBigBanner reaches the second and the first
// stays on screen.
TEST_F(AdsManagerTest, BigBannersAreReplacedWithoutDestroyingTheOldOne) {
  AdsManager& m = Start();
  m.ShowBigBanner();
  auto first = m.bigBannerView;
  m.ShowBigBanner();
  auto second = m.bigBannerView;
  ASSERT_NE(first, second);
  EXPECT_EQ(second->adUnitId(), kBigBannerId);
  EXPECT_EQ(second->size(), engine::AdSize::MediumRectangle());
  EXPECT_EQ(second->position(), engine::AdPosition::BottomLeft);
  ads.units.FillBanner(*first);
  ads.units.FillBanner(*second);
  h.Frame();
  m.CloseBigBanner();
  EXPECT_TRUE(second->isDestroyed());
  EXPECT_FALSE(first->isDestroyed());
  // The list drops destroyed views, so one entry is left of the two that were created.
  ASSERT_EQ(ads.units.banners().size(), 1u);
  EXPECT_EQ(ads.units.banners()[0], first);
  EXPECT_TRUE(first->onScreen());
  EXPECT_TRUE(ads.placements.loads.empty()) << "only the top banner schedules a placement load";
}

TEST_F(AdsManagerTest, TopBannerLoadsThePlacementInterstitialTwoSecondsLater) {
  AdsManager& m = Start(true, true, /*bannerAtStart=*/true);
  ASSERT_TRUE(m.bannerView);
  EXPECT_EQ(m.bannerView->adUnitId(), kBannerId);
  EXPECT_EQ(m.bannerView->position(), engine::AdPosition::Top);
  EXPECT_EQ(m.bannerView->size().width, engine::Screen::width());
  EXPECT_EQ(m.bannerView->loadRequests(), 1);

  // Brackets the two-second delay: nothing at 1.9 s, then the load is there at 1.9 + 0.2 = 2.1 s.
  // The margin on each side leaves room for whole frames.
  h.Seconds(1.9);
  EXPECT_TRUE(ads.placements.loads.empty());
  h.Seconds(0.2);
  EXPECT_EQ(ads.placements.loads, std::vector<std::string>{"Interstitial_Android"});
  ads.placements.Fill("Interstitial_Android");
  h.Frame();
  EXPECT_TRUE(Logged("Load Success: Interstitial_Android"));

  m.ShowPlacementAd();
  EXPECT_EQ(ads.placements.shows, std::vector<std::string>{"Interstitial_Android"});
  // The fake's start and completion are both raised before the frame, and both log lines are
  // expected after it.
  ads.placements.Start();
  ads.placements.Complete(engine::PlacementCompletionState::Completed);
  h.Frame();
  EXPECT_TRUE(Logged("Show Start: Interstitial_Android"));
  EXPECT_TRUE(Logged("Show Complete: [Completed] Interstitial_Android"));

  // Not loaded again after the show: the next one only fails.
  m.ShowPlacementAd();
  h.Frame();
  EXPECT_TRUE(
      Logged("Show Failed: [NotReady]: Placement Interstitial_Android is not ready to be shown."));

  // A second top banner replaces the first without removing it.
  auto first = m.bannerView;
  m.ShowBanner();
  EXPECT_NE(m.bannerView, first);
  // Closes the view the manager holds now, which is the second one; the first is no longer within
  // its reach.
  m.CloseBanner();
  EXPECT_FALSE(first->isDestroyed());
  EXPECT_TRUE(m.bannerView->isDestroyed());
}

// bHasBanner set to false wins over bShowBannerAtStart and over direct calls to show a banner.
// Since the placement load is scheduled by the top banner, it does not happen either.
TEST_F(AdsManagerTest, WithoutBannersNoBannerAndNoPlacementLoad) {
  AdsManager& m = Start(true, /*hasBanner=*/false, /*bannerAtStart=*/true);
  m.ShowBanner();
  m.ShowBigBanner();
  h.Seconds(3);
  EXPECT_TRUE(ads.units.banners().empty());
  EXPECT_TRUE(ads.placements.loads.empty());
  m.CloseBanner();  // nothing to close
  m.CloseBigBanner();
  m.ShowPlacementAd();
  h.Frame();
  // Exactly one failure shows that ShowPlacementAd still reaches the network without banners, and
  // that it fails because nothing was loaded.
  EXPECT_EQ(
      CountLogged(
          "Show Failed: [NotReady]: Placement Interstitial_Android is not ready to be shown."),
      1);
}

// Start also sets the production ids, so this shows that the test flag takes precedence over them.
// Both kinds of banner share one test id.
TEST_F(AdsManagerTest, TestAdsUseTheTestIdsAndTheTestMode) {
  AdsManager& m = Start(true, true, /*bannerAtStart=*/true, /*testAds=*/true);
  m.ShowBigBanner();
  EXPECT_EQ(m.bannerView->adUnitId(), m.testBannerAdId);
  EXPECT_EQ(m.bigBannerView->adUnitId(), m.testBannerAdId);
  EXPECT_EQ(m.interstitial->adUnitId(), m.testInterstitialAdId);
  EXPECT_TRUE(ads.placements.testMode());
  EXPECT_EQ(m.testBannerAdId, "ca-app-pub-3940256099942544/6300978111");
  EXPECT_EQ(m.testInterstitialAdId, "ca-app-pub-3940256099942544/1033173712");
}

// A failed load leaves the placement free to be asked for again: the second LoadRewardedAd is
// filled and then shown. The failure line carries the error kind, the placement and the network's
// message.
TEST_F(AdsManagerTest, RewardedPlacementAndItsLogLines) {
  AdsManager& m = Start();
  h.Frame();
  m.LoadRewardedAd();
  ads.placements.FailLoading("Rewarded_Android", "no ads today");
  h.Frame();
  EXPECT_TRUE(Logged("Load Failed: [NoFill:Rewarded_Android] no ads today"));
  m.LoadRewardedAd();
  ads.placements.Fill("Rewarded_Android");
  h.Frame();
  m.ShowRewardedAd();
  ads.placements.Start();
  ads.placements.Click();
  ads.placements.Complete(engine::PlacementCompletionState::Skipped);
  h.Frame();
  EXPECT_TRUE(Logged("Show Click: Rewarded_Android"));
  EXPECT_TRUE(Logged("Show Complete: [Skipped] Rewarded_Android"));
}

// Builds the manager without the Start helper, which would supply a game id. Reachability has to
// be set by hand, since an offline manager would not try to initialise at all.
TEST_F(AdsManagerTest, InitialisationFailureIsLogged) {
  Application::SetInternetReachability(NetworkReachability::ReachableViaLocalAreaNetwork);
  h.Build([](engine::Scene& s) { s.Create("Ads").AddComponent<AdsManager>(); });
  // One frame for the manager to start and one for the failure to be logged.
  h.Frames(2);
  EXPECT_TRUE(Logged("Init Failed: [InvalidArgument]: The game id is empty."));
}

// The first manager lives through the second scene build, so the reference m stays valid. The
// newcomer removes its own component before it starts, which is why both initialise counts stay at
// 1, while the object that carried it is kept.
TEST_F(AdsManagerTest, ASecondManagerRemovesItselfAndNeverStarts) {
  AdsManager& m = Start();
  engine::GameObject* holder = nullptr;
  h.Build([&](engine::Scene& s) {
    holder = &s.Create("Ads again");
    holder->AddComponent<AdsManager>();
  });
  h.Frames(2);
  EXPECT_EQ(AdsManager::instance.get(), &m) << "the first one survived the scene load";
  EXPECT_EQ(ads.units.initializeCalls, 1);
  EXPECT_EQ(ads.placements.initializeCalls, 1);
  ASSERT_NE(holder, nullptr);
  EXPECT_EQ(holder->GetComponent<AdsManager>(), nullptr);
  EXPECT_FALSE(holder->isDestroying()) << "only the component goes";
}

// Needs no engine or scene: the manager is used as a plain object. Fields missing from the JSON
// keep their defaults, as InterstitialAdId does here, and a value of the wrong type throws instead
// of being converted.
TEST(AdsManagerSettings, ReadsFieldsByNameAndKeepsTheRest) {
  AdsManager m;
  const auto json = nlohmann::json::parse(
      R"({"BannerAdId": "b", "PlacementGameId": "g", "bHasBanner": true, "showTestAds": true})");
  m.ReadSettings(json, engine::AssetContext("ads.json"));
  EXPECT_EQ(m.BannerAdId, "b");
  EXPECT_EQ(m.PlacementGameId, "g");
  EXPECT_TRUE(m.bHasBanner);
  EXPECT_TRUE(m.showTestAds);
  EXPECT_EQ(m.InterstitialAdId, "ca-app-pub-3940256099942544/1033173712");
  EXPECT_THROW(m.ReadSettings(nlohmann::json::parse(R"({"bHasBanner": "yes"})"),
                              engine::AssetContext("ads.json")),
               engine::AssetError);
}

// Pacing: the grace of the first level ends and minutes of play, then a gap between two
// interstitials; rewarded videos are never held back. All settings at 0 lets every one show.
class AdsPacingTest : public AdsManagerTest {
 protected:
  // One chance for an interstitial with one loaded; a shown one is closed again.
  size_t Interstitial(AdsManager& m) {
    // An interstitial that was held back stays loaded for the next chance, so the fake fills only
    // one that is still loading.
    if (!m.interstitial->IsLoaded()) ads.units.Fill(*m.interstitial);
    h.Frame();
    const size_t before = ads.units.shownAdUnitIds.size();
    m.ShowInter();
    // Only an ad that was really shown can be closed. The close makes the manager request the next
    // one, which the following call fills.
    if (ads.units.shownAdUnitIds.size() > before) {
      ads.units.Close();
      h.Frame();
    }
    // The running total for the test, not the result of this one call: an unchanged number means
    // that this chance was held back.
    return ads.units.shownAdUnitIds.size();
  }
  // Takes one rewarded video through load, fill, show and completion. The result is the total of
  // placement shows so far, so it grows by one for each video that was let through.
  size_t Rewarded(AdsManager& m) {
    m.LoadRewardedAd();
    ads.placements.Fill("Rewarded_Android");
    h.Frame();
    m.ShowRewardedAd();
    ads.placements.Start();
    ads.placements.Complete(engine::PlacementCompletionState::Completed);
    h.Frame();
    return ads.placements.shows.size();
  }
};

TEST_F(AdsPacingTest, InterstitialsWaitForTheGraceAndTheGapButRewardedVideosNever) {
  AdsManager& m = Start();
  m.interstitialGraceLevels = 3;
  m.interstitialGraceSeconds = 180;
  m.interstitialMinGapSeconds = 90;
  // Each ShowInter counts as a level end even when it shows nothing, so these three use up the
  // level grace. From here on only the time rules can hold an ad back.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Interstitial(m), 0u) << "three level ends of grace";
  EXPECT_EQ(Rewarded(m), 1u);
  h.Seconds(170);
  EXPECT_EQ(Interstitial(m), 0u) << "under three minutes of play";
  // Play time is now 170 + 11 = 181 s, past the 180 s grace, and no interstitial has been shown
  // yet that could impose a gap.
  h.Seconds(11);
  EXPECT_EQ(Interstitial(m), 1u);
  h.Seconds(80);
  EXPECT_EQ(Interstitial(m), 1u) << "within the gap";
  EXPECT_EQ(Rewarded(m), 2u) << "rewarded videos are never held back";
  // Paused play does not count towards the gap.
  engine::Time::SetTimeScale(0.0f);
  h.Seconds(30);
  engine::Time::SetTimeScale(1.0f);
  EXPECT_EQ(Interstitial(m), 1u);
  // Counted play since the last interstitial is 80 + 11 = 91 s, just over the gap of 90. With the
  // paused 30 s included, the check before this one would already have been at 110 s and shown an
  // ad.
  h.Seconds(11);
  EXPECT_EQ(Interstitial(m), 2u);
}

// The level grace holds on its own, however long the play has run.
TEST_F(AdsPacingTest, TheLevelGraceAloneHoldsInterstitialsBack) {
  AdsManager& m = Start();
  m.interstitialGraceLevels = 2;
  // Zero switches off both time rules, leaving the count of level ends as the only thing that can
  // hold an ad back.
  m.interstitialGraceSeconds = 0;
  m.interstitialMinGapSeconds = 0;
  h.Seconds(600);
  EXPECT_EQ(Interstitial(m), 0u) << "first level end";
  EXPECT_EQ(Interstitial(m), 0u) << "second level end";
  EXPECT_EQ(Interstitial(m), 1u) << "the third is past the grace";
}

// Start leaves the pacing fields at their defaults. The total equals i on each pass only if no
// chance is refused, although just a few frames lie between them.
TEST_F(AdsPacingTest, WithPacingAtZeroEveryInterstitialShows) {
  AdsManager& m = Start();
  for (size_t i = 1; i <= 4; ++i) EXPECT_EQ(Interstitial(m), i);
}

// Ties the shipped ads.json to the numbers that the pacing test works through, so a change to the
// pacing data has to be made here as well. A negative level count is rejected when the settings
// are read.
TEST(AdsManagerSettings, TheShippedSettingsPaceInterstitials) {
  AdsManager m;
  const nlohmann::json json = engine::Resources::LoadJson("ads");
  m.ReadSettings(json.at("manager"), engine::AssetContext("ads.json"));
  EXPECT_EQ(m.interstitialGraceLevels, 3);
  EXPECT_FLOAT_EQ(m.interstitialGraceSeconds, 180.0f);
  EXPECT_FLOAT_EQ(m.interstitialMinGapSeconds, 90.0f);
  EXPECT_THROW(m.ReadSettings(nlohmann::json::parse(R"({"interstitialGraceLevels": -1})"),
                              engine::AssetContext("ads.json")),
               engine::AssetError);
}

}  // namespace
