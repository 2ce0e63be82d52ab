// Rewarded videos and their payout.
#include "rewards/rewarded_ad_manager.hpp"

#include "ads/ads_manager.hpp"
#include "platform/ads/ad_networks.hpp"
#include "platform/ads/ad_units.hpp"
#include "platform/core/log.hpp"
#include "rewards/reward_ad_panels.hpp"

using engine::Log::Info;

void RewardedAdManager::Start() { RequestRewardedAd(); }

std::string RewardedAdManager::RequestId() const {
  if (AdsManager::instance && AdsManager::instance->showTestAds) return kTestRewardedAdId;
  return rewardedAdId;
}

void RewardedAdManager::RequestRewardedAd() {
  if (!engine::AdNetworks::HasUnits()) {
    engine::Log::Warning("No ad network for rewarded videos");
    return;
  }
  if (!AdsManager::instance)
    engine::Log::Warning("No ad manager; the rewarded video uses its own id");
  rewardedAd = engine::AdNetworks::Units().CreateRewardedAd(RequestId());
  const uint64_t id = rewardedAd->id();
  const engine::Ref<RewardedAdManager> self(this);
  rewardedAd->OnAdLoaded += [] { Info("HandleRewardedAdLoaded"); };
  rewardedAd->OnAdFailedToShow += [self](const engine::AdError&) {
    if (!self) return;
    if (RewardAdPanels::_instance) RewardAdPanels::_instance->NoAdAvailable();
    Info("No Ad");
    Info("HandleRewardedAdFailedToShow");
  };
  rewardedAd->OnUserEarnedReward += [self, id](const engine::AdReward&) {
    if (!self) return;
    self->PayReward(id);
  };
  rewardedAd->OnAdOpening += [] {};
  rewardedAd->OnAdClosed += [self, id] {
    if (self) self->Closed(id);
  };
  rewardedAd->LoadAd(engine::AdRequest{});
}

RewardedAdManager::Shown* RewardedAdManager::Find(uint64_t adId) {
  for (auto& s : shown_) {
    if (s.adId == adId) return &s;
  }
  return nullptr;
}

void RewardedAdManager::ShowRewardedAd(int Num) {
  rewardNum = Num;
  if (rewardedAd && rewardedAd->IsLoaded()) {
    if (!Find(rewardedAd->id()))
      shown_.push_back({rewardedAd->id(), Num, RewardAdPanels::_instance});
    rewardedAd->Show();
    Info("AdLoaded");
  } else {
    RequestRewardedAd();
    Info("NotLoaded");
  }
}

void RewardedAdManager::PayReward(uint64_t adId) {
  Shown* s = Find(adId);
  if (!s || s->earned) {
    Info("A reward notice for a video already paid (or never shown) pays nothing");
    return;
  }
  s->earned = true;
  RewardAdPanels* panels = s->panels.get();
  if (!panels || panels != RewardAdPanels::_instance.get()) {
    Info("The reward panels of that video are gone; nothing paid");
    return;
  }
  if (s->reward == 0) {
    panels->FreeSpin();
  } else if (s->reward == 1) {
    panels->Reward2X();
  }
  Info("HandleUserEarnedReward");
}

void RewardedAdManager::Closed(uint64_t adId) {
  Shown* s = Find(adId);
  if (!s || s->earned) return;
  // Closed before the reward was earned: tell the player why nothing came.
  if (s->panels && s->panels.get() == RewardAdPanels::_instance.get()) s->panels->SkippedAd();
}
