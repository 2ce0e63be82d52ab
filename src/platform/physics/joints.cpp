// Joints as Bullet constraints, made once both bodies are in the world.
#include "platform/physics/joints.hpp"

#include "platform/core/game_object.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"

namespace engine {

using physics_detail::ToBt;
using physics_detail::WorldPose;

namespace {

// A point in an object's local space, in the frame of that object's body.
btVector3 InBodyFrame(const Rigidbody& rb, Vec3 local) {
  // Bullet body frames carry no scale and have their origin at the centre of mass, so the scale is
  // applied first and the scaled centre of mass taken off. With scale 2, local (1,0,0) and centre
  // of mass (0.5,0,0), the result is (1,0,0).
  const Vec3 scale = WorldPose(rb.transform()).scale;
  return ToBt(scale * local - scale * rb.centerOfMass());
}

}  // namespace

struct Joint::Link : physics_detail::BodyLink {
  explicit Link(Joint& j) : joint(j) {}
  // Release has to run here: once the base destructor is reached, a virtual call no longer gets to
  // this Destroy.
  ~Link() override { Release(); }

  Rigidbody* Own() const { return joint.GetComponent<Rigidbody>(); }

  bool Ready() const override {
    const Rigidbody* own = Own();
    const Rigidbody* other = joint.connected_.get();
    // A joint whose other body is gone stays unmade rather than pinning this one in place.
    if (joint.wantsBody_ && !other) return false;
    return own && own->inWorld() && (!other || other->inWorld());
  }
  bool DependsOn(const Rigidbody& b) const override { return &b == bodyA || &b == bodyB; }

  void Create(btDiscreteDynamicsWorld& world) override {
    bodyA = Own();
    bodyB = joint.connected_.get();
    btRigidBody& a = *bodyA->data().body;
    const btVector3 pivotA = InBodyFrame(*bodyA, joint.anchor_);
    const Vec3 anchorWorld = bodyA->transform().TransformPoint(joint.anchor_);
    // Worked out again on every Create, so a joint remade after its bodies moved takes their new
    // placement as its rest pose.
    if (bodyB && joint.autoConnectedAnchor_)
      joint.connectedAnchor_ = bodyB->transform().InverseTransformPoint(anchorWorld);
    if (joint.kind_ == Joint::Kind::Point) {
      if (bodyB)
        constraint = std::make_unique<btPoint2PointConstraint>(
            a, *bodyB->data().body, pivotA, InBodyFrame(*bodyB, joint.connectedAnchor_));
      else
        constraint = std::make_unique<btPoint2PointConstraint>(a, pivotA);
    } else {
      const btVector3 axisA = ToBt(glm::normalize(joint.axis_));
      if (bodyB) {
        // The axis goes through world space so that both bodies describe the same line at the
        // moment the hinge is made.
        const Vec3 axisWorld = bodyA->transform().TransformDirection(joint.axis_);
        const btVector3 axisB =
            ToBt(glm::normalize(bodyB->transform().InverseTransformDirection(axisWorld)));
        constraint = std::make_unique<btHingeConstraint>(
            a, *bodyB->data().body, pivotA, InBodyFrame(*bodyB, joint.connectedAnchor_), axisA,
            axisB);
      } else {
        constraint = std::make_unique<btHingeConstraint>(a, pivotA, axisA);
      }
    }
    // Bullet's flag means "disable collisions between the linked bodies", hence the negation.
    world.addConstraint(constraint.get(), !joint.enableCollision_);
  }

  void Destroy(btDiscreteDynamicsWorld& world) override {
    // The world holds a plain pointer, so the constraint leaves it before being freed.
    world.removeConstraint(constraint.get());
    constraint.reset();
    bodyA = bodyB = nullptr;
  }

  Joint& joint;
  std::unique_ptr<btTypedConstraint> constraint;
  // Set while the constraint exists. DependsOn must answer for the bodies it was built with, even
  // after connected_ has changed.
  const Rigidbody* bodyA = nullptr;
  const Rigidbody* bodyB = nullptr;
};

Joint::Joint() : Joint(Kind::Point) {}

Joint::Joint(Kind kind) : kind_(kind), link_(std::make_unique<Link>(*this)) {}

Joint::~Joint() = default;

void Joint::OnEnable() { link_->Want(); }

void Joint::OnDisable() { link_->Unwant(); }

void Joint::FixedUpdate() {
  // Joins a physics system started after the joint was enabled.
  if (!link_->registered()) link_->Want();
}

bool Joint::isConnected() const { return link_->created(); }

void Joint::Remake() {
  // While disabled the new settings are only stored; OnEnable builds the joint from them.
  if (!isActiveAndEnabled()) return;
  // Unwant removes the constraint at once, but Want only queues the new one, so isConnected() is
  // false until the world's next Reconcile.
  link_->Unwant();
  link_->Want();
}

void Joint::SetConnectedBody(Rigidbody* body) {
  connected_.Reset(body);
  wantsBody_ = body != nullptr;
  Remake();
}

void Joint::SetAnchor(Vec3 local) {
  anchor_ = local;
  Remake();
}

void Joint::SetConnectedAnchor(Vec3 local) {
  connectedAnchor_ = local;
  autoConnectedAnchor_ = false;
  Remake();
}

void Joint::SetEnableCollision(bool on) {
  enableCollision_ = on;
  Remake();
}

void HingeJoint::SetAxis(Vec3 local) {
  // Too short to normalize into a direction; the previous axis stays.
  if (glm::length(local) < 1e-6f) return;
  axis_ = local;
  Remake();
}

}  // namespace engine
