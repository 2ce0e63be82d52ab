// Rewarded videos and their payout.
#include "rewards/rewarded_ad_manager.hpp"

#include "ads/ads_manager.hpp"
#include "platform/ads/ad_networks.hpp"
#include "platform/ads/ad_units.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"
#include "platform/ui/graphic.hpp"
#include "rewards/reward_ad_panels.hpp"

#include <algorithm>
#include <cmath>

using engine::Log::Info;

// Keeps a rewarded video loaded ahead and pays what a shown one earned. RequestRewardedAd replaces
// the current ad and wires its callbacks; a failed load plans a retry that Update starts.
// ShowRewardedAd records the ad in shown_, and PayReward and Closed find that record by ad id,
// since rewardedAd may be another ad by then. Results go to the panel set that was current at the
// show, and only while it still is.
void RewardedAdManager::Start() { RequestRewardedAd(); }

void RewardedAdManager::Update() {
  if (retryAt_ >= 0 && engine::Time::realtimeSinceStartup() >= retryAt_) {
    // A negative time means no retry is planned. It is cleared here because RequestRewardedAd can
    // return early without clearing it, and the retry would then come due on every update.
    retryAt_ = -1;
    RequestRewardedAd();
  }
}

bool RewardedAdManager::IsReady() const { return rewardedAd && rewardedAd->IsLoaded(); }

float RewardedAdManager::retryIn() const {
  if (retryAt_ < 0) return 0;
  return std::max(0.0f, retryAt_ - engine::Time::realtimeSinceStartup());
}

void RewardedAdManager::LoadFailed(uint64_t adId) {
  // A late failure of an ad since replaced must not delay the current one.
  if (!rewardedAd || rewardedAd->id() != adId) return;
  // Waits of 2, 4, 8 ... seconds, at most a minute: a network that is down is not hammered,
  // one that comes back is found again soon.
  const float wait = std::min(kLongestRetrySeconds,
                              kFirstRetrySeconds * std::pow(2.0f, static_cast<float>(failedLoads_)));
  // Raised after the wait is worked out, so the first failure waits 2 s; the sixth would give 2 *
  // 32 = 64 s and is cut to 60.
  ++failedLoads_;
  retryAt_ = engine::Time::realtimeSinceStartup() + wait;
  Info("Rewarded video failed to load; trying again in " + std::to_string(static_cast<int>(wait)) +
       " s");
}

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
  // The callbacks test this Ref before using the manager, since they may run after it is gone.
  const engine::Ref<RewardedAdManager> self(this);
  retryAt_ = -1;
  rewardedAd->OnAdLoaded += [self] {
    if (self) self->failedLoads_ = 0;
    Info("HandleRewardedAdLoaded");
  };
  rewardedAd->OnAdFailedToLoad += [self, id](const engine::AdError&) {
    if (self) self->LoadFailed(id);
  };
  rewardedAd->OnAdFailedToShow += [self, id](const engine::AdError&) {
    if (!self) return;
    if (RewardAdPanels::_instance) RewardAdPanels::_instance->NoAdAvailable();
    Info("No Ad");
    Info("HandleRewardedAdFailedToShow");
    if (Shown* s = self->Find(id)) s->ad.reset();
    self->RequestRewardedAd();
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
    // The record is made before Show, so a callback raised from within it finds the record. A
    // repeated press for the same ad adds no second record, and the first Num stands.
    if (!Find(rewardedAd->id()))
      shown_.push_back({rewardedAd->id(), Num, RewardAdPanels::_instance, false, rewardedAd});
    rewardedAd->Show();
    Info("AdLoaded");
    return;
  }
  // Nothing to show: say so, and make sure one is on its way (a load under way goes on).
  const bool loading = rewardedAd && rewardedAd->state() == engine::FullScreenAd::State::Loading;
  if (!loading) {
    // A press starts a load now instead of waiting for the planned retry, and the waits begin
    // again from the shortest.
    failedLoads_ = 0;
    RequestRewardedAd();
  }
  if (RewardAdPanels::_instance) RewardAdPanels::_instance->NoAdAvailable();
  Info("NotLoaded");
}

void RewardedAdManager::PayReward(uint64_t adId) {
  Shown* s = Find(adId);
  if (!s || s->earned) {
    Info("A reward notice for a video already paid (or never shown) pays nothing");
    return;
  }
  // Marked before the panels are checked, so a second notice stops above even when this one could
  // pay nothing.
  s->earned = true;
  RewardAdPanels* panels = s->panels.get();
  if (!panels || panels != RewardAdPanels::_instance.get()) {
    Info("The reward panels of that video are gone; nothing paid");
    return;
  }
  if (s->reward == 0) {
    // The wheel turns where the player can see it, once the video has gone.
    if (s->ad && s->ad->isPresenting()) {
      // Closed picks this up and starts the wheel.
      s->spinPending = true;
      Info("HandleUserEarnedReward");
      return;
    }
    panels->FreeSpin();
  } else if (s->reward == 1) {
    panels->Reward2X();
  }
  Info("HandleUserEarnedReward");
}

void RewardedAdManager::Closed(uint64_t adId) {
  Shown* s = Find(adId);
  // The next video is asked for at once, so the next press finds one.
  if (rewardedAd && rewardedAd->id() == adId) RequestRewardedAd();
  if (!s) return;
  // Only the ad is let go; the record stays, so a reward notice that comes after the close is
  // still paid. PayReward then finds no ad presenting and turns the wheel directly.
  s->ad.reset();
  const bool here = s->panels && s->panels.get() == RewardAdPanels::_instance.get();
  if (s->earned) {
    if (s->spinPending && here) {
      s->spinPending = false;
      s->panels->FreeSpin();
    }
    return;
  }
  // Closed before the reward was earned: tell the player why nothing came.
  if (here) s->panels->SkippedAd();
}

void RewardedVideoButton::Update() {
  // Busy wins over the video's own state, and without a manager the button counts as waiting.
  const State state = busy && busy()           ? State::Busy
                      : !(ads && ads->IsReady()) ? State::Waiting
                                                 : State::Ready;
  // Label and face are touched only when the state changes, so a new readyText or busyText shows
  // at the next change.
  if (state == state_) return;
  state_ = state;
  if (label) {
    label->SetText(state == State::Ready     ? readyText
                   : state == State::Waiting ? std::string(kWaitingText)
                                             : busyText);
  }
  if (face) {
    engine::Vec4 c = face->color();
    c.a = state == State::Ready ? 1.0f : 0.55f;
    face->SetColor(c);
  }
}
