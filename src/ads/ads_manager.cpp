// The farm career's ad manager.
#include "ads/ads_manager.hpp"

#include <fmt/format.h>

#include "platform/ads/ad_networks.hpp"
#include "platform/app/application.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/log.hpp"
#include "platform/core/prefab.hpp"
#include "platform/core/screen.hpp"
#include "platform/core/time.hpp"

using engine::AdNetworks::Placements;
using engine::AdNetworks::Units;
using engine::Log::Info;

// Runs the farm career's ads over two networks: ad units for banners and interstitials, placements
// for video. The first instance to awake claims the shared pointer, survives scene changes and is
// the one that initializes both networks in Start. Interstitials and the non-rewarded placement
// video draw on one pacing budget: a show asks InterstitialAllowed, then calls InterstitialShown
// just before showing, and the harvest mode's AdsController spends from the same budget. Requests
// and shows do nothing while the device is offline. Network callbacks mostly just log, but closing
// an interstitial requests the next one.
void AdsManager::ReadSettings(const nlohmann::json& json, const engine::AssetContext& ctx) {
  using engine::FieldOr;
  appId = FieldOr(json, "appId", appId, ctx);
  BannerAdId = FieldOr(json, "BannerAdId", BannerAdId, ctx);
  BigBannerAdId = FieldOr(json, "BigBannerAdId", BigBannerAdId, ctx);
  InterstitialAdId = FieldOr(json, "InterstitialAdId", InterstitialAdId, ctx);
  bHasBanner = FieldOr(json, "bHasBanner", bHasBanner, ctx);
  bShowBannerAtStart = FieldOr(json, "bShowBannerAtStart", bShowBannerAtStart, ctx);
  PlacementGameId = FieldOr(json, "PlacementGameId", PlacementGameId, ctx);
  showTestAds = FieldOr(json, "showTestAds", showTestAds, ctx);
  testAppId = FieldOr(json, "testAppId", testAppId, ctx);
  testBannerAdId = FieldOr(json, "testBannerAdId", testBannerAdId, ctx);
  testInterstitialAdId = FieldOr(json, "testInterstitialAdId", testInterstitialAdId, ctx);
  // FieldIn takes a range of 0 to 1000 but no fallback, so the key is tested first and an absent
  // one keeps the current value.
  if (json.contains("interstitialGraceLevels")) {
    interstitialGraceLevels = engine::FieldIn(json, "interstitialGraceLevels", 0, 1000, ctx);
  }
  interstitialGraceSeconds =
      FieldOr(json, "interstitialGraceSeconds", interstitialGraceSeconds, ctx);
  interstitialMinGapSeconds =
      FieldOr(json, "interstitialMinGapSeconds", interstitialMinGapSeconds, ctx);
}

// Pacing time is the sum of frame deltas, not wall-clock time; the grace period and the gap are
// both measured against it.
void AdsManager::Update() { _playSeconds += engine::Time::deltaTime(); }

// Asking has a side effect: each call counts as one chance, even when the answer is no, so ask
// once per real opportunity to show. With interstitialGraceLevels at 2, calls 1 and 2 are refused
// and call 3 goes on to the time checks.
bool AdsManager::InterstitialAllowed() {
  ++_interstitialChances;
  if (_interstitialChances <= interstitialGraceLevels) return false;
  if (_playSeconds < interstitialGraceSeconds) return false;
  // A negative stamp means there is no earlier show to keep a distance from. Otherwise, with a
  // stamp of 100 and a gap of 60, shows are refused until _playSeconds reaches 160.
  return _lastInterstitialAt < 0.0f ||
         _playSeconds - _lastInterstitialAt >= interstitialMinGapSeconds;
}

void AdsManager::InterstitialShown() { _lastInterstitialAt = _playSeconds; }

bool AdsManager::Online() {
  return engine::Application::internetReachability() != engine::NetworkReachability::NotReachable;
}

void AdsManager::Awake() {
  if (!instance) {
    instance = this;
    engine::DontDestroyOnLoad(gameObject());
    return;
  }
  // A copy brought by a reloaded scene: only this component goes, its object stays. Disabled
  // first so it cannot start in the frames before the removal takes effect.
  SetEnabled(false);
  engine::Destroy(*this);
}

void AdsManager::OnDestroy() {
  // A discarded copy also gets here, and it must not clear the pointer to the instance that is
  // still running.
  if (instance.get() == this) instance.Reset();
}

void AdsManager::Start() {
  // Keeps a copy that never became the shared instance from initializing the networks a second
  // time.
  if (instance.get() != this) return;
  if (!Online()) {
    Info("Network Not Avaliable");
    return;
  }
  Units().Initialize([] {});
  if (bShowBannerAtStart) RequestBanner();
  RequestInterstitial();
  if (Placements().isSupported()) {
    Info(engine::Application::platform() + " supported by Advertisement");
  }
  // The manager registers itself as the listener, so the outcome arrives later in
  // OnInitializationComplete or OnInitializationFailed.
  Placements().Initialize(PlacementGameId, showTestAds, this);
}

// --- operations

void AdsManager::ShowInter() {
  if (!Online()) return;
  // Readiness is tested before pacing, so a call that finds no loaded ad uses up no chance; it
  // requests one for a later call instead.
  if (interstitial && interstitial->IsLoaded()) {
    if (!InterstitialAllowed()) return;
    InterstitialShown();
    interstitial->Show();
  } else {
    RequestInterstitial();
  }
}

void AdsManager::ShowPlacementAd() {
  if (!Online()) return;
  if (!InterstitialAllowed()) return;
  // The gap starts when the show is requested, not when the video completes.
  InterstitialShown();
  Placements().Show(VIDEO_PLACEMENT, this);
}

void AdsManager::LoadNonRewardedAd() {
  if (!Online()) return;
  Placements().Load(VIDEO_PLACEMENT, this);
}

void AdsManager::LoadRewardedAd() {
  if (!Online()) return;
  Placements().Load(REWARDED_VIDEO_PLACEMENT, this);
}

// Rewarded videos bypass the pacing: they are neither held back by the grace period or gap, nor do
// they restart the gap.
void AdsManager::ShowRewardedAd() {
  if (!Online()) return;
  Placements().Show(REWARDED_VIDEO_PLACEMENT, this);
}

void AdsManager::ShowBanner() {
  if (!Online()) return;
  RequestBanner();
}

void AdsManager::ShowBigBanner() {
  if (!Online()) return;
  RequestBigBanner();
}

void AdsManager::CloseBanner() {
  if (!Online()) return;
  if (bannerView) bannerView->Destroy();
}

void AdsManager::CloseBigBanner() {
  if (!Online()) return;
  if (bigBannerView) bigBannerView->Destroy();
}

void AdsManager::ShowCB() {}

// --- requests

void AdsManager::RequestBanner() {
  if (!Online() || !bHasBanner) return;
  const std::string& id = showTestAds ? testBannerAdId : BannerAdId;
  // The view that was there stays on screen: the network keeps it until it is destroyed.
  bannerView = Units().CreateBannerView(
      id, engine::AdSize::CurrentOrientationAnchoredAdaptive(engine::Screen::width()),
      engine::AdPosition::Top);
  const engine::AdRequest request;
  // Each banner request also schedules a load of the non-rewarded placement video,
  // kPlacementLoadDelay later. With bHasBanner off, the early return skips this too.
  Invoke(&AdsManager::LoadNonRewardedAd, kPlacementLoadDelay);
  bannerView->LoadAd(request);
}

void AdsManager::RequestBigBanner() {
  if (!Online() || !bHasBanner) return;
  const std::string& id = showTestAds ? testBannerAdId : BigBannerAdId;
  bigBannerView = Units().CreateBannerView(id, engine::AdSize::MediumRectangle(),
                                           engine::AdPosition::BottomLeft);
  const engine::AdRequest request;
  bigBannerView->LoadAd(request);
}

// Holds one interstitial at a time, replacing the previous pointer. Handlers are attached before
// LoadAd so that no load result can arrive unheard. A failed load is only logged; the next online
// ShowInter that finds nothing loaded asks again.
void AdsManager::RequestInterstitial() {
  if (!Online()) return;
  const std::string& id = showTestAds ? testInterstitialAdId : InterstitialAdId;
  interstitial = Units().CreateInterstitialAd(id);
  interstitial->OnAdLoaded += [] { Info("HandleAdLoaded event received"); };
  interstitial->OnAdFailedToLoad += [](const engine::AdError& error) {
    Info("HandleFailedToReceiveAd event received with message: " + error.GetMessage());
  };
  interstitial->OnAdOpening += [] { Info("HandleAdOpened event received"); };
  interstitial->OnAdClosed += [this] {
    Info("HandleAdClosed event received");
    RequestInterstitial();
  };
  const engine::AdRequest request;
  interstitial->LoadAd(request);
}

// --- placement network listener

void AdsManager::OnInitializationComplete() { Info("Init Success"); }

void AdsManager::OnInitializationFailed(engine::PlacementInitializationError error,
                                        const std::string& message) {
  Info(fmt::format("Init Failed: [{0}]: {1}", engine::Name(error), message));
}

void AdsManager::OnPlacementLoaded(const std::string& placementId) {
  Info("Load Success: " + placementId);
}

// The log puts the error name before the placement, the reverse of the parameter order.
void AdsManager::OnPlacementFailedToLoad(const std::string& placementId,
                                         engine::PlacementLoadError error,
                                         const std::string& message) {
  Info(fmt::format("Load Failed: [{0}:{1}] {2}", engine::Name(error), placementId, message));
}

void AdsManager::OnShowFailure(const std::string&, engine::PlacementShowError error,
                               const std::string& message) {
  Info(fmt::format("Show Failed: [{0}]: {1}", engine::Name(error), message));
}

void AdsManager::OnShowStart(const std::string& placementId) { Info("Show Start: " + placementId); }

void AdsManager::OnShowClick(const std::string& placementId) { Info("Show Click: " + placementId); }

void AdsManager::OnShowComplete(const std::string& placementId,
                                engine::PlacementCompletionState state) {
  Info(fmt::format("Show Complete: [{0}] {1}", engine::Name(state), placementId));
}
