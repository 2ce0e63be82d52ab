// The harvest mode's own rewarded-video keeper: it keeps one video loading or ready on the
// ad-unit network, tells listeners when readiness changes, and reports an earned reward with
// the identifier the requester gave. Interstitials and banners of the harvest mode come from
// the farm career's ad manager instead.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "harvest/core/one_listener.hpp"
#include "platform/ads/ad_units.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/ui/graphic.hpp"

class AdsController : public engine::Behaviour {
 public:
  AdsController();

  // Raised when a rewarded video becomes ready or stops being ready.
  Game::Core::Event<> ON_REWARDED_UPDATED() { return Game::Core::Event<>(_onRewardedUpdated); }
  // Raised with the identifier given to ShowRewarded once the viewer has earned the reward.
  Game::Core::Event<const std::string&> ON_REWARD_USER() {
    return Game::Core::Event<const std::string&>(_onRewardUser);
  }

  // Settings: the makers' test devices and the game's own ad units.
  std::vector<std::string> DeveloperDevices;
  std::string InterstitialIOS;
  std::string InterstitialAndroid;
  std::string RewardedIOS;
  std::string RewardedAndroid;
  // Set by the layout: the on-screen status line, and whether it may be shown at all.
  engine::Ref<engine::ui::Text> _adsDebugText;
  bool ShowAdsDebugText = false;

  static constexpr const char* _interstitialIOSTest = "ca-app-pub-3940256099942544/4411468910";
  static constexpr const char* _interstitiallAndroidTest = "ca-app-pub-3940256099942544/1033173712";
  static constexpr const char* _rewardedIOSTest = "ca-app-pub-3940256099942544/1712485313";
  static constexpr const char* _rewardedAndroidTest = "ca-app-pub-3940256099942544/5224354917";
  // Seconds of game time between two rewarded requests.
  static constexpr float _interstitialRequestRate = 3.0f;

  bool IsRewardedLoaded() const { return _isRewardedLoaded; }
  // Shows the current video when the network reports it ready; otherwise does nothing.
  void ShowRewarded(const std::string& ID);
  // Starts loading a new video unless one is ready.
  void RequestRewarded();
  void ShowInterstitial();
  // True when this device's name is one of DeveloperDevices.
  bool IsDeveloperDevice() const;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void SetDebugText(const std::string& line);
  static bool HasNetwork();

  Game::Core::OneListener<> _onRewardedUpdated;
  Game::Core::OneListener<const std::string&> _onRewardUser;
  std::shared_ptr<engine::InterstitialAd> _interstitial;
  std::shared_ptr<engine::RewardedAd> _rewardedAd;
  std::string _rewardedID;
  bool _isRewardedLoaded = false;
  bool _isDeveloperDevice = false;
  float _nextInterstitialRequestTime = 0;
};
