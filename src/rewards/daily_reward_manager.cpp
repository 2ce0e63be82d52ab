// The seven-day calendar and its tiles.
#include "rewards/daily_reward_manager.hpp"

#include <cmath>

#include <fmt/format.h>

#include "menus/currency_manager.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/graphic.hpp"
#include "rewards/reward_box.hpp"
#include "rewards/reward_clock.hpp"

namespace {

constexpr engine::Vec4 kWhite{1, 1, 1, 1};
constexpr engine::Vec4 kYellow{1, 0.92f, 0.016f, 1};

void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go && go->activeSelf() != on) go->SetActive(on);
}

}  // namespace

// ---------------------------------------------------------------- a day

void DailyReward::Start() {
  if (dayText) dayText->SetText("DAY " + std::to_string(id + 1));
  if (rewardText) rewardText->SetText("+" + std::to_string(rewardCount));
}

void DailyReward::UpdateInfo(int available, bool claimedToday) {
  auto* outline = GetComponent<engine::ui::Outline>();
  if (outline) {
    outline->SetEffectColor(kWhite);
    outline->SetEffectDistance({-2, -2});
  }
  if (id == available) {
    if (outline) {
      outline->SetEffectColor(kYellow);
      outline->SetEffectDistance({-3, -3});
    }
    Show(xlock, false);
    Show(hint, true);
    Show(tickmark, claimedToday);
  } else if (id < available) {
    Show(xlock, false);
    Show(hint, false);
    Show(tickmark, true);
  } else {
    Show(xlock, true);
    Show(hint, false);
    Show(tickmark, false);
  }
}

// ---------------------------------------------------------------- the calendar

void DailyRewardManager::Start() {
  if (!engine::Prefs::HasKey(kLastRewardKey)) {
    engine::Prefs::SetInt(kLastRewardKey, -1);
    engine::Prefs::Save();
  }
  Refresh();
}

void DailyRewardManager::FixedUpdate() { Refresh(); }

void DailyRewardManager::Refresh() {
  // The tiles follow the previous test, one step behind. While the next day is not due yet the
  // "Today" mark stays on the day just claimed, ticked.
  for (const auto& tile : _dailyRewards) {
    if (!tile) continue;
    if (shownAvailable_ || lastReward < 0) {
      tile->UpdateInfo(availableReward);
    } else {
      tile->UpdateInfo(lastReward, true);
    }
  }
  const bool available = isRewardAvailable();
  shownAvailable_ = available;
  Show(ClaimBtn, available);
  Show(reaminigTime, !available);
}

std::string DailyRewardManager::RemainingText(double remaining) {
  const auto hours = static_cast<int64_t>(remaining / 3600);
  const double rest = remaining - static_cast<double>(hours) * 3600;
  const auto minutes = static_cast<int64_t>(rest / 60);
  const auto seconds =
      static_cast<int64_t>(std::fmod(rest - static_cast<double>(minutes) * 60, 60));
  return fmt::format("{:02} H {:02} m {:02} s ", hours, minutes, seconds);
}

bool DailyRewardManager::isRewardAvailable() {
  availableReward = 0;
  if (!engine::Prefs::HasKey(kLastRewardTimeKey)) return true;
  const auto stored = engine::DateTime::Parse(engine::Prefs::GetString(kLastRewardTimeKey));
  if (!stored) {
    // A damaged time cannot hold the calendar shut: it reads as never claimed.
    engine::Log::Warning("The calendar's last claim time could not be read; day 1 is offered");
    engine::Prefs::DeleteKey(kLastRewardTimeKey);
    engine::Prefs::SetInt(kLastRewardKey, -1);
    return true;
  }
  lastRewardTime = *stored;
  // On the reward clock: a claim time later than the device clock is kept, and the wait never
  // runs past a day however the clock was moved.
  const engine::TimeSpan elapsed = rewards::RewardClock::Now() - lastRewardTime;
  const double days = elapsed.TotalHours() / 24.0;
  lastReward = engine::Prefs::GetInt(kLastRewardKey, 0);
  // The claimed day is -1 (none) to 6; anything else is an edited or damaged store, and one
  // past the last day would overflow here: it starts the week again.
  if (lastReward < -1 || lastReward > 6) {
    engine::Log::Warningf("Stored {} = {} is not a day of the week's calendar; day 1 is offered",
                          kLastRewardKey, lastReward);
    lastReward = -1;
    engine::Prefs::SetInt(kLastRewardKey, lastReward);
  }
  availableReward = lastReward + 1;
  if (days >= 1 && days < 2) {
    if (availableReward >= 7) availableReward = 0;
    return true;
  }
  if (days >= 2) {
    availableReward = 0;
    engine::Prefs::SetInt(kLastRewardKey, -1);
    engine::Prefs::Save();
    return true;
  }
  const double remaining =
      rewards::RewardClock::Left(lastRewardTime, engine::TimeSpan::FromHours(24)).TotalSeconds();
  if (TimeRemainingText) {
    std::string text = RemainingText(remaining);
    if (TimeRemainingText->text() != text) TimeRemainingText->SetText(std::move(text));
  }
  return false;
}

DailyReward* DailyRewardManager::Tile(int index) const {
  for (const auto& tile : _dailyRewards) {
    if (tile && tile->id == index) return tile.get();
  }
  return nullptr;
}

void DailyRewardManager::Claim() {
  // The button hides one step after a claim; a second press before that gives nothing.
  if (!isRewardAvailable()) return;
  DailyReward* tile = Tile(availableReward);
  if (!tile) {
    engine::Log::Warning(fmt::format("The calendar has no tile for day {}", availableReward + 1));
    return;
  }
  if (_Rewardbox) _Rewardbox->gameObject().SetActive(true);
  if (_Rewardbox) {
    _Rewardbox->mRewardType = RewardBox::RewardType::coins;
    _Rewardbox->Cashtogive = tile->rewardCount;
  }
  engine::Prefs::SetInt(kLastRewardKey, availableReward);
  engine::Prefs::SetString(kLastRewardTimeKey, rewards::RewardClock::Stamp().ToString());
  // The box counts the coins into a total of its own; the player also gets them to spend.
  if (CurrencyManager::instance) CurrencyManager::instance->AddCoins(tile->rewardCount);
  engine::Prefs::Save();
}
