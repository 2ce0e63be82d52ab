// The vehicle's chase camera: it sits behind and above its target vehicle, swings round after
// the vehicle's heading with a little lag, and in cinematic mode circles the vehicle slowly.
// It is a virtual camera, so when live it drives the main camera.
#pragma once

#include "platform/camera_rig/virtual_camera.hpp"
#include "platform/core/object.hpp"

namespace engine {

class VehicleController;

class ChaseCamera : public VirtualCamera {
 public:
  void SetTarget(VehicleController* vehicle);
  VehicleController* target() const { return target_.get(); }

  // Third-person height above and distance behind the vehicle, world units.
  float height() const { return height_; }
  void SetHeight(float h) { height_ = h; }
  float distance() const { return distance_; }
  void SetDistance(float d) { distance_ = d; }

  void SetCinematic(bool on) { cinematic_ = on; }
  bool cinematic() const { return cinematic_; }

  float lookHeight = 1.2f;      // where on the vehicle the camera aims, above its pivot
  float followDamping = 0.35f;  // seconds
  float headingDamping = 0.8f;  // seconds
  float cinematicSpeed = 12;    // degrees per second around the vehicle
  float cinematicDistanceFactor = 1.3f;
  float cinematicHeightFactor = 0.7f;

  // Heading the camera looks along, degrees about the vertical (0 looks along +Z).
  float yaw() const { return cinematic_ ? orbit_ : yaw_; }

 protected:
  void UpdatePose(float dt, bool snap) override;
  bool ObstaclePivot(Vec3& pivot, const Transform*& own) const override;

 private:
  Ref<VehicleController> target_;
  float height_ = 4;
  float distance_ = 9;
  bool cinematic_ = false;
  float yaw_ = 0;
  float orbit_ = 0;
};

}  // namespace engine
