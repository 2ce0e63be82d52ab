// The daily gift and its popup.
#include "rewards/daily_rewards.hpp"

#include <stdexcept>

#include <fmt/format.h>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/selectable.hpp"
#include "rewards/reward_clock.hpp"

using engine::DateTime;
using engine::TimeSpan;

void DailyRewards::Awake() { instance = this; }

void DailyRewards::OnDestroy() {
  if (instance.get() == this) instance.Reset();
}

const Tovo_Reward& DailyRewards::GetReward(int day) const {
  if (day < 0 || static_cast<size_t>(day) >= rewards.size()) {
    throw std::out_of_range(fmt::format("The daily gift has no prize for day {}", day));
  }
  return rewards[static_cast<size_t>(day)];
}

std::optional<DateTime> DailyRewards::LastClaim() {
  if (!engine::Prefs::HasKey(kLastClaimKey)) return std::nullopt;
  auto last = DateTime::Parse(engine::Prefs::GetString(kLastClaimKey));
  if (!last) {
    // Unreadable: start over as on a fresh install rather than lock the gift for good.
    engine::Log::Warning("The daily gift's last claim could not be read; it starts over");
    engine::Prefs::DeleteKey(kLastClaimKey);
    engine::Prefs::SetInt(kLastDayKey, -1);
    return std::nullopt;
  }
  // A claim later than the clock (set back since) is kept as it is: the waits run on the
  // reward clock, which never stands before a claim it stamped.
  return last;
}

TimeSpan DailyRewards::GetTimeLeft() {
  const auto last = LastClaim();
  if (!last) return {};
  return rewards::RewardClock::Left(*last, TimeSpan::FromHours(kCycleHours));
}

int DailyRewards::GetAvailableDay() {
  const auto last = LastClaim();
  if (!last) return 0;
  if ((rewards::RewardClock::Now() - *last).TotalHours() >= kStreakHours) return 0;
  const int lastDay = engine::Prefs::GetInt(kLastDayKey, -1);
  if (lastDay < 0 || lastDay >= kDays) return 0;
  // Within the cycle the day on offer is the one after the last claimed.
  return (lastDay + 1) % kDays;
}

bool DailyRewards::IsClaimed(int day) {
  const auto last = LastClaim();
  if (!last) return false;
  const int lastDay = engine::Prefs::GetInt(kLastDayKey, -1);
  const int next = GetAvailableDay();
  if (next == 0 && GetTimeLeft().ticks <= 0) return false;  // a new week or a broken streak
  return day <= lastDay;
}

bool DailyRewards::ClaimPrize() {
  if (GetTimeLeft().ticks > 0) return false;
  if (onClaimPrize.empty()) {
    engine::Log::Warning("Nobody pays the daily gift; claim refused");
    return false;
  }
  const int day = GetAvailableDay();
  engine::Prefs::SetString(kLastClaimKey, rewards::RewardClock::Stamp().ToString());
  engine::Prefs::SetInt(kLastDayKey, day);
  engine::Prefs::Save();
  onClaimPrize.Invoke(day);
  return true;
}

std::string DailyRewards::GetFormattedTime(TimeSpan span) {
  // The calendar's style, since both count down on one panel.
  const auto s = span.ticks <= 0 ? int64_t{0} : static_cast<int64_t>(span.TotalSeconds());
  return fmt::format("{:02} H {:02} m {:02} s", s / 3600, (s % 3600) / 60, s % 60);
}

// ---------------------------------------------------------------- the popup

void DailyRewardsInterface::ShowDailyRewardPopup() {
  if (popup) popup->SetActive(true);
  Refresh();
}

void DailyRewardsInterface::CloseDailyRewardPopup() {
  if (popup) popup->SetActive(false);
}

void DailyRewardsInterface::Claim() {
  auto* gift = GetComponent<DailyRewards>();
  if (gift && gift->ClaimPrize()) Refresh();
}

void DailyRewardsInterface::Update() {
  if (popup && popup->activeInHierarchy()) Refresh();
}

void DailyRewardsInterface::Refresh() {
  auto* gift = GetComponent<DailyRewards>();
  if (!gift) return;
  const TimeSpan left = gift->GetTimeLeft();
  const bool ready = left.ticks <= 0;
  const int offer = gift->GetAvailableDay();
  for (size_t i = 0; i < days.size(); ++i) {
    const int day = static_cast<int>(i);
    const bool claimed = gift->IsClaimed(day);
    if (days[i].claimed && days[i].claimed->activeSelf() != claimed) {
      days[i].claimed->SetActive(claimed);
    }
    const bool current = day == offer && !claimed;
    if (days[i].current && days[i].current->activeSelf() != current) {
      days[i].current->SetActive(current);
    }
  }
  if (claimButton) claimButton->SetInteractable(ready);
  if (statusText) {
    statusText->SetText(ready ? std::string("Your gift is ready!")
                              : "Next gift in " + DailyRewards::GetFormattedTime(left));
  }
}
