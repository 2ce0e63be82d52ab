// Turns an object about its own up axis by a horizontal pointer drag: a drag to the right turns
// it to the left.
#pragma once

#include "platform/core/component.hpp"

class DragRotate : public engine::Behaviour {
 public:
  // The last drag value read.
  float x = 0;
  // Degrees per unit of drag per second.
  float speed = 50;

  void LateUpdate() override;
  // This frame's horizontal drag: pointer pixels moved while held, times the input's axis scale.
  static float ReadDrag();
};
