// The rewarded-video results.
#include "rewards/reward_ad_panels.hpp"

#include "audio/audio_manager.hpp"
#include "farm/game_manager.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "rewards/spin_manager.hpp"

namespace {

// Carries out what a rewarded video earned and shows the short notices around it. The spin or the
// doubled reward is triggered as its sequence starts; the sequence then waits kNoticeSeconds and
// hides the panel.
void Play(const char* name) {
  if (AudioManager::instance) AudioManager::instance->PlaySound(name);
}

}  // namespace

void RewardAdPanels::Start() { _instance = this; }

void RewardAdPanels::OnDestroy() {
  // A newer panel set may have registered since, and its registration must survive this one's end.
  if (_instance.get() == this) _instance.Reset();
}

void RewardAdPanels::Reward2X() { StartSequence(DoubleReward()); }

void RewardAdPanels::FreeSpin() {
  Play("CheckPoint");
  if (Reward) Reward->SetActive(true);
  StartSequence(FreeSpinSequence());
}

void RewardAdPanels::SkippedAd() {
  Play("CheckPoint");
  if (Skipped) Skipped->SetActive(true);
  StartSequence(Notice(Skipped));
}

void RewardAdPanels::NoAdAvailable() {
  Play("CheckPoint");
  if (Failed) Failed->SetActive(true);
  StartSequence(Notice(Failed));
}

engine::Sequence RewardAdPanels::DoubleReward() {
  // A set DoubleLevelReward replaces the GameManager call, so the two never both double the
  // reward.
  if (DoubleLevelReward) {
    DoubleLevelReward();
  } else if (GameManager::Instance) {
    GameManager::Instance->Reward2x();
  } else {
    engine::Log::Info("No level running to double its reward");
  }
  co_await engine::Wait(kNoticeSeconds);
  if (Reward) Reward->SetActive(false);
}

engine::Sequence RewardAdPanels::FreeSpinSequence() {
  if (SpinWheel) SpinWheel->VideoSpin();
  co_await engine::Wait(kNoticeSeconds);
  if (Reward) Reward->SetActive(false);
}

// The panel is taken by value, so the sequence keeps its own Ref across the wait.
engine::Sequence RewardAdPanels::Notice(engine::Ref<engine::GameObject> panel) {
  co_await engine::Wait(kNoticeSeconds);
  if (panel) panel->SetActive(false);
}
