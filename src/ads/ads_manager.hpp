// The farm career's ad manager: the one component that drives both ad networks for the menus
// and levels (the harvest mode borrows its interstitials and big banner too). It survives
// scene loads; a copy brought by a reloaded scene removes itself. Every operation does nothing
// while the device reports no internet, and ad results are only logged.
#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/ads/ad_units.hpp"
#include "platform/ads/placements.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/resources/resources.hpp"

class AdsManager : public engine::Behaviour,
                   public engine::PlacementInitializationListener,
                   public engine::PlacementLoadListener,
                   public engine::PlacementShowListener {
 public:
  static constexpr const char* BANNER_PLACEMENT = "Banner_Android";
  static constexpr const char* VIDEO_PLACEMENT = "Interstitial_Android";
  static constexpr const char* REWARDED_VIDEO_PLACEMENT = "Rewarded_Android";
  // How long after a top banner request the placement interstitial is loaded.
  static constexpr float kPlacementLoadDelay = 2.0f;

  std::shared_ptr<engine::InterstitialAd> interstitial;
  // The network's library takes the app id from the app's own configuration; kept for it.
  std::string appId = "ca-app-pub-3940256099942544~1458002511";
  std::string BannerAdId = "ca-app-pub-3940256099942544/6300978111";
  std::string BigBannerAdId = "ca-app-pub-3940256099942544/6300978111";
  std::string InterstitialAdId = "ca-app-pub-3940256099942544/1033173712";
  std::shared_ptr<engine::BannerView> bannerView;
  std::shared_ptr<engine::BannerView> bigBannerView;
  // Kept for the scene; the top banner always goes to the top.
  engine::AdPosition BannerAdPosition = engine::AdPosition::Top;
  bool bHasBanner = false;
  bool bShowBannerAtStart = false;
  std::string PlacementGameId;
  // The one live manager; reads as none once it is gone.
  static inline engine::Ref<AdsManager> instance;
  bool showTestAds = false;
  std::string testAppId = "ca-app-pub-3940256099942544~1458002511";
  std::string testBannerAdId = "ca-app-pub-3940256099942544/6300978111";
  std::string testInterstitialAdId = "ca-app-pub-3940256099942544/1033173712";

  // Interstitial pacing, in seconds of play (scaled game time, so pauses and ads on screen do
  // not count): no interstitial before the player has passed `interstitialGraceLevels` level
  // ends and `interstitialGraceSeconds` of play, and none sooner than
  // `interstitialMinGapSeconds` after the last one. All 0: every request is let through.
  // Rewarded videos are never paced.
  int interstitialGraceLevels = 0;
  float interstitialGraceSeconds = 0.0f;
  float interstitialMinGapSeconds = 0.0f;

  // One chance to show an interstitial (a level end, a restart, a way home): counts it and
  // answers whether the pacing lets one show now.
  bool InterstitialAllowed();
  // Marks an interstitial as shown now, for the gap.
  void InterstitialShown();
  float PlaySeconds() const { return _playSeconds; }

  // Build settings: every key names a field above (appId, BannerAdId, ..., showTestAds);
  // keys left out keep the field's value.
  void ReadSettings(const nlohmann::json& json, const engine::AssetContext& context);

  void Awake() override;
  void Start() override;
  void OnDestroy() override;
  void Update() override;

  void ShowInter();
  void ShowPlacementAd();
  void LoadNonRewardedAd();
  void LoadRewardedAd();
  void ShowRewardedAd();
  void ShowBanner();
  void ShowBigBanner();
  void CloseBanner();
  void CloseBigBanner();
  void ShowCB();

  // --- the placement network's listener calls
  void OnInitializationComplete() override;
  void OnInitializationFailed(engine::PlacementInitializationError error,
                              const std::string& message) override;
  void OnPlacementLoaded(const std::string& placementId) override;
  void OnPlacementFailedToLoad(const std::string& placementId, engine::PlacementLoadError error,
                               const std::string& message) override;
  void OnShowFailure(const std::string& placementId, engine::PlacementShowError error,
                     const std::string& message) override;
  void OnShowStart(const std::string& placementId) override;
  void OnShowClick(const std::string& placementId) override;
  void OnShowComplete(const std::string& placementId,
                      engine::PlacementCompletionState state) override;

 private:
  float _playSeconds = 0.0f;
  int _interstitialChances = 0;
  float _lastInterstitialAt = -1.0f;

  static bool Online();
  void RequestBanner();
  void RequestBigBanner();
  void RequestInterstitial();
};
