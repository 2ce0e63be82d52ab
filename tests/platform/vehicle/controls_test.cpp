// Driving controls: steering shaping, the keyboard and gamepad source, each on-screen scheme,
// and the player's controls driving the tractor.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/core/prefab.hpp"
#include "platform/core/screen.hpp"
#include "platform/input/device_tilt.hpp"
#include "platform/input/input.hpp"
#include "platform/physics/physics.hpp"
#include "platform/ui/rect_transform.hpp"
#include "platform/vehicle/drive_test_scene.hpp"
#include "platform/vehicle/on_screen_controls.hpp"
#include "platform/vehicle/vehicle_controller.hpp"
#include "support/harness.hpp"

using namespace engine;

namespace {

constexpr float kDt = 0.02f;

// Scheme, sensitivity, tilt reader and input are static state that outlives a test, so both ends
// of each test reset them. The screen size is fixed because the pointer positions used for tilt
// are worked out from a width of 1280.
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

// The on-screen panels on their own canvas, and the pointer on them through the event system.
class OnScreen : public Controls {
 protected:
  // Each test gets its own engine, and the helpers below run a frame after each pointer or scheme
  // change so that the widgets have taken it in before anything is read.
  testing_support::Harness h;
  GameObject* root = nullptr;

  void SetUp() override {
    // The test framework calls only the most derived SetUp, so the base one must be called here.
    // It goes first so that the panels are built after the reset and at the fixed screen size.
    Controls::SetUp();
    h.Build([&](Scene&) { root = &BuildOnScreenControls(); });
    h.Frame(kDt);
  }
  static ui::RectTransform& Rect(const char* name) {
    GameObject* go = FindObject(name);
    EXPECT_NE(go, nullptr) << name;
    return *go->GetComponent<ui::RectTransform>();
  }
  // A hidden panel is not found by name, so choose the scheme before asking for the place of a
  // widget that belongs to it.
  static Vec2 Centre(const char* name) { return Rect(name).screenPosition(); }
  static float Radius(const char* name) {
    const auto c = Rect(name).GetWorldCorners();
    // Half of one side, which is the radius of the circle that fits a square widget.
    return 0.5f * glm::length(c[1] - c[0]);
  }
  void Press(Vec2 at) {
    Input::PointerDown(0, at);
    h.Frame(kDt);
  }
  void MoveTo(Vec2 at) {
    Input::SetPointer(at);
    h.Frame(kDt);
  }
  // Lets go wherever the pointer is now. The frame run here already counts as time after the
  // release, which matters for the wheel's return.
  void Release() {
    Input::PointerUp(0, Input::mousePosition());
    h.Frame(kDt);
  }
  void Scheme(int s) {
    DriveControls::SetScheme(s);
    h.Frame(kDt);
  }
};

}  // namespace

TEST_F(Controls, SteeringIsShapedByTheDeadZoneAndTheSensitivity) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Row {
    float sensitivity, raw, shaped;
  };
  // The rows fit a dead zone of 0.08 with the rest stretched back to the full range, then scaled
  // by sensitivity / 3 and clamped to -1..1. For 0.31 at 6: (0.31 - 0.08) / 0.92 = 0.25, times 2
  // is 0.5. NaN input gives 0.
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
  // The last row left the sensitivity at 1.5, and that is still what is read after NaN.
  DriveControls::SetSensitivity(nan);
  EXPECT_FLOAT_EQ(DriveControls::sensitivity(), 1.5f);
  DriveControls::SetSensitivity(100);
  EXPECT_FLOAT_EQ(DriveControls::sensitivity(), DriveControls::kMaxSensitivity);
}

// The tilt scheme steers by the screen's own roll, whichever way the phone is turned and however
// steeply it is held; half lock at 15 degrees, full lock from 30.
TEST(DeviceTilt, TheScreensRollSteersWhicheverWayRoundItIsHeld) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // gamma that rolls an upright screen held at 60 degrees by 15 degrees.
  const float g15 = std::asin(std::sin(15 * Mathf::Deg2Rad) / 0.5f) * Mathf::Rad2Deg;
  struct Row {
    const char* how;
    float beta, gamma, angle, steer;
  };
  const Row rows[] = {
      {"flat on a table", 0, 0, 0, 0},
      {"upright, level", 90, 0, 0, 0},
      {"upright at 60, right edge down", 60, g15, 0, 0.5f},
      {"upright at 60, left edge down", 60, -g15, 0, -0.5f},
      {"flat, right side down", 0, 15, 0, 0.5f},
      {"flat, upside down", 0, 15, 180, -0.5f},
      {"landscape (turned left), right edge down", 15, -70, 90, 0.5f},
      {"landscape (turned left), left edge down", -15, -70, 90, -0.5f},
      {"landscape (turned right), its right edge down", -15, 70, 270, 0.5f},
      {"past full lock", 0, 60, 0, 1},
      {"past full lock the other way", -50, -80, 90, -1},
      {"no reading", nan, 10, 0, 0},
  };
  for (const Row& r : rows)
    EXPECT_NEAR(DeviceTilt::SteerFromOrientation(r.beta, r.gamma, r.angle), r.steer, 0.01f)
        << r.how;
    // Where nothing hands the game a reading, the tilt reads nothing.
#ifndef __EMSCRIPTEN__
  EXPECT_FALSE(DeviceTilt::Available());
  EXPECT_EQ(DeviceTilt::Read(), 0.0f);
#endif
}

TEST_F(Controls, OnlyTheFourSchemesCanBeChosen) {
  // The valid 2 comes first, so each of the others must leave it in place.
  for (int s : {2, 7, -1, 4}) DriveControls::SetScheme(s);
  EXPECT_EQ(DriveControls::scheme(), 2);
  DriveControls::SetScheme(3);
  EXPECT_EQ(DriveControls::scheme(), 3);
}

TEST_F(Controls, KeysEaseInAtTheSensitivitysRateAndTheStickIsDirect) {
  KeyboardControls keys;
  Input::SetKey(Key::Right, true);
  // A single read moves the steering by only the share of kKeySteerTime that has passed.
  EXPECT_NEAR(keys.Read(kDt).steer, kDt / DriveControls::kKeySteerTime, 1e-5f);
  for (int i = 0; i < 20; ++i) keys.Read(kDt);
  EXPECT_FLOAT_EQ(keys.Read(kDt).steer, 1);
  Input::SetKey(Key::Right, false);
  Input::SetKey(Key::A, true);
  DriveControls::SetSensitivity(6);
  // Twice the neutral rate: from full right to full left in half the time.
  int reads = 0;
  while (keys.Read(kDt).steer > -1 && reads < 100) ++reads;
  // The loop does not count the read that reaches -1, hence the + 1. The way from 1 to -1 is two
  // units, taking 2 * kKeySteerTime at the neutral rate; the last division by 2 is for the doubled
  // sensitivity.
  EXPECT_EQ(reads + 1, static_cast<int>(std::ceil(2 * DriveControls::kKeySteerTime / kDt / 2)));
  Input::SetKey(Key::A, false);

  Input::SetKey(Key::W, true);
  Input::SetKey(Key::Space, true);
  ControlState s = keys.Read(kDt);
  EXPECT_EQ(s.throttle, 1);
  EXPECT_EQ(s.brake, 0);
  // Space sets only the handbrake; the foot brake checked above stays at 0.
  EXPECT_TRUE(s.handbrake);
  Input::SetKey(Key::W, false);
  Input::SetKey(Key::Space, false);
  Input::SetKey(Key::Down, true);
  EXPECT_EQ(keys.Read(kDt).brake, 1);
  Input::SetKey(Key::Down, false);

  // The gamepad's stick through the input axes.
  for (int i = 0; i < 20; ++i) keys.Read(kDt);
  // The reads just before this, with no key held, let the eased key steering run back to the
  // centre first.
  Input::SetAxisOverride("Horizontal", 0.6f);
  Input::SetAxisOverride("Vertical", -0.5f);
  s = keys.Read(kDt);
  // The full 0.6 arrives on the first read, without easing. The sensitivity is still 6, so shaping
  // would have pushed it to 1.
  EXPECT_FLOAT_EQ(s.steer, 0.6f);
  EXPECT_FLOAT_EQ(s.throttle, 0);
  // One axis feeds both pedals: its negative half becomes the brake and leaves the throttle at 0.
  EXPECT_FLOAT_EQ(s.brake, 0.5f);
}

TEST_F(OnScreen, ThePanelOfTheChosenSchemeIsShownAndItsButtonsHoldWhilePressed) {
  const char* panels[] = {"Buttons", "Tilt", "Steering Wheel", "Joystick"};
  for (int scheme : {0, 1, 2, 3, 0}) {
    Scheme(scheme);
    for (int p = 0; p < 4; ++p)
      EXPECT_EQ(FindObject(panels[p]) != nullptr, p == scheme) << scheme << " " << panels[p];
  }
  const Vec2 left = Centre("Steer Left");
  Press(left);
  EXPECT_EQ(OnScreenControls::Read().steer, -1);
  // Slid onto another control, the press lets go of the first and holds the one it is on.
  MoveTo(Centre("Accelerator"));
  EXPECT_EQ(OnScreenControls::Read().steer, 0);
  EXPECT_EQ(OnScreenControls::Read().throttle, 1);
  Release();
  EXPECT_EQ(OnScreenControls::Read().throttle, 0);
  struct Row {
    const char* name;
    float ControlState::*field;
    float value;
  };
  for (const Row& r :
       {Row{"Steer Right", &ControlState::steer, 1}, Row{"Accelerator", &ControlState::throttle, 1},
        Row{"Brake", &ControlState::brake, 1}}) {
    Press(Centre(r.name));
    EXPECT_EQ(OnScreenControls::Read().*r.field, r.value) << r.name;
    Release();
    EXPECT_EQ(OnScreenControls::Read().*r.field, 0) << r.name;
  }

  // Tilt: the reader steers while the tilt panel shows; its pedals work; hidden buttons do not.
  Scheme(1);
  DriveControls::SetTiltReader([] { return 0.4f; });
  EXPECT_FLOAT_EQ(OnScreenControls::Read().steer, 0.4f);
  Press(left);
  EXPECT_FLOAT_EQ(OnScreenControls::Read().steer, 0.4f);
  Release();
  Press(Centre("Accelerator"));
  EXPECT_EQ(OnScreenControls::Read().throttle, 1);
  Release();
  // On desktop the free pointer's place stands in for the tilt.
  DriveControls::SetTiltReader(nullptr);
  Input::SetPointer({0.9f * 1280, 360});
  EXPECT_NEAR(OnScreenControls::Read().steer, 1, 1e-4f);
  Input::SetPointer({640, 360});
  EXPECT_NEAR(OnScreenControls::Read().steer, 0, 1e-4f);
  Scheme(0);
  EXPECT_EQ(OnScreenControls::Read().steer, 0);
}

// A thumb slides from one arrow to the other, and from the brake to the accelerator, without
// lifting: the control it left lets go and the one it reached takes hold, while the other thumb
// keeps its pedal.
TEST_F(OnScreen, AThumbSlidingFromOneControlToAnotherTakesTheOneItIsOn) {
  Scheme(0);
  Input::TouchDown(7, Centre("Accelerator"));
  Input::TouchDown(8, Centre("Steer Right"));
  h.Frame(kDt);
  EXPECT_EQ(OnScreenControls::Read().steer, 1);
  Input::TouchMove(8, Centre("Steer Left"));
  h.Frame(kDt);
  ControlState s = OnScreenControls::Read();
  EXPECT_EQ(s.steer, -1);
  EXPECT_EQ(s.throttle, 1);
  Input::TouchMove(8, Centre("Steer Left") + Vec2(0, 3 * Radius("Steer Left")));
  h.Frame(kDt);
  EXPECT_EQ(OnScreenControls::Read().steer, 0) << "off every control, the thumb steers nothing";
  Input::TouchMove(7, Centre("Brake"));
  h.Frame(kDt);
  s = OnScreenControls::Read();
  EXPECT_EQ(s.throttle, 0);
  EXPECT_EQ(s.brake, 1);
  Input::TouchUp(7, Centre("Brake"));
  Input::TouchUp(8, Vec2(0));
  h.Frame(kDt);
  s = OnScreenControls::Read();
  EXPECT_EQ(s.brake, 0);
  EXPECT_EQ(s.steer, 0);
  // The wheel's finger is the wheel's alone: dragged across a pedal it presses nothing.
  Scheme(2);
  Input::TouchDown(9, Centre("Wheel") + Vec2(0, 0.8f * Radius("Wheel")));
  h.Frame(kDt);
  Input::TouchMove(9, Centre("Brake"));
  h.Frame(kDt);
  EXPECT_EQ(OnScreenControls::Read().brake, 0);
  Input::TouchUp(9, Centre("Brake"));
  h.Frame(kDt);
}

// The arrows are on or off, as keys are: through the player's controls their steering eases in
// at the keys' rate and back out when let go, instead of jumping to full lock.
TEST_F(OnScreen, TheArrowsEaseInAndOutAsKeysDo) {
  Scheme(0);
  auto player = DriveControls::Player();
  Press(Centre("Steer Left"));
  float steer = 0;
  for (int i = 0; i < 3; ++i) {
    steer = player->Read(kDt).steer;
    h.Frame(kDt);
  }
  EXPECT_LT(steer, 0);
  EXPECT_GT(steer, -0.5f);
  for (int i = 0; i < 20; ++i) {
    steer = player->Read(kDt).steer;
    h.Frame(kDt);
  }
  EXPECT_FLOAT_EQ(steer, -1);
  Release();
  steer = player->Read(kDt).steer;
  EXPECT_LT(steer, -0.5f);
  for (int i = 0; i < 20; ++i) {
    h.Frame(kDt);
    steer = player->Read(kDt).steer;
  }
  EXPECT_EQ(steer, 0);
}

TEST_F(OnScreen, SteeringWheelTurnsWithTheDragAndComesBack) {
  Scheme(2);
  const Vec2 c = Centre("Wheel");
  const float r = 0.8f * Radius("Wheel");
  auto* wheel = FindObject("Wheel")->GetComponent<SteeringWheelWidget>();
  // A clockwise quarter turn, dragged in small moves.
  Press(c + Vec2(r, 0));
  for (int i = 1; i <= 9; ++i) {
    const float a = -static_cast<float>(i) * 10 * Mathf::Deg2Rad;
    MoveTo(c + r * Vec2(std::cos(a), std::sin(a)));
  }
  EXPECT_NEAR(wheel->angle(), 90, 1e-3f);
  EXPECT_NEAR(OnScreenControls::Read().steer, 90 / SteeringWheelWidget::kLock, 1e-4f);
  EXPECT_NEAR(Mathf::DeltaAngle(wheel->transform().localEulerAngles().z, -90), 0, 1e-3f);
  // Dragging off the wheel keeps hold of it; letting go lets it spring back.
  MoveTo(c + Vec2(0, -5 * r));
  EXPECT_NEAR(wheel->angle(), 90, 1e-3f);
  Release();
  h.Frame(0.125);
  EXPECT_NEAR(wheel->angle(), 90 - SteeringWheelWidget::kReturnSpeed * (kDt + 0.125f), 1e-3f);
  h.Frames(10, kDt * 10);
  EXPECT_EQ(wheel->angle(), 0);
  EXPECT_EQ(OnScreenControls::Read().steer, 0);
}

TEST_F(OnScreen, JoystickSteersAndDrivesFromTheKnob) {
  Scheme(3);
  const Vec2 c = Centre("Stick");
  const float r = Radius("Stick");
  Press(c + 0.5f * r * Vec2(1, 1));
  ControlState s = OnScreenControls::Read();
  EXPECT_NEAR(s.steer, 0.5f, 1e-3f);
  EXPECT_NEAR(s.throttle, 0.5f, 1e-3f);
  EXPECT_EQ(s.brake, 0);
  h.Frame(kDt);
  EXPECT_NEAR(glm::length(Centre("Knob") - (c + 0.5f * r * Vec2(1, 1))), 0, 0.5f);
  // Three radii below the centre. Brought back to the rim along the same line this is about -0.07
  // across and -1 down, so only the sign of the steering is checked.
  MoveTo(c + Vec2(-0.2f * r, -3 * r));
  s = OnScreenControls::Read();
  EXPECT_LT(s.steer, 0);
  EXPECT_GT(s.brake, 0.9f);
  EXPECT_EQ(s.throttle, 0);
  Release();
  s = OnScreenControls::Read();
  EXPECT_EQ(s.steer, 0);
  EXPECT_EQ(s.brake, 0);
}

TEST_F(OnScreen, TwoFingersHoldAPedalAndSteerAtOnce) {
  auto finger = [&](int64_t id, Vec2 at, bool down) {
    down ? Input::TouchDown(id, at) : Input::TouchUp(id, at);
    h.Frame(kDt);
  };
  // Buttons: throttle and steering together; lifting the steering finger keeps the throttle.
  finger(1, Centre("Accelerator"), true);
  finger(2, Centre("Steer Left"), true);
  ControlState s = OnScreenControls::Read();
  EXPECT_EQ(s.throttle, 1);
  EXPECT_EQ(s.steer, -1);
  finger(2, Centre("Steer Left"), false);
  s = OnScreenControls::Read();
  EXPECT_EQ(s.throttle, 1);
  EXPECT_EQ(s.steer, 0);
  finger(1, Centre("Accelerator"), false);
  EXPECT_EQ(OnScreenControls::Read().throttle, 0);

  // Wheel: the pedal held while a second finger turns the wheel; a third finger landing on
  // the wheel does not take it, and lifting it leaves the wheel with the second.
  Scheme(2);
  auto* wheel = FindObject("Wheel")->GetComponent<SteeringWheelWidget>();
  const Vec2 c = Centre("Wheel");
  const float r = 0.8f * Radius("Wheel");
  finger(1, Centre("Brake"), true);
  finger(2, c + Vec2(r, 0), true);
  for (int i = 1; i <= 6; ++i) {
    const float a = -static_cast<float>(i) * 10 * Mathf::Deg2Rad;
    Input::TouchMove(2, c + r * Vec2(std::cos(a), std::sin(a)));
    h.Frame(kDt);
  }
  EXPECT_NEAR(wheel->angle(), 60, 1e-3f);
  finger(3, c + Vec2(-r, 0), true);
  Input::TouchMove(3, c + Vec2(0, r));
  h.Frame(kDt);
  EXPECT_NEAR(wheel->angle(), 60, 1e-3f);
  finger(3, c + Vec2(0, r), false);
  EXPECT_TRUE(wheel->held());
  s = OnScreenControls::Read();
  EXPECT_EQ(s.brake, 1);
  EXPECT_NEAR(s.steer, 60 / SteeringWheelWidget::kLock, 1e-4f);
  finger(2, c + r * Vec2(std::cos(-1.0f), std::sin(-1.0f)), false);
  EXPECT_FALSE(wheel->held());
  EXPECT_EQ(OnScreenControls::Read().brake, 1);
  finger(1, Centre("Brake"), false);
  EXPECT_EQ(OnScreenControls::Read().brake, 0);

  // Stick: it follows the finger that took it, not a second one passing over it.
  Scheme(3);
  const Vec2 sc = Centre("Stick");
  const float sr = Radius("Stick");
  finger(1, sc + Vec2(0, 0.5f * sr), true);
  finger(2, sc + Vec2(-0.5f * sr, 0), true);
  Input::TouchMove(2, sc + Vec2(-0.9f * sr, 0));
  h.Frame(kDt);
  s = OnScreenControls::Read();
  EXPECT_NEAR(s.throttle, 0.5f, 1e-3f);
  EXPECT_NEAR(s.steer, 0, 1e-3f);
  finger(2, sc, false);
  EXPECT_NEAR(OnScreenControls::Read().throttle, 0.5f, 1e-3f);
  finger(1, sc, false);
  EXPECT_EQ(OnScreenControls::Read().throttle, 0);
}

// W supplies the throttle in each row while the row's own control steers, so this also checks that
// keys and on-screen controls work together. Steering right must give a positive heading, measured
// from +Z towards +X.
TEST_F(Controls, ThePlayersControlsDriveTheTractorWithKeysAndWithEachScheme) {
  struct Row {
    const char* what;
    int scheme;
    std::function<void(testing_support::Harness&)> press;  // W is held for the throttle
    float sign;                                            // which way it should turn
  };
  auto centre = [](const char* name) {
    return FindObject(name)->GetComponent<ui::RectTransform>()->screenPosition();
  };
  auto radius = [](const char* name) {
    const auto c = FindObject(name)->GetComponent<ui::RectTransform>()->GetWorldCorners();
    return 0.5f * glm::length(c[1] - c[0]);
  };
  const Row rows[] = {
      {"keys", 0, [](testing_support::Harness&) { Input::SetKey(Key::D, true); }, 1},
      {"buttons", 0,
       [&](testing_support::Harness&) { Input::PointerDown(0, centre("Steer Left")); }, -1},
      {"tilt", 1,
       [](testing_support::Harness&) { DriveControls::SetTiltReader([] { return 0.7f; }); }, 1},
      {"steering wheel", 2,
       [&](testing_support::Harness& h) {
         // Grabbed at the top and pulled anticlockwise: steer left.
         const Vec2 c = centre("Wheel");
         const float r = 0.8f * radius("Wheel");
         Input::PointerDown(0, c + Vec2(0, r));
         h.Frame(kDt);
         // From 90 to 150 degrees is 60 degrees anticlockwise, a steer of about -60 / 180. The
         // pointer is never released, so the wheel stays turned during the drive.
         for (int i = 1; i <= 6; ++i) {
           const float a = (90 + 10 * static_cast<float>(i)) * Mathf::Deg2Rad;
           Input::SetPointer(c + r * Vec2(std::cos(a), std::sin(a)));
           h.Frame(kDt);
         }
       },
       -1},
      {"joystick", 3,
       [&](testing_support::Harness&) {
         // The offset is about 0.94 of the radius long, so it stays inside the stick's circle.
         Input::PointerDown(0, centre("Stick") + radius("Stick") * Vec2(0.8f, 0.5f));
       },
       1},
  };
  for (const Row& row : rows) {
    // A new engine does not clear the static controls, so without this the tilt reader or a held
    // key would carry over into the next row.
    DriveControls::Reset();
    Input::Reset();
    testing_support::Harness h;
    PhysicsSystem physics{h.engine()};
    DriveTestScene scene;
    h.Build([&](Scene& s) { scene = BuildDriveTestScene(s); });
    DriveControls::SetScheme(row.scheme);
    // One second for the tractor to settle and for the chosen panel to appear, since the presses
    // look up their widgets by name.
    h.Frames(50, kDt);
    Input::SetKey(Key::W, true);
    row.press(h);
    h.Frames(150, kDt);
    const Vec3 f = scene.tractor->transform().forward();
    EXPECT_GT(scene.tractor->forwardSpeed(), 2) << row.what;
    EXPECT_GT(row.sign * std::atan2(f.x, f.z) * Mathf::Rad2Deg, 10) << row.what;
  }
}

namespace {
// A held pedal shows it is held: its picture takes the held tint while pressed, and drops it
// when let go.
TEST_F(OnScreen, AHeldPedalLooksHeld) {
  Scheme(0);
  auto* img = FindObject("Accelerator")->GetComponent<engine::ui::Image>();
  const engine::Vec4 before = img->tint();
  Press(Centre("Accelerator"));
  h.Frame(kDt);
  EXPECT_EQ(OnScreenControls::Read().throttle, 1);
  EXPECT_NE(img->tint(), before);
  Release();
  h.Frame(kDt);
  EXPECT_EQ(img->tint(), before);
}
}  // namespace
