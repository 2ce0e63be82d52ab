// An implement's working effects: dust, water or spray, shown and animated while the tractor
// moves faster than a walk with the implement at work.
#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/object.hpp"

namespace engine {
class TweenAnimation;
}

class MachineParticleController : public engine::Behaviour {
 public:
  // World units per second above which the effect shows.
  static constexpr float kMinSpeed = 2.0f;

  engine::Ref<engine::GameObject> Particle;
  // Entries may be left empty.
  std::vector<engine::Ref<engine::TweenAnimation>> MachineTweens;

  void LateUpdate() override;
};
