// The physics system in the frame loop, and the ray-cast and gravity functions game code uses.
#include <stdexcept>

#include "platform/core/game_object.hpp"
#include "platform/physics/collider.hpp"
#include "platform/physics/physics.hpp"
#include "platform/physics/physics_world.hpp"
#include "platform/physics/rigidbody.hpp"

namespace engine {
namespace {
PhysicsSystem* g_system = nullptr;
}  // namespace

using physics_detail::PhysicsWorld;

GameObject* RaycastHit::gameObject() const { return collider ? &collider->gameObject() : nullptr; }
Transform* RaycastHit::transform() const { return collider ? &collider->transform() : nullptr; }
Rigidbody* RaycastHit::rigidbody() const {
  return collider ? collider->attachedRigidbody() : nullptr;
}

PhysicsSystem::PhysicsSystem(Engine& engine) : engine_(&engine) {
  // Thrown before anything is stored, so the running system and its world are left as they were.
  if (g_system) throw std::logic_error("only one PhysicsSystem may run at a time");
  world_ = std::make_unique<PhysicsWorld>();
  g_system = this;
  engine.AddSystem(this);
  // Whatever was enabled before the system existed joins now.
  for (Component* c : engine.components()) {
    if (!c->isActiveAndEnabled()) continue;
    if (auto* col = dynamic_cast<Collider*>(c)) {
      // Register comes before MarkDirty, which ignores anything unregistered. The Bullet objects
      // are made later, at the next Reconcile. Joints are not handled here: their own FixedUpdate
      // signs them up.
      world_->Register(*col);
      col->data().wanted = true;
      world_->MarkDirty(*col);
    } else if (auto* rb = dynamic_cast<Rigidbody*>(c)) {
      world_->Register(*rb);
      rb->data().wanted = true;
      world_->MarkDirty(*rb);
    }
  }
}

PhysicsSystem::~PhysicsSystem() {
  // The world goes first, since its destructor detaches the colliders, bodies and links that still
  // point to it. The engine may already be gone, so engine_ is compared with the current engine
  // before it is used.
  world_.reset();
  if (Engine::HasCurrent() && &Engine::Current() == engine_) engine_->RemoveSystem(this);
  g_system = nullptr;
}

PhysicsSystem* PhysicsSystem::Current() { return g_system; }

void PhysicsSystem::PhysicsStep(float dt) { world_->Step(dt); }

// This only drops the trigger pairs and asks for a rebuild; the Bullet worlds are replaced at the
// next Reconcile.
void PhysicsSystem::BeforeSceneUnload() { world_->ClearForNewScene(); }

size_t PhysicsSystem::triggerPairCount() const { return world_->triggerPairCount(); }

namespace Physics {

bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
             QueryTriggers triggers, int layerMask) {
  if (PhysicsWorld* w = PhysicsWorld::Current())
    return w->Raycast(origin, direction, maxDistance, hit, triggers, layerMask);
  // Without a world the result is still cleared, so a reused hit never keeps an earlier answer.
  hit = RaycastHit{};
  return false;
}

Vec3 gravity() {
  PhysicsWorld* w = PhysicsWorld::Current();
  // Without a world this reports the default of 9.81 downwards, and a SetGravity call made in that
  // state is dropped.
  return w ? w->gravity() : Vec3(0, -9.81f, 0);
}

void SetGravity(Vec3 g) {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->SetGravity(g);
}

void SyncTransforms() {
  if (PhysicsWorld* w = PhysicsWorld::Current()) w->SyncTransforms();
}

}  // namespace Physics
}  // namespace engine
