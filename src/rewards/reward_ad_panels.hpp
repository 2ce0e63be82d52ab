// What follows a rewarded video: the free spin or the doubled level reward it pays, and the
// short notices (reward granted, video skipped, no video) that stay up for two seconds.
#pragma once

#include <functional>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace engine {
class GameObject;
}

class SpinManager;

class RewardAdPanels : public engine::Behaviour {
 public:
  static constexpr float kNoticeSeconds = 2.0f;

  engine::Ref<engine::GameObject> Reward;
  engine::Ref<engine::GameObject> Skipped;
  engine::Ref<engine::GameObject> Failed;
  engine::Ref<SpinManager> SpinWheel;
  // The panel set rewards go to.
  static inline engine::Ref<RewardAdPanels> _instance;
  // Stands in for the running farm level's manager in tests; when empty the level's own
  // `GameManager` doubles its pending reward.
  static inline std::function<void()> DoubleLevelReward;

  void Start() override;
  void OnDestroy() override;

  void Reward2X();
  void FreeSpin();
  void SkippedAd();
  void NoAdAvailable();

 private:
  engine::Sequence DoubleReward();
  engine::Sequence FreeSpinSequence();
  engine::Sequence Notice(engine::Ref<engine::GameObject> panel);
};
