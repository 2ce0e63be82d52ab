// The free-spin timer and the wheel panel.
#include "rewards/spin_manager.hpp"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <cstdint>

#include <fmt/format.h>

#include "menus/currency_manager.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/time.hpp"
#include "platform/prefs/prefs.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/selectable.hpp"
#include "rewards/reward_clock.hpp"
#include "rewards/spin_wheel.hpp"

namespace {

bool ParseTicks(const std::string& text, uint64_t& out) {
  if (text.empty()) return false;
  const char* end = text.data() + text.size();
  const auto r = std::from_chars(text.data(), end, out);
  return r.ec == std::errc() && r.ptr == end;
}

}  // namespace

uint64_t SpinManager::NowTicks() { return static_cast<uint64_t>(rewards::RewardClock::Stamp().Ticks()); }

void SpinManager::StoreLastFreeSpin(uint64_t ticks) {
  lastFreeSpinUsed = ticks;
  engine::Prefs::SetString(kLastFreeSpinKey, std::to_string(ticks));
}

void SpinManager::Start() {
  if (!engine::Prefs::HasKey(kLastFreeSpinKey)) {
    engine::Prefs::SetString(kLastFreeSpinKey, std::to_string(NowTicks()));
  }
  if (!engine::Prefs::HasKey(kHasFreeSpinKey)) engine::Prefs::SetInt(kHasFreeSpinKey, 0);
  if (!ParseTicks(engine::Prefs::GetString(kLastFreeSpinKey), lastFreeSpinUsed)) {
    // A damaged timer restarts from now rather than handing out a spin or never giving one.
    engine::Log::Warning("The free-spin timer could not be read; it starts again from now");
    StoreLastFreeSpin(NowTicks());
  }
  if (!FreeSpinDue()) {
    if (FreeSpinBtn) FreeSpinBtn->SetActive(false);
    if (SpinBtn) SpinBtn->SetActive(true);
  }
}

float SpinManager::RemainingSeconds() {
  // On the reward clock, so a clock set back or forward and back neither pays a spin early
  // nor holds one back past the interval; the stored moment is left as it is.
  const auto since = engine::DateTime::FromTicks(
      static_cast<int64_t>(std::min<uint64_t>(lastFreeSpinUsed, INT64_MAX)));
  const auto interval = engine::TimeSpan::FromSeconds(static_cast<double>(TimeToOpen) / 1000.0);
  return static_cast<float>(rewards::RewardClock::Left(since, interval).TotalSeconds());
}

bool SpinManager::FreeSpinDue() {
  if (engine::Prefs::GetInt(kHasFreeSpinKey, 0) > 0) return true;
  if (RemainingSeconds() <= 0) {
    if (timeText) timeText->SetText("00:00:00");
    return true;
  }
  return false;
}

std::string SpinManager::CountdownText(float remainingSeconds) {
  const auto s = static_cast<int64_t>(std::trunc(remainingSeconds));
  const int64_t hours = s / 3600;
  const int64_t minutes = (s % 3600) / 60;
  const int64_t seconds = s % 60;
  return fmt::format("{}h {:02}m {:02}s", hours, minutes, seconds);
}

void SpinManager::FixedUpdate() {
  if (FreeSpinBtn && FreeSpinBtn->activeSelf()) return;
  if (timeText) {
    std::string text = CountdownText(RemainingSeconds());
    if (timeText->text() != text) timeText->SetText(std::move(text));
  }
  if (FreeSpinDue()) {
    if (FreeSpinBtn) FreeSpinBtn->SetActive(true);
    if (SpinBtn) SpinBtn->SetActive(false);
  }
}

bool SpinManager::CanAffordSpin() const {
  CurrencyManager* wallet = CurrencyManager::instance.get();
  return wallet && wallet->GetCoins() >= SpinWheel::kSpinPrice;
}

void SpinManager::Update() {
  const bool afford = CanAffordSpin();
  if (SpinBtn) {
    if (auto* b = SpinBtn->GetComponent<engine::ui::Button>()) b->SetInteractable(afford);
  }
  if (notEnoughCoins) {
    const bool show = !afford && SpinBtn && SpinBtn->activeSelf();
    if (notEnoughCoins->activeSelf() != show) notEnoughCoins->SetActive(show);
  }
  const bool turning = _spinWheel && _spinWheel->spinning;
  if (closeButton) closeButton->SetInteractable(!turning);
  if (videoButton) videoButton->SetInteractable(!turning);
}

void SpinManager::UseFreeSpin() {
  StoreLastFreeSpin(NowTicks());
  if (FreeSpinBtn) FreeSpinBtn->SetActive(false);
  if (SpinBtn) SpinBtn->SetActive(true);
  engine::Prefs::SetInt(kHasFreeSpinKey, 0);
  engine::Prefs::Save();
  // A free spin earned by a video may arrive with the wheel put away; bring it out to turn.
  if (_spinPanel && !_spinPanel->activeInHierarchy()) OpenSpinPanel();
  if (_spinWheel) _spinWheel->Spin(0);
}

void SpinManager::VideoSpin() {
  // A spin the player watched a video for: the free-spin wait goes on untouched.
  if (_spinPanel && !_spinPanel->activeInHierarchy()) OpenSpinPanel();
  if (_spinWheel) _spinWheel->Spin(0);
}

void SpinManager::UsePaidSpin() {
  if (!CanAffordSpin()) {
    engine::Log::Info("Not enough coins for a spin");
    return;
  }
  if (_spinWheel) _spinWheel->Spin(1);
}

void SpinManager::OpenSpinPanel() {
  isSpinPanelOpened = true;
  if (_spinPanel) _spinPanel->SetActive(true);
}

void SpinManager::CloseSpinPanel() {
  if (_spinWheel && _spinWheel->spinning) return;
  isSpinPanelOpened = false;
  if (_spinPanel) _spinPanel->SetActive(false);
}
