// The farm ad manager on the network the desktop build ships: the top banner strip, the
// placement interstitial loaded behind it, and an interstitial shown, closed by its button and
// preloaded again.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ads/ads_manager.hpp"
#include "platform/ads/ad_networks.hpp"
#include "platform/ads/local_ad_network.hpp"
#include "platform/app/application.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/screen.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/rect_transform.hpp"
#include "support/harness.hpp"

using testing_support::Harness;

namespace {

// Runs one long sequence on the local ad network, where banners and full-screen ads are real
// widgets in the scene. Most steps are judged by exact lines in the recent log, which is cleared
// at the start so that only this run counts. The steps depend on each other: the first wait fills
// both interstitials, the first is shown and closed by a tap, and only then is the placement ad
// shown, since both use the same full-screen view.
bool Logged(const std::string& line) {
  const auto& r = engine::Log::Recent();
  return std::find(r.begin(), r.end(), line) != r.end();
}

TEST(AdsOnTheLocalNetwork, BannerInterstitialAndPlacementRoad) {
  engine::Application::ResetToDefaults();
  engine::Log::ClearRecent();
  Harness h;
  engine::LocalAdSettings settings;
  // With no failures and a fixed half-second delay, the waits below can be exact.
  settings.failureShare = 0;
  settings.fillDelaySeconds = 0.5f;
  engine::LocalAdNetwork net(h.engine(), settings);
  // The network is installed before the scene is built, so the manager finds it when it starts.
  net.Install();

  AdsManager* m = nullptr;
  h.Build([&](engine::Scene& s) {
    m = &s.Create("Ads").AddComponent<AdsManager>();
    m->bHasBanner = true;
    m->bShowBannerAtStart = true;
    m->PlacementGameId = "desktop";
  });
  h.Seconds(3);  // the placement load starts 2 s after the banner request, then fills
  EXPECT_TRUE(Logged("Init Success"));
  EXPECT_TRUE(Logged("HandleAdLoaded event received"));
  EXPECT_TRUE(Logged("Load Success: Interstitial_Android"));
  const auto strips = net.bannerStrips();
  ASSERT_EQ(strips.size(), 1u);
  const auto top = strips[0]->GetComponent<engine::ui::RectTransform>()->GetWorldRect();
  // World y grows upwards, so a banner at the top has its upper edge at the screen's height.
  EXPECT_FLOAT_EQ(top.yMax(), static_cast<float>(engine::Screen::height()));

  // Keeps the shown ad in hand so that it can be compared with the one that replaces it after the
  // close.
  const auto shown = m->interstitial;
  m->ShowInter();
  h.Frame();
  ASSERT_TRUE(net.houseAdShowing());
  EXPECT_TRUE(Logged("HandleAdOpened event received"));
  const auto close = net.closeButtonObject()->GetComponent<engine::ui::RectTransform>();
  // The tap goes to the button's place on the screen, so this checks its layout and the input path
  // as well as the close.
  h.Tap(close->GetWorldRect().center());
  h.Frame();
  EXPECT_FALSE(net.houseAdShowing());
  EXPECT_TRUE(Logged("HandleAdClosed event received"));
  EXPECT_NE(m->interstitial, shown);
  // Just over the half-second fill delay, counted from the request made at the close.
  h.Seconds(0.6);
  EXPECT_TRUE(m->interstitial->IsLoaded()) << "the next one is ready again";

  m->ShowPlacementAd();
  h.Frame();
  EXPECT_TRUE(net.houseAdShowing());
  EXPECT_TRUE(Logged("Show Start: Interstitial_Android"));
  // This close comes from code instead of a tap, and is logged as skipped.
  net.CloseHouseAd();
  h.Frame();
  EXPECT_TRUE(Logged("Show Complete: [Skipped] Interstitial_Android"));

  // The network is a local of this test, so it is taken out before it goes out of scope.
  engine::AdNetworks::Uninstall();
  engine::Application::ResetToDefaults();
}

}  // namespace

namespace {

// A press on a banner strip opens the house ad's page through the link opener, says so on the
// strip for a moment and is logged; without a page it says that instead.
TEST(AdsOnTheLocalNetwork, APressedBannerOpensItsPageWithANotice) {
  engine::Application::ResetToDefaults();
  engine::Log::ClearRecent();
  std::vector<std::string> opened;
  engine::Application::SetUrlOpener([&](const std::string& url) {
    opened.push_back(url);
    return true;
  });
  Harness h;
  engine::LocalAdSettings settings;
  settings.failureShare = 0;
  settings.fillDelaySeconds = 0.5f;
  settings.houseAd.title = "Orchard";
  settings.houseAd.link = "https://furrow-game.example/store/orchard";
  engine::LocalAdNetwork net(h.engine(), settings);
  net.Install();
  h.Build([&](engine::Scene& s) {
    auto& m = s.Create("Ads").AddComponent<AdsManager>();
    m.bHasBanner = true;
    m.bShowBannerAtStart = true;
  });
  h.Seconds(1);
  const auto strips = net.bannerStrips();
  ASSERT_EQ(strips.size(), 1u);
  auto* label = strips[0]->GetComponentInChildren<engine::ui::Text>();
  ASSERT_NE(label, nullptr);
  h.Tap(strips[0]->GetComponent<engine::ui::RectTransform>()->GetWorldRect().center());
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://furrow-game.example/store/orchard");
  EXPECT_TRUE(Logged("Ad banner pressed: opening https://furrow-game.example/store/orchard"));
  EXPECT_EQ(label->text(), "Opening Orchard...");
  h.Seconds(2.2);
  EXPECT_EQ(label->text(), "AD  Orchard");
  engine::AdNetworks::Uninstall();
  engine::Application::ResetToDefaults();
}

}  // namespace
