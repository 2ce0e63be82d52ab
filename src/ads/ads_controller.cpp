// The harvest mode's rewarded-video controller.
#include "ads/ads_controller.hpp"

#include <algorithm>

#include "platform/ads/ad_networks.hpp"
#include "platform/app/application.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"

// Keeps a rewarded ad on hand by polling from Update, and passes its events on to listeners
// through ON_REWARDED_UPDATED and ON_REWARD_USER. ReadSettings supplies the ad identifiers and the
// debug switch that the later steps read. ShowRewarded stores the caller's ID, and the reward
// handler hands it back so that listeners know which offer was earned.
void AdsController::ReadSettings(const nlohmann::json& json, const engine::AssetContext& ctx) {
  using engine::FieldOr;
  // The current value is passed as the fallback, so a key absent from the JSON leaves the field as
  // it was.
  InterstitialIOS = FieldOr(json, "InterstitialIOS", InterstitialIOS, ctx);
  InterstitialAndroid = FieldOr(json, "InterstitialAndroid", InterstitialAndroid, ctx);
  RewardedIOS = FieldOr(json, "RewardedIOS", RewardedIOS, ctx);
  RewardedAndroid = FieldOr(json, "RewardedAndroid", RewardedAndroid, ctx);
  DeveloperDevices = FieldOr(json, "DeveloperDevices", DeveloperDevices, ctx);
  ShowAdsDebugText = FieldOr(json, "ShowAdsDebugText", ShowAdsDebugText, ctx);
}

bool AdsController::IsDeveloperDevice() const {
  const std::string device = engine::Application::deviceName();
  return std::find(DeveloperDevices.begin(), DeveloperDevices.end(), device) !=
         DeveloperDevices.end();
}

void AdsController::Awake() {
  if (!_adsDebugText) return;
  // Both the setting and a debug build are needed for the text to show.
  _adsDebugText->gameObject().SetActive(ShowAdsDebugText && engine::Application::isDebugBuild());
}

void AdsController::Start() {
  engine::AdUnitNetwork& units = engine::AdNetworks::Units();
  units.Initialize([] {});
  // Objects to ask before the first real request.
  _interstitial = units.CreateInterstitialAd("");
  _rewardedAd = units.CreateRewardedAd("");
}

void AdsController::Update() {
  // Game time: a paused harvest level (time scale 0) makes no requests.
  const float now = engine::Time::time();
  // These fields pace the rewarded requests: with a rate of 5, a request at time 12 allows the
  // next one only after 17.
  if (now > _nextInterstitialRequestTime) {
    _nextInterstitialRequestTime = now + _interstitialRequestRate;
    RequestRewarded();
  }
}

void AdsController::RequestRewarded() {
  // A loaded ad is kept until it is used; otherwise a new object takes its place and gets its own
  // handlers.
  if (_rewardedAd && _rewardedAd->IsLoaded()) return;
  const std::string id = _isDeveloperDevice ? std::string(_rewardedAndroidTest) : RewardedAndroid;
  _rewardedAd = engine::AdNetworks::Units().CreateRewardedAd(id);
  // The handlers are attached before LoadAd, so a result reported during that call is not missed.
  // They capture this, so the controller must outlive their use.
  _rewardedAd->OnAdLoaded += [this] {
    // Set before the event, so a listener that reads the flag sees the new state.
    _isRewardedLoaded = true;
    ON_REWARDED_UPDATED.Invoke();
    SetDebugText("Rewarded Ads Loaded");
  };
  _rewardedAd->OnAdFailedToLoad += [this](const engine::AdError&) {
    _isRewardedLoaded = false;
    ON_REWARDED_UPDATED.Invoke();
    SetDebugText("Rewarded Ads Failed to Load");
  };
  _rewardedAd->OnAdOpening += [this] {
    _isRewardedLoaded = false;
    ON_REWARDED_UPDATED.Invoke();
  };
  _rewardedAd->OnUserEarnedReward += [this](const engine::AdReward&) {
    // Copied: a handler may start the next show, which replaces the identifier.
    const std::string id = _rewardedID;
    ON_REWARD_USER.Invoke(id);
  };
  const engine::AdRequest request;
  _rewardedAd->LoadAd(request);
}

void AdsController::ShowRewarded(const std::string& ID) {
  if (!_rewardedAd || !_rewardedAd->IsLoaded()) return;
  // Stored before Show, because the reward handler reads it and may run during that call.
  _rewardedID = ID;
  _rewardedAd->Show();
}

void AdsController::ShowInterstitial() {
  if (_interstitial && _interstitial->IsLoaded()) _interstitial->Show();
}

void AdsController::SetDebugText(const char* text) {
  if (_adsDebugText) _adsDebugText->SetText(text);
}
