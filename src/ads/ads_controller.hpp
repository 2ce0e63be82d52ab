// The harvest mode's own ad controller: keeps one rewarded video of the ad-unit network ready,
// tells listeners when its availability changes, shows it on request and announces the reward
// with the identifier the requester gave. It lives with the harvest scene. While any
// full-screen ad is on screen the mode's time stands still: the engine's time scale and the
// mode's own timer are held at 0 and given back as they were once the ad closes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "harvest/core/one_listener.hpp"
#include "platform/ads/ad_units.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/resources/resources.hpp"
#include "platform/ui/graphic.hpp"

class AdsController : public engine::Behaviour {
 public:
  // Raised when the availability of a rewarded video changes.
  Game::Core::OneListener<> ON_REWARDED_UPDATED;
  // Raised when the viewer earned the reward; the argument is ShowRewarded's identifier.
  Game::Core::OneListener<const std::string&> ON_REWARD_USER;

  std::vector<std::string> DeveloperDevices;
  static constexpr const char* _interstitialIOSTest = "ca-app-pub-3940256099942544/4411468910";
  static constexpr const char* _interstitiallAndroidTest = "ca-app-pub-3940256099942544/1033173712";
  // The game's own units are build settings; until a build sets them they are the published
  // test units, which any network answers.
  std::string InterstitialIOS = _interstitialIOSTest;
  std::string InterstitialAndroid = _interstitiallAndroidTest;
  static constexpr const char* _rewardedIOSTest = "ca-app-pub-3940256099942544/1712485313";
  static constexpr const char* _rewardedAndroidTest = "ca-app-pub-3940256099942544/5224354917";
  std::string RewardedIOS = _rewardedIOSTest;
  std::string RewardedAndroid = _rewardedAndroidTest;
  engine::Ref<engine::ui::Text> _adsDebugText;
  bool ShowAdsDebugText = false;

  // Build settings by field name: InterstitialIOS, InterstitialAndroid, RewardedIOS,
  // RewardedAndroid, DeveloperDevices, ShowAdsDebugText. Keys left out keep their values.
  void ReadSettings(const nlohmann::json& json, const engine::AssetContext& context);

  bool IsRewardedLoaded() const { return _isRewardedLoaded; }
  void ShowRewarded(const std::string& ID);
  void RequestRewarded();
  void ShowInterstitial();
  // True when this device's name is one of DeveloperDevices. Nothing sets _isDeveloperDevice
  // from it, so the game's own units are always asked for.
  bool IsDeveloperDevice() const;

  static constexpr float _interstitialRequestRate = 3.0f;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  bool IsHoldingTime() const { return _holdingTime; }

  // For tests and the debug line.
  const std::shared_ptr<engine::RewardedAd>& rewardedAd() const { return _rewardedAd; }
  const std::string& rewardedID() const { return _rewardedID; }

 private:
  void SetDebugText(const char* text);
  bool OwnAdOnScreen() const;
  static bool OtherAdOnScreen();
  void HoldTime(bool hold);

  std::shared_ptr<engine::InterstitialAd> _interstitial;
  std::shared_ptr<engine::RewardedAd> _rewardedAd;
  std::string _rewardedID;
  bool _isRewardedLoaded = false;
  bool _isDeveloperDevice = false;
  float _nextInterstitialRequestTime = 0;
  bool _holdingTime = false;
  float _heldTimeScale = 1.0f;
  float _heldTimerScale = 1.0f;
};
