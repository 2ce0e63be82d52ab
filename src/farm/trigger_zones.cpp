// The task zones.
#include "farm/trigger_zones.hpp"

#include "farm/game_manager.hpp"
#include "farm/harvestor_controller.hpp"
#include "farm/trailer_controller.hpp"
#include "farm/ui_manager.hpp"
#include "platform/core/prefab.hpp"
#include "platform/physics/collider.hpp"

namespace {

bool Is(const engine::Collider& c, const char* tag) { return c.gameObject().CompareTag(tag); }

UiManager* Ui() { return UiManager::Instance.get(); }

// The common zone: arrow away and button up on entering, the other way round on leaving.
void Offer(const engine::Ref<engine::GameObject>& arrow,
           engine::Ref<engine::GameObject> UiManager::*button, bool entering) {
  SetShown(arrow, !entering);
  if (UiManager* ui = Ui()) SetShown(ui->*button, entering);
}

}  // namespace

void FuelFilling::OnTriggerEnter(engine::Collider& other) {
  if (Is(other, FarmTags::TractorMesh)) Offer(Arrow, &UiManager::FuelBtn, true);
}
void FuelFilling::OnTriggerExit(engine::Collider& other) {
  if (Is(other, FarmTags::TractorMesh)) Offer(Arrow, &UiManager::FuelBtn, false);
}

void RepairFilling::OnTriggerEnter(engine::Collider& other) {
  if (Is(other, FarmTags::TractorMesh)) Offer(Arrow, &UiManager::RepairBtn, true);
}
void RepairFilling::OnTriggerExit(engine::Collider& other) {
  if (Is(other, FarmTags::TractorMesh)) Offer(Arrow, &UiManager::RepairBtn, false);
}

void HarvestEvents::OnTriggerEnter(engine::Collider& other) {
  if (!Is(other, FarmTags::TractorMesh)) return;
  Offer(Arrow, &UiManager::AttachBtn, true);
  if (GameManager* gm = GameManager::Instance.get()) {
    gm->HarvestorId = HarvestId;
    gm->TempObj = ObjtoHide;
  }
}
void HarvestEvents::OnTriggerExit(engine::Collider& other) {
  if (Is(other, FarmTags::TractorMesh)) Offer(Arrow, &UiManager::AttachBtn, false);
}

void TrolleyEvent::OnTriggerEnter(engine::Collider& other) {
  if (!Is(other, FarmTags::AnimalTrolley)) return;
  Offer(Arrow, &UiManager::TransportBtn, true);
  if (GameManager* gm = GameManager::Instance.get()) gm->TransportId = TransportId;
}
void TrolleyEvent::OnTriggerExit(engine::Collider& other) {
  if (Is(other, FarmTags::AnimalTrolley)) Offer(Arrow, &UiManager::TransportBtn, false);
}

void GrainDrain::OnTriggerEnter(engine::Collider& other) {
  if (Is(other, FarmTags::Trolley)) {
    Offer(Arrow, &UiManager::GrainFillOutBtn, true);
  } else if (Is(other, FarmTags::AnimalTrolley)) {
    HarvestorController* h = HarvestorController::Instance.get();
    if (!h || !h->TransporterTrolley) return;
    if (auto* trailer = h->TransporterTrolley->GetComponent<TrailerController>()) {
      trailer->SetEnabled(true);
      trailer->TrailerDowm();
    }
  }
}
void GrainDrain::OnTriggerExit(engine::Collider& other) {
  if (Is(other, FarmTags::Trolley)) Offer(Arrow, &UiManager::GrainFillOutBtn, false);
}

void TractorTrigger::OnTriggerEnter(engine::Collider& other) {
  if (!Is(other, FarmTags::Player1)) return;
  if (fired_) return;
  fired_ = true;
  if (UiManager* ui = Ui()) {
    SetShown(ui->TpsBtn, false);
    SetShown(ui->DoorBtn, true);
  }
  engine::Destroy(gameObject());
}
