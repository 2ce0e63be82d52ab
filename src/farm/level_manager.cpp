// A farm level's objectives, intro and field progress.
#include "farm/level_manager.hpp"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

#include "farm/crop_manager.hpp"
#include "farm/game_manager.hpp"
#include "farm/harvestor_controller.hpp"
#include "farm/hint_texts.hpp"
#include "farm/ui_manager.hpp"
#include "farm/way_point.hpp"
#include "platform/camera_rig/third_person_controller.hpp"
#include "platform/camera_rig/virtual_camera.hpp"
#include "platform/core/animator.hpp"
#include "platform/core/log.hpp"
#include "platform/core/prefab.hpp"
#include "platform/core/time.hpp"
#include "platform/ui/graphic.hpp"

namespace {
// Follows a level from its intro to its win by two numbers: targetcount, the current entry of
// Targets, and i, the patches worked so far. While enabled it listens to two class-level events:
// ObjEventCheck moves targetcount on, iscrossed adds a patch. Start sets out the crops and plays
// the intro, the walking objective follows, and ShowDrivingObjective brings back the level's own
// once the player drives. Update turns the counts into the bar, the patch marks and the marker's
// target, with FieldInWork deciding when the field guidance applies.
UiManager* Ui() { return UiManager::Instance.get(); }

void OpenBox() {
  if (UiManager* ui = Ui(); ui && ui->TaskBox) ui->TaskBox->SetTrigger("OpenBox");
}

void SetObjectiveText(engine::Ref<engine::ui::Text>& label, const std::vector<std::string>& texts,
                      int index) {
  if (!label) return;
  // An index without a text leaves the label as it was.
  if (index >= 0 && index < static_cast<int>(texts.size())) label->SetText(texts[index]);
}
// The whole percent of crossed patches, counted in integers: 29 of 100 reads 29%, where the
// float quotient times 100 would truncate to 28.
int Percent(int crossed, int count) {
  if (count <= 0) return 0;
  // Widened before the multiplication so that crossed * 100 cannot overflow an int; the division
  // drops the fraction, so 2 of 3 gives 66.
  return static_cast<int>(static_cast<int64_t>(crossed) * 100 / count);
}
}  // namespace

void LevelManager::OnEnable() {
  // Drops any earlier subscription first, so a repeated enable cannot count each patch or
  // objective twice.
  Leave();
  cropToken_ = CropManager::iscrossed.Add([this] { CheckCondition(); });
  objectiveToken_ = GameManager::ObjEventCheck.Add([this] { LevelObjectiveChecker(); });
}

void LevelManager::OnDisable() { Leave(); }

// Both events outlive the scene and their callbacks hold this, so they must be removed before the
// object goes.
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
    // Each direct child counts as one patch. The win waits for i to reach this number, so a child
    // that never raises iscrossed would hold it back.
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
    // The walking objects turned on here are the ones the game manager turns off again when the
    // player gets in.
    for (auto& o : gm->TurnOffTPSThings) SetShown(o, true);
    if (gm->ThirdPerson) {
      if (auto* walker = gm->ThirdPerson->GetComponent<engine::ThirdPersonController>())
        walker->UseMainCamera();
    }
    if (!gm->IsDriver) ShowWalkObjective();
  }
}

// Runs when the intro ends, and again from the game manager if the tractor arrives after that. In
// between DoorSpot is still empty, so the marker stays hidden until the second call.
void LevelManager::ShowWalkObjective() {
  GameManager* gm = GameManager::Instance.get();
  UiManager* ui = Ui();
  if (!gm || !ui) return;
  if (ui->ObjectiveText) ui->ObjectiveText->SetText(FarmHints::kGetIn);
  OpenBox();
  if (Quorrel::WayPoint* wp = ui->WayPointMarker.get()) {
    wp->Player = gm->ThirdPerson;
    wp->target = gm->DoorSpot;
    wp->gameObject().SetActive(gm->DoorSpot.get() != nullptr);
  }
}

// Undoes the walking objective: the card gets the current objective's text back, and the marker
// now measures from the tractor and leads to the current target.
void LevelManager::ShowDrivingObjective() {
  UiManager* ui = Ui();
  if (!ui) return;
  SetObjectiveText(ui->ObjectiveText, LevelObjectiveText, targetcount);
  OpenBox();
  if (Quorrel::WayPoint* wp = ui->WayPointMarker.get()) {
    if (GameManager* gm = GameManager::Instance.get()) wp->Player = gm->InstantiatedTractror;
    if (targetcount >= 0 && targetcount < static_cast<int>(Targets.size()))
      wp->target = Targets[targetcount];
  }
  if (FieldInWork()) ShowFieldCount();
}

// The field is the last objective: with 3 targets it is in work at targetcount 2. It stops being
// so as soon as the win starts, which also takes down the patch marks.
bool LevelManager::FieldInWork() const {
  const GameManager* gm = GameManager::Instance.get();
  return gm && gm->IsDriver && !gm->won() && childCount > 0 && tempcrops &&
         targetcount == static_cast<int>(Targets.size()) - 1;
}

void LevelManager::ShowFieldCount() {
  UiManager* ui = Ui();
  if (!ui || !ui->ObjectiveProgress) return;
  // Short enough for the label's own buffer: counting a patch allocates nothing.
  char count[24];
  std::snprintf(count, sizeof count, FarmHints::kPatchesDone, i, childCount);
  ui->ObjectiveProgress->SetText(count);
}

void LevelManager::Update() {
  UiManager* ui = Ui();
  if (!ui) return;
  // The bar glides to the counted share instead of jumping a patch at a time.
  if (ui->CropFillImg && shownProgress_ != j) {
    // 2.5 shares a second fills an empty bar in 0.4 s. A gap no wider than one step lands exactly
    // on j, which ends the updates.
    const float step = engine::Time::deltaTime() * 2.5f;
    shownProgress_ = std::fabs(j - shownProgress_) <= step
                         ? j
                         : shownProgress_ + (j > shownProgress_ ? step : -step);
    ui->CropFillImg->SetFillAmount(shownProgress_);
  }
  const bool working = FieldInWork();
  if (working && ui->CropImgObj && !ui->CropImgObj->activeSelf()) SetShown(ui->CropImgObj, true);
  if (!tempcrops) return;
  const auto& patches = tempcrops->transform().children();
  // Patches are walked only when the state changes. A patch worked in between hides its own mark
  // in CheckOneTimeCon.
  if (working != marksShown_) {
    marksShown_ = working;
    for (engine::Transform* p : patches)
      if (auto* crop = p->gameObject().GetComponent<CropManager>(); crop && crop->Unworked)
        crop->Unworked->SetActive(working && !crop->onecheck);
  }
  Quorrel::WayPoint* wp = ui->WayPointMarker.get();
  // Set before the return below, so the flag is also cleared when the work ends.
  if (wp) wp->LeadsToPatch = working;
  if (!working) return;
  // The marker leads to the nearest patch still to do, seen from the tractor.
  GameManager* gm = GameManager::Instance.get();
  // gm needs no test here, since FieldInWork is true only with a game manager.
  if (!wp || !gm->InstantiatedTractror) return;
  const engine::Vec3 from = gm->InstantiatedTractror->transform().position();
  engine::GameObject* nearest = nullptr;
  float best = 0;
  for (engine::Transform* p : patches) {
    auto* crop = p->gameObject().GetComponent<CropManager>();
    if (!crop || crop->onecheck) continue;
    engine::Vec3 d = p->position() - from;
    // Height is left out, and the squared length is enough to compare: an offset of (3, 2, 4)
    // gives 25.
    d.y = 0;
    const float dist = glm::dot(d, d);
    if (!nearest || dist < best) {
      nearest = &p->gameObject();
      best = dist;
    }
  }
  if (nearest && wp->target.get() != nearest) wp->target = nearest;
}

void LevelManager::settarget() {
  UiManager* ui = Ui();
  if (!ui || !ui->WayPointMarker) return;
  if (targetcount >= 0 && targetcount < static_cast<int>(Targets.size()))
    ui->WayPointMarker->target = Targets[targetcount];
}

// Runs once for each patch. With 40 patches, the tenth makes j 0.25 and the label 25%.
void LevelManager::CheckCondition() {
  ++i;
  // A patch counted with no field to count it in (a crop set without patches) has nothing to
  // fill; dividing by it would put NaN on the bar.
  j = childCount > 0 ? static_cast<float>(i) / static_cast<float>(childCount) : 0.0f;
  if (UiManager* ui = Ui()) {
    if (ui->CropFillPercent)
      ui->CropFillPercent->SetText(std::to_string(Percent(i, childCount)) + "%");
  }
  // Must come before the win below: GameWinScreen marks the level won at once, FieldInWork then
  // turns false, and the card would miss its last patch.
  if (FieldInWork()) ShowFieldCount();
  if (i == childCount) {
    if (GameManager* gm = GameManager::Instance.get()) gm->GameWinScreen();
  }
  if (IsHarvestLevel) {
    // The grain heap rises with the share done, from yPos to 0.5 above it; half the field lifts it
    // by 0.25.
    if (HarvestorController* h = HarvestorController::Instance.get(); h && h->GrainFillImg)
      h->GrainFillImg->transform().SetLocalPosition({0, yPos + j * 0.5f, -3.344f});
  }
}

void LevelManager::LevelObjectiveChecker() {
  // Raised first, so it is both the number of objectives done, as logged, and the index of the
  // next: finishing the first logs 1 and shows Targets[1].
  ++targetcount;
  if (const GameManager* gm = GameManager::Instance.get())
    engine::Log::Infof("farm: objective {} done after {:.1f} game s", targetcount,
                       gm->LevelSeconds());
  // After the last objective there is no next target, so the card and the marker stay as they are.
  if (targetcount < 0 || targetcount >= static_cast<int>(Targets.size())) return;
  SetShown(Targets[targetcount], true);
  OpenBox();
  UiManager* ui = Ui();
  if (!ui) return;
  if (ui->WayPointMarker) ui->WayPointMarker->target = Targets[targetcount];
  SetObjectiveText(ui->ObjectiveText, LevelObjectiveText, targetcount);
  if (FieldInWork()) ShowFieldCount();
}
