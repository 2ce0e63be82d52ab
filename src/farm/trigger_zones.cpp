// The task zones.
#include "farm/trigger_zones.hpp"

#include "farm/game_manager.hpp"
#include "farm/harvestor_controller.hpp"
#include "farm/trailer_controller.hpp"
#include "farm/ui_manager.hpp"
#include <algorithm>
#include <cmath>

#include "platform/core/prefab.hpp"
#include "platform/core/transform.hpp"
#include "platform/physics/collider.hpp"

namespace {

// Contacts with the zones become offers on screen. A zone filters by tag, asks whether its task is
// still open, and hands the collider and a button member to the shared TaskZone code, which keeps
// a list of the colliders inside. When the last one leaves, it is remembered and FixedUpdate
// measures its distance until the offer is withdrawn. The animal trolley at the unloading point
// and the door zone bypass this and act on entry.
bool Is(const engine::Collider& c, const char* tag) { return c.gameObject().CompareTag(tag); }

UiManager* Ui() { return UiManager::Instance.get(); }

// A zone whose task has started (or whose level has no manager) offers nothing more.
bool Open(FarmTask task) {
  GameManager* gm = GameManager::Instance.get();
  return !gm || gm->TaskOpen(task);
}

}  // namespace

void TaskZone::Entered(engine::Collider& other, ButtonField button) {
  button_ = button;
  // Coming back in ends the distance watch, so the button is not withdrawn under a returning
  // tractor.
  rolledOut_ = nullptr;
  for (const auto& c : inside_)
    if (c.get() == &other) return;
  inside_.emplace_back(&other);
  SetShown(Arrow, false);
  // The button is kept as a pointer to member and resolved on the current UiManager at each use.
  if (UiManager* ui = Ui()) SetShown(ui->*button_, true);
}

void TaskZone::Left(engine::Collider& other) {
  inside_.erase(std::remove_if(inside_.begin(), inside_.end(),
                               [&](const engine::Ref<engine::Collider>& c) {
                                 // Dead references are swept out too; one left behind would keep
                                 // the list from ever becoming empty.
                                 return !c || c.get() == &other;
                               }),
                inside_.end());
  // The tractor has two body boxes: the button stays while either is in.
  if (inside_.empty() && button_) rolledOut_ = &other;
}

float TaskZone::DistanceOutside(engine::Vec3 point) const {
  const auto* box = GetComponent<engine::BoxCollider>();
  const engine::Transform& t = transform();
  if (!box) return glm::length(point - t.position());
  // Only the rotation is undone, not the scale, so the offset stays in world units and the half
  // extents are scaled to match.
  const engine::Vec3 local = glm::inverse(t.rotation()) * (point - t.TransformPoint(box->center()));
  const engine::Vec3 half = box->size() * t.lossyScale() * 0.5f;
  // Inside the box's span an axis adds nothing. With half extents 4 and 2, a local point at x 7, z
  // 6 is 3 and 4 outside, so 5 away; height is ignored.
  const float dx = std::max(std::fabs(local.x) - half.x, 0.0f);
  const float dz = std::max(std::fabs(local.z) - half.z, 0.0f);
  return std::sqrt(dx * dx + dz * dz);
}

void TaskZone::Withdraw() {
  rolledOut_ = nullptr;
  SetShown(Arrow, true);
  if (UiManager* ui = Ui(); ui && button_) SetShown(ui->*button_, false);
}

void TaskZone::FixedUpdate() {
  // No collider is being watched on its way out, so this step only checks those still listed as
  // inside.
  if (!rolledOut_) {
    // A collider switched off inside reports no exit; it counts as gone.
    const size_t before = inside_.size();
    inside_.erase(std::remove_if(inside_.begin(), inside_.end(),
                                 [](const engine::Ref<engine::Collider>& c) {
                                   return !c || !c->enabled() || !c->gameObject().activeInHierarchy();
                                 }),
                  inside_.end());
    // Only the change from occupied to empty withdraws. An idle zone doing so every step would
    // keep hiding a button that another zone of the same kind is showing.
    if (before > 0 && inside_.empty()) Withdraw();
    return;
  }
  engine::Collider* out = rolledOut_.get();
  // The collider's centre is measured, not its nearest edge. One that was destroyed or deactivated
  // after leaving ends the offer at once.
  if (!out || !out->gameObject().activeInHierarchy() ||
      DistanceOutside(out->transform().TransformPoint(out->center())) > kReach)
    Withdraw();
}

void TaskZone::OnDisable() {
  // Tracking is dropped without touching the arrow or the button, which stay as they were.
  inside_.clear();
  rolledOut_ = nullptr;
}

void FuelFilling::OnTriggerEnter(engine::Collider& other) {
  if (Is(other, FarmTags::TractorMesh) && Open(FarmTask::Fuel))
    Entered(other, &UiManager::FuelBtn);
}
void FuelFilling::OnTriggerExit(engine::Collider& other) {
  // Leaving does not ask whether the task is open: it may have started while the tractor was
  // inside, and the collider must still come off the list.
  if (Is(other, FarmTags::TractorMesh)) Left(other);
}

void RepairFilling::OnTriggerEnter(engine::Collider& other) {
  if (Is(other, FarmTags::TractorMesh) && Open(FarmTask::Repair))
    Entered(other, &UiManager::RepairBtn);
}
void RepairFilling::OnTriggerExit(engine::Collider& other) {
  if (Is(other, FarmTags::TractorMesh)) Left(other);
}

void HarvestEvents::OnTriggerEnter(engine::Collider& other) {
  if (!Is(other, FarmTags::TractorMesh) || !Open(FarmTask::Attach)) return;
  Entered(other, &UiManager::AttachBtn);
  if (GameManager* gm = GameManager::Instance.get()) {
    // The manager keeps one implement and one model, so the zone entered last decides what the
    // button attaches.
    gm->HarvestorId = HarvestId;
    gm->TempObj = ObjtoHide;
  }
}
void HarvestEvents::OnTriggerExit(engine::Collider& other) {
  if (Is(other, FarmTags::TractorMesh)) Left(other);
}

void TrolleyEvent::OnTriggerEnter(engine::Collider& other) {
  if (!Is(other, FarmTags::AnimalTrolley) || !Open(FarmTask::Load)) return;
  Entered(other, &UiManager::TransportBtn);
  // TrailerController reads this id to choose which group walks in and, later, out.
  if (GameManager* gm = GameManager::Instance.get()) gm->TransportId = TransportId;
}
void TrolleyEvent::OnTriggerExit(engine::Collider& other) {
  if (Is(other, FarmTags::AnimalTrolley)) Left(other);
}

void GrainDrain::OnTriggerEnter(engine::Collider& other) {
  if (Is(other, FarmTags::Trolley)) {
    // The grain trolley only gets a button here, so the task is looked at, not taken.
    if (Open(FarmTask::Unload)) Entered(other, &UiManager::GrainFillOutBtn);
  } else if (Is(other, FarmTags::AnimalTrolley)) {
    // The animals come down once: the trolley driving out and back in starts nothing more.
    if (GameManager* gm = GameManager::Instance.get(); gm && !gm->TakeTask(FarmTask::Unload))
      return;
    HarvestorController* h = HarvestorController::Instance.get();
    if (!h || !h->TransporterTrolley) return;
    if (auto* trailer = h->TransporterTrolley->GetComponent<TrailerController>()) {
      trailer->SetEnabled(true);
      trailer->TrailerDowm();
    }
  }
}
void GrainDrain::OnTriggerExit(engine::Collider& other) {
  if (Is(other, FarmTags::Trolley)) Left(other);
}

void TractorTrigger::OnTriggerEnter(engine::Collider& other) {
  // The tag is tested before the flag is set, so another collider cannot use up the single firing.
  if (!Is(other, FarmTags::Player1)) return;
  if (fired_) return;
  fired_ = true;
  if (UiManager* ui = Ui()) {
    SetShown(ui->TpsBtn, false);
    SetShown(ui->DoorBtn, true);
  }
  engine::Destroy(gameObject());
}
