// The slow orbit.
#include "farm/rotate_camera.hpp"

#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"

// Each frame turns the camera around the target's current position, so a frame of 0.05 seconds
// moves it by 1 degree.
void RotateCamera::LateUpdate() {
  if (!target) return;
  transform().RotateAround(target->transform().position(), {0, 1, 0},
                           engine::Time::deltaTime() * kDegreesPerSecond);
}
