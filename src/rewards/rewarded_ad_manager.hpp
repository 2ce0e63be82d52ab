// Rewarded videos of the farm career: keeps one video of the ad-unit network loaded, shows it
// when a reward button is pressed and pays what that button asked for once the viewer earned
// it: 0 a free spin of the wheel, 1 the doubled reward of the running level.
//
// Each video pays at most once, and only into the scene that showed it: a repeated reward
// notice, or one that turns up after the manager or its panels are gone, pays nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace engine {
class RewardedAd;
}

class RewardAdPanels;

class RewardedAdManager : public engine::Behaviour {
 public:
  static constexpr const char* kTestRewardedAdId = "ca-app-pub-3940256099942544/5224354917";

  std::shared_ptr<engine::RewardedAd> rewardedAd;
  std::string rewardedAdId = kTestRewardedAdId;
  int32_t rewardNum = 0;

  void Start() override;
  void ShowRewardedAd(int Num);

  // The id the next request uses: the test id while the ad manager asks for test ads.
  std::string RequestId() const;

 private:
  struct Shown {
    uint64_t adId = 0;
    int32_t reward = 0;
    engine::Ref<RewardAdPanels> panels;
    bool earned = false;
  };

  void RequestRewardedAd();
  void PayReward(uint64_t adId);
  void Closed(uint64_t adId);
  Shown* Find(uint64_t adId);

  // The videos shown by this manager, each with the reward its button chose.
  std::vector<Shown> shown_;
};
