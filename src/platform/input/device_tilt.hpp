// The device's tilt for the tilt steering scheme: how far the player has turned the screen like
// a steering wheel. In the page it comes from the browser's orientation events; builds without
// a motion sensor have none.
#pragma once

namespace engine::DeviceTilt {

// Roll, in degrees, that steers to full lock.
inline constexpr float kFullLockDegrees = 30.0f;

// Steering, -1 (left) .. 1 (right), from an orientation reading as browsers give it: beta and
// gamma in degrees (the device's front-back and left-right tilt about its own axes), and the
// screen's angle from the device's natural orientation (0, 90, 180 or 270, anticlockwise).
// The roll is the screen's own sideways tilt, so it reads the same however steeply the screen
// is held and whichever way round it is turned: its right edge lower steers right.
float SteerFromOrientation(float beta, float gamma, float screenAngle);

// Asks the page for orientation readings (once; the first arrives a moment later). Nothing
// where there is no page.
void Listen();
// Whether a reading has arrived (the page saw an orientation event with angles in it).
bool Available();
// The steering the last reading gives; 0 while there is none.
float Read();

}  // namespace engine::DeviceTilt
