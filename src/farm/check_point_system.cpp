// The ring course.
#include "farm/check_point_system.hpp"

#include "farm/trigger_zones.hpp"
#include "platform/core/game_object.hpp"
#include "platform/physics/collider.hpp"

// Keeps the ring course in order by showing one ring at a time. Start gives each ring its place in
// Circles, and a ring the tractor enters hands that Index to UpdateCheckPoint, which hides every
// ring and shows the next. Indexes must therefore be written before a ring can report.
void CheckPointSystem::Start() {
  Instance = this;
  for (size_t k = 0; k < Circles.size(); ++k)
    if (Circles[k]) Circles[k]->Index = static_cast<int32_t>(k);
  UpdateCheckPoint(0);
}

void CheckPointSystem::OnDestroy() {
  if (Instance.get() == this) Instance = nullptr;
}

void CheckPointSystem::UpdateCheckPoint(int currentcheckpoint) {
  const int count = static_cast<int>(Circles.size());
  // The signed count makes an empty course return here. With 5 rings, index 4 returns before
  // anything is hidden, so the last ring stays as it is.
  if (currentcheckpoint >= count - 1) return;
  // No ring reports an index below the first; nothing to show for one.
  if (currentcheckpoint < -1) return;
  for (auto& ring : Circles)
    if (ring) ring->gameObject().SetActive(false);
  if (currentcheckpoint >= 0 && Circles[currentcheckpoint])
    Circles[currentcheckpoint]->gameObject().SetActive(false);
  if (Circles[currentcheckpoint + 1]) Circles[currentcheckpoint + 1]->gameObject().SetActive(true);
}

void CheckPointEvent::OnTriggerEnter(engine::Collider& other) {
  if (!other.gameObject().CompareTag(FarmTags::TractorMesh)) return;
  if (CheckPointSystem* system = CheckPointSystem::Instance.get()) system->UpdateCheckPoint(Index);
}
