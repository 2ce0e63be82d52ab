// The reward chest's count-up.
#include "rewards/reward_box.hpp"

#include <limits>
#include <string>

#include "platform/core/game_object.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/graphic.hpp"

namespace {

// Counts a reward up on screen, adds it to a stored total and then offers OK. Enabling the object
// starts Chest, which picks the coin or the experience path by mRewardType. Both paths run Count
// for the animation and write the new total only once it has finished.
void Show(const engine::Ref<engine::GameObject>& go, bool on) {
  if (go) go->SetActive(on);
}

// Adds in 64 bits and clamps, so a total near the top stays at 2147483647 instead of overflowing.
int32_t SaturatingAdd(int32_t a, int32_t b) {
  const int64_t s = static_cast<int64_t>(a) + b;
  if (s > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
  if (s < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(s);
}

}  // namespace

// For 1 or more left the jump never exceeds what is left. For 0 it is still 1, which is what lets
// Count end.
int32_t RewardBox::CountStep(int32_t left) {
  if (left > 5000) return 1000;
  if (left > 2000) return 500;
  if (left > 1000) return 100;
  if (left > 500) return 50;
  if (left > 100) return 20;
  if (left > 10) return 10;
  return 1;
}

void RewardBox::OnEnable() { StartSequence(Chest()); }

void RewardBox::OK() {
  Rewarded = true;
  gameObject().SetActive(false);
}

engine::Sequence RewardBox::Chest() {
  Show(OkBtn, false);
  Show(CharacterCard, false);
  Show(CoinsCard, false);
  // The type and amount are read after this wait, so a caller may activate the box first and fill
  // them in right after, as DailyRewardManager::Claim does.
  co_await engine::EndOfFrame();
  if (cardsFoundText) cardsFoundText->SetText("");
  if (mRewardType == RewardType::coins) {
    Show(CoinsCard, true);
    co_await CountCoins();
  } else if (mRewardType == RewardType::xp) {
    Show(XpCard, true);
    co_await CountXp();
  }
}

engine::Sequence RewardBox::Count() {
  // Stops one step past the amount, so the amount itself is always the last number shown.
  for (int64_t k = 0; k <= Cashtogive;) {
    if (cardsFoundText) cardsFoundText->SetText(std::to_string(k));
    // With 25 to give, the text shows 0, 10, 20, then 21 to 25; the last step makes k 26 and the
    // loop ends.
    k += CountStep(static_cast<int32_t>(Cashtogive - k));
    co_await engine::Wait(kStepSeconds);
  }
}

engine::Sequence RewardBox::CountCoins() {
  if (cardsFoundText) cardsFoundText->gameObject().SetActive(false);
  const int32_t total = engine::Prefs::GetInt(kCoinsKey, 0);
  if (TotalCashText) TotalCashText->SetText(std::to_string(total));
  co_await engine::Wait(0.1f);
  if (cardsFoundText) cardsFoundText->gameObject().SetActive(true);
  co_await engine::Wait(0.1f);
  co_await Count();
  Show(highlightCash, true);
  co_await engine::Wait(1.2f);
  if (highlightCash) {
    if (TotalCashText2) TotalCashText2->SetText("+" + std::to_string(Cashtogive));
    Show(highlightCash, false);
  }
  const int32_t after = SaturatingAdd(total, Cashtogive);
  if (TotalCashText) TotalCashText->SetText(std::to_string(after));
  engine::Prefs::SetInt(kCoinsKey, after);
  engine::Prefs::Save();
  co_await engine::Wait(0.1f);
  Show(OkBtn, true);
}

engine::Sequence RewardBox::CountXp() {
  if (cardsFoundText) cardsFoundText->gameObject().SetActive(false);
  const int32_t total = engine::Prefs::GetInt(kXpKey, 0);
  co_await engine::Wait(0.1f);
  if (cardsFoundText) cardsFoundText->gameObject().SetActive(true);
  co_await engine::Wait(0.1f);
  co_await Count();
  engine::Prefs::SetInt(kXpKey, SaturatingAdd(Cashtogive, total));
  engine::Prefs::Save();
  co_await engine::Wait(0.1f);
  Show(OkBtn, true);
}
