// Driving controls: steering shaping, the keyboard and gamepad source, each on-screen scheme,
// and the player's controls driving the tractor.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/screen.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics.hpp"
#include "platform/vehicle/drive_test_scene.hpp"
#include "platform/vehicle/on_screen_controls.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "support/harness.hpp"

using namespace engine;

namespace {

constexpr float kDt = 0.02f;

class Controls : public ::testing::Test {
 protected:
  void SetUp() override {
    DriveControls::Reset();
    Input::Reset();
    Screen::SetSize(1280, 720);
  }
  void TearDown() override {
    DriveControls::Reset();
    Input::Reset();
  }
};

}  // namespace

TEST_F(Controls, SteeringIsShapedByTheDeadZoneAndTheSensitivity) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    float sensitivity, raw, shaped;
  };
  const Row rows[] = {
      {3, 0.05f, 0},          {3, 0.08f, 0}, {3, 0.54f, 0.5f}, {3, -0.54f, -0.5f}, {3, 1, 1},
      {3, -1.5f, -1},         {3, nan, 0},   {6, 0.54f, 1},    {6, 0.31f, 0.5f},   {1.5f, 1, 0.5f},
      {1.5f, -0.54f, -0.25f},
  };
  for (const Row& r : rows) {
    DriveControls::SetSensitivity(r.sensitivity);
    EXPECT_NEAR(DriveControls::ShapeSteer(r.raw), r.shaped, 1e-4f)
        << "sensitivity " << r.sensitivity << " raw " << r.raw;
  }
  DriveControls::SetSensitivity(nan);
  EXPECT_FLOAT_EQ(DriveControls::sensitivity(), 1.5f);
  DriveControls::SetSensitivity(100);
  EXPECT_FLOAT_EQ(DriveControls::sensitivity(), DriveControls::kMaxSensitivity);
}

TEST_F(Controls, OnlyTheFourSchemesCanBeChosen) {
  for (int s : {2, 7, -1, 4}) DriveControls::SetScheme(s);
  EXPECT_EQ(DriveControls::scheme(), 2);
  DriveControls::SetScheme(3);
  EXPECT_EQ(DriveControls::scheme(), 3);
}

TEST_F(Controls, KeysEaseInAtTheSensitivitysRateAndTheStickIsDirect) {
  KeyboardControls keys;
  Input::SetKey(Key::Right, true);
  EXPECT_NEAR(keys.Read(kDt).steer, kDt / DriveControls::kKeySteerTime, 1e-5f);
  for (int i = 0; i < 20; ++i) keys.Read(kDt);
  EXPECT_FLOAT_EQ(keys.Read(kDt).steer, 1);
  Input::SetKey(Key::Right, false);
  Input::SetKey(Key::A, true);
  DriveControls::SetSensitivity(6);
  // Twice the neutral rate: from full right to full left in half the time.
  int reads = 0;
  while (keys.Read(kDt).steer > -1 && reads < 100) ++reads;
  EXPECT_EQ(reads + 1, static_cast<int>(std::ceil(2 * DriveControls::kKeySteerTime / kDt / 2)));
  Input::SetKey(Key::A, false);

  Input::SetKey(Key::W, true);
  Input::SetKey(Key::Space, true);
  ControlState s = keys.Read(kDt);
  EXPECT_EQ(s.throttle, 1);
  EXPECT_EQ(s.brake, 0);
  EXPECT_TRUE(s.handbrake);
  Input::SetKey(Key::W, false);
  Input::SetKey(Key::Space, false);
  Input::SetKey(Key::Down, true);
  EXPECT_EQ(keys.Read(kDt).brake, 1);
  Input::SetKey(Key::Down, false);

  // The gamepad's stick through the input axes.
  for (int i = 0; i < 20; ++i) keys.Read(kDt);
  Input::SetAxisOverride("Horizontal", 0.6f);
  Input::SetAxisOverride("Vertical", -0.5f);
  s = keys.Read(kDt);
  EXPECT_FLOAT_EQ(s.steer, 0.6f);
  EXPECT_FLOAT_EQ(s.throttle, 0);
  EXPECT_FLOAT_EQ(s.brake, 0.5f);
}

TEST_F(Controls, ButtonsAndTilt) {
  OnScreenControls c;
  auto centre = [](const ScreenRect& r) { return Vec2(r.x + r.width / 2, r.y + r.height / 2); };
  EXPECT_EQ(c.Read(ControlScheme::Buttons, kDt).steer, 0);
  const OnScreenLayout& l = c.layout();
  Input::PointerDown(0, centre(l.steerLeft));
  EXPECT_EQ(c.Read(ControlScheme::Buttons, kDt).steer, -1);
  Input::SetPointer(centre(l.steerRight));
  EXPECT_EQ(c.Read(ControlScheme::Buttons, kDt).steer, 1);
  Input::SetPointer(centre(l.accelerator));
  ControlState s = c.Read(ControlScheme::Buttons, kDt);
  EXPECT_EQ(s.throttle, 1);
  EXPECT_EQ(s.steer, 0);
  Input::SetPointer(centre(l.brake));
  EXPECT_EQ(c.Read(ControlScheme::Buttons, kDt).brake, 1);
  Input::PointerUp(0, centre(l.brake));
  EXPECT_EQ(c.Read(ControlScheme::Buttons, kDt).brake, 0);

  // Tilt: a reader when the device has one; on desktop the free pointer's place.
  DriveControls::SetTiltReader([] { return 0.4f; });
  EXPECT_FLOAT_EQ(c.Read(ControlScheme::Tilt, kDt).steer, 0.4f);
  DriveControls::SetTiltReader(nullptr);
  Input::SetPointer({0.9f * 1280, 360});
  EXPECT_NEAR(c.Read(ControlScheme::Tilt, kDt).steer, 1, 1e-4f);
  Input::SetPointer({640, 360});
  EXPECT_NEAR(c.Read(ControlScheme::Tilt, kDt).steer, 0, 1e-4f);
  // Holding a pedal keeps the tilt where it was.
  Input::PointerDown(0, centre(l.accelerator));
  s = c.Read(ControlScheme::Tilt, kDt);
  EXPECT_NEAR(s.steer, 0, 1e-4f);
  EXPECT_EQ(s.throttle, 1);
}

TEST_F(Controls, SteeringWheelTurnsWithTheDragAndComesBack) {
  OnScreenControls c;
  c.Read(ControlScheme::SteeringWheel, kDt);
  const ScreenCircle w = c.layout().wheel;
  const float r = 0.8f * w.radius;
  // A clockwise quarter turn, dragged in small moves.
  Input::PointerDown(0, w.center + Vec2(r, 0));
  for (int i = 0; i <= 9; ++i) {
    const float a = -static_cast<float>(i) * 10 * Mathf::Deg2Rad;
    Input::SetPointer(w.center + r * Vec2(std::cos(a), std::sin(a)));
    c.Read(ControlScheme::SteeringWheel, kDt);
  }
  EXPECT_NEAR(c.wheelAngle(), 90, 1e-3f);
  EXPECT_NEAR(c.Read(ControlScheme::SteeringWheel, kDt).steer, 0.5f, 1e-4f);
  // Dragging off the wheel keeps hold of it.
  Input::SetPointer(w.center + Vec2(0, -5 * r));
  EXPECT_NEAR(c.Read(ControlScheme::SteeringWheel, kDt).steer, 0.5f, 1e-4f);
  Input::PointerUp(0, w.center + Vec2(0, -5 * r));
  c.Read(ControlScheme::SteeringWheel, 0.125f);
  EXPECT_NEAR(c.wheelAngle(), 45, 1e-3f);
  c.Read(ControlScheme::SteeringWheel, 1);
  EXPECT_EQ(c.wheelAngle(), 0);
  // A press beside the wheel is a pedal press.
  Input::PointerDown(0, {c.layout().accelerator.x + 5, c.layout().accelerator.y + 5});
  EXPECT_EQ(c.Read(ControlScheme::SteeringWheel, kDt).throttle, 1);
}

TEST_F(Controls, JoystickSteersAndDrivesFromTheKnob) {
  OnScreenControls c;
  c.Read(ControlScheme::Joystick, kDt);
  const ScreenCircle j = c.layout().joystick;
  Input::PointerDown(0, j.center + 0.5f * j.radius * Vec2(1, 1));
  ControlState s = c.Read(ControlScheme::Joystick, kDt);
  EXPECT_NEAR(s.steer, 0.5f, 1e-4f);
  EXPECT_NEAR(s.throttle, 0.5f, 1e-4f);
  EXPECT_EQ(s.brake, 0);
  Input::SetPointer(j.center + Vec2(-0.2f * j.radius, -3 * j.radius));
  s = c.Read(ControlScheme::Joystick, kDt);
  EXPECT_NEAR(glm::length(c.joystickKnob()), 1, 1e-4f);
  EXPECT_LT(s.steer, 0);
  EXPECT_GT(s.brake, 0.9f);
  Input::PointerUp(0, j.center);
  s = c.Read(ControlScheme::Joystick, kDt);
  EXPECT_EQ(s.steer, 0);
  EXPECT_EQ(s.brake, 0);
  // No pedals in this scheme.
  Input::PointerDown(0, {c.layout().accelerator.x + 5, c.layout().accelerator.y + 5});
  EXPECT_EQ(c.Read(ControlScheme::Joystick, kDt).throttle, 0);
}

TEST_F(Controls, ThePlayersControlsDriveTheTractorWithKeysAndWithEachScheme) {
  struct Row {
    const char* what;
    int scheme;
    std::function<void(const OnScreenLayout&)> press;  // with W held for throttle
    float sign;                                        // which way it should turn
  };
  auto centre = [](const ScreenRect& r) { return Vec2(r.x + r.width / 2, r.y + r.height / 2); };
  const Row rows[] = {
      {"keys", 0, [](const OnScreenLayout&) { Input::SetKey(Key::D, true); }, 1},
      {"buttons", 0, [&](const OnScreenLayout& l) { Input::PointerDown(0, centre(l.steerLeft)); },
       -1},
      {"tilt", 1, [](const OnScreenLayout&) { DriveControls::SetTiltReader([] { return 0.7f; }); },
       1},
      {"steering wheel", 2,
       [](const OnScreenLayout& l) {
         // Grabbed at the top and pulled anticlockwise a little: steer left.
         Input::PointerDown(0, l.wheel.center + Vec2(0, 0.8f * l.wheel.radius));
       },
       -1},
      {"joystick", 3,
       [](const OnScreenLayout& l) {
         Input::PointerDown(0, l.joystick.center + l.joystick.radius * Vec2(0.8f, 0.5f));
       },
       1},
  };
  for (const Row& row : rows) {
    DriveControls::Reset();
    Input::Reset();
    testing_support::Harness h;
    PhysicsSystem physics{h.engine()};
    DriveTestScene scene;
    h.Build([&](Scene& s) { scene = BuildDriveTestScene(s); });
    DriveControls::SetScheme(row.scheme);
    h.Frames(50, kDt);
    Input::SetKey(Key::W, true);
    const OnScreenLayout l = OnScreenLayout::ForScreen(Screen::width(), Screen::height());
    row.press(l);
    for (int i = 0; i < 150; ++i) {
      if (row.scheme == 2 && i < 6) {
        const float a = (90 + 10 * static_cast<float>(i)) * Mathf::Deg2Rad;
        Input::SetPointer(l.wheel.center + 0.8f * l.wheel.radius * Vec2(std::cos(a), std::sin(a)));
      }
      h.Frame(kDt);
    }
    const Vec3 f = scene.tractor->transform().forward();
    EXPECT_GT(scene.tractor->forwardSpeed(), 2) << row.what;
    EXPECT_GT(row.sign * std::atan2(f.x, f.z) * Mathf::Rad2Deg, 10) << row.what;
  }
}
