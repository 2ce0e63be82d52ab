// The Bullet side of the physics world. Only platform code includes this header; game code
// sees colliders, rigid bodies and ray casts through the Bullet-free headers.
//
// Two Bullet worlds make up one physics world:
// - the dynamics world simulates rigid bodies against static solids (no triggers in it, so
//   wheel rays and character sweeps never meet a trigger);
// - the query world holds one collision object per live collider, solid or trigger, static or
//   moving. Ray casts run against it (so a hit names the exact collider), and its broadphase
//   pair cache finds trigger overlaps without testing every trigger every step.
#pragma once

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/math.hpp"
#include "platform/core/transform.hpp"

namespace engine {

class Collider;
class Rigidbody;
struct RaycastHit;
enum class QueryTriggers;

namespace physics_detail {

class PhysicsWorld;

// Groups in the query world. Masks pair a trigger with anything, except two static colliders.
enum QueryGroup : int {
  kMovingSolid = 1,
  kMovingTrigger = 2,
  kStaticSolid = 4,
  kStaticTrigger = 8,
  kAnyTrigger = kMovingTrigger | kStaticTrigger,
};

struct Pose {
  Vec3 position{0, 0, 0};
  Quat rotation{1, 0, 0, 0};
  Vec3 scale{1, 1, 1};
  bool operator==(const Pose&) const = default;
};

// World placement composed from local placements up the parent chain (no matrix inverses).
Pose WorldPose(const Transform& t);

// Creation serial of colliders and bodies: trigger pairs are reported in this order.
uint32_t NextSerial();

// Logs once per process that components are enabled with no physics system to join.
void WarnNoPhysicsSystem(const char* what);

inline btVector3 ToBt(Vec3 v) { return {v.x, v.y, v.z}; }
inline Vec3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion ToBt(Quat q) { return {q.x, q.y, q.z, q.w}; }
inline Quat FromBt(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform ToBt(Vec3 p, Quat q) { return btTransform(ToBt(q), ToBt(p)); }

// A piece of simulation tied to rigid bodies (a vehicle, a joint). The world creates it once
// all of its bodies are in the world and tears it down before any of them leaves.
class BodyLink {
 public:
  virtual ~BodyLink();
  // Every body it needs is in the world.
  virtual bool Ready() const = 0;
  virtual bool DependsOn(const Rigidbody& body) const = 0;
  virtual void Create(btDiscreteDynamicsWorld& world) = 0;
  virtual void Destroy(btDiscreteDynamicsWorld& world) = 0;

  // Joins the current world (if there is one) and asks to be created.
  void Want();
  // Leaves the world at once: the link's owner is disabled.
  void Unwant();
  // Owners call this in their destructor (Destroy is virtual, so the base cannot).
  void Release();
  bool created() const { return created_; }
  bool registered() const { return world_ != nullptr; }

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  bool wanted_ = false;
  bool created_ = false;
};

// What a collider's component keeps of its Bullet side.
struct ColliderData {
  uint32_t id = 0;
  PhysicsWorld* world = nullptr;
  bool registered = false;
  bool wanted = false;  // enabled and on an active object
  bool dirty = false;
  bool live = false;   // in the worlds
  bool mover = false;  // moved by code without a body (a character): meets static triggers
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionObject> query;  // query world
  std::unique_ptr<btCollisionObject> solid;  // dynamics world, when static or a mover
  Rigidbody* body = nullptr;                 // attached body while live
  btTransform local;                         // placement in the body's frame
  Pose lastPose;                             // world pose last given to Bullet
  bool moved = false;                        // in the world's list of moved statics
  Vec3 shapeScale{1, 1, 1};                  // the scale baked into the shape
  int listIndex = -1;                        // in the world's static list
  int registeredIndex = -1;                  // in the world's list of colliders
  int dirtyIndex = -1;                       // in the world's dirty list while dirty
};

// What a rigid body's component keeps of its Bullet side.
struct BodyData {
  uint32_t id = 0;
  PhysicsWorld* world = nullptr;
  bool registered = false;
  bool wanted = false;
  bool dirty = false;
  bool live = false;
  bool massDirty = false;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btRigidBody> body;
  std::vector<Collider*> colliders;  // attached, in attach order
  Pose lastWritten;                  // object pose after the last write from the simulation
  Vec3 pendingForce{0, 0, 0};
  Vec3 pendingTorque{0, 0, 0};
  Vec3 pendingTorqueImpulse{0, 0, 0};
};

struct TriggerPair {
  uint64_t key;  // lower id in the high half: sorting by key is the report order
  Collider* a;   // lower id
  Collider* b;
};

class PhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  static PhysicsWorld* Current();

  // --- components report in and out
  void Register(Collider& c);
  void Unregister(Collider& c);
  void MarkDirty(Collider& c);
  void Register(Rigidbody& b);
  void Unregister(Rigidbody& b);
  void MarkDirty(Rigidbody& b);
  void Register(BodyLink& link);
  void Unregister(BodyLink& link);
  // A body's flags changed (kinematic on or off): take it out and put it back.
  void Readd(Rigidbody& b);
  // A body's frame changed (centre of mass): build it again, keeping its velocity.
  void Rebuild(Rigidbody& b);

  // --- the step and the queries
  // Brings the worlds up to date with enables, disables and new objects. Deferred while
  // trigger callbacks run.
  void Reconcile();
  bool HasPendingChanges() const;
  void Step(float dt);
  // Static and mover colliders follow their objects' transforms (done before every step).
  void SyncTransforms();
  bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
               QueryTriggers triggers, int layerMask);
  // Forgets trigger contacts and starts a fresh pair of worlds for the next scene.
  void ClearForNewScene();

  btDiscreteDynamicsWorld& dynamics() { return *dynamics_; }
  btCollisionWorld& query() { return *query_; }
  bool dispatching() const { return dispatching_; }
  Vec3 gravity() const { return gravity_; }
  void SetGravity(Vec3 g);
  // Number of overlapping trigger pairs after the last step (tests and benchmarks).
  size_t triggerPairCount() const { return pairs_.size(); }

 private:
  void CreateWorlds();
  void DestroyWorlds();
  void AddBody(Rigidbody& b);
  void RemoveBody(Rigidbody& b);
  void AddCollider(Collider& c);
  void RemoveCollider(Collider& c);
  void UpdateMass(Rigidbody& b);
  void CreateReadyLinks();
  void DestroyLinksOf(Rigidbody& b);
  void DropPairsOf(const Collider& c);
  void Reshape();
  void SyncBodiesBeforeStep(float dt);
  void SyncBodiesAfterStep();
  void CollectMoved();
  bool HasDynamicBody() const;
  void FindTriggerPairs();
  void DispatchTriggerEvents();
  Rigidbody* FindBody(Collider& c) const;

  struct Bullet;
  std::unique_ptr<Bullet> bt_;
  btDiscreteDynamicsWorld* dynamics_ = nullptr;
  btCollisionWorld* query_ = nullptr;
  Vec3 gravity_{0, -9.81f, 0};

  std::vector<Collider*> colliders_;  // registered
  std::vector<Rigidbody*> bodies_;    // registered
  std::vector<BodyLink*> links_;      // registered
  std::vector<Collider*> dirtyColliders_;
  std::vector<Rigidbody*> dirtyBodies_;
  std::vector<Collider*> staticLive_;  // static and mover colliders in the worlds
  std::vector<Collider*> moved_;       // static colliders whose transform (or a parent) changed
  std::vector<Transform*> walk_;       // scratch for the walk over changed subtrees
  std::vector<Rigidbody*> liveBodies_;
  bool linksPending_ = false;
  bool rebuild_ = false;
  bool dispatching_ = false;

  std::vector<TriggerPair> pairs_;  // overlapping after the last step, sorted
  std::vector<TriggerPair> found_;
  std::vector<TriggerPair> enters_;
  std::vector<TriggerPair> exits_;
  std::vector<Collider*> reshaped_;
};

}  // namespace physics_detail
}  // namespace engine
