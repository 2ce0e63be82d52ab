// An implement's working effects.
#include "farm/machine_particle_controller.hpp"

#include "farm/game_manager.hpp"
#include "platform/core/tween_animation.hpp"
#include "platform/physics/rigidbody.hpp"

// Each late frame the tractor's speed and the manager's attached flag pick one of two states:
// effect object active with its tweens playing, or inactive with them paused. Without a manager,
// tractor or body the last state stands.
void MachineParticleController::LateUpdate() {
  GameManager* gm = GameManager::Instance.get();
  if (!gm || !gm->InstantiatedTractror) return;
  engine::Rigidbody* body = gm->TractorBody();
  if (!body) return;
  const engine::Vec3 v = body->velocity();
  if (glm::length(v) > kMinSpeed && gm->isAttached) {
    for (auto& tween : MachineTweens)
      if (tween) tween->Play();
    if (Particle) Particle->SetActive(true);
  } else {
    if (Particle) Particle->SetActive(false);
    for (auto& tween : MachineTweens)
      if (tween) tween->Pause();
  }
}
