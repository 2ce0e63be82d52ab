// Walking: camera-relative input, turning, gravity, and the capsule move.
#include "platform/camera_rig/third_person_controller.hpp"

#include <algorithm>

#include "platform/camera_rig/virtual_camera.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/physics.hpp"

namespace engine {

void ThirdPersonController::Awake() {
  mover_ = GetComponent<CharacterController>();
  if (!mover_) mover_ = &gameObject().AddComponent<CharacterController>();
}

void ThirdPersonController::SetCamera(Transform* camera) {
  camera_.Reset(camera ? &camera->gameObject() : nullptr);
}

Transform* ThirdPersonController::camera() const {
  GameObject* go = camera_.get();
  return go ? &go->transform() : nullptr;
}

void ThirdPersonController::UseMainCamera() {
  if (GameObject* main = CameraRig::MainCamera()) SetCamera(&main->transform());
}

Vec3 ThirdPersonController::CameraForward() const {
  if (const Transform* cam = camera()) {
    Vec3 f = cam->forward();
    f.y = 0;
    if (glm::length(f) > 1e-4f) return glm::normalize(f);
  }
  return Vector3::forward;
}

Vec3 ThirdPersonController::inputForward() const {
  return holding_ ? frameForward_ : CameraForward();
}

bool ThirdPersonController::isGrounded() const { return mover_ && mover_->isGrounded(); }

Vec3 ThirdPersonController::velocity() const { return mover_ ? mover_->velocity() : Vec3(0); }

void ThirdPersonController::FixedUpdate() {
  if (!mover_) return;
  const float dt = Time::deltaTime();
  const ControlState in = controls_ ? controls_->Read(dt) : ControlState{};

  // The frame the input is read in is the camera's heading when the input began, held while
  // any input is held: the camera swings round behind the turning character, and a frame that
  // turned with it would turn "sideways" with it and walk a held key round in circles.
  const bool input = in.steer != 0 || in.throttle != 0 || in.brake != 0;
  if (!input || !holding_) frameForward_ = CameraForward();
  holding_ = input;
  const Vec3 forward = frameForward_;
  const Vec3 right(forward.z, 0, -forward.x);
  Vec3 move = right * in.steer + forward * (in.throttle - in.brake);
  if (glm::length(move) > 1) move = glm::normalize(move);

  Transform& t = transform();
  if (glm::length(move) > 1e-3f)
    t.SetRotation(
        Rotation::RotateTowards(t.rotation(), Rotation::LookRotation(move), turnSpeed * dt));

  const float g = -Physics::gravity().y;
  fallSpeed_ = mover_->isGrounded() ? std::min(fallSpeed_, 1.0f) : fallSpeed_ + g * dt;
  fallSpeed_ = std::min(fallSpeed_, maxFallSpeed);
  mover_->Move(move * walkSpeed * dt - Vec3(0, fallSpeed_ * dt, 0));
  if (mover_->isGrounded()) fallSpeed_ = 0;
}

}  // namespace engine
