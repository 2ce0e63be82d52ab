// The walking character: a capsule moved by the player's controls relative to a camera (stick
// or keys up walks away from the camera, in the camera's heading of when the input began),
// turning to face where it walks, under gravity, and standing on the ground through its
// CharacterController.
#pragma once

#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"
#include "platform/vehicle/vehicle_controls.hpp"

namespace engine {

class CharacterController;
class GameObject;
class Transform;

class ThirdPersonController : public Component {
 public:
  float walkSpeed = 2.5f;    // metres per second at full input
  float turnSpeed = 540.0f;  // degrees per second
  float maxFallSpeed = 40.0f;

  // Movement input is taken relative to this camera's heading; none means world axes.
  void SetCamera(Transform* camera);
  Transform* camera() const;
  // Takes the current main camera (the object tagged "MainCamera") as the reference.
  void UseMainCamera();

  // The player's controls unless told otherwise.
  void SetControls(std::shared_ptr<VehicleControls> controls) { controls_ = std::move(controls); }

  // Ground direction "forward" input walks in right now: the camera's heading, or the one held
  // since the current input began (its right is this turned a quarter clockwise from above).
  Vec3 inputForward() const;

  bool isGrounded() const;
  Vec3 velocity() const;

  void Awake() override;
  void FixedUpdate() override;

 private:
  CharacterController* mover_ = nullptr;
  Ref<GameObject> camera_;
  std::shared_ptr<VehicleControls> controls_ = DriveControls::Player();
  float fallSpeed_ = 0;
  bool holding_ = false;
  Vec3 frameForward_{0, 0, 1};
  Vec2 frameInput_{0, 0};  // the input's direction when the frame was taken
  Vec3 CameraForward() const;
};

}  // namespace engine
