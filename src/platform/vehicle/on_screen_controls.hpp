// The on-screen driving controls as regions of the screen (pixels, origin bottom-left) and what
// the pointer on them means for each control scheme: steering buttons, pedals, a steering wheel
// turned by dragging around its centre, a joystick. Drawing them is the interface's job; it
// reads the layout, the wheel's angle and the knob's offset from here.
#pragma once

#include "platform/core/math.hpp"
#include "platform/vehicle/vehicle_controls.hpp"

namespace engine {

struct ScreenRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool Contains(Vec2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
};

struct ScreenCircle {
  Vec2 center{0, 0};
  float radius = 0;
  bool Contains(Vec2 p) const { return glm::length(p - center) <= radius; }
};

struct OnScreenLayout {
  ScreenRect steerLeft, steerRight;  // buttons
  ScreenRect accelerator, brake;     // pedals: buttons, tilt and steering wheel
  ScreenCircle wheel;                // steering wheel
  ScreenCircle joystick;             // joystick
  static OnScreenLayout ForScreen(int width, int height);
};

class OnScreenControls {
 public:
  // Wheel turn, in degrees either way, that gives full steering.
  static constexpr float kWheelLock = 180.0f;
  // How fast a released wheel turns back to the centre, in degrees per second.
  static constexpr float kWheelReturn = 360.0f;

  // The controls of `scheme` under the pointer for a step of dt seconds.
  ControlState Read(ControlScheme scheme, float dt);
  const OnScreenLayout& layout() const { return layout_; }
  float wheelAngle() const { return wheelAngle_; }  // degrees, clockwise positive
  Vec2 joystickKnob() const { return knob_; }       // -1..1 in both axes
  void Reset();

 private:
  enum class Grab { None, Wheel, Joystick, Other };
  OnScreenLayout layout_;
  Grab grab_ = Grab::None;
  float wheelAngle_ = 0;
  float pointerAngle_ = 0;
  Vec2 knob_{0, 0};
};

}  // namespace engine
