// Rewarded videos of the farm career: keeps one video of the ad-unit network loaded, shows it
// when a reward button is pressed and pays what that button asked for once the viewer earned
// it: 0 a free spin of the wheel, 1 the doubled reward of the running level.
//
// Each video pays at most once, and only into the scene that showed it: a repeated reward
// notice, or one that turns up after the manager or its panels are gone, pays nothing. The
// next video is asked for as soon as one closes, and a failed load is tried again after a
// wait that doubles each time (up to a minute), so a press finds one ready whenever the
// network has one. A press with none ready says so on screen.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

#include "platform/ui/graphic.hpp"

namespace engine {
class RewardedAd;
}  // namespace engine

class RewardAdPanels;

class RewardedAdManager : public engine::Behaviour {
 public:
  static constexpr const char* kTestRewardedAdId = "ca-app-pub-3940256099942544/5224354917";

  std::shared_ptr<engine::RewardedAd> rewardedAd;
  std::string rewardedAdId = kTestRewardedAdId;
  int32_t rewardNum = 0;

  // Waits before loading again after a failed load: the first, and the longest.
  static constexpr float kFirstRetrySeconds = 2.0f;
  static constexpr float kLongestRetrySeconds = 60.0f;

  void Start() override;
  void Update() override;
  void ShowRewardedAd(int Num);

  // A video is loaded and a press shows it.
  bool IsReady() const;
  // Seconds until the next load after a failed one; 0 when none is waiting.
  float retryIn() const;

  // The id the next request uses: the test id while the ad manager asks for test ads.
  std::string RequestId() const;

 private:
  struct Shown {
    uint64_t adId = 0;
    int32_t reward = 0;
    engine::Ref<RewardAdPanels> panels;
    bool earned = false;
    // Kept until it closes, so asking for the next video does not drop the one on screen.
    std::shared_ptr<engine::RewardedAd> ad;
    // A spin earned while the video was still up: the wheel turns once it has closed.
    bool spinPending = false;
  };

  void RequestRewardedAd();
  void LoadFailed(uint64_t adId);
  void PayReward(uint64_t adId);
  void Closed(uint64_t adId);
  Shown* Find(uint64_t adId);

  // The videos shown by this manager, each with the reward its button chose.
  std::vector<Shown> shown_;
  int failedLoads_ = 0;
  float retryAt_ = -1;  // running time of the next load after a failure; -1 none waiting
};

// A button that plays a rewarded video. While none is ready it shows it is waiting (dimmed,
// its label saying so) and still answers a press, which tells the player why nothing plays.
class RewardedVideoButton : public engine::Behaviour {
 public:
  static constexpr const char* kWaitingText = "Video loading...";

  engine::Ref<RewardedAdManager> ads;
  engine::Ref<engine::ui::Text> label;
  engine::Ref<engine::ui::Image> face;
  std::string readyText;
  // While this holds the button is held back by its panel; the label says why.
  std::function<bool()> busy;
  std::string busyText;

  void Update() override;
  bool waiting() const { return state_ == State::Waiting; }

 private:
  enum class State { Unset, Ready, Waiting, Busy };
  State state_ = State::Unset;
};
