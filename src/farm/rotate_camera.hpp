// A slow orbit around a target about the world's up axis, on game time.
#pragma once

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/object.hpp"

class RotateCamera : public engine::Behaviour {
 public:
  static constexpr float kDegreesPerSecond = 20.0f;

  engine::Ref<engine::GameObject> target;
  void LateUpdate() override;
};
