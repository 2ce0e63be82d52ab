// The physics world of the running scene: the frame-loop system that steps it, and ray casts.
//
// After every step the system compares the sorted set of overlapping trigger pairs with the
// previous one and calls OnTriggerExit, then OnTriggerEnter, pair by pair in the order of the
// colliders' creation, on every enabled component of both objects (and of the body a collider
// moves with). A collider that is disabled, deactivated or destroyed leaves its pairs without
// an exit. Changes made inside those callbacks take effect when the callbacks are over.
#pragma once

#include <cstddef>
#include <memory>

#include "platform/core/engine.hpp"
#include "platform/core/math.hpp"

namespace engine {

class Collider;
class Rigidbody;
class GameObject;
class Transform;

namespace physics_detail {
class PhysicsWorld;
}

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0, 0, 0};
  Vec3 normal{0, 0, 0};  // facing the ray's origin
  float distance = 0;
  GameObject* gameObject() const;
  Transform* transform() const;
  Rigidbody* rigidbody() const;
};

enum class QueryTriggers { Collide, Ignore };

inline constexpr int kAllLayers = -1;

namespace Physics {
// Longest ray; longer (or infinite) distances are cut to this.
inline constexpr float kMaxRayDistance = 100000.0f;

// Nearest collider along the ray within maxDistance. A zero or non-finite direction, or a
// distance that is not above zero, hits nothing. Colliders that contain the origin are not hit.
// layerMask selects object layers (bit n for layer n).
bool Raycast(Vec3 origin, Vec3 direction, float maxDistance, RaycastHit& hit,
             QueryTriggers triggers = QueryTriggers::Collide, int layerMask = kAllLayers);
Vec3 gravity();
void SetGravity(Vec3 g);
// Brings colliders moved since the last step to their transforms now (steps do it anyway).
void SyncTransforms();
}  // namespace Physics

class PhysicsSystem : public EngineSystem {
 public:
  // Joins the engine's frame loop; colliders and bodies already enabled join the world.
  explicit PhysicsSystem(Engine& engine);
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  static PhysicsSystem* Current();

  void PhysicsStep(float dt) override;
  void BeforeSceneUnload() override;

  physics_detail::PhysicsWorld& world() { return *world_; }
  // Overlapping trigger pairs after the last step.
  size_t triggerPairCount() const;

 private:
  Engine* engine_;
  std::unique_ptr<physics_detail::PhysicsWorld> world_;
};

}  // namespace engine
