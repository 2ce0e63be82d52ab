// Level spawning, the pause and navigation buttons, and the controllers' delayed creation.
#include "harvest/flow/harvest_game_manager.hpp"

#include <algorithm>
#include <cstdint>
#include <stdexcept>

#include "ads/ads_manager.hpp"
#include "audio/audio_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/time.hpp"
#include "platform/prefs/prefs.hpp"

namespace {

// Turns an open-ended level number into a layout and a tier, spawns the matching template, and
// runs the scene's buttons. The number is split by the size of Levels, so that list must be filled
// before any of the level arithmetic runs; an empty one throws. The buttons share the engine's
// time scale: pausing sets it to 0, and resuming, restarting or going home sets it back to 1.
void ClickSound() {
  if (AudioManager* audio = AudioManager::instance.get()) audio->PlaySound("BtnClick");
}

AdsManager* Ads() { return AdsManager::instance.get(); }

}  // namespace

void HarvestGameManager::Start() {
  Instance = this;
  Invoke(&HarvestGameManager::Tutorial, kTutorialDelay);
}

int32_t HarvestGameManager::LayoutIndex(int32_t n) const {
  const auto count = static_cast<int32_t>(Levels.size());
  if (count == 0) throw std::logic_error("the harvest scene has no level layouts");
  // The remainder keeps the sign of n, so a negative one is lifted into range: with 5 layouts, -1
  // gives -1 and then 4, while 7 gives 2.
  return ((n % count) + count) % count;
}

int32_t HarvestGameManager::LastLevel() const {
  const auto count = static_cast<int64_t>(Levels.size());
  if (count == 0) throw std::logic_error("the harvest scene has no level layouts");
  const int64_t rounds = TierLevel ? std::max<int32_t>(Rounds, 1) : 1;
  // The product is formed in 64 bits and capped before narrowing, so a large Rounds cannot
  // overflow. 5 layouts and 3 rounds give 14.
  return static_cast<int32_t>(std::min<int64_t>(count * rounds - 1, INT32_MAX));
}

int32_t HarvestGameManager::PlayableLevel(int32_t stored) const {
  return std::clamp(stored, 0, LastLevel());
}

int32_t HarvestGameManager::NextLevel(int32_t n) const {
  const int32_t last = LastLevel();
  const int32_t level = PlayableLevel(n);
  if (level < last) return level + 1;
  // Steps back to the first layout of the hardest round: with 5 layouts and 3 rounds, level 14 is
  // followed by 10, which is layout 0 at tier 2.
  return last - static_cast<int32_t>(Levels.size()) + 1;
}

int32_t HarvestGameManager::Tier(int32_t n) const {
  const auto count = static_cast<int32_t>(Levels.size());
  if (count == 0) throw std::logic_error("the harvest scene has no level layouts");
  return n > 0 ? n / count : 0;
}

engine::GameObject& HarvestGameManager::Spawn(int32_t n) {
  const auto index = static_cast<size_t>(LayoutIndex(n));
  const int32_t tier = Tier(n);
  if (engine::GameObject* previous = _spawned.get()) {
    // Out of the tag search at once; the object itself goes at the end of the frame.
    previous->SetActive(false);
    engine::Destroy(*previous);
  }
  engine::GameObject& level =
      tier > 0 && TierLevel ? engine::Instantiate(TierLevel(static_cast<int32_t>(index), tier))
                            : engine::Instantiate(Levels[index]);
  _spawned = &level;
  return level;
}

void HarvestGameManager::Home() {
  ClickSound();
  if (AdsManager* ads = Ads()) {
    ads->CloseBigBanner();
    ads->ShowPlacementAd();
  }
  // pause() leaves the scale at 0, so leaving without Resume() has to restore it here.
  engine::Time::SetTimeScale(1.0f);
  engine::Engine::Current().LoadScene(kMainMenuScene);
}

void HarvestGameManager::Restart() {
  ClickSound();
  if (AdsManager* ads = Ads()) {
    ads->CloseBigBanner();
    ads->ShowInter();
  }
  engine::Time::SetTimeScale(1.0f);
  engine::Engine::Current().LoadScene(kHarvestScene);
}

void HarvestGameManager::pause() {
  ClickSound();
  if (AdsManager* ads = Ads()) ads->ShowBigBanner();
  if (PausePanel) PausePanel->SetActive(true);
  engine::Time::SetTimeScale(0.0f);
}

void HarvestGameManager::Resume() {
  ClickSound();
  if (AdsManager* ads = Ads()) ads->CloseBigBanner();
  if (PausePanel) PausePanel->SetActive(false);
  engine::Time::SetTimeScale(1.0f);
}

void HarvestGameManager::Tutorial() {
  // The key is only read here: the panel opens at each start for as long as the key is absent.
  if (!engine::Prefs::HasKey(kTutorialKey) && TutorialPanel) TutorialPanel->SetActive(true);
}

void GameInitializer::Start() { Invoke(&GameInitializer::CreateControllers, 0.0f); }

void GameInitializer::CreateControllers() {
  if (Controllers) engine::Instantiate(Controllers);
}
