// The camera rig of the harvest scene: follows the vehicle once per physics step and shakes the
// node below it when the vehicle bumps into a wall.
#pragma once

#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/transform.hpp"

class CameraController : public engine::Behaviour {
 public:
  engine::Transform* _shakeTransform = nullptr;
  // The vehicle to follow; set by the play state.
  engine::Transform* Player = nullptr;
  float Sensitivity = 0.1f;
  float strength = 0.1f;
  int32_t vibrato = 20;

  void OnEnable() override;
  void FixedUpdate() override;
  void Shake(float duration);

  static constexpr float kShakeRandomness = 90.0f;
};
