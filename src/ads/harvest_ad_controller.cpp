// The harvest mode's rewarded-video keeper on the ad-unit network.
#include "ads/harvest_ad_controller.hpp"

#include <algorithm>

#include "harvest/core/log.hpp"
#include "platform/ads/ad_networks.hpp"
#include "platform/app/application.hpp"
#include "platform/core/time.hpp"

namespace {
// The game's own units; the build settings may replace them.
constexpr const char* kInterstitialAndroid = "furrow-harvest-interstitial-android";
constexpr const char* kInterstitialIOS = "furrow-harvest-interstitial-ios";
constexpr const char* kRewardedAndroid = "furrow-harvest-rewarded-android";
constexpr const char* kRewardedIOS = "furrow-harvest-rewarded-ios";
}  // namespace

AdsController::AdsController()
    : InterstitialIOS(kInterstitialIOS),
      InterstitialAndroid(kInterstitialAndroid),
      RewardedIOS(kRewardedIOS),
      RewardedAndroid(kRewardedAndroid) {}

bool AdsController::HasNetwork() { return engine::AdNetworks::HasUnits(); }

void AdsController::Awake() {
  if (engine::ui::Text* line = _adsDebugText.get()) {
    line->gameObject().SetActive(ShowAdsDebugText && engine::Application::isDebugBuild());
  }
}

void AdsController::Start() {
  if (!HasNetwork()) {
    Game::Log::Warning("AdsController: no ad-unit network; rewarded videos are off");
    return;
  }
  engine::AdUnitNetwork& network = engine::AdNetworks::Units();
  network.Initialize([] {});
  // Empty units, so that readiness can be asked before the first real request.
  _interstitial = network.CreateInterstitialAd("");
  _rewardedAd = network.CreateRewardedAd("");
}

void AdsController::Update() {
  // Game time stands still while the time scale is 0, and so do the requests.
  const float now = engine::Time::time();
  if (now > _nextInterstitialRequestTime) {
    _nextInterstitialRequestTime = now + _interstitialRequestRate;
    RequestRewarded();
  }
}

void AdsController::RequestRewarded() {
  if (!HasNetwork()) return;
  if (_rewardedAd && _rewardedAd->IsLoaded()) return;
  const std::string unit = _isDeveloperDevice ? _rewardedAndroidTest : RewardedAndroid;
  // The previous object goes, also while its load is pending; it then tells nothing more.
  _rewardedAd = engine::AdNetworks::Units().CreateRewardedAd(unit);
  engine::Ref<AdsController> self(this);
  _rewardedAd->OnAdLoaded += [self] {
    if (AdsController* c = self.get()) {
      c->_isRewardedLoaded = true;
      c->_onRewardedUpdated.Invoke();
      c->SetDebugText("Rewarded Ads Loaded");
    }
  };
  _rewardedAd->OnAdFailedToLoad += [self](const engine::AdError&) {
    if (AdsController* c = self.get()) {
      c->_isRewardedLoaded = false;
      c->_onRewardedUpdated.Invoke();
      c->SetDebugText("Rewarded Ads Failed to Load");
    }
  };
  _rewardedAd->OnAdOpening += [self] {
    if (AdsController* c = self.get()) {
      c->_isRewardedLoaded = false;
      c->_onRewardedUpdated.Invoke();
    }
  };
  _rewardedAd->OnUserEarnedReward += [self](const engine::AdReward&) {
    if (AdsController* c = self.get()) {
      // A copy: a handler may show the next video, which replaces the identifier.
      const std::string id = c->_rewardedID;
      c->_onRewardUser.Invoke(id);
    }
  };
  _rewardedAd->LoadAd(engine::AdRequest{});
}

void AdsController::ShowRewarded(const std::string& ID) {
  if (!_rewardedAd || !_rewardedAd->IsLoaded()) return;
  _rewardedID = ID;
  _rewardedAd->Show();
}

void AdsController::ShowInterstitial() {
  // Nothing ever loads it in this game, so this shows nothing; kept for the ad unit settings.
  if (_interstitial && _interstitial->IsLoaded()) _interstitial->Show();
}

bool AdsController::IsDeveloperDevice() const {
  const std::string device = engine::Application::deviceName();
  return std::find(DeveloperDevices.begin(), DeveloperDevices.end(), device) !=
         DeveloperDevices.end();
}

void AdsController::SetDebugText(const std::string& line) {
  if (engine::ui::Text* text = _adsDebugText.get()) text->SetText(line);
}
