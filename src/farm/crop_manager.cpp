// A crop patch and its stages.
#include "farm/crop_manager.hpp"

#include "farm/level_manager.hpp"
#include "farm/ui_manager.hpp"
#include "platform/physics/collider.hpp"

namespace {
// Switches a patch's layers by the tag of the collider that touches it and reports the patch as
// worked once. A delayed cropinit shows the starting layers for the level's flags; after that
// OnTriggerEnter picks the layers to hide and show. Each tagged branch goes through
// CheckOneTimeCon, whose iscrossed event the level manager counts.
void Switch(const engine::Ref<engine::GameObject>& layer, bool shown) {
  if (layer && layer->activeSelf() != shown) layer->SetActive(shown);
}
}  // namespace

void CropManager::Start() { Invoke(&CropManager::cropinit, kInitDelay); }

void CropManager::cropinit() {
  LevelManager* level = LevelManager::Instance.get();
  if (!level) return;
  // The flags are tested one by one, not as alternatives, so a level with two of them set starts
  // with both layers shown.
  if (level->IsSmallFeildLevel) Switch(Plough, true);
  if (level->IsWaterLevel) Switch(DullSmallFeilds, true);
  if (level->IsPestLevel) Switch(MidGrowFeild, true);
  if (level->IsHarvestLevel) Switch(GrownWheat, true);
  if (level->IsFeildDemLevel) Switch(CuttedWheat, true);
}

void CropManager::OnTriggerEnter(engine::Collider& other) {
  // This stands before the tag tests, so an untagged collider brings up the panel too.
  if (UiManager* ui = UiManager::Instance.get()) Switch(ui->CropImgObj, true);
  const engine::GameObject& o = other.gameObject();
  if (o.CompareTag(kPlough)) {
    CheckOneTimeCon();
    Switch(Plough, true);
  } else if (o.CompareTag(kSmallWheat)) {
    CheckOneTimeCon();
    Switch(SmallFeilds, true);
  } else if (o.CompareTag(kFertilizer) || o.CompareTag(kWater)) {
    CheckOneTimeCon();
    Switch(DullSmallFeilds, false);
    Switch(WaterFeilds, true);
  } else if (o.CompareTag(kPest)) {
    CheckOneTimeCon();
    Switch(MidGrowFeild, false);
    Switch(DustMidGrowFeild, true);
  } else if (o.CompareTag(kHarvester)) {
    CheckOneTimeCon();
    Switch(GrownWheat, false);
    Switch(CuttedWheat, true);
  } else if (o.CompareTag(kCropRemover)) {
    CheckOneTimeCon();
    Switch(CuttedWheat, false);
    Switch(WhiteFeild, true);
  } else if (o.CompareTag(kPlaner)) {
    CheckOneTimeCon();
    Switch(Plough, false);
  }
}

void CropManager::CheckOneTimeCon() {
  // Later contacts still switch layers, but only the first gets past this test, so a patch driven
  // over twice adds one to the count.
  if (onecheck) return;
  onecheck = true;
  if (Unworked) Unworked->SetActive(false);
  iscrossed.Invoke();
}
