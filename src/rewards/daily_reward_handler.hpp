// The daily gift as the menu shows it: a marker while a claim is ready, otherwise the time
// left, a button that opens the gift's popup, and the payout of each claimed day.
#pragma once

#include "platform/core/callback_list.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace engine {
class GameObject;
namespace ui {
class Text;
}  // namespace ui
}  // namespace engine

class DailyRewards;

class DailyRewardHandler : public engine::Behaviour {
 public:
  engine::Ref<engine::ui::Text> _timeText;
  engine::Ref<engine::GameObject> _available;
  engine::Ref<DailyRewards> _dailyrewards;

  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;

  void UpdateUI();
  void OpenDailyReward();
  void OnClaimPrizeDailyRewards(int day);

 private:
  void Attach();

  engine::CallbackList<int>::Token token_ = 0;
  engine::Ref<DailyRewards> listeningTo_;
};
