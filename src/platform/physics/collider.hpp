// Colliders: the shapes an object has in the physics world, solid or trigger. A collider on an
// object under a rigid body moves with that body; without one it is static and follows its
// object's transform (position, rotation and scale) at every physics step.
#pragma once

#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace engine {

class Rigidbody;

namespace physics_detail {
struct ColliderData;
}

// A collider's shape in world units, with its object's scale applied.
struct ColliderShape {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  Vec3 halfExtents{0.5f, 0.5f, 0.5f};  // box
  float radius = 0.5f;                 // sphere, capsule
  float height = 2.0f;                 // capsule, end to end
  int axis = 1;                        // capsule: 0 X, 1 Y, 2 Z
};

class Collider : public Component {
 public:
  // Smallest extent, radius or height a shape gets; smaller or negative sizes are clamped.
  static constexpr float kMinimumSize = 0.001f;

  Collider();
  ~Collider() override;

  bool isTrigger() const { return isTrigger_; }
  void SetTrigger(bool trigger);
  // Offset of the shape from the object's pivot, in the object's local space.
  Vec3 center() const { return center_; }
  void SetCenter(Vec3 center);

  // The body this collider moves with while it is in the world, if any.
  Rigidbody* attachedRigidbody() const;
  bool inWorld() const;

  // A collider without a body that its owner moves every step (a walking character): unlike a
  // static one it meets static triggers, and bodies treat it as a moving obstacle.
  void SetMovedByCode(bool moved);
  bool movedByCode() const;

  virtual ColliderShape Shape(Vec3 scale) const = 0;

  void OnEnable() final;
  void OnDisable() final;

  physics_detail::ColliderData& data() const { return *data_; }

  // Clamps a configured size to kMinimumSize, logging what was wrong (and the object's name
  // when given one).
  static float CheckedSize(float value, const char* what, const Collider* named);

 protected:
  // Subclasses call this when their size changes: the shape is rebuilt before the next step.
  void ShapeChanged();

 private:
  std::unique_ptr<physics_detail::ColliderData> data_;
  Vec3 center_{0, 0, 0};
  bool isTrigger_ = false;
};

class BoxCollider : public Collider {
 public:
  BoxCollider() = default;
  explicit BoxCollider(Vec3 size, bool trigger = false);
  Vec3 size() const { return size_; }
  void SetSize(Vec3 size);
  ColliderShape Shape(Vec3 scale) const override;

 private:
  Vec3 size_{1, 1, 1};
};

class SphereCollider : public Collider {
 public:
  SphereCollider() = default;
  explicit SphereCollider(float radius, bool trigger = false);
  float radius() const { return radius_; }
  void SetRadius(float radius);
  ColliderShape Shape(Vec3 scale) const override;

 private:
  float radius_ = 0.5f;
};

// A capsule standing along one local axis (Y unless told otherwise); height is end to end and
// never less than the diameter.
class CapsuleCollider : public Collider {
 public:
  CapsuleCollider() = default;
  CapsuleCollider(float radius, float height, bool trigger = false);
  float radius() const { return radius_; }
  void SetRadius(float radius);
  float height() const { return height_; }
  void SetHeight(float height);
  int direction() const { return direction_; }
  void SetDirection(int axis);
  ColliderShape Shape(Vec3 scale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

}  // namespace engine
