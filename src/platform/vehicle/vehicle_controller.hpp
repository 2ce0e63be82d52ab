// A wheeled vehicle on ray-cast wheels: suspension, grip, engine, brakes, reverse and steering.
// It needs a Rigidbody on its object (the chassis, shaped by the colliders under it). Wheel rays
// meet solid colliders only, so driving through trigger zones never lifts a wheel.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/vehicle/vehicle_controls.hpp"

namespace engine {

class GameObject;
class Rigidbody;

struct WheelSettings {
  // Top of the suspension, in the vehicle object's local space; the wheel's centre hangs
  // suspensionRestLength below it.
  Vec3 connection{0, 0, 0};
  float radius = 0.5f;
  float suspensionRestLength = 0.3f;
  bool steered = false;
  bool driven = false;
  // Object placed and spun with the wheel (a child of the vehicle), if any.
  GameObject* visual = nullptr;
};

struct VehicleSettings {
  float maxEngineForce = 4500;        // newtons, shared by the driven wheels
  float maxBrakeForce = 12000;        // newtons, shared by all wheels
  float coastingForce = 800;          // newtons of rolling resistance with no pedal pressed
  // Newtons the running engine holds back with the throttle released (no pedal pressed), on
  // top of the rolling resistance; 0 lets the vehicle roll freely.
  float engineBrakeForce = 0;
  float maxSpeed = 9;                 // metres per second forward
  float maxReverseSpeed = 3.5f;       // metres per second backward
  float maxSteerAngle = 35;           // degrees at a standstill
  float highSpeedSteerFactor = 0.5f;  // of maxSteerAngle at maxSpeed
  // Share of maxSpeed the engine drives to with the steering at full lock (1: no difference);
  // in between it falls with the steering. Above it the engine holds back as when coasting.
  float fullLockSpeedFactor = 1.0f;
  float steerSpeed = 150;             // degrees per second the wheels turn
  // Below this speed (m/s) the brake pedal turns into reverse and the throttle into forward.
  float reverseSwitchSpeed = 0.4f;
  // Suspension and tyres (per unit of chassis mass where the simulation wants it).
  float suspensionStiffness = 22;
  float suspensionCompression = 2.4f;
  float suspensionRelaxation = 3.2f;
  float suspensionTravel = 0.3f;  // metres either way from rest
  float frictionSlip = 2.2f;
  float rollInfluence = 0.05f;
};

class VehicleController : public Component {
 public:
  VehicleController();
  explicit VehicleController(VehicleSettings settings);
  ~VehicleController() override;

  VehicleSettings settings;

  // Wheels are fixed once the vehicle is in the world; add them while building it.
  void AddWheel(const WheelSettings& wheel);
  int wheelCount() const { return static_cast<int>(wheels_.size()); }
  bool wheelGrounded(int index) const;
  // World-space centre of a wheel after the last step.
  Vec3 wheelPosition(int index) const;

  // A stopped engine gives no drive; the parking brake holds the vehicle.
  void StopEngine() { engineRunning_ = false; }
  void StartEngine() { engineRunning_ = true; }
  void ToggleEngine() { engineRunning_ = !engineRunning_; }
  bool engineRunning() const { return engineRunning_; }

  // Where driving input comes from: a source read each step (the tractor builder gives the
  // player's controls), or none and the state last given to SetInput.
  void SetControls(std::shared_ptr<VehicleControls> controls) { controls_ = std::move(controls); }
  void SetInput(const ControlState& input) { input_ = input; }
  const ControlState& lastInput() const { return lastInput_; }

  // Signed speed along the vehicle's forward axis, metres per second.
  float forwardSpeed() const;
  // Current angle of the steered wheels, degrees, positive to the right.
  float steeringAngle() const { return steering_; }
  Rigidbody* body() const;
  // The wheels are in the world and driving.
  bool ready() const;

  void OnEnable() final;
  void OnDisable() final;
  void FixedUpdate() final;
  void LateUpdate() final;

 private:
  struct Link;
  friend struct Link;
  struct Wheel {
    WheelSettings settings;
    Ref<GameObject> visual;
  };

  std::unique_ptr<Link> link_;
  std::vector<Wheel> wheels_;
  std::shared_ptr<VehicleControls> controls_;
  ControlState input_;
  ControlState lastInput_;
  bool engineRunning_ = true;
  float steering_ = 0;
};

}  // namespace engine
