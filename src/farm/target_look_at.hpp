// Keeps an object turned towards a target on the horizontal plane: heading only, never pitch.
#pragma once

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/object.hpp"

class TargetLookAt : public engine::Behaviour {
 public:
  engine::Ref<engine::GameObject> target;
  void LateUpdate() override;
};
