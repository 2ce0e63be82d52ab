// The physics world: keeps the two Bullet worlds in step with the scene's colliders, bodies and
// links, runs the step, finds trigger pairs and answers ray casts.
#include "platform/physics/physics_world.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/ray_shapes.hpp"
#include "platform/physics/rigidbody.hpp"

namespace engine::physics_detail {
namespace {

// The world that Current() hands out. The constructor sets it, so the newest world wins, and a
// destructor clears it only if it still points at that world.
PhysicsWorld* g_world = nullptr;

// Groups a collider can pair with in the query world. Both sides must accept each other, so the
// table has to stay symmetric: a moving solid lists static triggers and a static trigger lists
// moving solids. Two solids never pair here, nor do two static colliders, which keeps a scene full
// of tiles from producing pairs.
int MaskFor(int group) {
  switch (group) {
    case kMovingSolid:
      return kAnyTrigger;
    case kMovingTrigger:
      return kMovingSolid | kMovingTrigger | kStaticSolid | kStaticTrigger;
    case kStaticSolid:
      return kMovingTrigger;
    case kStaticTrigger:
      return kMovingSolid | kMovingTrigger;
    default:
      return 0;
  }
}

Collider* ColliderOf(const btCollisionObject* o) {
  return static_cast<Collider*>(o->getUserPointer());
}

// Colliders that move with the same body never meet each other as triggers.
struct SameBodyFilter : btOverlapFilterCallback {
  // Installing a filter callback replaces Bullet's own group and mask test, so both directions are
  // checked here first. The body test needs data().body to be set already. Two colliders without a
  // body both have null there and may still pair.
  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask)) return false;
    if (!(p1->m_collisionFilterGroup & p0->m_collisionFilterMask)) return false;
    const Collider* a = ColliderOf(static_cast<const btCollisionObject*>(p0->m_clientObject));
    const Collider* b = ColliderOf(static_cast<const btCollisionObject*>(p1->m_clientObject));
    const Rigidbody* ba = a->data().body;
    return !(ba && ba == b->data().body);
  }
};

// Bullet measures a capsule between the centres of its end spheres, while ColliderShape gives it
// end to end. Height 1.8 with radius 0.3 leaves 1.2 between the centres; a height below the
// diameter gives 0, which is a sphere.
std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s) {
  switch (s.kind) {
    case ColliderShape::Kind::Sphere:
      return std::make_unique<btSphereShape>(s.radius);
    case ColliderShape::Kind::Capsule: {
      const float between = std::max(0.0f, s.height - 2.0f * s.radius);
      if (s.axis == 0) return std::make_unique<btCapsuleShapeX>(s.radius, between);
      if (s.axis == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, between);
      return std::make_unique<btCapsuleShape>(s.radius, between);
    }
    case ColliderShape::Kind::Box:
      break;
  }
  return std::make_unique<btBoxShape>(ToBt(s.halfExtents));
}

// Placement of t relative to `stop` (one of its ancestors, or null for the world).
Pose RelativePose(const Transform& t, const Transform* stop) {
  if (&t == stop) return {};
  Pose p{t.localPosition(), t.localRotation(), t.localScale()};
  for (const Transform* q = t.parent(); q && q != stop; q = q->parent()) {
    // Each pass lifts the pose into the next parent's space: scale, then rotate, then move. A
    // child at local (1,0,0) under an unrotated parent at (10,0,0) with scale 2 comes out at
    // (12,0,0).
    p.position = q->localRotation() * (q->localScale() * p.position) + q->localPosition();
    p.rotation = q->localRotation() * p.rotation;
    // Scales are multiplied component by component, so the shear that a rotated child gets under
    // an uneven scale is not represented.
    p.scale = q->localScale() * p.scale;
  }
  return p;
}

btTransform ColliderWorld(const Pose& p, Vec3 center) {
  return ToBt(p.position + p.rotation * (p.scale * center), p.rotation);
}

// Bullet places a body by its centre of mass, so the frame's origin is the scaled centre of mass
// in the world and not the object's pivot. SyncBodiesAfterStep undoes this offset.
btTransform BodyFrame(const Pose& p, Vec3 com) {
  return ToBt(p.position + p.rotation * (p.scale * com), p.rotation);
}

// The collider's placement in its body's frame, from its placement under the body's object.
btTransform AttachedLocal(const Pose& rel, Vec3 bodyScale, Vec3 center, Vec3 com) {
  // Both terms are in world units along the body's axes, measured from the centre of mass. With
  // body scale 2, a child at (1,0,0) with no centre offset and a centre of mass of (0,0.5,0), the
  // result is (2,0,0) - (0,1,0) = (2,-1,0).
  const Vec3 p = bodyScale * (rel.position + rel.rotation * (rel.scale * center)) - bodyScale * com;
  return ToBt(p, rel.rotation);
}

template <typename T>
void EraseValue(std::vector<T*>& v, const T* x) {
  v.erase(std::remove(v.begin(), v.end(), x), v.end());
}

// The nearest collider along a ray, straight from the query world's broadphase: each collider
// whose bounds the ray crosses gets an exact shape test, with no allocation.
struct NearestRay : btBroadphaseRayCallback {
  NearestRay(const btVector3& from, const btVector3& dir, float length, bool ignoreTriggers,
             int layerMask)
      : from(from), dir(dir), best(length), ignoreTriggers(ignoreTriggers), layerMask(layerMask) {
    for (int i = 0; i < 3; ++i) {
      // A zero component would divide by zero, so a very large number stands in for its inverse.
      // The signs tell the box test which of the two bounds the ray meets first on each axis.
      m_rayDirectionInverse[i] = dir[i] == 0 ? BT_LARGE_FLOAT : 1 / dir[i];
      m_signs[i] = m_rayDirectionInverse[i] < 0;
    }
    m_lambda_max = length;
  }

  bool Wanted(const btBroadphaseProxy* proxy) const {
    if (ignoreTriggers && (proxy->m_collisionFilterGroup & kAnyTrigger)) return false;
    const Collider* c = ColliderOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    // A collider switched off during trigger callbacks stays in the query world until the next
    // Reconcile, so it has to be skipped here.
    if (!c->data().wanted) return false;
    if (layerMask != kAllLayers) {
      const int layer = c->gameObject().layer();
      // The shift is defined for bits 0 to 31 only, so a layer outside that range matches no
      // partial mask. Mask 5 selects layers 0 and 2. kAllLayers skips this test and accepts any
      // layer number.
      if (layer < 0 || layer > 31 || !(layerMask & (1 << layer))) return false;
    }
    return true;
  }

  bool process(const btBroadphaseProxy* proxy) override {
    if (!Wanted(proxy)) return true;
    const auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    float t = 0;
    btVector3 n;
    RayResult r = RayEnter(*o->getCollisionShape(), o->getWorldTransform(), from, dir, best, t, n);
    if (r == RayResult::Unsupported) r = General(o, t, n);
    // Each hit shortens `best`, which tightens the tests that follow. The check for no object yet
    // lets a first hit at exactly the full ray length count.
    if (r == RayResult::Hit && (t < best || !object)) {
      best = t;
      normal = n;
      object = o;
    }
    return true;
  }

  // Any other shape: Bullet's own test.
  RayResult General(const btCollisionObject* o, float& t, btVector3& n) const {
    // The segment ends at the best distance so far, so the fraction Bullet returns is a share of
    // `best` and not of the original length: with best 20, a fraction of 0.25 is a hit at 5.
    const btVector3 to = from + dir * best;
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    btTransform a, b;
    a.setIdentity();
    b.setIdentity();
    a.setOrigin(from);
    b.setOrigin(to);
    btCollisionWorld::rayTestSingle(a, b, const_cast<btCollisionObject*>(o), o->getCollisionShape(),
                                    o->getWorldTransform(), cb);
    if (!cb.hasHit()) return RayResult::Miss;
    t = cb.m_closestHitFraction * best;
    n = cb.m_hitNormalWorld;
    return RayResult::Hit;
  }

  btVector3 from, dir;
  float best;
  bool ignoreTriggers;
  int layerMask;
  const btCollisionObject* object = nullptr;
  btVector3 normal{0, 0, 0};
};

// Walks a broadphase tree nearest child first and skips every node that starts beyond the best
// hit so far, so a long ray that meets something early looks at little else. The stack is kept
// between casts: no allocation once it has grown to the tree's depth.
void RayTestNearestFirst(const btDbvt& tree, NearestRay& ray) {
  if (!tree.m_root) return;
  struct Entry {
    const btDbvtNode* node;
    float enter;
  };
  // One stack serves all casts, so this function must not be entered again, or from a second
  // thread, while a walk is under way.
  static std::vector<Entry> stack;
  stack.clear();
  auto enter = [&](const btDbvtNode* n, float& t) {
    const btVector3 bounds[2] = {n->volume.Mins(), n->volume.Maxs()};
    return btRayAabb2(ray.from, ray.m_rayDirectionInverse, ray.m_signs, bounds, t, 0, ray.best);
  };
  float t0 = 0;
  if (!enter(tree.m_root, t0)) return;
  stack.push_back({tree.m_root, t0});
  while (!stack.empty()) {
    const Entry e = stack.back();
    stack.pop_back();
    // The best hit may have moved closer since this entry was pushed, so its entry distance is
    // tested again when it is popped.
    if (e.enter > ray.best) continue;
    if (e.node->isleaf()) {
      ray.process(static_cast<const btBroadphaseProxy*>(e.node->data));
      continue;
    }
    float ta = 0, tb = 0;
    const bool a = enter(e.node->childs[0], ta);
    const bool b = enter(e.node->childs[1], tb);
    if (a && b) {
      // The farther child is pushed first so that the nearer one is popped first. With children
      // entered at 3 and 8, a hit at 5 inside the first makes the second drop out without being
      // opened.
      const bool aFirst = ta <= tb;
      stack.push_back({e.node->childs[aFirst ? 1 : 0], aFirst ? tb : ta});
      stack.push_back({e.node->childs[aFirst ? 0 : 1], aFirst ? ta : tb});
    } else if (a) {
      stack.push_back({e.node->childs[0], ta});
    } else if (b) {
      stack.push_back({e.node->childs[1], tb});
    }
  }
}

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

Pose WorldPose(const Transform& t) { return RelativePose(t, nullptr); }

// Numbers rise by one from 1, in the order of the calls.
uint32_t NextSerial() {
  static uint32_t next = 1;
  return next++;
}

// Warns once per run, whatever is enabled afterwards, so the message names only the first thing
// that was enabled without a world.
void WarnNoPhysicsSystem(const char* what) {
  static bool warned = false;
  if (warned) return;
  warned = true;
  Log::Warningf("A {} was enabled with no physics system running; it is not simulated", what);
}

// ---------------------------------------------------------------------------------------------
// Links

BodyLink::~BodyLink() {
  // Owners call Release() in their own destructor; this only guards against a forgotten one.
  if (world_) world_->Unregister(*this);
}

// Asks for the link without making it. Registering again with the same world just sets the pending
// flag, and the next Reconcile creates the link once it reports that it is ready.
void BodyLink::Want() {
  wanted_ = true;
  if (!world_) {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->Register(*this);
  } else {
    world_->Register(*this);
  }
}

// Takes the constraint down at once but stays registered, so a later Want() needs no new entry in
// the world's list. Release() is what leaves the world.
void BodyLink::Unwant() {
  wanted_ = false;
  if (world_ && created_) {
    Destroy(world_->dynamics());
    created_ = false;
  }
}

void BodyLink::Release() {
  if (world_) world_->Unregister(*this);
}

// ---------------------------------------------------------------------------------------------
// The Bullet objects of one scene

namespace {
// Static colliders sleep and are moved by hand (each move updates its own bounds), so the
// step's bounds pass walks the bodies only, not every static collider of the scene.
class DynamicsWorld final : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
  // Sleeping bodies are passed over too, so code that changes a shape or moves a static object by
  // hand must call updateSingleAabb itself, as UpdateMass and SyncTransforms do.
  void updateAabbs() override {
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
      btRigidBody* b = m_nonStaticRigidBodies[i];
      if (b->isActive()) updateSingleAabb(b);
    }
  }
};
}  // namespace

// Two worlds side by side: `dynamics` holds bodies and solid colliders and does the pushing, while
// `query` holds one object per live collider, triggers included, for overlaps and rays. Members
// are built in the order they are declared and destroyed in reverse, so each world must stay below
// the dispatcher, broadphase and configuration it points to.
struct PhysicsWorld::Bullet {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  DynamicsWorld dynamics{&dispatcher, &broadphase, &solver, &config};

  SameBodyFilter filter;
  btDefaultCollisionConfiguration queryConfig;
  btCollisionDispatcher queryDispatcher{&queryConfig};
  btDbvtBroadphase queryBroadphase;
  btCollisionWorld query{&queryDispatcher, &queryBroadphase, &queryConfig};
};

PhysicsWorld::PhysicsWorld() {
  // Static colliders follow their objects through the transforms' list of changes.
  Transform::TrackChanges();
  CreateWorlds();
  // Room for as many trigger pairs as a busy field makes at once, so a plough reaching more
  // patches than ever before does not allocate in the middle of play.
  for (auto* list : {&pairs_, &found_, &enters_, &exits_}) list->reserve(256);
  g_world = this;
}

PhysicsWorld::~PhysicsWorld() {
  // Teardown runs from dependents to what they depend on: links before the bodies they join,
  // bodies before the remaining colliders, and the Bullet worlds last.
  for (BodyLink* l : links_) {
    if (l->created_) l->Destroy(*dynamics_);
    l->created_ = false;
    l->world_ = nullptr;
  }
  links_.clear();
  // RemoveBody erases from liveBodies_, so the loop runs over a copy.
  for (Rigidbody* b : std::vector<Rigidbody*>(liveBodies_)) RemoveBody(*b);
  for (Collider* c : colliders_)
    if (c->data().live) RemoveCollider(*c);
  // Colliders and bodies can outlive the world. Clearing their back pointers and flags makes a
  // later Unregister or MarkDirty on them return early. This comes after the removals because
  // RemoveBody marks its colliders dirty again.
  for (Collider* c : colliders_) {
    auto& d = c->data();
    d.world = nullptr;
    d.registered = false;
    d.dirty = false;
    d.dirtyIndex = d.registeredIndex = -1;
  }
  for (Rigidbody* b : bodies_) {
    auto& d = b->data();
    d.world = nullptr;
    d.registered = false;
    d.dirty = false;
  }
  DestroyWorlds();
  if (g_world == this) g_world = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() { return g_world; }

void PhysicsWorld::CreateWorlds() {
  bt_ = std::make_unique<Bullet>();
  dynamics_ = &bt_->dynamics;
  query_ = &bt_->query;
  dynamics_->setGravity(ToBt(gravity_));
  // Static objects sleep and are moved by hand, so the per-step AABB pass skips them.
  dynamics_->setForceUpdateAllAabbs(false);
  query_->setForceUpdateAllAabbs(false);
  // The filter must be in place before the first object is added, since pairs are judged as their
  // bounds meet.
  bt_->queryBroadphase.getOverlappingPairCache()->setOverlapFilterCallback(&bt_->filter);
}

void PhysicsWorld::DestroyWorlds() {
  dynamics_ = nullptr;
  query_ = nullptr;
  bt_.reset();
}

void PhysicsWorld::SetGravity(Vec3 g) {
  gravity_ = g;
  dynamics_->setGravity(ToBt(g));
  // Bullet's setGravity also writes the new value into bodies of its own, so each live body's
  // settings are applied again on top.
  for (Rigidbody* b : liveBodies_) b->ApplySettings();
}

// ---------------------------------------------------------------------------------------------
// Registration

void PhysicsWorld::Register(Collider& c) {
  // Registering only lists the collider. Its Bullet objects appear when it is marked dirty and a
  // Reconcile finds it wanted.
  auto& d = c.data();
  if (d.registered) return;
  d.registered = true;
  d.world = this;
  d.registeredIndex = static_cast<int>(colliders_.size());
  colliders_.push_back(&c);
}

void PhysicsWorld::Unregister(Collider& c) {
  auto& d = c.data();
  if (!d.registered) return;
  if (d.live) RemoveCollider(c);
  DropPairsOf(c);
  // A scene torn down from inside a trigger callback: the pending reports lose this collider.
  for (auto* list : {&enters_, &exits_})
    for (TriggerPair& p : *list)
      if (p.a == &c || p.b == &c) p.a = p.b = nullptr;
  // Indices keep this constant-time: a scene unload removes every collider at once.
  if (d.dirty) dirtyColliders_[static_cast<size_t>(d.dirtyIndex)] = nullptr;
  d.dirty = false;
  d.dirtyIndex = -1;
  d.registered = false;
  d.world = nullptr;
  // The last collider moves into the freed slot and takes over its index: with three registered,
  // removing index 0 puts the one from index 2 there. This also works when the collider is itself
  // the last, because its own index is reset afterwards.
  Collider* last = colliders_.back();
  colliders_[static_cast<size_t>(d.registeredIndex)] = last;
  last->data().registeredIndex = d.registeredIndex;
  colliders_.pop_back();
  d.registeredIndex = -1;
}

// A collider is queued once however often it changes before the next Reconcile. The stored index
// lets Unregister blank its slot without a search, which is why the list can hold nulls.
void PhysicsWorld::MarkDirty(Collider& c) {
  auto& d = c.data();
  if (!d.registered || d.dirty) return;
  d.dirty = true;
  d.dirtyIndex = static_cast<int>(dirtyColliders_.size());
  dirtyColliders_.push_back(&c);
}

void PhysicsWorld::Register(Rigidbody& b) {
  auto& d = b.data();
  if (d.registered) return;
  d.registered = true;
  d.world = this;
  bodies_.push_back(&b);
}

void PhysicsWorld::Unregister(Rigidbody& b) {
  auto& d = b.data();
  if (!d.registered) return;
  if (d.live) RemoveBody(b);
  if (d.dirty) EraseValue(dirtyBodies_, &b);
  d.dirty = false;
  d.registered = false;
  d.world = nullptr;
  EraseValue(bodies_, &b);
}

void PhysicsWorld::MarkDirty(Rigidbody& b) {
  auto& d = b.data();
  if (!d.registered || d.dirty) return;
  d.dirty = true;
  dirtyBodies_.push_back(&b);
}

// Also called for a link that is already listed; the pending flag then gives it another try.
void PhysicsWorld::Register(BodyLink& link) {
  if (!link.world_) {
    link.world_ = this;
    links_.push_back(&link);
  }
  linksPending_ = true;
}

void PhysicsWorld::Unregister(BodyLink& link) {
  if (link.created_) link.Destroy(*dynamics_);
  link.created_ = false;
  link.world_ = nullptr;
  EraseValue(links_, &link);
}

// linksPending_ stays set while a wanted link is not ready, so each Reconcile outside trigger
// callbacks tries it again.
bool PhysicsWorld::HasPendingChanges() const {
  return rebuild_ || !dirtyBodies_.empty() || !dirtyColliders_.empty() || linksPending_;
}

// ---------------------------------------------------------------------------------------------
// Bringing Bullet up to date

void PhysicsWorld::Reconcile() {
  // While trigger callbacks run, nothing is added or removed through here, so the colliders and
  // shapes behind the pending reports stay put. Step calls Reconcile once more when the callbacks
  // are over.
  if (dispatching_ || !HasPendingChanges()) return;

  if (rebuild_) {
    rebuild_ = false;
    // Empties both worlds and makes new ones, then queues whatever is still wanted. The additions
    // below then start from fresh Bullet state and in id order.
    for (BodyLink* l : links_) {
      if (l->created_) l->Destroy(*dynamics_);
      l->created_ = false;
    }
    for (Rigidbody* b : std::vector<Rigidbody*>(liveBodies_)) RemoveBody(*b);
    for (Collider* c : colliders_)
      if (c->data().live) RemoveCollider(*c);
    DestroyWorlds();
    CreateWorlds();
    for (Rigidbody* b : bodies_)
      if (b->data().wanted) MarkDirty(*b);
    for (Collider* c : colliders_)
      if (c->data().wanted) MarkDirty(*c);
    linksPending_ = true;
  }

  // Ids follow creation order, so a scene built the same way is added the same way.
  auto byId = [](auto* x, auto* y) { return x->data().id < y->data().id; };
  // Bodies go before colliders: FindBody accepts only live bodies, and adding or removing a body
  // marks its colliders dirty, so they are picked up by the collider pass just below.
  if (!dirtyBodies_.empty()) {
    std::vector<Rigidbody*> bodies;
    bodies.swap(dirtyBodies_);
    std::sort(bodies.begin(), bodies.end(), byId);
    for (Rigidbody* b : bodies) {
      auto& d = b->data();
      d.dirty = false;
      // A body that is both live and wanted is left alone, so switching it off and on between two
      // Reconciles changes nothing. Making it anew takes a RemoveBody first, as Rebuild does.
      if (d.live && !d.wanted) RemoveBody(*b);
      if (!d.live && d.wanted) AddBody(*b);
    }
  }
  if (!dirtyColliders_.empty()) {
    std::vector<Collider*> colliders;
    colliders.swap(dirtyColliders_);
    colliders.erase(std::remove(colliders.begin(), colliders.end(), nullptr), colliders.end());
    std::sort(colliders.begin(), colliders.end(), byId);
    const size_t before = staticLive_.size();
    for (Collider* c : colliders) {
      auto& d = c->data();
      d.dirty = false;
      d.dirtyIndex = -1;
      // Unlike a body, a dirty collider that is live is taken out and added again, which is how a
      // new size or owner takes effect. It keeps its trigger pairs if still wanted; otherwise they
      // are dropped with no exit reported.
      if (d.live) RemoveCollider(*c);
      if (d.wanted)
        AddCollider(*c);
      else
        DropPairsOf(*c);
    }
    // A whole scene added at once: rebuild the trees top-down for fast rays from the start.
    if (staticLive_.size() > before + 256) {
      bt_->queryBroadphase.optimize();
      bt_->broadphase.optimize();
    }
  }
  for (Rigidbody* b : liveBodies_)
    if (b->data().massDirty) UpdateMass(*b);
  CreateReadyLinks();
}

// The search starts at the collider's own object and climbs, so the nearest live body wins. Null
// means the collider stands alone.
Rigidbody* PhysicsWorld::FindBody(Collider& c) const {
  for (Transform* t = &c.transform(); t; t = t->parent())
    for (const auto& comp : t->gameObject().components())
      if (auto* rb = dynamic_cast<Rigidbody*>(comp.get());
          rb && rb->data().wanted && rb->data().live)
        return rb;
  return nullptr;
}

// Builds the body with an empty compound shape and no motion state: solid colliders attach
// themselves later, and the two SyncBodies functions copy placements by hand.
void PhysicsWorld::AddBody(Rigidbody& b) {
  auto& d = b.data();
  d.compound = std::make_unique<btCompoundShape>(false);
  btRigidBody::btRigidBodyConstructionInfo info(b.isKinematic() ? 0.0f : b.mass(), nullptr,
                                                d.compound.get(), btVector3(0, 0, 0));
  d.body = std::make_unique<btRigidBody>(info);
  d.body->setUserPointer(&b);
  const Pose p = WorldPose(b.transform());
  const btTransform frame = BodyFrame(p, b.centerOfMass());
  d.body->setWorldTransform(frame);
  d.body->setInterpolationWorldTransform(frame);
  // Settings are applied on both sides of the add. addRigidBody reads the body's flags to choose
  // its collision group, so they must be right beforehand, and it then overwrites the body's
  // gravity with the world's.
  b.ApplySettings();
  dynamics_->addRigidBody(d.body.get());
  b.ApplySettings();
  b.RestoreState();
  d.live = true;
  d.lastWritten = p;
  // The compound has no children yet, so the mass is left for the pass at the end of Reconcile,
  // when the colliders are in.
  d.massDirty = true;
  liveBodies_.push_back(&b);
  // Colliders below may now belong to this body instead of standing alone.
  for (Collider* c : b.gameObject().GetComponentsInChildren<Collider>())
    if (c->data().wanted) MarkDirty(*c);
}

void PhysicsWorld::RemoveBody(Rigidbody& b) {
  auto& d = b.data();
  if (!d.live) return;
  DestroyLinksOf(b);
  // RemoveCollider erases from this list, hence the copy. Colliders that are still wanted are
  // queued again and come back alone or under another body further up.
  for (Collider* c : std::vector<Collider*>(d.colliders)) {
    RemoveCollider(*c);
    if (c->data().wanted) MarkDirty(*c);
  }
  // What the body was doing survives a disable and enable of its object.
  b.CaptureState();
  dynamics_->removeRigidBody(d.body.get());
  d.live = false;
  // The body holds a plain pointer to the compound, so it goes first.
  d.body.reset();
  d.compound.reset();
  EraseValue(liveBodies_, &b);
}

// Takes the body out and puts it back without touching its shapes, so that Bullet picks its
// collision group again from the current flags. The second ApplySettings is needed for the same
// reason as in AddBody.
void PhysicsWorld::Readd(Rigidbody& b) {
  auto& d = b.data();
  if (!d.live) return;
  dynamics_->removeRigidBody(d.body.get());
  b.ApplySettings();
  dynamics_->addRigidBody(d.body.get());
  b.ApplySettings();
}

// Makes the body from scratch, carrying its motion over through CaptureState and RestoreState.
// Called from a trigger callback, the Reconcile does nothing and the body stays out until the
// callbacks are over.
void PhysicsWorld::Rebuild(Rigidbody& b) {
  if (!b.data().live) return;
  RemoveBody(b);
  MarkDirty(b);
  Reconcile();
}

void PhysicsWorld::UpdateMass(Rigidbody& b) {
  auto& d = b.data();
  d.massDirty = false;
  b.ApplySettings();
  dynamics_->updateSingleAabb(d.body.get());
}

// Places the collider in one of two ways. Under a live body its pose is relative to that body and
// a solid shape joins the compound; alone, its pose is in world space and a solid gets its own
// object in the dynamics world. Either way it gets an object in the query world. The caller must
// have removed it first if it was live.
void PhysicsWorld::AddCollider(Collider& c) {
  auto& d = c.data();
  Rigidbody* rb = FindBody(c);
  const bool moving = rb || d.mover;
  const bool trigger = c.isTrigger();
  Pose rel;
  btTransform world;
  if (rb) {
    auto& bd = rb->data();
    // Uses the scale the body was last placed with, so the offset agrees with the body's current
    // frame.
    const Vec3 bodyScale = bd.lastWritten.scale;
    rel = RelativePose(c.transform(), &rb->transform());
    d.shapeScale = bodyScale * rel.scale;
    d.local = AttachedLocal(rel, bodyScale, c.center(), rb->centerOfMass());
    world = bd.body->getWorldTransform() * d.local;
  } else {
    rel = WorldPose(c.transform());
    d.shapeScale = rel.scale;
    world = ColliderWorld(rel, c.center());
  }
  d.lastPose = rel;
  d.shape = MakeShape(c.Shape(d.shapeScale));
  d.shape->setUserPointer(&c);
  // Must be set before the query object is added below, because SameBodyFilter reads it as soon as
  // bounds meet; otherwise the collider could pair with others on its own body.
  d.body = rb;

  if (rb) {
    auto& bd = rb->data();
    // A trigger stays out of the compound, so it neither blocks anything nor takes part in the
    // body's shape.
    if (!trigger) bd.compound->addChildShape(d.local, d.shape.get());
    bd.colliders.push_back(&c);
    bd.massDirty = true;
  } else if (!trigger) {
    d.solid = std::make_unique<btCollisionObject>();
    d.solid->setCollisionShape(d.shape.get());
    d.solid->setWorldTransform(world);
    d.solid->setUserPointer(&c);
    d.solid->setCollisionFlags(d.mover ? btCollisionObject::CF_KINEMATIC_OBJECT
                                       : btCollisionObject::CF_STATIC_OBJECT);
    // A collider moved by code is kept awake so that it acts as a moving obstacle; a plain static
    // one sleeps. The filter below stops both from being tested against other objects in the
    // static group.
    d.solid->forceActivationState(d.mover ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    dynamics_->addCollisionObject(d.solid.get(), btBroadphaseProxy::StaticFilter,
                                  btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
  }

  const int group =
      trigger ? (moving ? kMovingTrigger : kStaticTrigger) : (moving ? kMovingSolid : kStaticSolid);
  // Shares the shape with the solid but answers only overlaps and rays. The no-response flag marks
  // it as something that never pushes.
  d.query = std::make_unique<btCollisionObject>();
  d.query->setCollisionShape(d.shape.get());
  d.query->setWorldTransform(world);
  d.query->setUserPointer(&c);
  d.query->setCollisionFlags(btCollisionObject::CF_NO_CONTACT_RESPONSE |
                             (moving ? 0 : btCollisionObject::CF_STATIC_OBJECT));
  d.query->forceActivationState(moving ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
  query_->addCollisionObject(d.query.get(), group, MaskFor(group));

  if (!rb) {
    d.listIndex = static_cast<int>(staticLive_.size());
    staticLive_.push_back(&c);
    // CollectMoved looks for colliders only on transforms that have watchers, so each lone
    // collider adds one here and RemoveCollider takes it back.
    c.transform().AddWatcher();
  }
  d.live = true;
}

void PhysicsWorld::RemoveCollider(Collider& c) {
  auto& d = c.data();
  if (!d.live) return;
  if (Rigidbody* rb = d.body) {
    auto& bd = rb->data();
    if (bd.compound && !c.isTrigger()) bd.compound->removeChildShape(d.shape.get());
    EraseValue(bd.colliders, &c);
    bd.massDirty = true;
    d.body = nullptr;
  }
  if (d.solid) {
    dynamics_->removeCollisionObject(d.solid.get());
    d.solid.reset();
  }
  if (d.listIndex >= 0) {
    c.transform().RemoveWatcher();
    // The slot is blanked and not erased, so positions in moved_ stay valid; SyncTransforms skips
    // nulls.
    if (d.moved) std::replace(moved_.begin(), moved_.end(), &c, static_cast<Collider*>(nullptr));
    d.moved = false;
    Collider* last = staticLive_.back();
    staticLive_[static_cast<size_t>(d.listIndex)] = last;
    last->data().listIndex = d.listIndex;
    staticLive_.pop_back();
    d.listIndex = -1;
  }
  if (d.query) {
    query_->removeCollisionObject(d.query.get());
    d.query.reset();
  }
  // The solid and query objects point at this shape, so it is freed after both are gone.
  d.shape.reset();
  d.live = false;
}

// Clears the flag first and sets it again if any wanted link is still not ready, so the flag ends
// up true exactly when another try is needed.
void PhysicsWorld::CreateReadyLinks() {
  if (!linksPending_) return;
  linksPending_ = false;
  for (BodyLink* l : links_) {
    if (!l->wanted_ || l->created_) continue;
    if (l->Ready()) {
      l->Create(*dynamics_);
      l->created_ = true;
    } else {
      linksPending_ = true;
    }
  }
}

// Constraints must go before the body they refer to. The links stay wanted, so they are made again
// once they report ready.
void PhysicsWorld::DestroyLinksOf(Rigidbody& b) {
  for (BodyLink* l : links_) {
    if (!l->created_ || !l->DependsOn(b)) continue;
    l->Destroy(*dynamics_);
    l->created_ = false;
    linksPending_ = true;
  }
}

void PhysicsWorld::DropPairsOf(const Collider& c) {
  pairs_.erase(std::remove_if(pairs_.begin(), pairs_.end(),
                              [&](const TriggerPair& p) { return p.a == &c || p.b == &c; }),
               pairs_.end());
}

// Pairs are forgotten with no exits reported. Registrations are kept, and the worlds themselves
// are replaced at the next Reconcile.
void PhysicsWorld::ClearForNewScene() {
  pairs_.clear();
  rebuild_ = true;
}

// ---------------------------------------------------------------------------------------------
// The step

// Turns the transforms changed since the last sync into the static colliders they carry:
// each changed transform's subtree is walked, stopping nowhere, since a parent's move moves
// every collider below it. A field of untouched tiles costs nothing here.
void PhysicsWorld::CollectMoved() {
  for (Transform* changed : Transform::changed()) {
    walk_.clear();
    walk_.push_back(changed);
    while (!walk_.empty()) {
      Transform* t = walk_.back();
      walk_.pop_back();
      // Children are queued before the watcher test, since a transform without colliders can still
      // carry some further down.
      for (Transform* child : t->children()) walk_.push_back(child);
      if (t->watchers() == 0) continue;
      for (const auto& comp : t->gameObject().components()) {
        auto* c = dynamic_cast<Collider*>(comp.get());
        if (!c) continue;
        auto& d = c->data();
        // Colliders attached to a body have no list index and are left to SyncBodiesBeforeStep.
        // The `moved` flag keeps a collider from being listed twice when both it and its parent
        // changed.
        if (!d.live || d.listIndex < 0 || d.moved) continue;
        d.moved = true;
        // The list of changed transforms is shared by all worlds, so each collider goes to the
        // world it is registered with.
        d.world->moved_.push_back(c);
      }
    }
  }
  Transform::ClearChanged();
}

void PhysicsWorld::SyncTransforms() {
  Reconcile();
  CollectMoved();
  for (Collider* c : moved_) {
    if (!c) continue;
    auto& d = c->data();
    d.moved = false;
    const Pose p = WorldPose(c->transform());
    // Covers a transform that was written but ended up where it was.
    if (p == d.lastPose) continue;
    if (p.scale != d.shapeScale) {
      // Left out of date on purpose: AddCollider, called from Reshape, sets the new pose, scale
      // and placement together.
      reshaped_.push_back(c);
      continue;
    }
    d.lastPose = p;
    const btTransform w = ColliderWorld(p, c->center());
    if (d.solid) {
      d.solid->setWorldTransform(w);
      dynamics_->updateSingleAabb(d.solid.get());
    }
    d.query->setWorldTransform(w);
    query_->updateSingleAabb(d.query.get());
  }
  moved_.clear();
  Reshape();
}

void PhysicsWorld::Reshape() {
  // A new scale needs a new shape; the collider keeps its trigger pairs.
  for (Collider* c : reshaped_) {
    RemoveCollider(*c);
    AddCollider(*c);
  }
  reshaped_.clear();
}

void PhysicsWorld::SyncBodiesBeforeStep(float) {
  for (Rigidbody* b : liveBodies_) {
    auto& d = b->data();
    const Pose p = WorldPose(b->transform());
    const btTransform frame = BodyFrame(p, b->centerOfMass());
    if (b->isKinematic()) {
      // Bullet derives a kinematic body's velocity from where it was and where it is now.
      d.body->setWorldTransform(frame);
      d.lastWritten = p;
    } else if (!(p == d.lastWritten)) {
      // The pose differs from what the last step wrote, so game code moved the object. Setting the
      // interpolation transform too makes this a jump with no motion in between. An untouched body
      // keeps Bullet's own placement and avoids rounding through the transform.
      d.body->setWorldTransform(frame);
      d.body->setInterpolationWorldTransform(frame);
      d.lastWritten = p;
    }
    bool moved = false;
    for (Collider* c : d.colliders) {
      auto& cd = c->data();
      const Pose rel = RelativePose(c->transform(), &b->transform());
      if (rel == cd.lastPose) continue;
      if (p.scale * rel.scale != cd.shapeScale) {
        // Queued until after the loops, since Reshape removes from and appends to the very
        // d.colliders list being walked here.
        reshaped_.push_back(c);
        continue;
      }
      cd.lastPose = rel;
      cd.local = AttachedLocal(rel, p.scale, c->center(), b->centerOfMass());
      if (c->isTrigger()) continue;
      auto* compound = d.compound.get();
      for (int i = 0; i < compound->getNumChildShapes(); ++i)
        if (compound->getChildShape(i) == cd.shape.get())
          compound->updateChildTransform(i, cd.local);
      moved = true;
    }
    if (moved) UpdateMass(*b);
  }
  // Adding a collider back under a body marks that body's mass dirty, so the mass pass has to
  // follow.
  Reshape();
  for (Rigidbody* b : liveBodies_)
    if (b->data().massDirty) UpdateMass(*b);
}

void PhysicsWorld::SyncBodiesAfterStep() {
  for (Rigidbody* b : liveBodies_) {
    auto& d = b->data();
    const btTransform& t = d.body->getWorldTransform();
    if (!b->isKinematic()) {
      // Small errors build up in a rotation over many steps; normalizing keeps them out of the
      // object's transform.
      const Quat r = glm::normalize(FromBt(t.getRotation()));
      const Vec3 com = d.lastWritten.scale * b->centerOfMass();
      // Steps back from the centre of mass to the pivot. With scale 2, a centre of mass of
      // (0,0.5,0) and no rotation, the pivot is 1 below the body's origin.
      b->transform().SetPosition(FromBt(t.getOrigin()) - r * com);
      b->transform().SetRotation(r);
      // Read back from the transform instead of reusing the values above, because going through
      // the parents can round them. An exact match next step is what tells an untouched body from
      // a moved one.
      d.lastWritten = WorldPose(b->transform());
    }
    for (Collider* c : d.colliders) {
      auto& cd = c->data();
      // Done for kinematic bodies as well: triggers and rays see the query objects, which Bullet
      // does not move with the body.
      cd.query->setWorldTransform(t * cd.local);
      query_->updateSingleAabb(cd.query.get());
    }
  }
}

// Broader than its name: an existing link also counts, even when each body is kinematic.
bool PhysicsWorld::HasDynamicBody() const {
  for (const Rigidbody* b : liveBodies_)
    if (!b->isKinematic()) return true;
  for (const BodyLink* l : links_)
    if (l->created_) return true;
  return false;
}

// The order matters: scene changes go in, bodies are placed and stepped, results are written back,
// and only then are overlaps found, so that triggers see the positions of this step. The 0 passed
// to stepSimulation asks for one step of exactly dt, with no substeps. The final Reconcile applies
// what the callbacks changed.
void PhysicsWorld::Step(float dt) {
  Reconcile();
  SyncTransforms();
  SyncBodiesBeforeStep(dt);
  // With nothing to simulate, Bullet's step would only walk every static object (bounds,
  // islands, activation) to find nothing; triggers and rays use the query world anyway.
  if (HasDynamicBody()) dynamics_->stepSimulation(dt, 0);
  SyncBodiesAfterStep();
  FindTriggerPairs();
  DispatchTriggerEvents();
  Reconcile();
}

void PhysicsWorld::FindTriggerPairs() {
  btCollisionDispatcher& d = bt_->queryDispatcher;
  // Fresh contacts only: a pair overlaps when this step's narrow phase says so.
  for (int i = 0; i < d.getNumManifolds(); ++i) d.getManifoldByIndexInternal(i)->clearManifold();
  bt_->queryBroadphase.calculateOverlappingPairs(&d);
  d.dispatchAllCollisionPairs(bt_->queryBroadphase.getOverlappingPairCache(),
                              query_->getDispatchInfo(), &d);
  found_.clear();
  for (int i = 0; i < d.getNumManifolds(); ++i) {
    const btPersistentManifold* m = d.getManifoldByIndexInternal(i);
    bool touching = false;
    // A manifold can hold points that are close but still apart, so one point at zero distance or
    // less is needed to count as touching.
    for (int j = 0; j < m->getNumContacts() && !touching; ++j)
      touching = m->getContactPoint(j).getDistance() <= 0;
    if (!touching) continue;
    Collider* a = ColliderOf(m->getBody0());
    Collider* b = ColliderOf(m->getBody1());
    if (!a->data().wanted || !b->data().wanted) continue;
    if (a->data().id > b->data().id) std::swap(a, b);
    // The older collider's id fills the high half, so sorting by key orders pairs by older
    // collider, then younger: ids 7 and 3 give (3 << 32) | 7. The id is widened first because
    // shifting a 32-bit value by 32 is undefined.
    found_.push_back({(uint64_t{a->data().id} << 32) | b->data().id, a, b});
  }
  std::sort(found_.begin(), found_.end(),
            [](const TriggerPair& x, const TriggerPair& y) { return x.key < y.key; });
  // Two manifolds for the same colliders give the same key; after sorting they are neighbours, so
  // one is kept.
  found_.erase(
      std::unique(found_.begin(), found_.end(),
                  [](const TriggerPair& x, const TriggerPair& y) { return x.key == y.key; }),
      found_.end());
}

namespace {

void DeliverTo(GameObject& go, Collider& self, Collider& other, bool enter) {
  const auto& comps = go.components();
  const size_t n = comps.size();
  // The count is taken up front, so a component appended by a callback does not get this event,
  // and the second test stops the loop if the list shrinks.
  for (size_t i = 0; i < n && i < comps.size(); ++i) {
    // Checked before each component, so a callback that switches off either collider ends the
    // delivery for the rest.
    if (!self.data().wanted || !other.data().wanted) return;
    Component* c = comps[i].get();
    if (!c->isActiveAndEnabled()) continue;
    if (enter)
      c->OnTriggerEnter(other);
    else
      c->OnTriggerExit(other);
  }
}

void Deliver(Collider& self, Collider& other, bool enter) {
  GameObject& go = self.gameObject();
  DeliverTo(go, self, other, enter);
  if (Rigidbody* rb = self.data().body; rb && &rb->gameObject() != &go)
    DeliverTo(rb->gameObject(), self, other, enter);
}

}  // namespace

void PhysicsWorld::DispatchTriggerEvents() {
  exits_.clear();
  enters_.clear();
  size_t i = 0, j = 0;
  // Walks two sorted lists together. With old keys 2 and 5 and new keys 5 and 9, pair 2 goes to
  // exits, 5 is in both and reports nothing, and 9 goes to enters.
  while (i < pairs_.size() || j < found_.size()) {
    if (j == found_.size() || (i < pairs_.size() && pairs_[i].key < found_[j].key)) {
      exits_.push_back(pairs_[i++]);
    } else if (i == pairs_.size() || found_[j].key < pairs_[i].key) {
      enters_.push_back(found_[j++]);
    } else {
      ++i;
      ++j;
    }
  }
  // The new pairs become current before any callback runs, so a collider unregistered by a
  // callback is dropped from the up-to-date list.
  pairs_.swap(found_);
  if (exits_.empty() && enters_.empty()) return;

  dispatching_ = true;
  // Tells the older collider's side first, then the younger's. Unregister blanks entries while
  // this runs, so the entry is read again between the two deliveries before either pointer is
  // used.
  auto run = [](std::vector<TriggerPair>& list, bool enter) {
    for (size_t k = 0; k < list.size(); ++k) {
      if (!list[k].a || !list[k].b) continue;
      Collider* a = list[k].a;
      Collider* b = list[k].b;
      if (!a->data().wanted || !b->data().wanted) continue;
      Deliver(*a, *b, enter);
      if (!list[k].a || !list[k].b) continue;
      if (!a->data().wanted || !b->data().wanted) continue;
      Deliver(*b, *a, enter);
    }
  };
  run(exits_, false);
  run(enters_, true);
  dispatching_ = false;
}

// ---------------------------------------------------------------------------------------------
// Ray casts

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
                           QueryTriggers triggers, int layerMask) {
  hit = RaycastHit{};
  // Written as a negation so that a distance that is not a number fails as well. An infinite
  // distance passes and is cut to kMaxRayDistance below.
  if (!Finite(origin) || !Finite(direction) || !(maxDistance > 0)) return false;
  const float len = glm::length(direction);
  // Finite components can still overflow to an infinite length, so the length is tested too.
  if (!(len > 1e-6f) || !std::isfinite(len)) return false;
  const float dist = std::min(maxDistance, Physics::kMaxRayDistance);
  // Brings in colliders added, removed or resized, but not moved transforms: without a
  // SyncTransforms first, the ray meets those where they were last synced.
  Reconcile();
  const Vec3 dir = direction / len;
  const btVector3 from = ToBt(origin);
  NearestRay cb(from, ToBt(dir), dist, triggers == QueryTriggers::Ignore, layerMask);
  // Bullet's broadphase keeps its proxies in two trees, and a collider may be in either. The
  // second walk starts with the best distance from the first, so it can skip more.
  RayTestNearestFirst(bt_->queryBroadphase.m_sets[0], cb);
  RayTestNearestFirst(bt_->queryBroadphase.m_sets[1], cb);
  if (!cb.object) return false;
  hit.collider = ColliderOf(cb.object);
  // The direction was brought to unit length, so `best` is a distance in world units however long
  // the caller's vector was.
  hit.distance = cb.best;
  hit.point = origin + dir * cb.best;
  hit.normal = glm::normalize(FromBt(cb.normal));
  return true;
}

}  // namespace engine::physics_detail
