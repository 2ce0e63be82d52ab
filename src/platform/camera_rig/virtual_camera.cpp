// Virtual cameras and the choice of the live one.
#include "platform/camera_rig/virtual_camera.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/core/prefab.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/physics.hpp"

namespace engine {
namespace {

// Entries are raw, non-owning pointers in enable order: OnEnable appends and OnDisable removes,
// and Live depends on that order to settle ties.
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

// Clearing placed_ makes the first LateUpdate after enabling snap to the targets instead of easing
// in from wherever the object was left.
void VirtualCamera::OnEnable() {
  placed_ = false;
  Enabled().push_back(this);
}

void VirtualCamera::OnDisable() {
  auto& v = Enabled();
  v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

float VirtualCamera::Ease(float damping, float dt) {
  if (damping <= 0) return 1;
  // Most of the gap (95 %) closes in `damping` seconds, whatever the frame rate.
  return 1 - std::exp(-3 * dt / damping);
}

void VirtualCamera::SnapToTargets() {
  UpdatePose(0, true);
  placed_ = true;
}

// Position is settled before rotation because the aim is taken from the new position. Without a
// follow target the position is left alone, and without a look-at target the rotation is.
void VirtualCamera::UpdatePose(float dt, bool snap) {
  Transform& t = transform();
  if (Transform* f = follow()) {
    Vec3 ahead = f->forward();
    ahead.y = 0;
    // A target facing straight up or down has no heading once flattened, so the last yaw is kept.
    // Otherwise +z gives 0 degrees and +x gives 90.
    const float yaw =
        glm::length(ahead) > 1e-4f ? std::atan2(ahead.x, ahead.z) * Mathf::Rad2Deg : followYaw_;
    if (snap || headingDamping <= 0)
      followYaw_ = yaw;
    else
      followYaw_ += Mathf::DeltaAngle(followYaw_, yaw) * Ease(headingDamping, dt);
    const Quat heading = Rotation::Euler(0, followYaw_, 0);
    const Vec3 want = f->position() + heading * followOffset;
    t.SetPosition(snap ? want : Vector3::Lerp(t.position(), want, Ease(positionDamping, dt)));
  }
  if (Transform* l = lookAt()) {
    const Vec3 dir = l->position() + lookAtOffset - t.position();
    if (glm::length(dir) > 1e-4f) {
      const Quat want = Rotation::LookRotation(dir);
      t.SetRotation(snap ? want : Rotation::Slerp(t.rotation(), want, Ease(rotationDamping, dt)));
    }
  }
}

// The pivot comes from the look-at target alone, so a camera with only a follow target gets no
// obstacle check. The follow target's hierarchy is preferred as the one to ignore.
bool VirtualCamera::ObstaclePivot(Vec3& pivot, const Transform*& own) const {
  const Transform* l = lookAt();
  if (!l) return false;
  pivot = l->position() + lookAtOffset;
  own = follow() ? follow() : l;
  return true;
}

// This overrides the pose UpdatePose just set, so with positionDamping the next frame eases out
// from the pulled-in position.
void VirtualCamera::KeepOutOfObstacles() {
  Vec3 pivot;
  const Transform* own = nullptr;
  if (!ObstaclePivot(pivot, own)) return;
  Transform& t = transform();
  const Vec3 to = t.position() - pivot;
  const float length = glm::length(to);
  if (length <= minObstacleDistance) return;
  const Vec3 dir = to / length;
  // The target's own boxes are stepped through: a ray starting inside one does not see it, so
  // each cast goes on from just past the last own hit.
  Vec3 from = pivot;
  float travelled = 0;
  // After six hits in a row on the target's own colliders the search gives up and the camera stays
  // where it is.
  for (int tries = 0; tries < 6; ++tries) {
    RaycastHit hit;
    if (!Physics::Raycast(from, dir, length - travelled, hit, QueryTriggers::Ignore)) return;
    const Transform* ht = hit.transform();
    const bool mine = own && ht && (ht == own || ht->IsChildOf(*own));
    if (!mine) {
      // Distances count from the pivot. With the default margin and minimum, a hit at 3 puts the
      // camera at 2.65, while a hit at 1 gives 0.65, raised to 1.2.
      const float keep = std::max(travelled + hit.distance - obstacleMargin, minObstacleDistance);
      if (keep < length) {
        t.SetPosition(pivot + dir * keep);
        const Vec3 look = pivot - t.position();
        if (glm::length(look) > 1e-4f) t.SetRotation(Rotation::LookRotation(look));
      }
      return;
    }
    travelled += hit.distance + 0.02f;
    from = pivot + dir * travelled;
    if (travelled >= length) return;
  }
}

// Cameras that are not live still update their own pose, so one that becomes live is already in
// place. The copy to the main camera comes last, to include the obstacle correction.
void VirtualCamera::LateUpdate() {
  UpdatePose(Time::deltaTime(), !placed_);
  placed_ = true;
  if (avoidObstacles && PhysicsSystem::Current()) KeepOutOfObstacles();
  if (!isLive()) return;
  GameObject* main = CameraRig::MainCamera();
  if (!main || main == &gameObject()) return;
  main->transform().SetPosition(transform().position());
  main->transform().SetRotation(transform().rotation());
}

namespace CameraRig {

VirtualCamera* Live() {
  // The list is in enable order, so walking it backwards finds the latest of a priority first.
  VirtualCamera* best = nullptr;
  for (auto it = Enabled().rbegin(); it != Enabled().rend(); ++it)
    if (!best || (*it)->priority() > best->priority()) best = *it;
  return best;
}

// The cached object is checked on each call, so one that was deactivated or retagged triggers a
// new search.
GameObject* MainCamera() {
  static Ref<GameObject> cached;
  GameObject* go = cached.get();
  if (go && go->activeInHierarchy() && go->CompareTag("MainCamera")) return go;
  go = FindWithTag("MainCamera");
  cached.Reset(go);
  return go;
}

}  // namespace CameraRig
}  // namespace engine
