// Chase camera placement: behind the vehicle's heading, or circling it in cinematic mode.
#include "platform/vehicle/chase_camera.hpp"

#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/vehicle/vehicle_controller.hpp"

namespace engine {

void ChaseCamera::SetTarget(VehicleController* vehicle) {
  target_.Reset(vehicle);
  // A new target is picked up where it stands, not chased across the map.
  SnapToTargets();
}

// Without a live target the base camera picks the pivot; otherwise it is the same point UpdatePose
// aims at.
bool ChaseCamera::ObstaclePivot(Vec3& pivot, const Transform*& own) const {
  const VehicleController* v = target_.get();
  if (!v) return VirtualCamera::ObstaclePivot(pivot, own);
  pivot = v->transform().position() + Vec3(0, lookHeight, 0);
  own = &v->transform();
  return true;
}

void ChaseCamera::UpdatePose(float dt, bool snap) {
  VehicleController* v = target_.get();
  if (!v) {
    VirtualCamera::UpdatePose(dt, snap);
    return;
  }
  const Transform& tt = v->transform();
  Vec3 ahead = tt.forward();
  ahead.y = 0;
  // Measured from +Z towards +X: forward (1, 0, 0) gives 90. A vehicle pointing straight up or
  // down has no flat heading, so the last yaw stays.
  const float heading =
      glm::length(ahead) > 1e-4f ? std::atan2(ahead.x, ahead.z) * Mathf::Rad2Deg : yaw_;
  if (snap) yaw_ = heading;
  if (cinematic_) {
    // Starts from the chase yaw, since the other branch keeps orbit_ equal to yaw_.
    orbit_ = Mathf::Repeat(orbit_ + cinematicSpeed * dt, 360);
  } else {
    // DeltaAngle takes the short way round: from 350 to 10 it turns +20, not -340.
    yaw_ += Mathf::DeltaAngle(yaw_, heading) * Ease(headingDamping, dt);
    if (snap) yaw_ = heading;
    orbit_ = yaw_;
  }
  const float d = cinematic_ ? distance_ * cinematicDistanceFactor : distance_;
  const float h = cinematic_ ? height_ * cinematicHeightFactor : height_;
  // yaw() must be read after the update above. At yaw 0 and distance 9 the offset is (0, 0, -9).
  const Vec3 behind = Rotation::Euler(0, yaw(), 0) * Vec3(0, 0, -d);
  const Vec3 want = tt.position() + behind + Vec3(0, h, 0);
  Transform& t = transform();
  const Vec3 p = snap ? want : Vector3::Lerp(t.position(), want, Ease(followDamping, dt));
  t.SetPosition(p);
  // Aims from the eased position, not the wanted one, so the vehicle stays centred while the
  // camera lags.
  const Vec3 look = tt.position() + Vec3(0, lookHeight, 0) - p;
  if (glm::length(look) > 1e-4f) t.SetRotation(Rotation::LookRotation(look));
}

}  // namespace engine
