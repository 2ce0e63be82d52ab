// Choices that cross scene loads. Static for the life of the process and never saved.
#pragma once

#include <cstdint>

#include "platform/core/component.hpp"

class AppController : public engine::Behaviour {
 public:
  static inline int32_t SelectedMode = 0;
  static inline int32_t SelectedLevel = 0;
  static inline int32_t selectedPlayer = 0;
  static inline bool IsNextBtn = false;
  static inline bool IsHomeBtn = false;
  static inline bool IsFromMainMenu = false;
  static inline bool IsFromModeSelection = false;
  static inline bool IsFromCharacterSelection = false;
  static inline bool IsModeBack = false;
  static inline bool IsGlanvoyBtn = false;
  static inline bool IsFromHarvestMode = false;

  // Back to the launch state; only tests and a fresh start need it.
  static void ResetForTests();
};

namespace menus {

// The loading hub's routing: the first set flag in the fixed order wins and is cleared; the
// others stay for the next pass. Returns the destination, or -1 when no flag is set.
int RouteFromHub();

// "57%" for a fill of 0.57: the whole part of fill x 100.
int ProgressPercent(float fill);

// The bar's fill for a reported load progress: progress / 0.9, clamped to 0..1.
float ProgressFill(float progress);

}  // namespace menus
