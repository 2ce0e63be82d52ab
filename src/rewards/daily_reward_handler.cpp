// The daily gift's menu display and payout.
#include "rewards/daily_reward_handler.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/graphic.hpp"
#include "rewards/daily_rewards.hpp"
#include "rewards/tovo_reward.hpp"

void DailyRewardHandler::OnEnable() {
  _dailyrewards = DailyRewards::instance;
  if (!_dailyrewards) {
    engine::Log::Warning("No daily gift in this scene");
    return;
  }
  listeningTo_ = _dailyrewards;
  token_ = _dailyrewards->onClaimPrize.Add([this](int day) { OnClaimPrizeDailyRewards(day); });
}

void DailyRewardHandler::OnDisable() {
  if (listeningTo_) listeningTo_->onClaimPrize.Remove(token_);
  token_ = 0;
  listeningTo_.Reset();
}

void DailyRewardHandler::FixedUpdate() { UpdateUI(); }

void DailyRewardHandler::UpdateUI() {
  if (!_dailyrewards) return;
  const engine::TimeSpan left = _dailyrewards->GetTimeLeft();
  if (left.TotalSeconds() <= 0) {
    if (_available && !_available->activeSelf()) _available->SetActive(true);
    return;
  }
  if (_available && _available->activeSelf()) _available->SetActive(false);
  if (_timeText) _timeText->SetText(DailyRewards::GetFormattedTime(left));
}

void DailyRewardHandler::OpenDailyReward() {
  if (!_dailyrewards) return;
  if (auto* popup = _dailyrewards->GetComponent<DailyRewardsInterface>()) {
    popup->ShowDailyRewardPopup();
  }
}

void DailyRewardHandler::OnClaimPrizeDailyRewards(int day) {
  if (_dailyrewards)
    rewards::PayOut(_dailyrewards->GetReward(day)._rewards, rewards::GemRoute::Wallet);
  engine::Prefs::Save();
}
