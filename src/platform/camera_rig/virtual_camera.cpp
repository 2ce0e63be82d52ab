// Virtual cameras and the choice of the live one.
#include "platform/camera_rig/virtual_camera.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/core/prefab.hpp"
#include "platform/core/time.hpp"

namespace engine {
namespace {

// Poses virtual cameras in LateUpdate and copies the live one's pose to the main camera. Cameras
// join a shared list when enabled and leave it when disabled, and Live picks the highest priority
// from it. Each camera updates its own pose before asking whether it is live, so one that takes
// over is already following its targets.
std::vector<VirtualCamera*>& Enabled() {
  static std::vector<VirtualCamera*> cameras;
  return cameras;
}

}  // namespace

void VirtualCamera::SetFollow(Transform* target) {
  follow_.Reset(target ? &target->gameObject() : nullptr);
}

Transform* VirtualCamera::follow() const {
  GameObject* go = follow_.get();
  return go ? &go->transform() : nullptr;
}

void VirtualCamera::SetLookAt(Transform* target) {
  lookAt_.Reset(target ? &target->gameObject() : nullptr);
}

Transform* VirtualCamera::lookAt() const {
  GameObject* go = lookAt_.get();
  return go ? &go->transform() : nullptr;
}

bool VirtualCamera::isLive() const { return CameraRig::Live() == this; }

void VirtualCamera::OnEnable() {
  // Makes the next update snap, so a camera enabled again does not glide in from its old pose.
  placed_ = false;
  Enabled().push_back(this);
}

void VirtualCamera::OnDisable() {
  auto& v = Enabled();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// Returns the share of the gap to close in this step. With damping 0.5, one step of 0.5 s leaves 5
// % of it, and two steps of 0.25 s leave 0.223 * 0.223, the same 5 %.
float VirtualCamera::Ease(float damping, float dt) {
  if (damping <= 0) return 1;
  // Most of the gap (95 %) closes in `damping` seconds, whatever the frame rate.
  return 1 - std::exp(-3 * dt / damping);
}

void VirtualCamera::SnapToTargets() {
  UpdatePose(0, true);
  placed_ = true;
}

void VirtualCamera::UpdatePose(float dt, bool snap) {
  Transform& t = transform();
  if (Transform* f = follow()) {
    Vec3 ahead = f->forward();
    ahead.y = 0;
    // Only the target's horizontal heading turns the offset, so its pitch does not swing the
    // camera up or down. A target facing straight up or down falls back to the world axes.
    const Quat heading = glm::length(ahead) > 1e-4f ? Rotation::LookRotation(glm::normalize(ahead))
                                                    : Quat(1, 0, 0, 0);
    const Vec3 want = f->position() + heading * followOffset;
    t.SetPosition(snap ? want : Vector3::Lerp(t.position(), want, Ease(positionDamping, dt)));
  }
  if (Transform* l = lookAt()) {
    // Measured from the position just set above; aiming before moving would point from the old
    // place.
    const Vec3 dir = l->position() + lookAtOffset - t.position();
    if (glm::length(dir) > 1e-4f) {
      const Quat want = Rotation::LookRotation(dir);
      t.SetRotation(snap ? want : Rotation::Slerp(t.rotation(), want, Ease(rotationDamping, dt)));
    }
  }
}

void VirtualCamera::LateUpdate() {
  UpdatePose(Time::deltaTime(), !placed_);
  placed_ = true;
  if (!isLive()) return;
  GameObject* main = CameraRig::MainCamera();
  // When the virtual camera sits on the main camera's own object, the pose is already there.
  if (!main || main == &gameObject()) return;
  main->transform().SetPosition(transform().position());
  main->transform().SetRotation(transform().rotation());
}

namespace CameraRig {

VirtualCamera* Live() {
  // The list is in enable order, so walking it backwards finds the latest of a priority first.
  VirtualCamera* best = nullptr;
  // With A and B at priority 10 and C at 5, enabled in that order, the walk meets C, B, A and
  // keeps B, since A is not strictly higher.
  for (auto it = Enabled().rbegin(); it != Enabled().rend(); ++it)
    if (!best || (*it)->priority() > best->priority()) best = *it;
  return best;
}

GameObject* MainCamera() {
  static Ref<GameObject> cached;
  GameObject* go = cached.get();
  // The cached object may have been deactivated or retagged since the last call, so it is checked
  // each time before the search is skipped.
  if (go && go->activeInHierarchy() && go->CompareTag("MainCamera")) return go;
  go = FindWithTag("MainCamera");
  cached.Reset(go);
  return go;
}

}  // namespace CameraRig
}  // namespace engine
