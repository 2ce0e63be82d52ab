// Driving input: what a control source produces each physics step, the keyboard and gamepad
// source, and the player's controls (the chosen control scheme plus keyboard and gamepad, with
// the steering sensitivity and dead zone applied).
#pragma once

#include <functional>
#include <memory>

namespace engine {

struct ControlState {
  float steer = 0;     // -1 full left .. 1 full right
  float throttle = 0;  // 0..1
  float brake = 0;     // 0..1; held at a standstill it drives backwards
  bool handbrake = false;
  // The direction came from an on-screen control (a thumb on a stick, which keeps correcting
  // towards what the screen shows), not from keys.
  bool onScreen = false;
};

class VehicleControls {
 public:
  virtual ~VehicleControls() = default;
  // Read once per physics step of dt seconds.
  virtual ControlState Read(float dt) = 0;
};

// Arrows or WASD (Space is the handbrake), and the gamepad's stick through the input axes.
// Keys are on or off, so their steering eases in at a rate set by the sensitivity.
class KeyboardControls : public VehicleControls {
 public:
  ControlState Read(float dt) override;

 private:
  float steer_ = 0;
};

// The control schemes the settings offer.
enum class ControlScheme { Buttons = 0, Tilt = 1, SteeringWheel = 2, Joystick = 3 };

// The player's controls, process-wide: the settings choose the scheme (which on-screen panel
// shows) and the sensitivity; the vehicle and the walking character read the result.
class DriveControls {
 public:
  static constexpr float kNeutralSensitivity = 3.0f;  // the slider's default
  static constexpr float kMinSensitivity = 0.1f;
  static constexpr float kMaxSensitivity = 10.0f;
  static constexpr float kDeadZone = 0.08f;
  // Seconds for a key to swing the steering from centre to full lock at neutral sensitivity.
  static constexpr float kKeySteerTime = 0.25f;

  // 0 on-screen buttons, 1 tilt, 2 on-screen steering wheel, 3 on-screen joystick; any other
  // value changes nothing.
  static void SetScheme(int scheme);
  static int scheme();
  static void SetSensitivity(float sensitivity);
  static float sensitivity();
  // Sensitivity relative to the neutral one.
  static float gain();
  // Dead zone, then the sensitivity's gain, then clamped to -1..1.
  static float ShapeSteer(float raw);

  // The tilt reading, -1..1 (a phone's accelerometer; on desktop the pointer's horizontal
  // position stands in unless a reader is set).
  static void SetTiltReader(std::function<float()> reader);
  static float ReadTilt();

  // The source vehicles and the walking character read: the on-screen controls shown (the
  // chosen scheme's panel, see on_screen_controls.hpp) combined with keyboard and gamepad.
  // Reading it twice in one step gives the same.
  static std::shared_ptr<VehicleControls> Player();

  // Back to scheme 0, neutral sensitivity, the desktop tilt stand-in (tests).
  static void Reset();
};

}  // namespace engine
