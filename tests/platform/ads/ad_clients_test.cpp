// The ad clients' rules, driven through the fakes: delivery in the next frame, state that
// changes with its notification, the offline gate, and what dropping an ad or a listener does.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ads/fake_ad_networks.hpp"
#include "platform/app/application.hpp"
#include "support/harness.hpp"

using engine::AdError;
using engine::AdPosition;
using engine::AdRequest;
using engine::AdSize;
using engine::Application;
using engine::FullScreenAd;
using engine::NetworkReachability;
using engine::PlacementCompletionState;
using engine::PlacementInitializationError;
using engine::PlacementLoadError;
using engine::PlacementShowError;
using testing_support::FakeAdUnitNetwork;
using testing_support::FakePlacementNetwork;
using testing_support::Harness;

namespace {

class AdClients : public ::testing::Test {
 protected:
  // Reachability is static state in Application, so it is reset on both sides of each test.
  // Otherwise a test that goes offline would silence the ad calls of the next one.
  void SetUp() override { Application::ResetToDefaults(); }
  void TearDown() override { Application::ResetToDefaults(); }
  static void GoOffline() {
    Application::SetInternetReachability(NetworkReachability::NotReachable);
  }

  // Declared before both fakes because they are built on its engine. Members are destroyed in
  // reverse order, so the networks go first.
  Harness h;
  FakeAdUnitNetwork units{h.engine()};
  FakePlacementNetwork placements{h.engine()};
  std::vector<std::string> heard;
};

TEST_F(AdClients, RewardedVideoNotifiesInTheNextFrameInOrder) {
  auto ad = units.CreateRewardedAd("unit/rewarded");
  // Records IsLoaded() from inside the handler. The expected "loaded:1" therefore proves that the
  // state has already changed when the listener runs, not some time later.
  ad->OnAdLoaded += [&] { heard.push_back("loaded:" + std::to_string(ad->IsLoaded())); };
  ad->OnAdOpening += [&] { heard.push_back("opening"); };
  ad->OnUserEarnedReward += [&](const engine::AdReward& r) { heard.push_back("reward:" + r.type); };
  ad->OnAdClosed += [&] { heard.push_back("closed"); };

  ad->LoadAd(AdRequest{});
  ASSERT_EQ(units.loadRequests.size(), 1u);
  EXPECT_EQ(units.loadRequests[0].adUnitId, "unit/rewarded");
  units.Fill(*ad);
  EXPECT_FALSE(ad->IsLoaded()) << "nothing changes before the frame delivers it";
  EXPECT_TRUE(heard.empty());
  h.Frame();
  EXPECT_EQ(heard, (std::vector<std::string>{"loaded:1"}));

  // The fake reports the opening as soon as the show reaches it, yet that report is queued as
  // well. The ad therefore stays loaded until the next frame, and only the on-screen check can
  // turn down the second call.
  ad->Show();
  ad->Show();  // ignored: it is already on its way to the screen
  EXPECT_EQ(units.shownAdUnitIds.size(), 1u);
  EXPECT_EQ(units.showing(), ad);
  EXPECT_TRUE(ad->IsLoaded()) << "ready until the opening is reported";
  h.Frame();
  EXPECT_FALSE(ad->IsLoaded());
  // Queues the reward and then the closing, and one frame delivers both in that order. The
  // network's showing() is cleared at once, without waiting for that frame.
  units.Close(/*earned=*/true);
  EXPECT_EQ(units.showing(), nullptr);
  h.Frame();
  EXPECT_EQ(heard, (std::vector<std::string>{"loaded:1", "opening", "reward:Reward", "closed"}));
  EXPECT_EQ(ad->state(), FullScreenAd::State::Finished);

  // Shown once: a second show is refused.
  std::string refusal;
  // Attached only now, so the refusal text can come from no earlier show.
  ad->OnAdFailedToShow += [&](const AdError& e) { refusal = e.GetMessage(); };
  ad->Show();
  h.Frame();
  EXPECT_EQ(refusal, "The ad was already shown.");
  EXPECT_EQ(units.shownAdUnitIds.size(), 1u);
}

TEST_F(AdClients, FailuresAndRefusals) {
  auto notReady = units.CreateInterstitialAd("unit/a");
  auto failing = units.CreateInterstitialAd("unit/b");
  auto noId = units.CreateInterstitialAd("");
  std::vector<std::string> errors;
  // The three ads write to one list, so the comparison below also checks the order across ads:
  // notifications arrive in the order of the calls that caused them.
  for (auto* ad : {notReady.get(), failing.get(), noId.get()}) {
    ad->OnAdFailedToLoad += [&](const AdError& e) { errors.push_back("load:" + e.GetMessage()); };
    ad->OnAdFailedToShow += [&](const AdError& e) { errors.push_back("show:" + e.GetMessage()); };
  }
  notReady->Show();
  failing->LoadAd({});
  units.FailLoading(*failing, "No fill.");
  noId->LoadAd({});
  h.Frame();
  EXPECT_EQ(errors, (std::vector<std::string>{"show:The ad is not ready.", "load:No fill.",
                                              "load:The ad unit id is empty."}));
  EXPECT_EQ(failing->state(), FullScreenAd::State::FailedToLoad);
  // The one recorded request belongs to "unit/b". The ad that was only shown never asked for a
  // load, and the empty id is turned down by the client before BeginLoad runs.
  EXPECT_EQ(units.loadRequests.size(), 1u) << "an empty id never reaches the network";

  // A failed ad may load again.
  failing->LoadAd({});
  // The reload must leave FailedToLoad behind, so this fill counts as a fresh success.
  units.Fill(*failing);
  h.Frame();
  EXPECT_TRUE(failing->IsLoaded());
}

TEST_F(AdClients, DroppingAnAdCancelsItsNotifications) {
  bool heardLoad = false;
  auto ad = units.CreateInterstitialAd("unit/a");
  ad->OnAdLoaded += [&] { heardLoad = true; };
  ad->LoadAd({});
  units.Fill(*ad);
  // Copied while the ad still exists, because the last handle goes on the next line and the
  // network reports the drop by id alone.
  const uint64_t id = ad->id();
  // The fill is already queued here. Releasing the ad between the fill and the frame is the point
  // of the test: the waiting notification has to vanish with it, since its handler belongs to the
  // ad.
  ad.reset();
  h.Frame();
  EXPECT_FALSE(heardLoad);
  EXPECT_EQ(units.droppedIds, std::vector<uint64_t>{id});
}

TEST_F(AdClients, BannersStayWithTheNetworkUntilDestroyed) {
  auto banner =
      units.CreateBannerView("unit/banner", AdSize::MediumRectangle(), AdPosition::BottomLeft);
  int loads = 0;
  banner->OnBannerAdLoaded += [&] { ++loads; };
  banner->LoadAd({});
  banner->LoadAd({});  // a pending load is not doubled
  units.FillBanner(*banner);
  // Watches the banner without owning it, so after the reset below only the network can be keeping
  // it alive.
  std::weak_ptr<engine::BannerView> weak = banner;
  banner.reset();
  h.Frame();
  ASSERT_FALSE(weak.expired()) << "the game's handle going does not take the banner down";
  EXPECT_EQ(loads, 1);
  EXPECT_EQ(units.loadRequests.size(), 1u);
  EXPECT_TRUE(weak.lock()->onScreen());

  weak.lock()->Hide();
  EXPECT_FALSE(weak.lock()->onScreen());
  // The temporary from lock() holds the banner until the end of this statement, so Destroy() can
  // drop the network's reference without freeing the object it is running on. Once the statement
  // ends no owner is left, and the weak pointer expires.
  weak.lock()->Destroy();
  EXPECT_TRUE(units.banners().empty());
  EXPECT_TRUE(weak.expired());
}

TEST_F(AdClients, AnchoredAdaptiveBannerSpansTheWidthWithinLimits) {
  // The width is taken as given, while the height depends on it: 200 wide gives 50, 360 gives 60
  // and 1280 gives 90.
  const AdSize wide = AdSize::CurrentOrientationAnchoredAdaptive(1280);
  EXPECT_EQ(wide.width, 1280);
  EXPECT_EQ(wide.height, 90);
  EXPECT_TRUE(wide.adaptive);
  EXPECT_EQ(AdSize::CurrentOrientationAnchoredAdaptive(360).height, 60);
  EXPECT_EQ(AdSize::CurrentOrientationAnchoredAdaptive(200).height, 50);
}

TEST_F(AdClients, OfflineCallsDoNothingButBannersCanStillBeRemoved) {
  // The banner and the interstitial are both loaded while still connected, so the offline part can
  // show what happens to ads that are ready, not just to new requests.
  auto banner = units.CreateBannerView("unit/banner", AdSize::Banner(), AdPosition::Top);
  banner->LoadAd({});
  units.FillBanner(*banner);
  auto ad = units.CreateInterstitialAd("unit/a");
  ad->LoadAd({});
  units.Fill(*ad);
  h.Frame();
  ASSERT_TRUE(ad->IsLoaded());

  GoOffline();
  int initialised = 0;
  units.Initialize([&] { ++initialised; });
  auto fresh = units.CreateRewardedAd("unit/r");
  fresh->LoadAd({});
  ad->Show();
  placements.Initialize("game", false, nullptr);
  h.Frame();
  // The gate sits in the clients, ahead of the network hooks, so the fakes' call counters stay at
  // zero. Nothing is reported as an error either: the new ad remains New instead of turning to
  // FailedToLoad.
  EXPECT_EQ(initialised, 0);
  EXPECT_EQ(units.initializeCalls, 0);
  EXPECT_EQ(fresh->state(), FullScreenAd::State::New);
  EXPECT_TRUE(ad->IsLoaded()) << "the loaded ad was not shown";
  EXPECT_TRUE(units.shownAdUnitIds.empty());
  EXPECT_EQ(placements.initializeCalls, 0);

  // Removal is exempt from the offline gate. Without that, a banner already on screen could not be
  // taken down until the connection came back.
  banner->Destroy();
  EXPECT_TRUE(units.banners().empty());
}

// --- placements

struct Recorder : engine::PlacementInitializationListener,
                  engine::PlacementLoadListener,
                  engine::PlacementShowListener {
  // All three listener interfaces append to this one list, so a test can check the order between
  // initialisation, load and show events as well as within each kind.
  std::vector<std::string> lines;
  void OnInitializationComplete() override { lines.push_back("init"); }
  void OnInitializationFailed(PlacementInitializationError e, const std::string& m) override {
    lines.push_back("init failed " + std::string(engine::Name(e)) + " " + m);
  }
  void OnPlacementLoaded(const std::string& p) override { lines.push_back("loaded " + p); }
  // Keeps the placement and the error's name but leaves out the message, unlike a failed
  // initialisation, whose line includes it.
  void OnPlacementFailedToLoad(const std::string& p, PlacementLoadError e,
                               const std::string&) override {
    lines.push_back("load failed " + p + " " + std::string(engine::Name(e)));
  }
  void OnShowFailure(const std::string& p, PlacementShowError e, const std::string&) override {
    lines.push_back("show failed " + p + " " + std::string(engine::Name(e)));
  }
  void OnShowStart(const std::string& p) override { lines.push_back("start " + p); }
  void OnShowClick(const std::string& p) override { lines.push_back("click " + p); }
  void OnShowComplete(const std::string& p, PlacementCompletionState s) override {
    lines.push_back("complete " + p + " " + std::string(engine::Name(s)));
  }
};

TEST_F(AdClients, PlacementLoadAndShowFollowInitialisation) {
  Recorder r;
  // Neither call gets as far as a usable network, but both answers are still queued and arrive in
  // one frame, in call order: first the load failure, then the empty game id.
  placements.Load("Video", &r);  // before initialisation
  placements.Initialize("", false, &r);
  h.Frame();
  EXPECT_EQ(r.lines,
            (std::vector<std::string>{"load failed Video InitializeFailed",
                                      "init failed InvalidArgument The game id is empty."}));
  r.lines.clear();

  placements.Initialize("1234", true, &r);
  h.Frame();
  EXPECT_TRUE(placements.isInitialized());
  EXPECT_TRUE(placements.testMode());
  // Initialised but not yet loaded, so this is refused with NotReady. The two loads after it
  // become a single network request, yet each is answered, which is why "loaded Video" appears
  // twice in the expected lines.
  placements.Show("Video", &r);
  placements.Load("Video", &r);
  placements.Load("Video", &r);  // joins the pending load
  h.Frame();
  EXPECT_EQ(placements.loads, std::vector<std::string>{"Video"});
  placements.Fill("Video");
  h.Frame();
  EXPECT_TRUE(placements.isLoaded("Video"));

  placements.Show("Video", &r);
  // "Other" was never loaded, but the answer is AlreadyShowing and not NotReady: what is on screen
  // is checked before whether the placement is ready.
  placements.Show("Other", &r);
  // These three act on whichever placement is on screen, so they have to follow the successful
  // Show, with Complete last because it ends that show.
  placements.Start();
  placements.Click();
  placements.Complete(PlacementCompletionState::Skipped);
  h.Frame();
  EXPECT_FALSE(placements.isLoaded("Video")) << "a shown placement must be loaded again";
  EXPECT_EQ(r.lines,
            (std::vector<std::string>{"init", "show failed Video NotReady", "loaded Video",
                                      "loaded Video", "show failed Other AlreadyShowing",
                                      "start Video", "click Video", "complete Video Skipped"}));
}

TEST_F(AdClients, DestroyedListenerIsSkipped) {
  placements.Initialize("1234", false, nullptr);
  h.Frame();
  auto r = std::make_unique<Recorder>();
  placements.Load("Video", r.get());
  placements.Fill("Video");
  // The notification is queued with a raw pointer when the listener dies, so the network has to
  // learn of the destruction by itself. Only the callback is dropped; the load still counts, as
  // the last check shows.
  r.reset();
  h.Frame();  // must not call into the freed listener
  EXPECT_TRUE(placements.isLoaded("Video"));
}

}  // namespace
