// Virtual cameras: each places its own object from a follow target and aims it at a look-at
// target; the live one (highest priority among the enabled, the latest enabled on a tie)
// drives the main camera, the object tagged "MainCamera", after every frame. Only the main
// camera's transform is driven: its lens belongs to the renderer.
#pragma once

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"

namespace engine {

class GameObject;
class Transform;

class VirtualCamera : public Component {
 public:
  static constexpr int kDefaultPriority = 10;

  int priority() const { return priority_; }
  void SetPriority(int priority) { priority_ = priority; }

  // Follow target: the camera keeps followOffset from it, turned with the target's heading.
  void SetFollow(Transform* target);
  Transform* follow() const;
  // Look-at target: the camera turns to face it (plus lookAtOffset, in world units).
  void SetLookAt(Transform* target);
  Transform* lookAt() const;

  Vec3 followOffset{0, 2.5f, -6};
  Vec3 lookAtOffset{0, 1, 0};
  // Seconds to close most of the distance to where the camera should be; 0 is rigid.
  float positionDamping = 0;
  float rotationDamping = 0;

  // Keeps the camera out of solid things: a ray from the target to the camera (the target's own
  // colliders and triggers aside) that meets something pulls the camera in front of it.
  bool avoidObstacles = false;
  // How far in front of what it would enter the camera stays, and how close to the target it
  // may come.
  float obstacleMargin = 0.35f;
  float minObstacleDistance = 1.2f;
  // Seconds for the followed heading to catch up with the target's turns (0 turns with it at
  // once); a walking camera that lags keeps the player's view steady through quick turns.
  float headingDamping = 0;

  bool isLive() const;
  // Puts the camera where it should be this moment, with no damping.
  void SnapToTargets();

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 protected:
  // Moves this object for a frame of dt seconds; subclasses place themselves differently.
  virtual void UpdatePose(float dt, bool snap);
  // Eases a value toward its target over `damping` seconds (0 goes straight there).
  static float Ease(float damping, float dt);
  // The point the camera looks from when it checks for obstacles, and whose hierarchy's
  // colliders do not count as obstacles; false when there is none.
  virtual bool ObstaclePivot(Vec3& pivot, const Transform*& own) const;
  // Moves the camera in front of the first solid between the pivot and it.
  void KeepOutOfObstacles();

 private:
  int priority_ = kDefaultPriority;
  Ref<GameObject> follow_;
  Ref<GameObject> lookAt_;
  bool placed_ = false;
  float followYaw_ = 0;
};

namespace CameraRig {
// The live virtual camera, or none.
VirtualCamera* Live();
// The object tagged "MainCamera", active, or none.
GameObject* MainCamera();
}  // namespace CameraRig

}  // namespace engine
