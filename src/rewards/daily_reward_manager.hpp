// The seven-day calendar: a claim once the last one is a day old, days that follow one another
// while the player comes back within two days, and a reward box that counts the day's coins.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/date_time.hpp"
#include "platform/core/object.hpp"

namespace engine {
class GameObject;
class Sprite;
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

class RewardBox;

// One day of the calendar.
class DailyReward : public engine::Behaviour {
 public:
  enum class RewardType : int32_t { cash = 0 };

  engine::Ref<engine::ui::Text> rewardText;
  engine::Ref<engine::ui::Text> dayText;
  engine::Ref<engine::ui::Image> avatarImg;
  int32_t rewardId = 0;
  int32_t rewardCount = 1;
  int32_t id = 0;
  engine::Ref<engine::GameObject> xlock;
  engine::Ref<engine::GameObject> hint;
  engine::Ref<engine::GameObject> tickmark;
  const engine::Sprite* sp = nullptr;
  const engine::Sprite* spCash = nullptr;
  RewardType _rewardtype = RewardType::cash;

  void Start() override;
  // claimedToday: the tile on `availableReward` is the day already claimed, waiting for the
  // next; it keeps its mark and shows its tick.
  void UpdateInfo(int availableReward, bool claimedToday = false);
};

class DailyRewardManager : public engine::Behaviour {
 public:
  static constexpr const char* kLastRewardKey = "lastReward";
  static constexpr const char* kLastRewardTimeKey = "lastRewardTime";

  int32_t lastReward = -1;
  engine::DateTime lastRewardTime;
  int32_t availableReward = -1;
  engine::Ref<engine::ui::Text> TimeRemainingText;
  engine::Ref<engine::GameObject> reaminigTime;
  engine::Ref<engine::GameObject> ClaimBtn;
  std::vector<engine::Ref<DailyReward>> _dailyRewards;
  engine::Ref<RewardBox> _Rewardbox;

  void Start() override;
  void FixedUpdate() override;

  bool isRewardAvailable();
  void Claim();

  // "05 H 09 m 03 s " for a remaining time in seconds.
  static std::string RemainingText(double remainingSeconds);

 private:
  void Refresh();
  DailyReward* Tile(int index) const;

  bool shownAvailable_ = true;
};
