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

 private:
  int priority_ = kDefaultPriority;
  Ref<GameObject> follow_;
  Ref<GameObject> lookAt_;
  bool placed_ = false;
};

namespace CameraRig {
// The live virtual camera, or none.
VirtualCamera* Live();
// The object tagged "MainCamera", active, or none.
GameObject* MainCamera();
}  // namespace CameraRig

}  // namespace engine
