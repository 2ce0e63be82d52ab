// The follow rig and its shake.
#include "harvest/level/camera_controller.hpp"

#include "platform/core/tween.hpp"

void CameraController::OnEnable() { transform().SetPosition(engine::Vector3::zero); }

void CameraController::FixedUpdate() {
  if (Player == nullptr) return;
  // Each physics step covers the fraction Sensitivity of the remaining distance: at 0.1 a gap of
  // 10 shrinks to 9, then 8.1, so the rig slows as it closes in.
  transform().SetPosition(
      engine::Vector3::Lerp(transform().position(), Player->position(), Sensitivity));
}

void CameraController::Shake(float duration) {
  if (_shakeTransform == nullptr) return;
  engine::Tweens::ShakePosition(*_shakeTransform, duration, engine::Vec3(strength, 0, strength),
                                vibrato, kShakeRandomness, false, true);
}
