// The daily gift: a claim that comes round every 24 hours, with seven day prizes played in
// turn. The gift keeps its own keys in the store, follows the engine's local clock, announces
// each claim with the day claimed and brings its own popup (DailyRewardsInterface, a
// component on the same object) that lists the days and offers the claim.
//
// Days run on while the player claims within 48 hours of the last claim, wrap after the
// seventh, and start again at the first after a longer gap. The waits run on the reward
// clock, so a device clock set back or forward and back neither pays early nor locks out.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/callback_list.hpp"
#include "platform/core/component.hpp"
#include "platform/core/date_time.hpp"
#include "platform/core/object.hpp"
#include "rewards/tovo_reward.hpp"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

class DailyRewards : public engine::Behaviour {
 public:
  static constexpr const char* kLastClaimKey = "DailyGiftLastClaim";
  static constexpr const char* kLastDayKey = "DailyGiftLastDay";
  static constexpr int kDays = 7;
  static constexpr double kCycleHours = 24;
  static constexpr double kStreakHours = 48;

  // The one gift of the running scene.
  static inline engine::Ref<DailyRewards> instance;

  // Raised after a claim with the day claimed, 0 to 6.
  engine::CallbackList<int> onClaimPrize;
  // The day prizes, day 0 first; kDays of them.
  std::vector<Tovo_Reward> rewards;

  void Awake() override;
  void OnDestroy() override;

  // The prize of a day (0 to 6). A day outside the list is a wiring mistake and throws.
  const Tovo_Reward& GetReward(int day) const;
  // Time left until the next claim: zero or less while one is available.
  engine::TimeSpan GetTimeLeft();
  // The day the next claim gives.
  int GetAvailableDay();
  // Whether this day was already claimed in the current streak.
  bool IsClaimed(int day);
  // Claims the available day and raises onClaimPrize. Refused (false) while the wait runs, and
  // while nobody listens, since then nobody would pay the prize.
  bool ClaimPrize();

  // "05 H 09 m 03 s", as the calendar counts; zero or less reads "00 H 00 m 00 s".
  static std::string GetFormattedTime(engine::TimeSpan span);

 private:
  // The stored last claim, repaired when the clock went back; nullopt when never claimed.
  std::optional<engine::DateTime> LastClaim();
};

// The gift's popup: a panel with the seven days, the markers of the days claimed and the one
// on offer, a status line and the claim button.
class DailyRewardsInterface : public engine::Behaviour {
 public:
  struct DayView {
    engine::Ref<engine::GameObject> claimed;
    engine::Ref<engine::GameObject> current;
  };

  engine::Ref<engine::GameObject> popup;
  std::vector<DayView> days;
  engine::Ref<engine::ui::Button> claimButton;
  engine::Ref<engine::ui::Text> statusText;

  void Update() override;

  void ShowDailyRewardPopup();
  void CloseDailyRewardPopup();
  // The claim button.
  void Claim();

 private:
  void Refresh();
};
