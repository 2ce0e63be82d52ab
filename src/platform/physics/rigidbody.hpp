// Rigid bodies: an object simulated by the physics world. Its shape is every solid collider on
// it and on its children (down to the next body); after each step the simulation writes the
// object's world position and rotation. Moving the object by hand teleports the body.
#pragma once

#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace engine {

namespace physics_detail {
struct BodyData;
}

enum class ForceMode {
  Force,           // newtons, over the next step
  Acceleration,    // metres per second squared, whatever the mass
  Impulse,         // newton seconds, at once
  VelocityChange,  // metres per second, at once, whatever the mass
};

// Axes the simulation may not move or turn the body along (world axes).
namespace RigidbodyConstraints {
inline constexpr int None = 0;
inline constexpr int FreezePositionX = 1 << 1;
inline constexpr int FreezePositionY = 1 << 2;
inline constexpr int FreezePositionZ = 1 << 3;
inline constexpr int FreezeRotationX = 1 << 4;
inline constexpr int FreezeRotationY = 1 << 5;
inline constexpr int FreezeRotationZ = 1 << 6;
inline constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
inline constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
inline constexpr int FreezeAll = FreezePosition | FreezeRotation;
}  // namespace RigidbodyConstraints

class Rigidbody : public Component {
 public:
  static constexpr float kMinimumMass = 0.001f;

  Rigidbody();
  explicit Rigidbody(float mass);
  ~Rigidbody() override;

  float mass() const { return mass_; }
  void SetMass(float mass);

  // World metres per second. Reads zero while kinematic; writes while kinematic are ignored.
  Vec3 velocity() const;
  void SetVelocity(Vec3 v);
  // World radians per second.
  Vec3 angularVelocity() const;
  void SetAngularVelocity(Vec3 w);
  // Velocity of a world point moving with the body.
  Vec3 GetPointVelocity(Vec3 worldPoint) const;

  // A kinematic body has no mass for the solver: forces and contacts leave it where its
  // transform puts it. Turning it off again starts the body at rest: nothing it was given or
  // moved with while kinematic carries over.
  bool isKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);

  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  // Linear and angular damping, 0..1 of the velocity lost per second.
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  int constraints() const { return constraints_; }
  void SetConstraints(int constraints);
  // Where the mass sits, in the object's local space (a low point keeps vehicles upright).
  Vec3 centerOfMass() const { return centerOfMass_; }
  void SetCenterOfMass(Vec3 local);

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

  bool inWorld() const;

  void OnEnable() final;
  void OnDisable() final;

  physics_detail::BodyData& data() const { return *data_; }

  // Used by the physics world: settings onto the Bullet body, and the velocities kept while
  // the body is out of the world.
  void ApplySettings();
  void CaptureState();
  void RestoreState();

 private:
  std::unique_ptr<physics_detail::BodyData> data_;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool kinematic_ = false;
  bool useGravity_ = true;
  int constraints_ = RigidbodyConstraints::None;
  Vec3 centerOfMass_{0, 0, 0};
  Vec3 velocity_{0, 0, 0};  // kept while the body is out of the world
  Vec3 angularVelocity_{0, 0, 0};
};

}  // namespace engine
