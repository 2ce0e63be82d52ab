// The capsule mover: push out of overlaps, step up, slide, step down onto walkable ground.
#include "platform/physics/character_controller.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics_world.hpp"

namespace engine {

using physics_detail::FromBt;
using physics_detail::PhysicsWorld;
using physics_detail::ToBt;

namespace {

constexpr int kSlideIterations = 4;
constexpr int kPushIterations = 4;

bool Blocks(const btCollisionObject* o, const btCollisionObject* self) {
  return o != self && !(o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE);
}

// Nearest obstacle along a sweep, ignoring surfaces the capsule is moving away from.
struct SweepCallback : btCollisionWorld::ClosestConvexResultCallback {
  SweepCallback(const btVector3& from, const btVector3& to, const btCollisionObject* self)
      : ClosestConvexResultCallback(from, to), self(self), dir((to - from).normalized()) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self) &&
           ClosestConvexResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorld) override {
    const btVector3 n =
        normalInWorld ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    if (n.dot(dir) >= -1e-4f) return 1;
    return ClosestConvexResultCallback::addSingleResult(r, normalInWorld);
  }
  const btCollisionObject* self;
  btVector3 dir;
};

// The deepest overlap of the capsule with anything solid.
struct DeepestContact : btCollisionWorld::ContactResultCallback {
  DeepestContact(const btCollisionObject* self, const btCollisionObject* probe)
      : self(self), probe(probe) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self) &&
           ContactResultCallback::needsCollision(proxy);
  }
  btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                           const btCollisionObjectWrapper*, int, int) override {
    const float d = cp.getDistance();
    if (d >= depth) return 0;
    depth = d;
    // The normal points from the second object to the first.
    push = (a->getCollisionObject() == probe ? 1.0f : -1.0f) * cp.m_normalWorldOnB * -d;
    return 0;
  }
  const btCollisionObject* self;
  const btCollisionObject* probe;
  float depth = 0;
  btVector3 push{0, 0, 0};
};

}  // namespace

struct CharacterController::Sweeper {
  std::unique_ptr<btCapsuleShape> shape;
  ColliderShape made;
  btCollisionObject probe;

  void Fit(const ColliderShape& s) {
    if (shape && s.radius == made.radius && s.height == made.height) return;
    made = s;
    shape = std::make_unique<btCapsuleShape>(s.radius, std::max(0.0f, s.height - 2 * s.radius));
    probe.setCollisionShape(shape.get());
  }

  // Walkable ground straight below `from` within `length`.
  bool GroundBelow(btCollisionWorld& world, const btCollisionObject* self, const btVector3& from,
                   float length, float cosSlope) const;

  // Fraction of the way from `from` to `to` that is free, and the normal of what stops it.
  float Sweep(btCollisionWorld& world, const btCollisionObject* self, const btVector3& from,
              const btVector3& to, btVector3* normal) const {
    if ((to - from).length2() < 1e-12f) return 1;
    SweepCallback cb(from, to, self);
    btTransform a, b;
    a.setIdentity();
    b.setIdentity();
    a.setOrigin(from);
    b.setOrigin(to);
    world.convexSweepTest(shape.get(), a, b, cb);
    if (!cb.hasHit()) return 1;
    if (normal) *normal = cb.m_hitNormalWorld.normalized();
    return cb.m_closestHitFraction;
  }
};

bool CharacterController::Sweeper::GroundBelow(btCollisionWorld& world,
                                               const btCollisionObject* self, const btVector3& from,
                                               float length, float cosSlope) const {
  struct Ray : btCollisionWorld::ClosestRayResultCallback {
    Ray(const btVector3& a, const btVector3& b, const btCollisionObject* self)
        : ClosestRayResultCallback(a, b), self(self) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return Blocks(static_cast<const btCollisionObject*>(proxy->m_clientObject), self) &&
             ClosestRayResultCallback::needsCollision(proxy);
    }
    const btCollisionObject* self;
  };
  const btVector3 to = from - btVector3(0, length, 0);
  Ray ray(from, to, self);
  world.rayTest(from, to, ray);
  return ray.hasHit() && ray.m_hitNormalWorld.normalized().y() >= cosSlope;
}

CharacterController::CharacterController() : sweeper_(std::make_unique<Sweeper>()) {}

CharacterController::~CharacterController() = default;

void CharacterController::Awake() {
  capsule_ = GetComponent<CapsuleCollider>();
  if (!capsule_) {
    capsule_ = &gameObject().AddComponent<CapsuleCollider>(0.3f, 1.8f);
    capsule_->SetCenter({0, 0.9f, 0});
  }
  capsule_->SetMovedByCode(true);
}

void CharacterController::Move(Vec3 motion) {
  Transform& t = transform();
  const Vec3 before = t.position();
  PhysicsWorld* world = PhysicsWorld::Current();
  if (world) world->Reconcile();
  if (!world || !capsule_ || !capsule_->inWorld() ||
      !(std::isfinite(motion.x) && std::isfinite(motion.y) && std::isfinite(motion.z))) {
    if (std::isfinite(motion.x) && std::isfinite(motion.y) && std::isfinite(motion.z))
      t.SetPosition(before + motion);
    grounded_ = false;
    return;
  }
  btCollisionWorld& dyn = world->dynamics();
  const btCollisionObject* self = capsule_->data().solid.get();
  const physics_detail::Pose pose = physics_detail::WorldPose(t);
  // Sweeps use the capsule less the skin all round and stop a skin short of what they meet, so
  // the capsule itself ends up touching the ground rather than floating above it.
  ColliderShape shape = capsule_->Shape(pose.scale);
  const float skin = std::clamp(skinWidth, 0.0f, 0.5f * shape.radius);
  shape.radius -= skin;
  shape.height -= 2 * skin;
  sweeper_->Fit(shape);
  const Vec3 offset = pose.rotation * (pose.scale * capsule_->center());
  btVector3 pos = ToBt(before + offset);
  const bool wasGrounded = grounded_;
  const float cosSlope = std::cos(slopeLimit * Mathf::Deg2Rad);
  const btVector3 up(0, 1, 0);

  // Out of anything that moved into the capsule since the last move.
  for (int i = 0; i < kPushIterations; ++i) {
    btTransform at;
    at.setIdentity();
    at.setOrigin(pos);
    sweeper_->probe.setWorldTransform(at);
    DeepestContact contact(self, &sweeper_->probe);
    dyn.contactTest(&sweeper_->probe, contact);
    if (contact.depth > -0.5f * skin) break;
    pos += contact.push;
  }

  const btVector3 horizontal(motion.x, 0, motion.z);
  const float rise = std::max(motion.y, 0.0f);
  const float fall = std::max(-motion.y, 0.0f);

  // Up: the step height when walking from the ground, plus any upward motion.
  const float lift = (wasGrounded && horizontal.length2() > 1e-12f ? stepOffset : 0.0f) + rise;
  float lifted = 0;
  if (lift > 0) {
    const float f = sweeper_->Sweep(dyn, self, pos, pos + up * lift, nullptr);
    lifted = std::max(0.0f, f * lift - (f < 1 ? skin : 0.0f));
    pos += up * lifted;
  }

  // Across: slide along whatever is in the way.
  btVector3 remaining = horizontal;
  for (int i = 0; i < kSlideIterations && remaining.length2() > 1e-12f; ++i) {
    btVector3 n;
    const float len = remaining.length();
    const float f = sweeper_->Sweep(dyn, self, pos, pos + remaining, &n);
    if (f >= 1) {
      pos += remaining;
      break;
    }
    const btVector3 moved = remaining / len * std::max(0.0f, f * len - skin);
    pos += moved;
    btVector3 wall(n.x(), 0, n.z());
    if (wall.length2() < 1e-8f) break;
    wall.normalize();
    // What is left of the move, less the part into the wall.
    const btVector3 rest = remaining - moved;
    remaining = rest - wall * rest.dot(wall);
  }

  // Down: back over the step, any fall, and a snap onto ground just below when walking.
  const float drop = lifted + fall;
  const float snap = wasGrounded && motion.y <= 0 ? stepOffset : 0.0f;
  const float reach = drop + snap + skin;
  btVector3 n(0, 1, 0);
  const float f = sweeper_->Sweep(dyn, self, pos, pos - up * reach, &n);
  if (f < 1) {
    const float dist = f * reach;
    // The rim of the capsule on a ledge's edge gives a steep normal though it stands there: a
    // ray down the capsule's axis tells an edge from a slope too steep to stand on.
    const float toBottomSphere = std::max(0.0f, sweeper_->made.height / 2 - sweeper_->made.radius);
    const btVector3 foot = pos - up * toBottomSphere;
    if (n.y() >= cosSlope ||
        sweeper_->GroundBelow(dyn, self, foot, sweeper_->made.radius + reach, cosSlope)) {
      pos -= up * std::max(0.0f, dist - skin);
      grounded_ = true;
    } else {
      pos -= up * std::min(drop, std::max(0.0f, dist - skin));
      grounded_ = false;
    }
  } else {
    pos -= up * drop;
    grounded_ = false;
  }

  t.SetPosition(FromBt(pos) - offset);
  const float dt = Time::deltaTime();
  velocity_ = dt > 0 ? (t.position() - before) / dt : Vec3(0);
}

}  // namespace engine
