// Game time as the frame loop sees it: scaled, unscaled and real, plus the device clocks.
#pragma once

#include <cstdint>

#include "platform/core/date_time.hpp"

namespace engine {

// Reads the running engine's clocks. Valid while an Engine exists.
struct Time {
  static float time();       // scaled game seconds (the fixed time inside FixedUpdate)
  static float deltaTime();  // scaled frame seconds (fixed step inside FixedUpdate)
  static float fixedDeltaTime();
  static float timeScale();
  static void SetTimeScale(float scale);
  static float unscaledTime();
  static float unscaledDeltaTime();
  static float realtimeSinceStartup();
  static int64_t frameCount();
  static int32_t TickCount();  // device milliseconds, signed 32 bits
  static DateTime Now();       // local date and time
};

}  // namespace engine
