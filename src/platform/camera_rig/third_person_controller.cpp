// Walking: camera-relative input, turning, gravity, and the capsule move.
#include "platform/camera_rig/third_person_controller.hpp"

#include <algorithm>
#include <cmath>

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

Vec3 ThirdPersonController::CameraForward() const {
  if (const Transform* cam = camera()) {
    Vec3 f = cam->forward();
    f.y = 0;
    if (glm::length(f) > 1e-4f) return glm::normalize(f);
  }
  return Vector3::forward;
}

namespace {
// How far the on-screen stick swings (25 degrees) before the frame is taken again.
const float kRetakeCos = std::cos(25.0f * Mathf::Deg2Rad);
}  // namespace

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
  const Vec2 dir(in.steer, in.throttle - in.brake);
  bool retake = !input || !holding_;
  // A thumb on the on-screen stick stays down the whole walk and keeps pointing at what the
  // screen shows: once it swings the stick round from where it was when the frame was taken,
  // the frame is taken again from the camera, or a stick pushed towards a target at the left
  // of the view would walk the old view's left for ever. Held still, the stick keeps its frame
  // and walks a straight line, as held keys do.
  if (!retake && in.onScreen && glm::length(dir) > 1e-3f && glm::length(frameInput_) > 1e-3f)
    retake = glm::dot(glm::normalize(dir), glm::normalize(frameInput_)) < kRetakeCos;
  if (retake) {
    frameForward_ = CameraForward();
    frameInput_ = dir;
  }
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
