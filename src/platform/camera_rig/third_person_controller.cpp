// Walking: camera-relative input, turning, gravity, and the capsule move.
#include "platform/camera_rig/third_person_controller.hpp"

#include <algorithm>

#include "platform/camera_rig/virtual_camera.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/character_controller.hpp"
#include "platform/physics/physics.hpp"

namespace engine {

// Walks a capsule in fixed steps: reads the controls, turns them into a horizontal direction
// relative to the camera, rotates towards it and hands walking and falling to the
// CharacterController as one displacement. Awake has to run first, as it finds or adds that
// controller and FixedUpdate does nothing without it. The fall speed carries over from step to
// step.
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

bool ThirdPersonController::isGrounded() const { return mover_ && mover_->isGrounded(); }

Vec3 ThirdPersonController::velocity() const { return mover_ ? mover_->velocity() : Vec3(0); }

void ThirdPersonController::FixedUpdate() {
  if (!mover_) return;
  const float dt = Time::deltaTime();
  const ControlState in = controls_ ? controls_->Read(dt) : ControlState{};

  Vec3 forward = Vector3::forward;
  Vec3 right = Vector3::right;
  if (const Transform* cam = camera()) {
    Vec3 f = cam->forward();
    f.y = 0;
    // A camera looking straight down has no heading to normalize, so the world axes stay in use.
    if (glm::length(f) > 1e-4f) {
      forward = glm::normalize(f);
      right = Vec3(forward.z, 0, -forward.x);
    }
  }
  Vec3 move = right * in.steer + forward * (in.throttle - in.brake);
  // Full steer with full throttle has length 1.41 and is cut to 1, so diagonals are no faster;
  // shorter input keeps its length and walks slower.
  if (glm::length(move) > 1) move = glm::normalize(move);

  Transform& t = transform();
  if (glm::length(move) > 1e-3f)
    t.SetRotation(
        Rotation::RotateTowards(t.rotation(), Rotation::LookRotation(move), turnSpeed * dt));

  // Fall speed counts downwards as positive, hence the flipped sign.
  const float g = -Physics::gravity().y;
  fallSpeed_ = mover_->isGrounded() ? std::min(fallSpeed_, 1.0f) : fallSpeed_ + g * dt;
  fallSpeed_ = std::min(fallSpeed_, maxFallSpeed);
  mover_->Move(move * walkSpeed * dt - Vec3(0, fallSpeed_ * dt, 0));
  // Asked again after the move, so a landing in this step clears the speed and the next fall
  // starts from rest.
  if (mover_->isGrounded()) fallSpeed_ = 0;
}

}  // namespace engine
