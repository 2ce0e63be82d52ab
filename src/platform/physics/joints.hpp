// Joints between the body on this object and another body (or the world): a point joint that
// keeps two anchors together (a hitch) and a hinge that also keeps one axis in line.
#pragma once

#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"
#include "platform/core/object.hpp"

namespace engine {

class Rigidbody;

class Joint : public Component {
 public:
  Joint();
  ~Joint() override;

  // The other body; none pins this body's anchor to where it is in the world.
  Rigidbody* connectedBody() const { return connected_.get(); }
  void SetConnectedBody(Rigidbody* body);
  // On this object, in its local space.
  Vec3 anchor() const { return anchor_; }
  void SetAnchor(Vec3 local);
  // On the connected object, in its local space. Unless set, it is wherever this joint's
  // anchor is when the joint is made, so the bodies stay as they were placed.
  Vec3 connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(Vec3 local);
  // Whether the two bodies still collide with each other (off by default).
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool on);
  // Made in the physics world (both bodies are there).
  bool isConnected() const;

  void OnEnable() final;
  void OnDisable() final;
  void FixedUpdate() final;

 protected:
  enum class Kind { Point, Hinge };
  explicit Joint(Kind kind);
  // Settings changed: take the constraint down and make it again.
  void Remake();
  Vec3 axis_{0, 1, 0};

 private:
  struct Link;
  friend struct Link;

  Kind kind_;
  std::unique_ptr<Link> link_;
  Ref<Rigidbody> connected_;
  Vec3 anchor_{0, 0, 0};
  Vec3 connectedAnchor_{0, 0, 0};
  bool autoConnectedAnchor_ = true;
  bool wantsBody_ = false;
  bool enableCollision_ = false;
};

class PointJoint : public Joint {
 public:
  PointJoint() : Joint(Kind::Point) {}
};

class HingeJoint : public Joint {
 public:
  HingeJoint() : Joint(Kind::Hinge) {}
  // The hinge axis, in this object's local space.
  Vec3 axis() const { return axis_; }
  void SetAxis(Vec3 local);
};

}  // namespace engine
