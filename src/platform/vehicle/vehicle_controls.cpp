// The keyboard source and the player's combined, shaped controls.
#include "platform/vehicle/vehicle_controls.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"
#include "platform/core/screen.hpp"
#include "platform/input/input.hpp"
#include "platform/vehicle/on_screen_controls.hpp"

namespace engine {
namespace {

// The pointer stands in for a tilt sensor on desktop: its horizontal place on the screen,
// full tilt a little short of the edges. While it is held (on a pedal) the tilt stays put.
// A phone build sets its accelerometer as the reader instead.
class PointerTilt {
 public:
  // With the pointer at three quarters of the width x is 0.5 and the tilt 0.5 / 0.8 = 0.625; full
  // tilt comes at 90% of the width. The width is raised to at least 1 so that an empty screen does
  // not divide by zero.
  float operator()() {
    if (!Input::GetMouseButton(0)) {
      const float w = static_cast<float>(std::max(Screen::width(), 1));
      const float x = Input::mousePosition().x / w * 2 - 1;
      last_ = std::clamp(x / 0.8f, -1.0f, 1.0f);
    }
    return last_;
  }

 private:
  float last_ = 0;
};

class PlayerControls : public VehicleControls {
 public:
  ControlState Read(float dt) override;
  void Reset() {
    keyboard_ = KeyboardControls{};
    arrows_ = 0;
    haveLast_ = false;
  }

 private:
  KeyboardControls keyboard_;
  float arrows_ = 0;  // the on-screen arrows' steering, eased in as the keys' is
  bool haveLast_ = false;
  const Engine* lastEngine_ = nullptr;
  int64_t lastFrame_ = 0;
  float lastTime_ = 0;
  ControlState last_;
};

struct State {
  int scheme = 0;
  float sensitivity = DriveControls::kNeutralSensitivity;
  std::function<float()> tilt = PointerTilt{};
  std::shared_ptr<PlayerControls> player = std::make_shared<PlayerControls>();
};

// Built on first use, so it is ready even for a call made during static initialisation.
State& S() {
  static State s;
  return s;
}

bool KeyPair(Key a, Key b) { return Input::GetKey(a) || Input::GetKey(b); }

ControlState PlayerControls::Read(float dt) {
  // The vehicle and the walker may both ask in one step; the pointer and the ramps move once.
  if (Engine::HasCurrent()) {
    const Engine* engine = &Engine::Current();
    const int64_t frame = engine->frameCount();
    const float time = engine->time();
    if (haveLast_ && engine == lastEngine_ && frame == lastFrame_ && time == lastTime_)
      return last_;
    lastEngine_ = engine;
    lastFrame_ = frame;
    lastTime_ = time;
    haveLast_ = true;
  }
  ControlState screen = OnScreenControls::Read();
  // The arrows are on or off, as keys are, and ease in at the keys' rate: full lock the instant
  // a thumb lands swung a tractor with its trolley round faster than the view follows.
  const float arrows = OnScreenControls::ArrowSteer();
  const float rate = dt / DriveControls::kKeySteerTime;
  arrows_ = arrows != 0 ? Mathf::MoveTowards(arrows_, arrows, rate * DriveControls::gain())
                        : Mathf::MoveTowards(arrows_, 0, 2 * rate);
  screen.steer = std::clamp(screen.steer - arrows + arrows_, -1.0f, 1.0f);
  const ControlState keys = keyboard_.Read(dt);
  ControlState s;
  s.steer = DriveControls::ShapeSteer(std::fabs(screen.steer) > std::fabs(keys.steer) ? screen.steer
                                                                                      : keys.steer);
  s.throttle = std::clamp(std::max(screen.throttle, keys.throttle), 0.0f, 1.0f);
  s.brake = std::clamp(std::max(screen.brake, keys.brake), 0.0f, 1.0f);
  s.handbrake = screen.handbrake || keys.handbrake;
  s.onScreen = screen.steer != 0 || screen.throttle != 0 || screen.brake != 0;
  last_ = s;
  return s;
}

}  // namespace

ControlState KeyboardControls::Read(float dt) {
  const float keys =
      (KeyPair(Key::Right, Key::D) ? 1.0f : 0.0f) - (KeyPair(Key::Left, Key::A) ? 1.0f : 0.0f);
  // With dt 0.02 this is 0.08 a step, so at neutral sensitivity a held key reaches full lock in 13
  // steps. Letting go returns at twice the rate, whatever the sensitivity. Opposite keys cancel to
  // 0 and leave the steering to the stick or the return to centre.
  const float rate = dt / DriveControls::kKeySteerTime;
  if (keys != 0) {
    steer_ = Mathf::MoveTowards(steer_, keys, rate * DriveControls::gain());
  } else if (const float stick = Input::GetAxis("Horizontal"); stick != 0) {
    steer_ = std::clamp(stick, -1.0f, 1.0f);
  } else {
    steer_ = Mathf::MoveTowards(steer_, 0, 2 * rate);
  }
  const float forward = std::clamp(Input::GetAxis("Vertical"), -1.0f, 1.0f);
  ControlState s;
  s.steer = steer_;
  // One axis feeds both pedals, so this source presses at most one of them at a time.
  s.throttle = std::max(forward, 0.0f);
  s.brake = std::max(-forward, 0.0f);
  s.handbrake = Input::GetKey(Key::Space);
  return s;
}

void DriveControls::SetScheme(int scheme) {
  if (scheme < 0 || scheme > 3) return;
  S().scheme = scheme;
}

int DriveControls::scheme() { return S().scheme; }

void DriveControls::SetSensitivity(float sensitivity) {
  // NaN would pass through the clamp, so the old value is kept instead.
  if (!std::isfinite(sensitivity)) return;
  S().sensitivity = std::clamp(sensitivity, kMinSensitivity, kMaxSensitivity);
}

float DriveControls::sensitivity() { return S().sensitivity; }

float DriveControls::gain() { return S().sensitivity / kNeutralSensitivity; }

float DriveControls::ShapeSteer(float raw) {
  if (!std::isfinite(raw)) return 0;
  const float a = std::fabs(raw);
  if (a <= kDeadZone) return 0;
  // The range past the dead zone is stretched back to 0..1, so steering starts from 0 at its edge
  // without a jump. A raw 0.54 gives 0.46 / 0.92 = 0.5, and at sensitivity 6 the gain of 2 makes
  // that full lock.
  const float past = (std::min(a, 1.0f) - kDeadZone) / (1 - kDeadZone);
  return std::copysign(std::min(past * gain(), 1.0f), raw);
}

void DriveControls::SetTiltReader(std::function<float()> reader) {
  // An empty function would throw when ReadTilt calls it, so it selects the pointer instead.
  S().tilt = reader ? std::move(reader) : std::function<float()>(PointerTilt{});
}

float DriveControls::ReadTilt() {
  const float t = S().tilt();
  return std::isfinite(t) ? std::clamp(t, -1.0f, 1.0f) : 0.0f;
}

std::shared_ptr<VehicleControls> DriveControls::Player() { return S().player; }

void DriveControls::Reset() {
  State& s = S();
  s.scheme = 0;
  s.sensitivity = kNeutralSensitivity;
  s.tilt = PointerTilt{};
  // Reset in place, not replaced, so vehicles that hold the shared pointer stay connected to the
  // player's controls.
  s.player->Reset();
}

}  // namespace engine
