// The harvest mode's rewarded-video controller.
#include "ads/ads_controller.hpp"

#include <algorithm>

#include "ads/ads_manager.hpp"
#include "harvest/flow/game_start_behaviour.hpp"
#include "platform/ads/ad_networks.hpp"
#include "platform/ads/placements.hpp"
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
  // A full-screen ad shown by anyone else (the farm manager's interstitials) holds the mode's
  // time too; our own rewarded video holds it from its opening notification.
  HoldTime(OwnAdOnScreen() || OtherAdOnScreen());
  // Game time: a paused harvest level (time scale 0) makes no requests.
  const float now = engine::Time::time();
  if (now > _nextInterstitialRequestTime) {
    _nextInterstitialRequestTime = now + _interstitialRequestRate;
    RequestRewarded();
  }
}

bool AdsController::OwnAdOnScreen() const { return _rewardedAd && _rewardedAd->isPresenting(); }

bool AdsController::OtherAdOnScreen() {
  if (engine::AdNetworks::HasUnits() && engine::AdNetworks::Units().showing()) return true;
  return engine::AdNetworks::HasPlacements() && engine::AdNetworks::Placements().isShowing();
}

void AdsController::HoldTime(bool hold) {
  if (hold == _holdingTime) return;
  _holdingTime = hold;
  Game::Core::Timer* timer = nullptr;
  if (auto* entry = GetComponent<Game::GameStartBehaviour>()) timer = entry->Timer();
  if (hold) {
    _heldTimeScale = engine::Time::timeScale();
    _heldTimerScale = timer != nullptr ? timer->TimeScale() : 1.0f;
    engine::Time::SetTimeScale(0.0f);
    if (timer != nullptr) timer->TimeScale(0.0f);
  } else {
    engine::Time::SetTimeScale(_heldTimeScale);
    if (timer != nullptr) timer->TimeScale(_heldTimerScale);
  }
}

void AdsController::OnDestroy() {
  // A scene left behind an ad must not leave the next one frozen.
  HoldTime(false);
}

void AdsController::RequestRewarded() {
  if (_rewardedAd && (_rewardedAd->IsLoaded() || _rewardedAd->isPresenting())) return;
  const std::string id = _isDeveloperDevice ? std::string(_rewardedAndroidTest) : RewardedAndroid;
  _rewardedAd = engine::AdNetworks::Units().CreateRewardedAd(id);
  _rewardedAd->OnAdLoaded += [this] {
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
    HoldTime(true);
    ON_REWARDED_UPDATED.Invoke();
  };
  // The next video is asked for on the usual cadence once this one is off the screen.
  _rewardedAd->OnAdClosed += [this] { HoldTime(OtherAdOnScreen()); };
  _rewardedAd->OnAdFailedToShow += [this](const engine::AdError&) { HoldTime(OtherAdOnScreen()); };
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
  if (!_interstitial || !_interstitial->IsLoaded()) return;
  // The process's ad manager paces every interstitial, this mode's included.
  if (AdsManager* pacing = AdsManager::instance.get()) {
    if (!pacing->InterstitialAllowed()) return;
    pacing->InterstitialShown();
  }
  _interstitial->Show();
}

void AdsController::SetDebugText(const char* text) {
  if (_adsDebugText) _adsDebugText->SetText(text);
}
