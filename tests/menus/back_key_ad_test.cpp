// The back key while a full-screen ad stands over a panel, on the network the desktop build
// ships: the press closes the ad alone, as a phone's back button does, and the next one the
// panel.
#include <gtest/gtest.h>

#include "ads/ads_manager.hpp"
#include "menus/back_key.hpp"
#include "platform/ads/ad_networks.hpp"
#include "platform/ads/local_ad_network.hpp"
#include "platform/app/application.hpp"
#include "platform/input/input.hpp"
#include "scenes/ui_kit.hpp"
#include "support/harness.hpp"

namespace {

// Runs one Escape press against two things that could both answer it, an interstitial and the
// panel beneath. The local ad network is installed first, then a scene with an AdsManager and a
// closable panel is built, and the ad is shown once loaded. The same press is then sent twice, and
// the state after each shows which of the two took it.
TEST(BackKeyOverAnAd, ThePressThatClosesAFullScreenAdLeavesThePanelUnderIt) {
  engine::Application::ResetToDefaults();
  testing_support::Harness h;
  engine::LocalAdSettings settings;
  // No request may fail and the fill comes quickly, so the wait for a loaded ad below is short and
  // predictable.
  settings.failureShare = 0;
  settings.fillDelaySeconds = 0.2f;
  engine::LocalAdNetwork net(h.engine(), settings);
  net.Install();
  AdsManager* ads = nullptr;
  engine::GameObject* panel = nullptr;
  h.Build([&](engine::Scene& s) {
    ads = &s.Create("Ads").AddComponent<AdsManager>();
    ads->bHasBanner = false;
    ads->PlacementGameId = "desktop";
    engine::GameObject& canvas = scenes::kit::Canvas("Menu");
    panel = &scenes::kit::Box(canvas.transform(), "Panel", engine::Vec2(0), engine::Vec2(1));
    engine::GameObject* p = panel;
    auto& close = scenes::kit::Button(panel->transform(), "CloseButton", "Close", engine::Vec2(0.5f),
                                      engine::Vec2(0), engine::Vec2(200, 80),
                                      scenes::kit::palette::kButton, [p] { p->SetActive(false); });
    scenes::kit::Closable(*panel, {&close}, false);
  });
  // The interstitial pointer can still be null in early frames, so it is tested before IsLoaded.
  ASSERT_TRUE(h.FramesUntil([&] { return ads->interstitial && ads->interstitial->IsLoaded(); }));
  ads->ShowInter();
  h.Frame();
  ASSERT_TRUE(net.houseAdShowing());

  // The release gets a frame of its own, so the second call counts as a new press and not as a key
  // still held.
  const auto press = [&] {
    engine::Input::SetKey(engine::Key::Escape, true);
    h.Frame();
    engine::Input::SetKey(engine::Key::Escape, false);
    h.Frame();
  };
  press();
  EXPECT_FALSE(net.houseAdShowing());
  EXPECT_TRUE(panel->activeSelf()) << "the press that closed the ad closed the panel too";
  press();
  EXPECT_FALSE(panel->activeSelf());
  engine::AdNetworks::Uninstall();
  engine::Application::ResetToDefaults();
}

}  // namespace
