// The daily gift's menu display and payout.
#include "rewards/daily_reward_handler.hpp"

#include <string>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/graphic.hpp"
#include "rewards/daily_rewards.hpp"
#include "rewards/tovo_reward.hpp"

// Keeps the menu's view of the daily gift current and pays each claimed day's prize. While enabled
// it holds one listener on the gift's claim event. Each fixed step retries the hookup if it is
// still missing, then redraws the marker or the countdown from the time left. A claim comes back
// through that listener, where the day's prize is paid and the store saved.
void DailyRewardHandler::OnEnable() { Attach(); }

void DailyRewardHandler::Attach() {
  _dailyrewards = DailyRewards::instance;
  // listeningTo_ marks the gift that already holds the listener, so a repeated call adds no second
  // one, which would pay the same claim twice.
  if (!_dailyrewards || listeningTo_) return;
  listeningTo_ = _dailyrewards;
  token_ = _dailyrewards->onClaimPrize.Add([this](int day) { OnClaimPrizeDailyRewards(day); });
}

void DailyRewardHandler::OnDisable() {
  if (listeningTo_) listeningTo_->onClaimPrize.Remove(token_);
  token_ = 0;
  listeningTo_.Reset();
}

void DailyRewardHandler::FixedUpdate() {
  // The gift may wake after this handler in the same scene; join it as soon as it is there.
  if (!listeningTo_) Attach();
  UpdateUI();
}

void DailyRewardHandler::UpdateUI() {
  if (!_dailyrewards) return;
  const engine::TimeSpan left = _dailyrewards->GetTimeLeft();
  if (left.TotalSeconds() <= 0) {
    if (_available && !_available->activeSelf()) _available->SetActive(true);
    return;
  }
  if (_available && _available->activeSelf()) _available->SetActive(false);
  if (_timeText) {
    std::string text = DailyRewards::GetFormattedTime(left);
    if (_timeText->text() != text) _timeText->SetText(std::move(text));
  }
}

void DailyRewardHandler::OpenDailyReward() {
  if (!_dailyrewards) return;
  if (auto* popup = _dailyrewards->GetComponent<DailyRewardsInterface>()) {
    popup->ShowDailyRewardPopup();
  }
}

void DailyRewardHandler::OnClaimPrizeDailyRewards(int day) {
  if (_dailyrewards)
    rewards::PayOut(_dailyrewards->GetReward(day)._rewards);
  engine::Prefs::Save();
}
