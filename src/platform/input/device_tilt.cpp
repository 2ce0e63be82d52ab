// The tilt steering's reading: the roll from an orientation, and in the page the browser's own
// orientation events.
#include "platform/input/device_tilt.hpp"

#include <algorithm>
#include <cmath>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

namespace engine::DeviceTilt {

float SteerFromOrientation(float beta, float gamma, float screenAngle) {
  if (!std::isfinite(beta) || !std::isfinite(gamma) || !std::isfinite(screenAngle)) return 0;
  constexpr float kRad = 3.14159265358979f / 180.0f;
  const float b = beta * kRad, g = gamma * kRad, a = screenAngle * kRad;
  // The world's up in the device's axes (x right, y to the top edge, z out of the screen), for
  // the browsers' rotation order (alpha about z, beta about x, gamma about y).
  const float upX = -std::sin(g) * std::cos(b);
  const float upY = std::sin(b);
  // The screen's right edge in the device's axes, for the screen turned anticlockwise by a.
  const float rightX = std::cos(a), rightY = -std::sin(a);
  // Up leaning away from the screen's right edge means that edge is lower.
  const float lean = -(upX * rightX + upY * rightY);
  const float roll = std::asin(std::clamp(lean, -1.0f, 1.0f)) / kRad;
  return std::clamp(roll / kFullLockDegrees, -1.0f, 1.0f);
}

#ifdef __EMSCRIPTEN__
namespace {

// clang-format off
EM_JS(void, PageListenForOrientation, (), {
  if (Module.furrowTilt) return;
  Module.furrowTilt = { beta: NaN, gamma: NaN };
  function heard(e) {
    if (e.beta == null || e.gamma == null) return;
    Module.furrowTilt.beta = e.beta;
    Module.furrowTilt.gamma = e.gamma;
  }
  window.addEventListener("deviceorientation", heard);
  // Safari hands orientation to a page only when asked from a gesture.
  if (typeof DeviceOrientationEvent != "undefined" &&
      typeof DeviceOrientationEvent.requestPermission == "function") {
    var ask = function() {
      document.removeEventListener("touchend", ask);
      DeviceOrientationEvent.requestPermission().catch(function() {});
    };
    document.addEventListener("touchend", ask);
  }
});
EM_JS(double, PageTiltAxis, (int axis), {
  var t = Module.furrowTilt;
  if (!t) return NaN;
  if (axis == 0) return t.beta;
  if (axis == 1) return t.gamma;
  var o = screen.orientation;
  return o ? o.angle : (window.orientation || 0);
});
// clang-format on

}  // namespace

void Listen() {
  static bool listening = false;
  if (listening) return;
  listening = true;
  PageListenForOrientation();
}

bool Available() {
  Listen();
  return std::isfinite(PageTiltAxis(0)) && std::isfinite(PageTiltAxis(1));
}

float Read() {
  if (!Available()) return 0;
  return SteerFromOrientation(static_cast<float>(PageTiltAxis(0)),
                              static_cast<float>(PageTiltAxis(1)),
                              static_cast<float>(PageTiltAxis(2)));
}
#else
void Listen() {}
bool Available() { return false; }
float Read() { return 0; }
#endif

}  // namespace engine::DeviceTilt
