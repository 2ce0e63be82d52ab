// The wheel panel's manager: the free-spin timer kept in the store, the free and paid spin
// buttons that take turns on the panel, and opening and closing the panel.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace engine {
class GameObject;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

class SpinWheel;

class SpinManager : public engine::Behaviour {
 public:
  static constexpr const char* kLastFreeSpinKey = "lastFreeSpinUsed";
  static constexpr const char* kHasFreeSpinKey = "hasFreeSpin";
  // What the menu sets: one free spin every four hours.
  static constexpr float kFreeSpinIntervalMs = 4.0f * 60 * 60 * 1000;

  engine::Ref<engine::GameObject> FreeSpinBtn;
  engine::Ref<engine::GameObject> SpinBtn;
  engine::Ref<engine::ui::Text> timeText;
  // Ticks of 100 ns of the local clock since 1 January of year 1.
  uint64_t lastFreeSpinUsed = 0;
  float TimeToOpen = 3;
  engine::Ref<engine::GameObject> _spinPanel;
  engine::Ref<SpinWheel> _spinWheel;
  bool isSpinPanelOpened = false;
  // Shown while the player cannot afford a paid spin; the paid button is dimmed then.
  engine::Ref<engine::GameObject> notEnoughCoins;
  // The panel's close button: held while the wheel turns so a spin is always seen to its end.
  engine::Ref<engine::ui::Button> closeButton;
  // The video button for a spin: held while the wheel turns too, since a spin earned then
  // would be swallowed by the turn already under way.
  engine::Ref<engine::ui::Button> videoButton;

  void Start() override;
  void FixedUpdate() override;
  void Update() override;

  void UseFreeSpin();
  // The spin a watched video pays: free, and the free-spin countdown is left alone.
  void VideoSpin();
  void UsePaidSpin();
  void OpenSpinPanel();
  void CloseSpinPanel();

  // Seconds until the next free spin: 0 once it is due, never more than the interval.
  float RemainingSeconds();
  // Whether a free spin is due; sets timeText to "00:00:00" when the timer ran out.
  bool FreeSpinDue();
  // "2h 05m 09s" for 2 hours, 5 minutes and 9.x seconds.
  static std::string CountdownText(float remainingSeconds);

 private:
  static uint64_t NowTicks();
  void StoreLastFreeSpin(uint64_t ticks);
  bool CanAffordSpin() const;
};
