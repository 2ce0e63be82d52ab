// The local network: delayed fills, failures by share, the house ad that pays a rewarded video
// only after its countdown, placements completed or skipped, banner strips, and the offline rules.
#include "platform/ads/local_ad_network.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/app/application.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/random.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/time.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/ui_system.hpp"
#include "support/harness.hpp"

using engine::AdError;
using engine::AdPosition;
using engine::AdSize;
using engine::Application;
using engine::LocalAdNetwork;
using engine::LocalAdSettings;
using engine::NetworkReachability;
using engine::PlacementCompletionState;
using testing_support::Harness;

namespace {

// Runs the local ad network on a harness whose clock the test steps, and checks its callbacks, its
// house ad and its banner strips. The usual path is to create an ad, load it, let 0.6 s pass for
// the 0.5 s fill delay, show it and tap the close button at the point this function finds. What an
// ad reports is kept in order, in heard or in a ShowRecorder, so a missing, extra or swapped
// callback shows up. Callbacks arrive with a frame, which is why one is run between an action and
// its check.
engine::Vec2 CentreOf(engine::GameObject* go) {
  return go->GetComponent<engine::ui::RectTransform>()->GetWorldRect().center();
}

class LocalAds : public ::testing::Test {
 protected:
  // Reachability is global to the application, so it is reset on both sides of a test; otherwise
  // the offline test would leave the next one without a connection.
  void SetUp() override { Application::ResetToDefaults(); }
  void TearDown() override { Application::ResetToDefaults(); }

  // Fixed numbers that the waits below are measured against: filled after 0.5 s, closed with a
  // reward after 3 s. A failure share of 0 keeps chance out unless a test raises it.
  static LocalAdSettings Exact() {
    LocalAdSettings s;
    s.fillDelaySeconds = 0.5f;
    s.failureShare = 0.0f;
    s.countdownSeconds = 3.0f;
    s.houseAd.title = "Try the other mode";
    return s;
  }

  // A loaded rewarded video that records what it hears.
  std::shared_ptr<engine::RewardedAd> LoadedRewarded() {
    auto ad = net.units().CreateRewardedAd("unit/rewarded");
    ad->OnAdOpening += [this] { heard.push_back("opening"); };
    ad->OnUserEarnedReward += [this](const engine::AdReward&) { heard.push_back("reward"); };
    ad->OnAdClosed += [this] { heard.push_back("closed"); };
    ad->LoadAd({});
    h.Seconds(0.6);
    EXPECT_TRUE(ad->IsLoaded());
    return ad;
  }

  // Declared before net, which is built on its engine, so the network is destroyed first.
  Harness h;
  LocalAdNetwork net{h.engine(), Exact()};
  std::vector<std::string> heard;
};

TEST_F(LocalAds, FillsAfterTheDelayAndFailsByShare) {
  auto ad = net.units().CreateInterstitialAd("unit/a");
  ad->LoadAd({});
  // The waits fall on both sides of the 0.5 s delay: 0.4 s is too early, 0.6 s in total is enough.
  h.Seconds(0.4);
  EXPECT_FALSE(ad->IsLoaded());
  h.Seconds(0.2);
  EXPECT_TRUE(ad->IsLoaded());

  // Settings can be changed on the running network and count for later loads; a share of 1 makes
  // each of them fail.
  net.settings().failureShare = 1.0f;
  std::string error;
  auto failing = net.units().CreateInterstitialAd("unit/b");
  failing->OnAdFailedToLoad += [&](const AdError& e) { error = e.GetMessage(); };
  failing->LoadAd({});
  h.Seconds(0.6);
  EXPECT_EQ(error, "No fill.");
  EXPECT_FALSE(failing->IsLoaded());
}

TEST_F(LocalAds, FailureShareDrawsFromTheSeededGenerator) {
  net.settings().failureShare = 0.5f;
  // Seeds the generator, starts 200 loads and writes one letter per request, f for filled and x
  // for failed. Comparing the strings compares which requests failed, not just how many.
  auto pattern = [&] {
    engine::Random::InitState(77);
    // Keeps the ads alive until their state is read; an ad with no owner would be dropped before
    // it could fill.
    std::vector<std::shared_ptr<engine::InterstitialAd>> batch;
    for (int i = 0; i < 200; ++i) {
      batch.push_back(net.units().CreateInterstitialAd("unit/a"));
      batch.back()->LoadAd({});
    }
    h.Seconds(0.6);
    std::string out;
    for (auto& ad : batch) out += ad->IsLoaded() ? 'f' : 'x';
    return out;
  };
  const std::string first = pattern();
  EXPECT_EQ(pattern(), first) << "the same seed fails the same requests";
  const auto failed = std::count(first.begin(), first.end(), 'x');
  // Half of 200 is 100, with a standard deviation of about 7, so 60 to 140 leaves more than five
  // of them on either side and still catches a share that is ignored.
  EXPECT_GT(failed, 60);
  EXPECT_LT(failed, 140);
}

TEST_F(LocalAds, RewardedVideoPaysOnlyWhenTheCountdownRanOut) {
  struct Case {
    const char* name;
    double watched;
    std::vector<std::string> expected;
  };
  // Measured against the 3 s countdown: 1 s is too short and brings no reward, 3.2 s is enough,
  // and the reward has to come before the close.
  const std::vector<Case> cases = {
      {"closed early", 1.0, {"opening", "closed"}},
      {"watched to the end", 3.2, {"opening", "reward", "closed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Both rows write to the same list, so what the first ad reported is removed before the second
    // is shown.
    heard.clear();
    auto ad = LoadedRewarded();
    ad->Show();
    ASSERT_TRUE(net.houseAdShowing());
    h.Seconds(c.watched);
    h.Tap(CentreOf(net.closeButtonObject()));
    h.Frame();
    EXPECT_EQ(heard, c.expected);
    EXPECT_FALSE(net.houseAdShowing());
  }
}

TEST_F(LocalAds, HouseAdCoversTheGameAndCountsDown) {
  int gameClicks = 0;
  h.Build([&](engine::Scene&) {
    engine::GameObject& canvas = engine::ui::CreateCanvas("Game", 10);
    engine::GameObject& button = engine::ui::CreateWidget("Play", &canvas.transform());
    auto& rt = *button.GetComponent<engine::ui::RectTransform>();
    // Anchors at opposite corners with no extra size stretch the button over the whole canvas, so
    // a tap that misses it can only have been stopped by something on top.
    rt.SetAnchors({0, 0}, {1, 1});
    rt.SetSizeDelta({0, 0});
    button.AddComponent<engine::ui::Image>();
    button.AddComponent<engine::ui::Button>().onClick().AddListener([&] { ++gameClicks; });
  });
  auto ad = LoadedRewarded();
  ad->Show();
  h.Frame();
  auto* root = net.houseAdObject();
  ASSERT_NE(root, nullptr);
  EXPECT_GT(root->GetComponent<engine::ui::Canvas>()->sortingOrder(), 10);
  auto texts = root->GetComponentsInChildren<engine::ui::Text>();
  auto textOf = [&](const char* name) {
    for (auto* t : texts)
      if (t->gameObject().name() == name) return t->text();
    return std::string("<none>");
  };
  EXPECT_EQ(textOf("Title"), "Try the other mode");
  EXPECT_EQ(textOf("Countdown"), "Reward in 3");
  h.Seconds(1.2);
  // About 1.8 s are left here and the label says 2, so the started second is not cut off.
  EXPECT_EQ(textOf("Countdown"), "Reward in 2");

  // Drawn over the game: the last items of the frame's draw list are the house ad's.
  std::vector<engine::ui::UiDrawItem> items;
  engine::ui::CollectDrawList(items);
  ASSERT_FALSE(items.empty());
  // The list is in drawing order, so the house ad at the end is painted last and the game's
  // canvas, order 10, comes first.
  EXPECT_EQ(items.back().canvasSortingOrder, net.settings().sortingOrder);
  EXPECT_EQ(items.front().canvasSortingOrder, 10);

  h.Tap({640, 100});  // on the backdrop, over the game's button
  EXPECT_EQ(gameClicks, 0);
  // With the 1.2 s from before, more than the full 3 s have passed, so the reward is earned before
  // the close button is tapped.
  h.Seconds(2);
  EXPECT_EQ(textOf("Countdown"), "Reward earned");
  h.Tap(CentreOf(net.closeButtonObject()));
  h.Frame();
  h.Tap({640, 100});
  EXPECT_EQ(gameClicks, 1) << "the game takes presses again once the ad is gone";
}

// The countdown is the player's wait, so it runs on the real clock: slow frames (a software
// renderer, a stall) and a paused game neither stretch nor stop it.
TEST_F(LocalAds, HouseAdCountdownFollowsTheRealClock) {
  h.Build([](engine::Scene&) {});
  auto ad = LoadedRewarded();
  ad->Show();
  h.Frame();
  ASSERT_NE(net.houseAdObject(), nullptr);
  // Game time stands still from here on, so the countdown can only get on by the real length of
  // the frames.
  engine::Time::SetTimeScale(0);
  h.Frame(1.0);
  // One of the 3 seconds is used up; the next frame brings the total to 3.5, so the countdown has
  // to end inside a single long frame.
  EXPECT_GT(net.countdownRemaining(), 0.0f);
  h.Frame(2.5);  // one slow frame covers the rest of the 3 s
  h.Frame(0.5);
  EXPECT_TRUE(net.countdownFinished());
  // The time scale is global and would otherwise stay at 0 for the tests that follow.
  engine::Time::SetTimeScale(1);
}

// Takes the callbacks of three interfaces into one list, so the order between initialising,
// loading and showing can be checked as well. Error names are written as text to keep a failed
// comparison readable.
struct ShowRecorder : engine::PlacementInitializationListener,
                      engine::PlacementLoadListener,
                      engine::PlacementShowListener {
  std::vector<std::string> lines;
  void OnInitializationComplete() override { lines.push_back("init"); }
  // Not recorded; in a test that expects "init" as its first line, that line would simply be
  // absent.
  void OnInitializationFailed(engine::PlacementInitializationError, const std::string&) override {}
  void OnPlacementLoaded(const std::string& p) override { lines.push_back("loaded " + p); }
  void OnPlacementFailedToLoad(const std::string&, engine::PlacementLoadError,
                               const std::string& m) override {
    lines.push_back("load failed " + m);
  }
  void OnShowFailure(const std::string&, engine::PlacementShowError e,
                     const std::string&) override {
    lines.push_back("show failed " + std::string(engine::Name(e)));
  }
  void OnShowStart(const std::string& p) override { lines.push_back("start " + p); }
  void OnShowClick(const std::string& p) override { lines.push_back("click " + p); }
  void OnShowComplete(const std::string& p, PlacementCompletionState s) override {
    lines.push_back("complete " + p + " " + std::string(engine::Name(s)));
  }
};

TEST_F(LocalAds, PlacementIsCompletedOnlyAfterTheCountdown) {
  ShowRecorder r;
  net.placements().Initialize("desktop", false, &r);
  h.Frame();
  // The first round ends after 0.5 s and counts as skipped, the second after 3.5 s, past the 3 s
  // countdown, and counts as completed. Each round loads the placement anew before it shows it.
  for (double watched : {0.5, 3.5}) {
    net.placements().Load("Video", &r);
    h.Seconds(0.6);
    net.placements().Show("Video", &r);
    h.Frame();
    // A tap on the promotion reports a click but leaves the ad up, so the close button is still
    // there to be tapped afterwards.
    h.Tap(CentreOf(net.promotionPanelObject()));
    h.Seconds(watched);
    h.Tap(CentreOf(net.closeButtonObject()));
    h.Frame();
  }
  EXPECT_EQ(r.lines,
            (std::vector<std::string>{"init", "loaded Video", "start Video", "click Video",
                                      "complete Video Skipped", "loaded Video", "start Video",
                                      "click Video", "complete Video Completed"}));
}

TEST_F(LocalAds, OneAdOnScreenAtATime) {
  ShowRecorder r;
  net.placements().Initialize("desktop", false, &r);
  h.Frame();
  net.placements().Load("Video", &r);
  // The 0.6 s that pass in here also fill the placement requested just before, so both ads are
  // ready at the same moment.
  auto ad = LoadedRewarded();
  ASSERT_TRUE(net.placements().isLoaded("Video"));
  ad->Show();
  net.placements().Show("Video", &r);
  h.Frame();
  // The rewarded ad and the placement belong to different clients but share one screen, so the
  // second is refused although it was loaded.
  EXPECT_EQ(r.lines.back(), "show failed AlreadyShowing");

  // Dropping the ad on screen takes the house ad down without a word.
  ad.reset();
  // Checked before another frame runs: the house ad goes as soon as its last owner lets go. The
  // frame after it shows that no "closed" follows.
  EXPECT_FALSE(net.houseAdShowing());
  h.Frame();
  EXPECT_EQ(heard, std::vector<std::string>{"opening"});
}

TEST_F(LocalAds, BannersDrawAsStripsAtTheirPositions) {
  auto top = net.units().CreateBannerView(
      "unit/top", AdSize::CurrentOrientationAnchoredAdaptive(engine::Screen::width()),
      AdPosition::Top);
  auto corner =
      net.units().CreateBannerView("unit/mrec", AdSize::MediumRectangle(), AdPosition::BottomLeft);
  top->LoadAd({});
  corner->LoadAd({});
  h.Seconds(0.6);
  h.Frame();
  auto strips = net.bannerStrips();
  // The strips are read by index below, first the top banner and then the corner one, so the count
  // has to be right before going on.
  ASSERT_EQ(strips.size(), 2u);
  auto rectOf = [](engine::GameObject* go) {
    return go->GetComponent<engine::ui::RectTransform>()->GetWorldRect();
  };
  const auto t = rectOf(strips[0]);
  EXPECT_FLOAT_EQ(t.x, 0);
  // Heights are measured from the bottom of the screen: the upper edge of the top strip equals the
  // screen height, and the bottom left strip starts at 0, 0.
  EXPECT_FLOAT_EQ(t.yMax(), static_cast<float>(engine::Screen::height()));
  EXPECT_FLOAT_EQ(t.width, static_cast<float>(engine::Screen::width()));
  const auto c = rectOf(strips[1]);
  EXPECT_EQ(c, (engine::ui::UiRect{0, 0, 300, 250}));

  top->Hide();
  corner->Destroy();
  h.Frame();
  // A hidden and a destroyed banner both leave the list, but Show brings the hidden one back
  // without a new load, hence the single strip at the end.
  EXPECT_TRUE(net.bannerStrips().empty());
  top->Show();
  h.Frame();
  EXPECT_EQ(net.bannerStrips().size(), 1u);
}

TEST_F(LocalAds, ConnectionLostMidRequestFailsItAndOfflineCallsDoNothing) {
  auto ad = net.units().CreateInterstitialAd("unit/a");
  AdError error;
  ad->OnAdFailedToLoad += [&](const AdError& e) { error = e; };
  ad->LoadAd({});
  // The connection goes after the request and before the 0.5 s are over, so the load has started
  // and has to end with a network error instead of a fill.
  Application::SetInternetReachability(NetworkReachability::NotReachable);
  h.Seconds(0.6);
  EXPECT_EQ(error.code, AdError::kNetwork);

  auto other = net.units().CreateRewardedAd("unit/r");
  other->LoadAd({});
  h.Seconds(1);
  // Started while offline, the load is not even begun: the ad stays New for the whole second, so
  // it is not left waiting in a loading state.
  EXPECT_EQ(other->state(), engine::FullScreenAd::State::New);
}

TEST(LocalAdSettingsTest, ReadsWhatIsGivenAndRefusesNonsense) {
  const engine::AssetContext ctx("ads.json");
  const auto s = LocalAdSettings::FromJson(
      nlohmann::json::parse(R"({"failureShare": 0.25, "houseAd": {"title": "Hi",
                               "accent": [0.1, 0.2, 0.3, 1]}})"),
      ctx);
  EXPECT_FLOAT_EQ(s.failureShare, 0.25f);
  // A field missing from the JSON keeps its default. It is compared with freshly made settings, so
  // the check still holds when the default changes.
  EXPECT_FLOAT_EQ(s.fillDelaySeconds, LocalAdSettings{}.fillDelaySeconds);
  EXPECT_EQ(s.houseAd.title, "Hi");
  EXPECT_FLOAT_EQ(s.houseAd.accent.b, 0.3f);

  // Each text breaks one rule: a share above 1, a negative time, a word in place of a number, a
  // colour with too few parts. The second entry is the path the message has to name, with the
  // outer object for nested fields.
  const std::vector<std::pair<const char*, const char*>> bad = {
      {R"({"failureShare": 1.5})", "failureShare"},
      {R"({"countdownSeconds": -1})", "countdownSeconds"},
      {R"({"fillDelaySeconds": "soon"})", "fillDelaySeconds"},
      {R"({"houseAd": {"accent": [1, 1]}})", "houseAd.accent"},
  };
  for (const auto& [json, field] : bad) {
    try {
      LocalAdSettings::FromJson(nlohmann::json::parse(json), ctx);
      // Reached only when nothing was thrown. An exception of another type is not caught here and
      // fails the test by itself.
      ADD_FAILURE() << json;
    } catch (const engine::AssetError& e) {
      // Looks for the field's path anywhere in the message, so the wording around it is free to
      // change.
      EXPECT_NE(std::string(e.what()).find(field), std::string::npos) << e.what();
    }
  }
}

}  // namespace
