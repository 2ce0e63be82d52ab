// Rigid bodies: settings, forces, velocities and the kinematic switch.
#include "platform/physics/rigidbody.hpp"

#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/physics_world.hpp"

namespace engine {

using physics_detail::FromBt;
using physics_detail::PhysicsWorld;
using physics_detail::ToBt;

// Keeps the settings and velocities of a rigid body and passes them to its Bullet body. Setters
// store the value first, then ApplySettings pushes the full set whenever a Bullet body exists, so
// settings made earlier are not lost. While the body is live, velocities and forces go straight to
// Bullet; otherwise they collect in the component's own fields. CaptureState copies Bullet's
// velocities into those fields, and RestoreState gives them back along with the pending forces.
// Enabling and disabling only mark the body dirty, leaving the physics world to add or remove it.
Rigidbody::Rigidbody() : data_(std::make_unique<physics_detail::BodyData>()) {
  data_->id = physics_detail::NextSerial();
}

Rigidbody::Rigidbody(float mass) : Rigidbody() { SetMass(mass); }

Rigidbody::~Rigidbody() {
  if (data_->world) data_->world->Unregister(*this);
}

// A world the body already belongs to wins over the current one. With no world, it returns before
// wanted is set, so the body stays out until it is enabled again.
void Rigidbody::OnEnable() {
  PhysicsWorld* world = data_->world ? data_->world : PhysicsWorld::Current();
  if (!world) {
    physics_detail::WarnNoPhysicsSystem("rigid body");
    return;
  }
  world->Register(*this);
  data_->wanted = true;
  world->MarkDirty(*this);
}

// The registration stays; only the destructor gives it up.
void Rigidbody::OnDisable() {
  data_->wanted = false;
  if (data_->world) data_->world->MarkDirty(*this);
}

bool Rigidbody::inWorld() const { return data_->live; }

void Rigidbody::SetMass(float mass) {
  // Written as a negated >= so that NaN, which fails every comparison, also ends up at the
  // minimum.
  if (!(mass >= kMinimumMass)) {
    Log::Warningf("Rigidbody: mass {} is too small; using {}", mass, kMinimumMass);
    mass = kMinimumMass;
  }
  mass_ = mass;
  ApplySettings();
}

Vec3 Rigidbody::velocity() const {
  if (kinematic_) return Vec3(0);
  return data_->live ? FromBt(data_->body->getLinearVelocity()) : velocity_;
}

void Rigidbody::SetVelocity(Vec3 v) {
  if (kinematic_) return;
  // Kept even while live, but the simulation then moves on without it; velocity() therefore reads
  // Bullet until the body leaves.
  velocity_ = v;
  if (data_->live) data_->body->setLinearVelocity(ToBt(v));
}

Vec3 Rigidbody::angularVelocity() const {
  if (kinematic_) return Vec3(0);
  return data_->live ? FromBt(data_->body->getAngularVelocity()) : angularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vec3 w) {
  if (kinematic_) return;
  angularVelocity_ = w;
  if (data_->live) data_->body->setAngularVelocity(ToBt(w));
}

Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const {
  if (kinematic_) return Vec3(0);
  if (data_->live) {
    const btRigidBody& b = *data_->body;
    // Bullet wants the offset from the centre of mass, in world axes, not a point in the body's
    // frame.
    return FromBt(b.getVelocityInLocalPoint(ToBt(worldPoint) - b.getCenterOfMassPosition()));
  }
  const Vec3 c = transform().TransformPoint(centerOfMass_);
  // Same rule by hand: turning at (0, 2, 0), a point offset by (1, 0, 0) from the centre gains (0,
  // 0, -2).
  return velocity_ + glm::cross(angularVelocity_, worldPoint - c);
}

void Rigidbody::SetKinematic(bool kinematic) {
  // Setting the same value again must not reach the resets below, or it would stop a moving body.
  if (kinematic == kinematic_) return;
  kinematic_ = kinematic;
  // Both ways the body starts at rest: a frozen body keeps nothing to fly off with later.
  velocity_ = angularVelocity_ = Vec3(0);
  data_->pendingForce = data_->pendingTorque = data_->pendingTorqueImpulse = Vec3(0);
  if (!data_->live) return;
  btRigidBody& b = *data_->body;
  b.setLinearVelocity(btVector3(0, 0, 0));
  b.setAngularVelocity(btVector3(0, 0, 0));
  b.setInterpolationLinearVelocity(btVector3(0, 0, 0));
  b.setInterpolationAngularVelocity(btVector3(0, 0, 0));
  // Bullet derives a kinematic body's velocity from the change since its interpolation transform,
  // so an old one would show up as motion.
  b.setInterpolationWorldTransform(b.getWorldTransform());
  b.clearForces();
  data_->world->Readd(*this);
}

void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  ApplySettings();
}

void Rigidbody::SetDrag(float drag) {
  // The upper limit is applied later: a drag of 3 reads back as 3, but ApplySettings hands Bullet
  // 1.
  drag_ = std::isfinite(drag) ? std::max(0.0f, drag) : 0.0f;
  ApplySettings();
}

void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = std::isfinite(drag) ? std::max(0.0f, drag) : 0.0f;
  ApplySettings();
}

void Rigidbody::SetConstraints(int constraints) {
  constraints_ = constraints;
  ApplySettings();
  // A frozen axis stops at once, not just against what comes next.
  if (data_->live) {
    btRigidBody& b = *data_->body;
    // Relies on the factors ApplySettings has just set, 0 for a frozen axis and 1 for a free one:
    // with Y frozen, (3, -2, 1) becomes (3, 0, 1).
    b.setLinearVelocity(b.getLinearVelocity() * b.getLinearFactor());
    b.setAngularVelocity(b.getAngularVelocity() * b.getAngularFactor());
  }
}

void Rigidbody::SetCenterOfMass(Vec3 local) {
  if (local == centerOfMass_) return;
  centerOfMass_ = local;
  // The body's frame and every attached collider's placement move: rebuild the body.
  if (data_->world) data_->world->Rebuild(*this);
}

void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
  if (kinematic_) return;
  auto& d = *data_;
  if (d.live) {
    btRigidBody& b = *d.body;
    switch (mode) {
      case ForceMode::Force:
        b.applyCentralForce(ToBt(f));
        break;
      case ForceMode::Acceleration:
        b.applyCentralForce(ToBt(f * mass_));
        break;
      case ForceMode::Impulse:
        b.applyCentralImpulse(ToBt(f));
        break;
      case ForceMode::VelocityChange:
        b.setLinearVelocity(b.getLinearVelocity() + ToBt(f));
        break;
    }
    return;
  }
  // Out of the world, forces wait for RestoreState, while velocity changes add up at once. An
  // impulse of 10 on a mass of 2 adds 5 to the velocity.
  switch (mode) {
    case ForceMode::Force:
      d.pendingForce += f;
      break;
    case ForceMode::Acceleration:
      d.pendingForce += f * mass_;
      break;
    case ForceMode::Impulse:
      velocity_ += f / mass_;
      break;
    case ForceMode::VelocityChange:
      velocity_ += f;
      break;
  }
}

void Rigidbody::AddTorque(Vec3 t, ForceMode mode) {
  if (kinematic_) return;
  auto& d = *data_;
  const float step = Engine::kFixedDeltaTime;
  if (d.live) {
    btRigidBody& b = *d.body;
    switch (mode) {
      case ForceMode::Force:
        b.applyTorque(ToBt(t));
        break;
      case ForceMode::Impulse:
        b.applyTorqueImpulse(ToBt(t));
        break;
      case ForceMode::Acceleration:
        b.setAngularVelocity(b.getAngularVelocity() + ToBt(t * step));
        break;
      case ForceMode::VelocityChange:
        b.setAngularVelocity(b.getAngularVelocity() + ToBt(t));
        break;
    }
    return;
  }
  switch (mode) {
    case ForceMode::Force:
      d.pendingTorque += t;
      break;
    case ForceMode::Acceleration:
      angularVelocity_ += t * step;
      break;
    case ForceMode::Impulse:
      // Unlike a linear impulse, this needs the inertia tensor, which only the Bullet body has, so
      // it waits.
      d.pendingTorqueImpulse += t;
      break;
    case ForceMode::VelocityChange:
      angularVelocity_ += t;
      break;
  }
}

void Rigidbody::ApplySettings() {
  auto& d = *data_;
  if (!d.body) return;
  btRigidBody& b = *d.body;
  int flags = b.getCollisionFlags() & ~btCollisionObject::CF_KINEMATIC_OBJECT;
  if (kinematic_) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
  b.setCollisionFlags(flags);
  btVector3 inertia(0, 0, 0);
  if (!kinematic_) {
    if (d.compound->getNumChildShapes() > 0) d.compound->calculateLocalInertia(mass_, inertia);
    // A body with no solid shape still turns like a half-metre ball.
    if (inertia.fuzzyZero()) inertia.setValue(0.1f * mass_, 0.1f * mass_, 0.1f * mass_);
  }
  b.setMassProps(kinematic_ ? 0.0f : mass_, inertia);
  // setMassProps changes only the local inertia; this brings the world-space tensor in line with
  // it.
  b.updateInertiaTensor();
  b.setDamping(std::min(drag_, 1.0f), std::min(angularDrag_, 1.0f));
  using namespace RigidbodyConstraints;
  auto axis = [&](int bit) { return (constraints_ & bit) ? 0.0f : 1.0f; };
  b.setLinearFactor({axis(FreezePositionX), axis(FreezePositionY), axis(FreezePositionZ)});
  b.setAngularFactor({axis(FreezeRotationX), axis(FreezeRotationY), axis(FreezeRotationZ)});
  int bodyFlags = b.getFlags();
  // Without this flag, Bullet would put the world's gravity back on the body when it is added.
  bodyFlags = useGravity_ ? (bodyFlags & ~BT_DISABLE_WORLD_GRAVITY)
                          : (bodyFlags | BT_DISABLE_WORLD_GRAVITY);
  b.setFlags(bodyFlags);
  const Vec3 g = d.world ? d.world->gravity() : Vec3(0, -9.81f, 0);
  // Must follow setMassProps, because Bullet turns the acceleration into a force using the current
  // mass.
  b.setGravity(useGravity_ && !kinematic_ ? ToBt(g) : btVector3(0, 0, 0));
  // Bodies never fall asleep: few of them, and no wake-up to forget.
  b.forceActivationState(DISABLE_DEACTIVATION);
}

void Rigidbody::CaptureState() {
  auto& d = *data_;
  // A kinematic body is skipped, so the zeros stored by SetKinematic stay.
  if (!d.body || kinematic_) return;
  velocity_ = FromBt(d.body->getLinearVelocity());
  angularVelocity_ = FromBt(d.body->getAngularVelocity());
}

void Rigidbody::RestoreState() {
  auto& d = *data_;
  if (!d.body || kinematic_) return;
  // Velocities go in before the torque impulse, which adds to the angular velocity and would
  // otherwise be overwritten.
  d.body->setLinearVelocity(ToBt(velocity_));
  d.body->setAngularVelocity(ToBt(angularVelocity_));
  if (d.pendingForce != Vec3(0)) d.body->applyCentralForce(ToBt(d.pendingForce));
  if (d.pendingTorque != Vec3(0)) d.body->applyTorque(ToBt(d.pendingTorque));
  if (d.pendingTorqueImpulse != Vec3(0)) d.body->applyTorqueImpulse(ToBt(d.pendingTorqueImpulse));
  // Cleared so that the next return to the world does not apply them twice.
  d.pendingForce = d.pendingTorque = d.pendingTorqueImpulse = Vec3(0);
}

}  // namespace engine
