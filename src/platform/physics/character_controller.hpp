// A capsule moved by code: it slides along walls, climbs small steps, stands on walkable ground
// and never sinks into it. Uses the object's CapsuleCollider (one is added if missing), which
// meets triggers like a moving collider does.
#pragma once

#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/math.hpp"

namespace engine {

class CapsuleCollider;

class CharacterController : public Component {
 public:
  CharacterController();
  ~CharacterController() override;

  // Steepest ground it stands on, in degrees.
  float slopeLimit = 45.0f;
  // Highest ledge it walks up without a jump.
  float stepOffset = 0.3f;
  // Gap kept between the capsule and what it touches.
  float skinWidth = 0.02f;

  // Moves the object by `motion` (world units) as far as the world lets it.
  void Move(Vec3 motion);
  bool isGrounded() const { return grounded_; }
  // Motion actually made by the last Move, per second of the step it was given.
  Vec3 velocity() const { return velocity_; }

  void Awake() override;

 private:
  struct Sweeper;
  std::unique_ptr<Sweeper> sweeper_;
  CapsuleCollider* capsule_ = nullptr;
  bool grounded_ = false;
  Vec3 velocity_{0, 0, 0};
};

}  // namespace engine
