// Heading-only turning towards a target.
#include "farm/target_look_at.hpp"

#include "platform/core/transform.hpp"

void TargetLookAt::LateUpdate() {
  if (!target) return;
  const engine::Vec3 own = transform().position();
  const engine::Vec3 at = target->transform().position();
  const engine::Vec3 level{at.x, own.y, at.z};
  // Standing right on the target leaves no heading to take.
  if (glm::length(level - own) < 1e-5f) return;
  transform().LookAt(level);
}
