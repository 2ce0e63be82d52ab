// The registry of the tractor's implements and their effects: the mounted implements, the
// harvester's cutting collider, the mount's animator, the grain heaps and the animal trolley.
#pragma once

#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/object.hpp"

namespace engine {
class Animator;
class BoxCollider;
class TweenAnimation;
}  // namespace engine

class HarvestorController : public engine::Behaviour {
 public:
  // Set on its first frame.
  static inline engine::Ref<HarvestorController> Instance;

  // Indexed by implement index; index 5 is the harvester. Inactive until attached.
  std::vector<engine::Ref<engine::GameObject>> Harvestors;
  std::vector<engine::Ref<engine::TweenAnimation>> HarvestAnim;
  engine::Ref<engine::BoxCollider> HarvesterCollider;
  engine::Ref<engine::Animator> AttachementParent;
  engine::Ref<engine::GameObject> GrainFillImg;
  engine::Ref<engine::Animator> TrolleyGrainFillImg;
  engine::Ref<engine::GameObject> Grainsparticles;
  engine::Ref<engine::GameObject> TransporterTrolley;
  engine::Ref<engine::GameObject> PlayerDriver;

  void Start() override;
  void OnDestroy() override;
};
