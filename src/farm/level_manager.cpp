// A farm level's objectives, intro and field progress.
#include "farm/level_manager.hpp"

#include <cstdint>
#include <string>

#include "farm/crop_manager.hpp"
#include "farm/game_manager.hpp"
#include "farm/harvestor_controller.hpp"
#include "farm/ui_manager.hpp"
#include "farm/way_point.hpp"
#include "platform/camera_rig/third_person_controller.hpp"
#include "platform/camera_rig/virtual_camera.hpp"
#include "platform/core/animator.hpp"
#include "platform/core/prefab.hpp"
#include "platform/ui/graphic.hpp"

namespace {
UiManager* Ui() { return UiManager::Instance.get(); }

void OpenBox() {
  if (UiManager* ui = Ui(); ui && ui->TaskBox) ui->TaskBox->SetTrigger("OpenBox");
}

void SetObjectiveText(engine::Ref<engine::ui::Text>& label, const std::vector<std::string>& texts,
                      int index) {
  if (!label) return;
  if (index >= 0 && index < static_cast<int>(texts.size())) label->SetText(texts[index]);
}
// The whole percent of crossed patches, counted in integers: 29 of 100 reads 29%, where the
// float quotient times 100 would truncate to 28.
int Percent(int crossed, int count) {
  if (count <= 0) return 0;
  return static_cast<int>(static_cast<int64_t>(crossed) * 100 / count);
}
}  // namespace

void LevelManager::OnEnable() {
  Leave();
  cropToken_ = CropManager::iscrossed.Add([this] { CheckCondition(); });
  objectiveToken_ = GameManager::ObjEventCheck.Add([this] { LevelObjectiveChecker(); });
}

void LevelManager::OnDisable() { Leave(); }

void LevelManager::Leave() {
  CropManager::iscrossed.Remove(cropToken_);
  GameManager::ObjEventCheck.Remove(objectiveToken_);
  cropToken_ = 0;
  objectiveToken_ = 0;
}

void LevelManager::OnDestroy() {
  Leave();
  if (Instance.get() == this) Instance = nullptr;
}

void LevelManager::Start() {
  Instance = this;
  OpenBox();
  if (!IsTrolleyLevel && InstantiateCrops) {
    engine::GameObject& crops =
        engine::Instantiate(InstantiateCrops, CropParent ? &CropParent->transform() : nullptr);
    tempcrops = &crops;
    childCount = static_cast<int32_t>(crops.transform().children().size());
  }
  if (engine::GameObject* player = engine::FindWithTag("Player1")) {
    for (auto& cam : Playerfocuscam) {
      if (!cam) continue;
      cam->SetFollow(&player->transform());
      cam->SetLookAt(&player->transform());
    }
  }
  GameManager* gm = GameManager::Instance.get();
  if (gm && gm->ThirdPerson && PlayerSpawnPoint) {
    engine::Transform& walker = gm->ThirdPerson->transform();
    walker.SetPosition(PlayerSpawnPoint->transform().position());
    walker.SetRotation(PlayerSpawnPoint->transform().rotation());
  }
  Invoke(&LevelManager::settarget, kSetTargetDelay);
  if (UiManager* ui = Ui()) {
    SetObjectiveText(ui->ObjectiveText, LevelObjectiveText, targetcount);
    SetShown(ui->CutSceneObj, true);
    SetObjectiveText(ui->CutSceneObjText, LevelObjectiveText, targetcount);
  }
  StartSequence(CinematicCo());
}

engine::Sequence LevelManager::CinematicCo() {
  co_await engine::Wait(kIntroSeconds);
  if (UiManager* ui = Ui()) {
    SetShown(ui->CutSceneObj, false);
    UiManager::Fire(ui->FadeSprite.get(), "PlayFade");
  }
  co_await engine::Wait(kIntroFadeSeconds);
  SetShown(CinematicCam, false);
  if (GameManager* gm = GameManager::Instance.get()) {
    for (auto& o : gm->TurnOffTPSThings) SetShown(o, true);
    if (gm->ThirdPerson) {
      if (auto* walker = gm->ThirdPerson->GetComponent<engine::ThirdPersonController>())
        walker->UseMainCamera();
    }
  }
}

void LevelManager::settarget() {
  UiManager* ui = Ui();
  if (!ui || !ui->WayPointMarker) return;
  if (targetcount >= 0 && targetcount < static_cast<int>(Targets.size()))
    ui->WayPointMarker->target = Targets[targetcount];
}

void LevelManager::CheckCondition() {
  ++i;
  // A patch counted with no field to count it in (a crop set without patches) has nothing to
  // fill; dividing by it would put NaN on the bar.
  j = childCount > 0 ? static_cast<float>(i) / static_cast<float>(childCount) : 0.0f;
  if (UiManager* ui = Ui()) {
    if (ui->CropFillImg) ui->CropFillImg->SetFillAmount(j);
    if (ui->CropFillPercent)
      ui->CropFillPercent->SetText(std::to_string(Percent(i, childCount)) + "%");
  }
  if (i == childCount) {
    if (GameManager* gm = GameManager::Instance.get()) gm->GameWinScreen();
  }
  if (IsHarvestLevel) {
    if (HarvestorController* h = HarvestorController::Instance.get(); h && h->GrainFillImg)
      h->GrainFillImg->transform().SetLocalPosition({0, yPos + j * 0.5f, -3.344f});
  }
}

void LevelManager::LevelObjectiveChecker() {
  ++targetcount;
  if (targetcount < 0 || targetcount >= static_cast<int>(Targets.size())) return;
  SetShown(Targets[targetcount], true);
  OpenBox();
  UiManager* ui = Ui();
  if (!ui) return;
  if (ui->WayPointMarker) ui->WayPointMarker->target = Targets[targetcount];
  SetObjectiveText(ui->ObjectiveText, LevelObjectiveText, targetcount);
}
