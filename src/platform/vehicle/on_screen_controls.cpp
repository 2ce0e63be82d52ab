// On-screen controls: the layout for a screen size and the pointer's meaning per scheme.
#include "platform/vehicle/on_screen_controls.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/screen.hpp"
#include "platform/input/input.hpp"

namespace engine {

OnScreenLayout OnScreenLayout::ForScreen(int width, int height) {
  const float w = static_cast<float>(std::max(width, 1));
  const float h = static_cast<float>(std::max(height, 1));
  const float m = 0.03f * std::min(w, h);
  const float b = 0.18f * h;
  OnScreenLayout l;
  l.steerLeft = {m, m, b, b};
  l.steerRight = {2 * m + b, m, b, b};
  l.accelerator = {w - m - b, m, b, 1.4f * b};
  l.brake = {w - 2 * m - 2 * b, m, b, b};
  const float r = 0.2f * h;
  l.wheel = {{m + r, m + r}, r};
  l.joystick = {{m + r, m + r}, 0.8f * r};
  return l;
}

void OnScreenControls::Reset() { *this = OnScreenControls{}; }

ControlState OnScreenControls::Read(ControlScheme scheme, float dt) {
  layout_ = OnScreenLayout::ForScreen(Screen::width(), Screen::height());
  const bool down = Input::GetMouseButton(0);
  const Vec2 p = Input::mousePosition();

  // A press belongs to what it started on until the pointer is lifted, so a drag may leave the
  // wheel or the stick without letting go of it.
  if (!down) {
    grab_ = Grab::None;
  } else if (grab_ == Grab::None) {
    if (scheme == ControlScheme::SteeringWheel && layout_.wheel.Contains(p)) {
      grab_ = Grab::Wheel;
      const Vec2 d = p - layout_.wheel.center;
      pointerAngle_ = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
    } else if (scheme == ControlScheme::Joystick && layout_.joystick.Contains(p)) {
      grab_ = Grab::Joystick;
    } else {
      grab_ = Grab::Other;
    }
  }

  ControlState s;
  const bool pedalsShown = scheme != ControlScheme::Joystick;
  if (pedalsShown && grab_ == Grab::Other) {
    if (layout_.accelerator.Contains(p)) s.throttle = 1;
    if (layout_.brake.Contains(p)) s.brake = 1;
  }

  switch (scheme) {
    case ControlScheme::Buttons:
      if (grab_ == Grab::Other) {
        if (layout_.steerLeft.Contains(p)) s.steer -= 1;
        if (layout_.steerRight.Contains(p)) s.steer += 1;
      }
      break;
    case ControlScheme::Tilt:
      s.steer = DriveControls::ReadTilt();
      break;
    case ControlScheme::SteeringWheel: {
      const Vec2 d = p - layout_.wheel.center;
      // Near the hub the pointer's angle jumps about: hold the wheel still there.
      if (grab_ == Grab::Wheel && glm::length(d) > 0.15f * layout_.wheel.radius) {
        const float a = std::atan2(d.y, d.x) * Mathf::Rad2Deg;
        // Screen angles grow anticlockwise; turning the wheel clockwise steers right.
        wheelAngle_ -= Mathf::DeltaAngle(pointerAngle_, a);
        wheelAngle_ = std::clamp(wheelAngle_, -kWheelLock, kWheelLock);
        pointerAngle_ = a;
      } else if (grab_ != Grab::Wheel) {
        wheelAngle_ = Mathf::MoveTowards(wheelAngle_, 0, kWheelReturn * dt);
      }
      s.steer = wheelAngle_ / kWheelLock;
      break;
    }
    case ControlScheme::Joystick: {
      knob_ = Vec2(0);
      if (grab_ == Grab::Joystick) {
        knob_ = (p - layout_.joystick.center) / layout_.joystick.radius;
        if (glm::length(knob_) > 1) knob_ = glm::normalize(knob_);
      }
      s.steer = knob_.x;
      s.throttle = std::max(knob_.y, 0.0f);
      s.brake = std::max(-knob_.y, 0.0f);
      break;
    }
  }
  return s;
}

}  // namespace engine
